// Constraint: set-up in body frames, joint angles and limit states, and the contact and joint rows.
#include "simulation/Constraint.h"

#include <algorithm>
#include <cmath>

#include "geometry/VectorMath.h"

namespace {

// Rows close a joint error e at 5 e per second.
constexpr double kErrorRate = 5;
// A contact pushes its bodies apart in proportion to the penetration beyond a small slop, by this
// fraction of it per step and no faster than the cap. A fixed least separation speed instead made bodies
// at rest hop; no push-out at all left the penetration of a fall in place and let bodies creep in. The
// slop keeps a resting contact in touch, so that it neither breaks nor pushes from step to step; it is
// small, as every contact of a stack lets its box sink by up to the slop.
constexpr double kPushOutGain = 0.2;
constexpr double kPenetrationSlop = 0.0001;  // m
constexpr double kMaxPushOutSpeed = 0.1;     // m/s
constexpr double kForceMixing = 0.01;

bool IsSolverBody(const Body* body) {
    return body && !body->IsFixed();
}

int ColumnOf(const Body* body) {
    return IsSolverBody(body) ? 6 * (body->islandMark - 1) : -1;
}

bool IsLimitActive(double low, double high) {
    return low <= high && !(low < -kPi && high > kPi);
}

// Bit `lowBit` at or below the low limit, `highBit` at or above the high one.
int LimitState(double angle, double low, double high, int lowBit, int highBit, double* delta) {
    if (!IsLimitActive(low, high)) return 0;
    if (angle <= low) {
        if (delta) *delta = angle - low;
        return lowBit;
    }
    if (angle >= high) {
        if (delta) *delta = angle - high;
        return highBit;
    }
    return 0;
}

Quaternion OrientationOf(const Body* body) {
    return body ? body->orientation : Quaternion();
}

// A body-frame vector of the body in world axes (a missing body's vector is a world vector).
Vector3 ToWorld(const Body* body, const Vector3& v) {
    return body ? Matrix3::Transform(body->rotation, v) : v;
}

Vector3 ToBodyFrame(const Body* body, const Vector3& v) {
    return body ? Matrix3::Transform(body->rotationInverse, v) : v;
}

Quaternion FrameQuaternion(const Vector3& a, const Vector3& b) {
    return Quaternion::FromMatrix3(FrameFromAxes(a, b));
}

void SetRowBlock(MatrixView& J, int row, int column, const Vector3& v) {
    J.At(row, column) = v.x;
    J.At(row, column + 1) = v.y;
    J.At(row, column + 2) = v.z;
}

// A contact row along direction t at the arms r1, r2 of the first and second body (second absent:
// column below 0).
void SetContactJacobian(MatrixView& J, int row, int c1, int c2, const Vector3& r1, const Vector3& r2,
                        const Vector3& t) {
    SetRowBlock(J, row, c1, t);
    SetRowBlock(J, row, c1 + 3, Vector3::Cross(r1, t));
    if (c2 < 0) return;
    SetRowBlock(J, row, c2, -t);
    SetRowBlock(J, row, c2 + 3, Vector3::Cross(r2, -t));
}

// The two friction directions of a contact: the first along the slip when the contact slides, so that
// each row's bound of mu N acts against the slip and sliding friction is mu N opposite the slip in every
// direction (tangents fixed in the world would give up to sqrt(2) mu N, not opposite the slip, and bend
// the path). A contact at rest takes the slip that the forces on its bodies would start within the step,
// so that a body that starts to slide does so along the pull; one that neither slides nor is pulled
// takes the fixed basis of its normal.
constexpr double kSlidingSpeed = 1e-4;  // m/s

Vector3 Tangential(const Vector3& v, const Vector3& n) {
    return v - n * Vector3::Dot(v, n);
}

// The velocity of the body's material point at p after a step of h under its own forces alone.
Vector3 FreePointVelocity(const Body& body, const Vector3& p, double h) {
    Vector3 linear = body.linearVelocity + body.force * (body.massProperties.InverseMass() * h);
    Vector3 angular =
        body.angularVelocity + Matrix3::Transform(body.inverseWorldInertia, body.torque) * h;
    return linear + Vector3::Cross(angular, p - body.position);
}

void FrictionBasis(const Vector3& n, const Vector3& slip, const Vector3& pull, Vector3* t1, Vector3* t2) {
    double speed = Vector3::Length(slip);
    Vector3 along = slip;
    if (!(speed > kSlidingSpeed)) {
        speed = Vector3::Length(pull);
        along = pull;
    }
    if (!(speed > kSlidingSpeed)) {
        PerpendicularBasis(n, t1, t2);
        return;
    }
    *t1 = along / speed;
    *t2 = Vector3::Cross(n, *t1);
}

void SetAngularRow(MatrixView& J, int row, int cA, int cB, const Vector3& axis) {
    if (cA >= 0) SetRowBlock(J, row, cA + 3, axis);
    if (cB >= 0) SetRowBlock(J, row, cB + 3, -axis);
}

}  // namespace

