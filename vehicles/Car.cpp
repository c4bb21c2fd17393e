// Car: construction, type defaults, axles, mass, axle loads and the placement of the model.
#include "vehicles/Car.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/Log.h"
#include "simulation/DistributeFG.h"
#include "simulation/Simulation.h"
#include "vehicles/CarTypes.h"

namespace {

// Floor for lengths and for the own mass in kilograms alike; it also keeps the divisors in
// UpdateMeshTransform above zero.
constexpr double kMinLength = 1e-6;
constexpr double kMinRate = 0.1;
// Sizes the stack arrays in UpdateWheels, so the clamp in SetAxleCount must keep using this same
// bound.
constexpr int kMaxAxles = 5;
constexpr double kDefaultMaxSlip = 0.17453292519943295;  // 10 degrees
// What a new wheel is built with before the car sets its own values.
constexpr double kNewWheelLoad = 1.0;
// Start values only: UpdateWheels replaces stiffness and damping with rates scaled to the wheel's
// load, unless the suspension type keeps the wheels' own values or gravity is 0.
constexpr double kNewWheelStiffness = 65.4;
constexpr double kNewWheelDamping = 7.3575;
constexpr double kTravelMin = -1.0, kTravelMid = -0.1, kTravelMax = 1.0;
constexpr double kNewWheelRadius = 0.31, kNewWheelWidth = 0.17;
// The model's side parts are found by halving the band between the box centre and its left side until it
// is 1 mm wide, at most this often; a slice whose side view covers at most this share of the box's side
// view counts as a thin part.
constexpr int kMaxHalvings = 100;
constexpr double kThinShare = 0.05;

}  // namespace

// Overhang and size are set before SetMass because UpdateMass reads them. SetMass runs while there
// are no wheels yet, so the mass record is first formed as a cylinder; SetAxleCount then runs
// UpdateMass again with the axles in place.
Car::Car(SimulationClock* owner) : Body(owner), drawbar(new Body(owner)) {
    const CarTypeDefaults& row = CarTypeRow(0);
    overhang = row.overhang;
    size = row.size;
    std::copy(row.hitchLimits, row.hitchLimits + 4, hitchLimits);
    SetMass(row.mass);
    SetAxleCount(2);
    RefitMesh();
    // Item 0 of the sequence must exist for the car's whole life, so a failed append ends the
    // construction.
    if (!sequence.Append(CarSeqItem())) throw std::bad_alloc();
}

// Clears the back pointers, so that a wheel or track surface which another reference still holds
// does not point to a destroyed car.
Car::~Car() {
    trackSurface->car = nullptr;
    for (RefPtr<DampedWheel>& wheel : wheels)
        if (wheel) wheel->car = nullptr;
}

Simulation* Car::Owner() const {
    return dynamic_cast<Simulation*>(simulation);
}

// An unknown type such as 9 behaves as type 0 here, while carType itself keeps the number it was
// given.
int32_t Car::TableType() const {
    return carType >= 0 && carType < kCarTypeCount ? carType : 0;
}

void Car::StopEvaluation() const {
    if (Simulation* owner = Owner()) owner->StopEval();
}

void Car::ResetToTime(double t) {
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->ResetToTime(t);
    Body::ResetToTime(t);
    if (IsSteeredTrailerWithLeader()) ResetDrawbar(t);
    // ComputeForces logs only when this count is 0, so the reset also lets the next run log its
    // first failure.
    forceFailures = 0;
}

void Car::RecordKey() {
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->RecordState();
    Body::RecordKey();
    if (IsSteeredTrailerWithLeader()) drawbar->RecordKey();
}

void Car::ComputeForces() {
    try {
        // Runs before the wheels because it writes the steering, brake ratios and modes their
        // forces depend on. If it or a wheel throws, the wheels not yet reached are skipped for
        // this step, but the body's forces below are still computed.
        ApplySequence();
        for (RefPtr<DampedWheel>& wheel : wheels) wheel->ComputeForces();
    } catch (...) {
        if (forceFailures++ == 0) Log(L"... Car::ComputeForces failed");
    }
    Body::ComputeForces();
    if (IsSteeredTrailerWithLeader()) drawbar->ComputeForces();
}

// Without a simulation there is no ground to lay the car on.
void Car::ToPlane() {
    if (!toPlane || !Owner()) return;
    Body::ToPlane();
    // The offset follows the car's own up axis, so on a slope the car is raised at right angles to
    // the slope; on level ground a height of 0.26 adds 0.26 to z.
    SetInitialPosition(GetInitialPosition() + Matrix3::Transform(rotation, {0, 0, height}));
}

