// Constraint: one resting contact or joint between two bodies, and the rows it gives the island solver.
#pragma once

#include <cstdint>

#include "geometry/Matrix3.h"
#include "geometry/MatrixView.h"
#include "geometry/Quaternion.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"
#include "simulation/Body.h"
#include "simulation/SimulationClock.h"

// Kinds of record; any other value gives no rows.
constexpr uint32_t kConstraintContact = 0;
constexpr uint32_t kConstraintPointJoint = 1;
constexpr uint32_t kConstraintTwoAxisJoint = 2;
constexpr uint32_t kConstraintOneAxisJoint = 3;

// An open limit and an unbounded row.
constexpr double kConstraintUnbounded = 1.7e308;

// Bits of the two-axis limit state.
constexpr int kLimit0Low = 1;
constexpr int kLimit0High = 2;
constexpr int kLimit1Low = 4;
constexpr int kLimit1High = 8;

// A missing body stands for the world; a body with the fixed flag counts as the world when rows are made.
// Anchors and axes live in the body frames so that they follow the bodies (a world point or axis for a
// missing body). The record holds one counted reference per body; copies take their own.
//
// Rows: J has one row per solver row and six columns per island body, at column 6 (islandMark - 1),
// linear then angular. A row asks J v' = h rhs (+ slack) of the velocities v' after the step of length
// h, so a joint's position error e is closed at the rate 5 e per second and a contact separates at
// max(-restitution x approach speed, 0) plus a push-out that grows with the penetration depth.
class Constraint {
public:
    uint32_t type = kConstraintContact;
    RefPtr<Body> bodyA;
    RefPtr<Body> bodyB;
    Vector3 anchorA;  // A's body frame, relative to its position
    Vector3 anchorB;
    Vector3 axisA;  // unit, A's body frame
    Vector3 axisB;
    Quaternion referenceA;  // the joint frame seen from A when the axes were set
    Quaternion referenceB;
    double lowLimit0 = -kConstraintUnbounded;  // joint angle 0, radians
    double lowLimit1 = -kConstraintUnbounded;
    double highLimit0 = kConstraintUnbounded;
    double highLimit1 = kConstraintUnbounded;
    Vector3 point;        // contact point, world
    Vector3 normal;       // contact normal, world, unit: from the contact into A (it pushes A away from B)
    double distance = 0;  // hit distance of a ray cast; of a contact its penetration depth, m
    double friction = 0.5;
    double restitution = 0.1;
    double approachSpeed = 0;  // speed of the contact point when found: sort and merge key
    int32_t visited = 0;       // scratch of the island search

    Constraint() = default;
    explicit Constraint(uint32_t kind) : type(kind) {}
    Constraint(uint32_t kind, double mu) : type(kind), friction(mu) {}

    void SetLimits(double low0, double high0, double low1, double high1);
    // The same pair on both angles.
    void SetBothLimits(double low, double high);
    void SetSymmetricLimits(double low, double high) { SetBothLimits(low, high); }
    // Stores the world point in both body frames.
    void SetAnchor(const Vector3& worldPoint);
    // Axis 0 in A's frame and axis 1 in B's (world axes given), and the reference that makes both angles
    // 0 now.
    void SetTwoAxes(const Vector3& worldAxis0, const Vector3& worldAxis1);
    void SetTwoAxisAngles(const Vector3& worldAxis0, const Vector3& worldAxis1) {
        SetTwoAxes(worldAxis0, worldAxis1);
    }
    // The hinge axis in both frames and the reference that makes the angle 0 now.
    void SetOneAxis(const Vector3& worldAxis);
    void SetOneAxisAngle(const Vector3& worldAxis) { SetOneAxis(worldAxis); }

    // first = A when A exists and is not fixed, else B; second the other. True when they were exchanged.
    bool GetSolverBodies(Body** first, Body** second) const;
    // The anchors as world arms from the bodies' positions (the stored world point for a missing body),
    // exchanged when swapped.
    void GetWorldAnchors(Vector3* r1, Vector3* r2, bool swapped) const;
    void GetWorldAxes(Vector3* a1, Vector3* a2, bool swapped) const;
    // Joint angles in [-pi, pi).
    void GetTwoAxisAngles(double* angle0, double* angle1) const;
    double GetOneAxisAngle() const;
    // kLimit* bits of the limits reached; each delta = angle - the limit reached. Outputs may be null.
    int GetTwoAxisLimitState(double* delta0, double* delta1) const;
    // 0, 1 (at or below the low limit) or 2 (at or above the high limit).
    int GetOneAxisLimitState(double* delta) const;

    // Rows this record gives now, and how many of them are equality rows (null: not wanted).
    int GetRowCount(int* equalityRows) const;
    // Writes the rows from firstRow on and returns how many it wrote. rhs, cfm, lo and hi are one-row
    // views and findex an array, all indexed by row; the island solver pre-fills lo, hi and findex with
    // the unbounded values and -1 and sets the island marks. The clock gives the step length.
    int GetRows(const SimulationClock* clock, MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo,
                MatrixView& hi, int32_t* findex, int firstRow) const;

private:
    int WriteContactRows(double h, MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo,
                         MatrixView& hi, int32_t* findex, int r) const;
    int WriteJointRows(double h, MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo,
                       MatrixView& hi, int r) const;
    double ForceMixing() const;
};

// The signed angle of q about the axis a, in [-pi, pi): a quarter turn about +a gives -pi/2.
double AxisAngle(const Quaternion& q, const Vector3& a);
// [v]x, with [v]x u = v x u, or its negative.
Matrix3 CrossMatrix(const Vector3& v, bool positive);
// One limit row on the angular columns of A (axis) and B (-axis); a column base below 0 means no body.
// rhs = -k delta. A locked limit (low = high) is an equality row, one below the low limit only pushes
// up, one above the high limit only pushes down.
void AddLimitRow(MatrixView& J, MatrixView& rhs, MatrixView& cfm, MatrixView& lo, MatrixView& hi, int row,
                 int columnA, int columnB, double cfmValue, double k, bool belowLow, bool locked,
                 const Vector3& axis, double delta);
