// MultiBody seat belts: springs from anchors on the parts to the points of the leader car where those
// anchors stand in the initial states, chosen by the belt type and each part's belt count.
#include <algorithm>

#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"

namespace {

constexpr int kBeltCountBits = 0x3;
constexpr int kMirrorBit = 0x4;
constexpr int kTwoBeltBit = 0x2;
constexpr int kMaxBeltsPerPart = 2;
constexpr double kOpenElongation = 1.7e308;

}  // namespace

void MultiBody::RemoveBelts() {
    Simulation* s = Owner();
    for (RefPtr<Spring>& belt : belts)
        if (s && belt) s->RemoveSpring(belt.Get());
    belts.SetSize(0);
}

// A failure while building ends the pass with the belts made so far; it reaches the caller's guard.
void MultiBody::SetLeader(Car* car) {
    if (car == leader.Get()) return;
    StopEvaluation();
    RemoveBelts();
    leader = car;
    Simulation* s = Owner();
    if (!car || !s) return;
    int typeCount = beltType & kBeltCountBits;
        Matrix3 carTurn = Quaternion::ToMatrix3(car->GetInitialRotationQ());
        Vector3 carPosition = car->GetInitialPosition();
        for (const BodyEntry& entry : bodies) {
            Body* part = entry.body.Get();
            if (!part) continue;
            if (typeCount == 2 && !(entry.beltCount & kTwoBeltBit)) continue;
            int n = std::min({int(entry.beltCount), typeCount, kMaxBeltsPerPart});
            for (int j = 0; j < n; ++j) {
                Vector3 b = entry.beltAnchor;
                if (beltType & kMirrorBit) b.y = -b.y;
                if (j > 0) b.y = -b.y;
                Vector3 w = Quaternion::Rotate(part->GetInitialRotationQ(), b) + part->GetInitialPosition();
                Vector3 a = Matrix3::Transform(Matrix3::Transposed(carTurn), w - carPosition);
                RefPtr<Spring> belt(new Spring(0, car, part, a, b, kBeltStiffness, kBeltDamping, 0, 0,
                                               kOpenElongation));
                if (!belts.Append(belt)) return;
                s->AddSpring(belt.Get());
            }
        }
}

void MultiBody::SetBeltType(int type) {
    if (type == beltType) return;
    RefPtr<Car> kept = leader;
    if (kept) SetLeader(nullptr);
    beltType = type;
    if (kept) SetLeader(kept.Get());
}