void Car::SetMass(double mass) {
    StopEvaluation();
    ownMass = std::max(mass, kMinLength);
    UpdateMass();
}

// Replaces the mass record by the own mass with the given diagonal and no offset, then adds the
// cargo again. The value lasts only until the next UpdateMass, which derives the inertia from size
// and axles anew; a change of size, cargo or overhang therefore discards it.
void Car::SetInertia(const Vector3& diagonal) {
    StopEvaluation();
    try {
        massProperties.Set(ownMass, diagonal, Vector3());
        // Saved before the cargo is added, so GetInertia returns what was set and not the loaded
        // inertia.
        baseInertia = massProperties.inertia;
        if (GetAxleCount() >= 2) AddCargo(wheels[0]->mountPoint.x - wheels[wheels.Count() - 1]->mountPoint.x);
        UpdateWheels();
        UpdateBrakeCharacteristic();
    } catch (...) {
        Log(L"... Car::SetInertia failed");
    }
}

Vector3 Car::GetInertia() const {
    return {baseInertia.m[0], baseInertia.m[4], baseInertia.m[8]};
}

void Car::SetKinPosition(int i, const Vector3& p, bool heightOnly) {
    StopEvaluation();
    Body::SetKinPosition(i, p, heightOnly);
    // A height given on its own is taken as it stands; only a full position is raised by the car's
    // height below.
    if (i < 0 || i >= segments.Count() || heightOnly) return;
    segments[i].height += height;
    EvalKinematics(true);
}

bool Car::SetSurface(const wchar_t* fileName, double tolerance, int32_t leafSize, const Matrix4* matrix) {
    StopEvaluation();
    bool loaded = Body::SetSurface(fileName, tolerance, leafSize, matrix);
    // Runs whether or not the loading succeeded, so the placement matches the surface the body now
    // has.
    RefitMesh();
    return loaded;
}

bool Car::SetSurface(Surface* given, double tolerance, int32_t leafSize, const Matrix4* matrix) {
    StopEvaluation();
    bool loaded = Body::SetSurface(given, tolerance, leafSize, matrix);
    RefitMesh();
    return loaded;
}

void Car::SetSize(const Vector3& v) {
    StopEvaluation();
    size = Vector3::Max(v, {kMinLength, kMinLength, kMinLength});
    // UpdateMass reaches UpdateMeshTransform by way of UpdateWheels, so the model is stretched to
    // the new box. The side parts are not measured again, as their width is kept in the model's
    // own units.
    UpdateMass();
}

// Places the model twice. The first pass, with no side parts, gives EvalOverlapedPart a current
// model matrix from which it derives its 1 mm tolerance; the second pass leaves the measured parts
// out of the width.
void Car::RefitMesh() {
    overlappedPart = 0;
    UpdateMeshTransform();
    overlappedPart = EvalOverlapedPart();
    UpdateMeshTransform();
}

void Car::SetDefault(int32_t type, int32_t suspension) {
    StopEvaluation();
    suspensionType = suspension;
    carType = type;
    const CarTypeDefaults& row = CarTypeRow(type);
    cogHeight = row.cogHeight;
    height = row.height;
    overhang = row.overhang;
    size = row.size;
    std::copy(row.hitch, row.hitch + 3, hitch);
    hitch[3] = hitch[4] = 0;
    collidesWithLeader = row.collidesWithLeader ? 1 : 0;
    std::copy(row.hitchLimits, row.hitchLimits + 4, hitchLimits);
    // The old wheels are detached and dropped so that SetAxleCount below builds both axles from
    // the new type's row. Type and COG height must already be set by then, since AppendWheel reads
    // them.
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->car = nullptr;
    wheels.SetSize(0, false);
    SetMass(row.mass);
    SetAxleCount(2);
    RefitMesh();
}

void Car::SetCarType(int32_t type) {
    StopEvaluation();
    carType = type;
    const CarTypeDefaults& row = CarTypeRow(type);
    std::copy(row.hitch, row.hitch + 3, hitch);
    hitch[3] = hitch[4] = 0;
    collidesWithLeader = row.collidesWithLeader ? 1 : 0;
    std::copy(row.hitchLimits, row.hitchLimits + 4, hitchLimits);
    // The type decides between the vehicle and the cylinder inertia, and also whether side parts
    // are measured, hence the refit after it.
    UpdateMass();
    RefitMesh();
}