double AxisAngle(const Quaternion& q, const Vector3& a) {
    Vector3 v(q.x, q.y, q.z);
    double s = Vector3::Dot(v, a) >= 0 ? 1 : -1;
    double theta = 2 * std::atan2(Vector3::Length(v), s * q.w);
    return theta <= kPi ? -theta : 2 * kPi - theta;
}

Matrix3 CrossMatrix(const Vector3& v, bool positive) {
    double s = positive ? 1 : -1;
    return {0, -s * v.z, s * v.y, s * v.z, 0, -s * v.x, -s * v.y, s * v.x, 0};
}

void AddLimitRow(MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo, MatrixView& hi, int row,
                 int columnA, int columnB, double cfmValue, double k, bool belowLow, bool locked,
                 const Vector3& axis, double delta) {
    SetAngularRow(J, row, columnA, columnB, axis);
    rhs.At(0, row) = -k * delta;
    cfm.At(0, row) = cfmValue;
    lo.At(0, row) = locked || !belowLow ? -kConstraintUnbounded : 0;
    hi.At(0, row) = locked || belowLow ? kConstraintUnbounded : 0;
}

void Constraint::SetLimits(double low0, double high0, double low1, double high1) {
    lowLimit0 = low0;
    highLimit0 = high0;
    lowLimit1 = low1;
    highLimit1 = high1;
}

void Constraint::SetBothLimits(double low, double high) {
    SetLimits(low, high, low, high);
}

void Constraint::SetAnchor(const Vector3& p) {
    const Body* a = bodyA.Get();
    const Body* b = bodyB.Get();
    anchorA = a ? ToBodyFrame(a, p - a->position) : p;
    anchorB = b ? ToBodyFrame(b, p - b->position) : p;
}

void Constraint::SetTwoAxes(const Vector3& w1, const Vector3& w2) {
    axisA = Vector3::Normalized(ToBodyFrame(bodyA.Get(), w1));
    axisB = Vector3::Normalized(ToBodyFrame(bodyB.Get(), w2));
    Vector3 a1, a2;
    GetWorldAxes(&a1, &a2, false);
    referenceA = Quaternion::Conjugate(OrientationOf(bodyA.Get())) * FrameQuaternion(a1, a2);
    referenceB = Quaternion::Conjugate(OrientationOf(bodyB.Get())) * FrameQuaternion(a2, a1);
}

void Constraint::SetOneAxis(const Vector3& w) {
    axisA = Vector3::Normalized(ToBodyFrame(bodyA.Get(), w));
    axisB = Vector3::Normalized(ToBodyFrame(bodyB.Get(), w));
    if (!bodyA) {
        referenceA = referenceB = Quaternion();
        return;
    }
    referenceA = Quaternion::Conjugate(bodyA->orientation) * OrientationOf(bodyB.Get());
    referenceB = referenceA;
}

bool Constraint::GetSolverBodies(Body** first, Body** second) const {
    bool swapped = !IsSolverBody(bodyA.Get());
    if (first) *first = swapped ? bodyB.Get() : bodyA.Get();
    if (second) *second = swapped ? bodyA.Get() : bodyB.Get();
    return swapped;
}

void Constraint::GetWorldAnchors(Vector3* r1, Vector3* r2, bool swapped) const {
    Vector3 a = ToWorld(bodyA.Get(), anchorA);
    Vector3 b = ToWorld(bodyB.Get(), anchorB);
    if (r1) *r1 = swapped ? b : a;
    if (r2) *r2 = swapped ? a : b;
}

void Constraint::GetWorldAxes(Vector3* a1, Vector3* a2, bool swapped) const {
    Vector3 a = ToWorld(bodyA.Get(), axisA);
    Vector3 b = ToWorld(bodyB.Get(), axisB);
    if (a1) *a1 = swapped ? b : a;
    if (a2) *a2 = swapped ? a : b;
}