void Car::SetSuspensionType(int32_t type) {
    StopEvaluation();
    suspensionType = type;
    // The mass does not depend on the suspension, so only the wheels' rates need to be derived
    // again.
    UpdateWheels();
}

void Car::SetCargo(double m1, double m2, double m3, double m4) {
    StopEvaluation();
    const double given[4] = {m1, m2, m3, m4};
    // The comparison also turns a value that is not a number into 0.
    for (int i = 0; i < 4; ++i) cargo[i] = given[i] > 0 ? given[i] : 0;
    UpdateMass();
}

void Car::SetCOGheight(double h) {
    StopEvaluation();
    cogHeight = std::max(h, kMinLength);
    UpdateMass();
}

void Car::SetHeight(double h) {
    StopEvaluation();
    height = std::max(h, kMinLength);
    // The height changes only the placement of the model, not the mass or the axle loads.
    UpdateMeshTransform();
}

void Car::SetOverhang(double d) {
    StopEvaluation();
    overhang = d;
    UpdateMass();
}

void Car::SetHitchParams(const double h[5]) {
    StopEvaluation();
    std::copy(h, h + 5, hitch);
}

void Car::GetHitchParams(double h[5]) const {
    std::copy(hitch, hitch + 5, h);
}

void Car::GetHitchLimits(double limits[4]) const {
    std::copy(hitchLimits, hitchLimits + 4, limits);
}

void Car::SetSteeredTrailerInitialAngle(double a) {
    StopEvaluation();
    steeredTrailerInitialAngle = a;
}

void Car::SetBrakeCharacteristic(uint8_t on) {
    StopEvaluation();
    brakeCharacteristic = on;
}

// A new wheel stands behind the previous axle by the type's spacing (axle 1 at the type's x1) and takes
// the tyre of the wheel on its side of the previous axle.
void Car::AppendWheel() {
    const CarTypeDefaults& row = CarTypeRow(carType);
    int i = wheels.Count();
    int axle = i / 2 + 1;
    double side = i % 2 == 0 ? 1.0 : -1.0;
    // Axle 1 has no predecessor, so twice its x is used and one x is subtracted again below, which
    // leaves x1. For a later axle the index is the right wheel of the axle before: axle 2 reads
    // wheel 1, axle 3 reads wheel 3.
    double previousX = axle == 1 ? 2 * row.axle1 : wheels[2 * axle - 3]->mountPoint.x;
    double spacing = axle == 1 ? row.axle1 : axle == 2 ? row.spacing12 : row.spacingLater;
    Vector3 mount{previousX - spacing, side * row.track / 2, 0};
    RefPtr<DampedWheel> wheel(new DampedWheel(Owner(), this, mount, cogHeight, kNewWheelLoad,
                                              kNewWheelStiffness, kNewWheelDamping, kTravelMin, kTravelMid,
                                              kTravelMax, kNewWheelRadius, kNewWheelWidth));
    if (axle == 1) {
        wheel->radius = row.tyreRadius;
        wheel->width = row.tyreWidth;
        wheel->maxSlip = kDefaultMaxSlip;
    } else {
        // Two places back is the same side of the previous axle, as left and right alternate.
        const DampedWheel& same = *wheels[i - 2];
        wheel->radius = same.radius;
        wheel->width = same.width;
        wheel->maxSlip = same.maxSlip;
    }
    if (!wheels.Append(wheel)) throw std::bad_alloc();
}

void Car::SetAxleCount(int n) {
    StopEvaluation();
    n = std::clamp(n, 0, kMaxAxles);
    try {
        if (wheels.Count() > 2 * n) {
            // Detached before the array lets go of them, since a dropped wheel may live on through
            // another reference.
            for (int i = 2 * n; i < wheels.Count(); ++i) wheels[i]->car = nullptr;
            wheels.SetSize(2 * n, false);
        } else {
            while (wheels.Count() < 2 * n) AppendWheel();
        }
    } catch (...) {
        Log(L"... Car::SetAxleCount failed");
    }
    // Outside the try block, so loads and mass are derived again even when appending failed.
    UpdateMass();
}

bool Car::AxleWheels(int axle, DampedWheel** left, DampedWheel** right) const {
    if (axle < 1 || axle > GetAxleCount()) return false;
    *left = wheels[2 * axle - 2].Get();
    *right = wheels[2 * axle - 1].Get();
    return true;
}

DampedWheel* Car::SideWheel(int axle, bool left) const {
    if (axle < 1 || axle > GetAxleCount()) return nullptr;
    return wheels[left ? 2 * axle - 2 : 2 * axle - 1].Get();
}

void Car::SetAxleBase(int axle, double d) {
    StopEvaluation();
    if (axle >= 1 && axle <= GetAxleCount()) {
        double xa = wheels[2 * axle - 2]->mountPoint.x;
        // x points forward, so a longer distance means a smaller x. With the previous axle at 1.0,
        // this one at -1.5 and d = 3, the shift is 2.5 - 3 = -0.5 and the axle lands at -2.0. For
        // axle 1 the shift is simply the new x less the old one.
        double shift = axle == 1 ? d - xa : (wheels[2 * axle - 4]->mountPoint.x - xa) - std::max(d, kMinLength);
        // Starts at this axle's left wheel and runs to the end, so the spacings behind it are
        // unchanged.
        for (int i = 2 * axle - 2; i < wheels.Count(); ++i) wheels[i]->mountPoint.x += shift;
    }
    UpdateMass();
}

double Car::GetAxleBase(int axle) const {
    if (axle < 1 || axle > GetAxleCount()) return 0;
    double xa = wheels[2 * axle - 2]->mountPoint.x;
    return axle == 1 ? xa : wheels[2 * axle - 4]->mountPoint.x - xa;
}

void Car::SetAxleWidth(int axle, double w) {
    StopEvaluation();
    DampedWheel *left, *right;
    if (!AxleWheels(axle, &left, &right)) return;
    // The sign of w is ignored, which keeps the left wheel at positive y. The axle loads depend on
    // x alone, so no mass update follows.
    left->mountPoint.y = std::fabs(w) / 2;
    right->mountPoint.y = -std::fabs(w) / 2;
}

double Car::GetAxleWidth(int axle) const {
    DampedWheel *left, *right;
    if (!AxleWheels(axle, &left, &right)) return 0;
    return std::fabs(left->mountPoint.y - right->mountPoint.y);
}

void Car::SetAxleTire(int axle, double r, double w) {
    StopEvaluation();
    DampedWheel *left, *right;
    if (!AxleWheels(axle, &left, &right)) return;
    for (DampedWheel* wheel : {left, right}) {
        wheel->radius = std::max(r, kMinLength);
        wheel->width = std::max(w, kMinLength);
    }
}

void Car::GetAxleTire(int axle, double* r, double* w) const {
    DampedWheel *left, *right;
    if (!AxleWheels(axle, &left, &right)) return;
    if (r) *r = left->radius;
    if (w) *w = left->width;
}

void Car::SetAxleMaxSlip(int axle, bool left, double angle) {
    StopEvaluation();
    if (DampedWheel* wheel = SideWheel(axle, left)) wheel->maxSlip = std::max(angle, 0.0);
}

double Car::GetAxleMaxSlip(int axle, bool left) const {
    DampedWheel* wheel = SideWheel(axle, left);
    return wheel ? wheel->maxSlip : 0;
}

// These rates last only with the suspension type that keeps the wheels' values; with another type
// the next UpdateWheels overwrites them.
void Car::SetAxleSuspension(int axle, bool left, double k, double c) {
    StopEvaluation();
    DampedWheel* wheel = SideWheel(axle, left);
    if (!wheel) return;
    wheel->stiffness = std::max(k, kMinRate);
    wheel->damping = std::max(c, kMinRate);
}

void Car::GetAxleSuspension(int axle, bool left, double* k, double* c) const {
    DampedWheel* wheel = SideWheel(axle, left);
    if (!wheel) return;
    if (k) *k = wheel->stiffness;
    if (c) *c = wheel->damping;
}

void Car::SetABS(uint8_t on) {
    StopEvaluation();
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->absOn = on;
}

uint8_t Car::GetABS() const {
    // The first wheel speaks for all: UpdateWheels copies its flag to the others, including newly
    // added ones.
    return wheels.Count() > 0 ? wheels[0]->absOn : 0;
}

void Car::SetWheelBrakeMode(uint8_t brake) {
    StopEvaluation();
    ApplyWheelBrakeMode(brake);
}

void Car::SetWheelBackward(uint8_t backward) {
    StopEvaluation();
    ApplyWheelBackward(backward);
}