// The factor conj(q) of a missing body is the identity, so the orientation of none stands for it.
void Constraint::GetTwoAxisAngles(double* angle0, double* angle1) const {
    Vector3 a1, a2;
    GetWorldAxes(&a1, &a2, false);
    Quaternion fromA = Quaternion::Conjugate(OrientationOf(bodyA.Get()));
    Quaternion fromB = Quaternion::Conjugate(OrientationOf(bodyB.Get()));
    if (angle0)
        *angle0 = AxisAngle(fromA * FrameQuaternion(a1, a2) * Quaternion::Conjugate(referenceA), axisA);
    if (angle1)
        *angle1 = -AxisAngle(fromB * FrameQuaternion(a2, a1) * Quaternion::Conjugate(referenceB), axisB);
}

double Constraint::GetOneAxisAngle() const {
    if (!bodyA) return 0;
    Quaternion relative = Quaternion::Conjugate(bodyA->orientation) * OrientationOf(bodyB.Get());
    return AxisAngle(relative * Quaternion::Conjugate(referenceA), axisA);
}

int Constraint::GetTwoAxisLimitState(double* delta0, double* delta1) const {
    double angle0 = 0, angle1 = 0;
    GetTwoAxisAngles(&angle0, &angle1);
    return LimitState(angle0, lowLimit0, highLimit0, kLimit0Low, kLimit0High, delta0) |
           LimitState(angle1, lowLimit1, highLimit1, kLimit1Low, kLimit1High, delta1);
}

int Constraint::GetOneAxisLimitState(double* delta) const {
    return LimitState(GetOneAxisAngle(), lowLimit0, highLimit0, 1, 2, delta);
}

int Constraint::GetRowCount(int* equalityRows) const {
    int rows = 0, equality = 0;
    bool any = bodyA || bodyB;
    switch (type) {
        case kConstraintContact:
            if (IsSolverBody(bodyA.Get()) || IsSolverBody(bodyB.Get())) rows = 3;
            break;
        case kConstraintPointJoint:
            if (any) rows = equality = 3;
            break;
        case kConstraintTwoAxisJoint:
            if (any) {
                int state = GetTwoAxisLimitState(nullptr, nullptr);
                equality = 4;
                rows = 4 + ((state & (kLimit0Low | kLimit0High)) != 0) +
                       ((state & (kLimit1Low | kLimit1High)) != 0);
            }
            break;
        case kConstraintOneAxisJoint:
            if (bodyA) {
                equality = 5;
                rows = 5 + (GetOneAxisLimitState(nullptr) != 0);
            }
            break;
        default:
            break;
    }
    if (equalityRows) *equalityRows = equality;
    return rows;
}

// The heavier solver body sets the mixing; the island solver then takes the smallest value of the island.
double Constraint::ForceMixing() const {
    Body* first = nullptr;
    Body* second = nullptr;
    GetSolverBodies(&first, &second);
    double m = first ? first->massProperties.mass : 0;
    if (IsSolverBody(second)) m = std::max(m, second->massProperties.mass);
    return m > 0 ? kForceMixing / m : kForceMixing * m;
}

int Constraint::GetRows(const SimulationClock* clock, MatrixView& J, MatrixView& rhs, MatrixView& cfm,
                        MatrixView& lo, MatrixView& hi, int32_t* findex, int firstRow) const {
    int rows = GetRowCount(nullptr);
    if (!clock || rows == 0) return rows;
    double h = clock->GetIntegrationStep();
    if (type == kConstraintContact) {
        if (!findex) return rows;
        return WriteContactRows(h, J, rhs, cfm, lo, hi, findex, firstRow);
    }
    return WriteJointRows(h, J, rhs, cfm, lo, hi, firstRow);
}