void Car::SetAxleBrakeRatio(int axle, double ratio, bool left) {
    StopEvaluation();
    ApplyAxleBrakeRatio(axle, ratio, left);
}

void Car::ApplyWheelBrakeMode(uint8_t brake) {
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->brakeMode = brake;
}

void Car::ApplyWheelBackward(uint8_t backward) {
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->backward = backward;
}

void Car::ApplyAxleBrakeRatio(int axle, double ratio, bool left) {
    if (DampedWheel* wheel = SideWheel(axle, left)) wheel->brakeRatio = std::max(ratio, 0.0);
}

// Cargo positions in the mass convention (x rearward from the reference point, z upward from it); d is
// the rearward distance of the box centre.
void Car::AddCargo(double wheelbase) {
    double x1 = wheels[0]->mountPoint.x;
    // With length 4, x1 = 1.2 and overhang 0.8 the front end lies 2.0 ahead of the reference
    // point, so d = 2 - 2 = 0 and the box centre is at that point.
    double d = size.x / 2 - x1 - overhang;
    massProperties.AddPointMass({d - 0.15 * wheelbase, 0, 0}, cargo[0]);
    massProperties.AddPointMass({d + 0.2 * wheelbase, 0, 0}, cargo[1]);
    // The last axle lies wheelbase - x1 to the rear, so this is a tenth of the wheelbase behind
    // it: with 2.5 and 1.2 the axle is at 1.3 and the load at 1.55.
    massProperties.AddPointMass({1.1 * wheelbase - x1, 0, 0}, cargo[3]);
    // The roof load sits 0.3 m above the top of the box, whose height is measured here from the
    // reference point.
    massProperties.AddPointMass({d, 0, size.z + 0.3 - cogHeight}, cargo[2]);
}

// The order matters: the own inertia is formed and saved first, the cargo then shifts the centre
// of mass, and the wheels need that offset and the total mass for their loads.
void Car::UpdateMass() {
    try {
        int32_t type = TableType();
        bool axles = GetAxleCount() >= 2;
        double wheelbase = axles ? wheels[0]->mountPoint.x - wheels[wheels.Count() - 1]->mountPoint.x : 0;
        if ((type == 0 || type == 6) && axles)
            massProperties.SetVehicle(ownMass, size.x, wheelbase);
        else
            massProperties.SetCylinder(ownMass, size.x, size.y);
        baseInertia = massProperties.inertia;
        if (axles) AddCargo(wheelbase);
        UpdateWheels();
        UpdateBrakeCharacteristic();
    } catch (...) {
        Log(L"... Car::UpdateMass failed");
    }
}

void Car::UpdateWheels() {
    try {
        int axles = GetAxleCount();
        if (axles > 0) {
            // Standard gravity stands in when the car has no clock to ask.
            double g = simulation ? simulation->GetGravity() : 9.80665;
            const Vector3& c = massProperties.centreOffset;
            double xs[kMaxAxles], own[kMaxAxles], total[kMaxAxles];
            for (int a = 0; a < axles; ++a) xs[a] = wheels[2 * a]->mountPoint.x;
            DistributeFG(xs, axles, g * ownMass, 0, own);
            // The cargo moves the centre of mass c.x to the rear, so seen from there each axle
            // lies that much further forward: an axle at 1.2 becomes 1.3 for a shift of 0.1.
            for (int a = 0; a < axles; ++a) xs[a] += c.x;
            DistributeFG(xs, axles, g * massProperties.mass, 0, total);
            SuspensionRates rates = SuspensionRatesOf(suspensionType);
            uint8_t abs = wheels[0]->absOn;
            for (int i = 0; i < wheels.Count(); ++i) {
                DampedWheel& wheel = *wheels[i];
                wheel.mountOffset = wheel.initialMountOffset = {c.x, 0, -c.z};
                wheel.restDistance = cogHeight;
                // Index i / 2 gives the axle for both of its wheels, each carrying half. The
                // static load leaves out the cargo, the braking load includes it.
                wheel.staticLoad = own[i / 2] / 2;
                wheel.brakingLoad = total[i / 2] / 2;
                wheel.absOn = abs;
                // The table rates are divided by g and multiplied by the load, so load over
                // stiffness equals g / rates.stiffness at every axle, and all springs are
                // compressed alike by the car's own weight. Zero gravity would divide by zero, so
                // the old rates then stay.
                if (suspensionType != kSuspensionKeepWheels && g != 0) {
                    wheel.stiffness = rates.stiffness / g * wheel.staticLoad;
                    wheel.damping = rates.damping / g * wheel.staticLoad;
                }
            }
        }
    } catch (...) {
        Log(L"... Car::UpdateWheels failed");
    }
    // Reached without wheels and after a failure too, since the model's place also depends on the
    // size and the centre offset.
    UpdateMeshTransform();
}

// The model's front-left-top corner (moved in by the side parts) goes to the car box's front-left-top
// corner, seen from the centre of mass, and the model's extents less the side parts span the box.
void Car::UpdateMeshTransform() {
    if (!tree) return;
    try {
        BoundingBox box = GetBoundingBox();
        const Vector3& b = box.centre;
        const Vector3& s = box.size;
        const Vector3& c = massProperties.centreOffset;
        double ov = overlappedPart;
        double modelHeight = std::max(size.z - height, kMinLength);
        // Both side parts are taken off the width, in model units. With a model 2.2 wide, parts of
        // 0.1 and a car 1.8 wide, 2.0 is left and the scale is 0.9.
        Vector3 fitted = Vector3::Max({s.x, s.y - 2 * ov, s.z}, {kMinLength, kMinLength, kMinLength});
        Matrix4 toCorner = Matrix4::Translation(-(b.x + s.x / 2), -(b.y + s.y / 2) + ov, -(b.z + s.z / 2));
        Matrix4 scale = Matrix4::Scale(size.x / fitted.x, size.y / fitted.y, modelHeight / fitted.z);
        // A car without wheels uses the type's axle position, so the model can still be placed.
        double x1 = wheels.Count() > 0 ? wheels[0]->mountPoint.x : CarTypeRow(carType).axle1;
        Matrix4 toBox = Matrix4::Translation(x1 + overhang + c.x, size.y / 2, size.z - cogHeight - c.z);
        // Applied from left to right: the corner goes to the origin, is the fixed point of the
        // scaling, and only then moves to the car box. Another order would scale the offsets as
        // well.
        modelMatrix = toCorner * scale * toBox;
    } catch (...) {
        Log(L"... Car::UpdateMeshTransform failed");
    }
}

// Bisects the band between the box centre and its left side for the plane beyond which the model's side
// view shrinks to a thin part.
double Car::EvalOverlapedPart() const {
    try {
        int32_t type = TableType();
        if ((type != 0 && type != 1 && type != 5) || !surface || !tree) return 0;
        BoundingBox box = GetBoundingBox();
        const Vector3& b = box.centre;
        const Vector3& s = box.size;
        // Only the left half is searched; UpdateMeshTransform takes the result off both sides and
        // so relies on a symmetrical model.
        double lo = b.y, hi = b.y + s.y / 2;
        double area = s.z * s.x;
        // One millimetre on the placed car, converted into model units, so the search is equally
        // fine for a model drawn in any unit.
        Vector3 millimetre = Matrix4::TransformDirection({0, 0.001, 0}, Matrix4::Inverse(modelMatrix));
        double tol = std::fabs(millimetre.y);
        for (int round = 0; round < kMaxHalvings && hi - lo > tol; ++round) {
            double mid = (lo + hi) / 2;
            Vector3 low, high;
            bool any = false;
            // The slice's side view is taken as the rectangle around the vertices beyond the
            // plane, not as its true outline.
            for (const SurfaceVertex& v : surface->vertices) {
                if (!(v.position.y > mid)) continue;
                low = any ? Vector3::Min(low, v.position) : v.position;
                high = any ? Vector3::Max(high, v.position) : v.position;
                any = true;
            }
            // For a box 4 long and 1.5 high the limit is 0.05 x 6 = 0.3: a mirror of 0.2 x 0.25
            // gives 0.05 and is thin, a body slice of 3.5 x 1.2 gives 4.2 and is not. A box
            // without side area never counts as thin, so the search runs to the side and yields
            // about 0.
            bool thin = area > 0 && (high.z - low.z) * (high.x - low.x) / area <= kThinShare;
            if (thin)
                hi = mid;
            else
                lo = mid;
        }
        // Measured from the last plane not found thin: with the side at 1.1 and that plane at 1.0
        // the part is 0.1 wide.
        return b.y + s.y / 2 - lo;
    } catch (...) {
        Log(L"... Car::EvalOverlapedPart failed");
        return 0;
    }
}