int Constraint::WriteContactRows(double h, MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo,
                                 MatrixView& hi, int32_t* findex, int r) const {
    Body* first = nullptr;
    Body* second = nullptr;
    bool swapped = GetSolverBodies(&first, &second);
    if (!IsSolverBody(second)) second = nullptr;
    Vector3 n = swapped ? -normal : normal;
    double mixing = ForceMixing();
    int c1 = ColumnOf(first), c2 = ColumnOf(second);
    Vector3 r1 = point - first->position;
    Vector3 r2 = second ? point - second->position : Vector3();

    Vector3 relative = first->GetPointVelocity(point);
    if (second) relative -= second->GetPointVelocity(point);
    double vn = Vector3::Dot(n, relative);
    Vector3 slip = Tangential(relative, n);
    Vector3 pull;
    if (!(Vector3::Length(slip) > kSlidingSpeed)) {
        pull = FreePointVelocity(*first, point, h);
        if (second) pull -= FreePointVelocity(*second, point, h);
        pull = Tangential(pull, n);
    }
    SetContactJacobian(J, r, c1, c2, r1, r2, n);
    // Bounce by the restitution of the approach speed only, plus the push-out of the penetration.
    double pushOut =
        std::min(kPushOutGain * std::max(distance - kPenetrationSlop, 0.0) / h, kMaxPushOutSpeed);
    rhs.At(0, r) = (std::max(-restitution * vn, 0.0) + pushOut) / h;
    cfm.At(0, r) = mixing;
    lo.At(0, r) = 0;
    hi.At(0, r) = kConstraintUnbounded;

    Vector3 tangents[2];
    FrictionBasis(n, slip, pull, &tangents[0], &tangents[1]);
    for (int i = 0; i < 2; ++i) {
        int row = r + 1 + i;
        SetContactJacobian(J, row, c1, c2, r1, r2, tangents[i]);
        rhs.At(0, row) = 0;
        cfm.At(0, row) = mixing;
        lo.At(0, row) = -friction;
        hi.At(0, row) = friction;
        findex[row] = r;
    }
    return 3;
}

int Constraint::WriteJointRows(double h, MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo,
                               MatrixView& hi, int r) const {
    Body* first = nullptr;
    Body* second = nullptr;
    bool swapped = GetSolverBodies(&first, &second);
    if (!first) return 0;
    Vector3 r1, r2;
    GetWorldAnchors(&r1, &r2, swapped);
    double k = kErrorRate / h;
    double mixing = ForceMixing();
    int c1 = ColumnOf(first), c2 = ColumnOf(second);

    // Point rows: J v = v_first + w_first x r1 - (v_second + w_second x r2).
    J.SetBlock3(r, c1, Matrix3::Identity());
    J.SetBlock3(r, c1 + 3, CrossMatrix(r1, false));
    if (c2 >= 0) {
        J.SetBlock3(r, c2, Matrix3{-1, 0, 0, 0, -1, 0, 0, 0, -1});
        J.SetBlock3(r, c2 + 3, CrossMatrix(r2, true));
    }
    Vector3 p2 = second ? second->position + r2 : r2;
    Vector3 error = p2 - (first->position + r1);
    for (int i = 0; i < 3; ++i) {
        cfm.At(0, r + i) = mixing;
        rhs.At(0, r + i) = k * error[i];
    }
    if (type == kConstraintPointJoint) return 3;

    int cA = ColumnOf(bodyA.Get()), cB = ColumnOf(bodyB.Get());
    Vector3 a1, a2;
    GetWorldAxes(&a1, &a2, false);
    int row = r + 3;
    if (type == kConstraintTwoAxisJoint) {
        // Keeps a1 perpendicular to a2.
        Vector3 u = a2 - a1 * Vector3::Dot(a1, a2);
        SetAngularRow(J, row, cA, cB, Vector3::Normalized(Vector3::Cross(a1, u)));
        cfm.At(0, row) = mixing;
        rhs.At(0, row) = -k * Vector3::Dot(a1, a2);
        ++row;
        double delta0 = 0, delta1 = 0;
        int state = GetTwoAxisLimitState(&delta0, &delta1);
        if (state & (kLimit0Low | kLimit0High))
            AddLimitRow(J, rhs, cfm, lo, hi, row++, cA, cB, mixing, k, (state & kLimit0Low) != 0,
                        lowLimit0 == highLimit0, a1, delta0);
        if (state & (kLimit1Low | kLimit1High))
            AddLimitRow(J, rhs, cfm, lo, hi, row++, cA, cB, mixing, k, (state & kLimit1Low) != 0,
                        lowLimit1 == highLimit1, a2, delta1);
        return row - r;
    }
    // One-axis joint: keeps a1 parallel to a2, a hinge about a1.
    Vector3 p, q;
    PerpendicularBasis(a1, &p, &q);
    Vector3 c = Vector3::Cross(a1, a2);
    SetAngularRow(J, row, cA, cB, p);
    cfm.At(0, row) = mixing;
    rhs.At(0, row) = k * Vector3::Dot(p, c);
    SetAngularRow(J, row + 1, cA, cB, q);
    cfm.At(0, row + 1) = mixing;
    rhs.At(0, row + 1) = k * Vector3::Dot(q, c);
    row += 2;
    double delta = 0;
    int state = GetOneAxisLimitState(&delta);
    if (state != 0)
        AddLimitRow(J, rhs, cfm, lo, hi, row++, cA, cB, mixing, k, state == 1, lowLimit0 == highLimit0, a1,
                    delta);
    return row - r;
}
