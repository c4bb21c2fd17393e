// Body: the kinematic pre-impact sequence of a body, its points, editing and placement.
#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/Log.h"
#include "geometry/PlaneGeometry.h"
#include "geometry/Vector2.h"
#include "simulation/Body.h"
#include "simulation/Constraint.h"
#include "simulation/Simulation.h"

namespace {

constexpr double kNoTime = 1.7e308;
// Reaction time at constant speed and braking distance of the default sequence.
constexpr double kDefaultReactionTime = 0.8;
constexpr double kDefaultBrakingDistance = 10;
constexpr double kDefaultBrakeLag = 0.2;
constexpr double kDefaultDeceleration = 7.9;
// Radius from which a placed segment is taken as straight, m.
constexpr double kMaxPlacedRadius = 20000;
// Speed below which the direction of travel is read as if the body moved slowly, m/s.
constexpr double kMinPlacingSpeed = 1e-8;
// The downward ray that finds the ground under a placed point starts this far above the highest fixed
// body, m.
constexpr double kRayStartAboveTop = 1000;

// The height of the body's reference point when the bottom of its mesh rests on the enabled fixed bodies,
// or on the ground plane, below the plan position; nothing when no ground lies below.
std::optional<double> StandingHeight(const Simulation& simulation, const Body& body, const Vector2& p) {
    double start = simulation.GetFixedBodiesTop() + kRayStartAboveTop;
    Vector3 bottom =
        Matrix4::TransformPoint({0, 0, body.GetBoundingBox().GetMinCorner().z}, body.modelMatrix);
    Constraint hit;
    if (!simulation.RayCastFixedBodies({p.x + bottom.x, p.y + bottom.y, start + bottom.z}, {0, 0, -1}, &hit,
                                       false, false))
        return std::nullopt;
    return start - hit.distance;
}

// The lag phase is not part of a segment's distance, but its length follows from the start speed, which
// the distance itself sets: taken from the speeds before the change, the placed start would miss the
// point by up to metres. So the distance is refined on the rebuilt sequence until segment i with its lag
// phase covers the path; the best fit is kept, since from a very slow start the refinement can swing.
constexpr int kMaxDistanceFits = 50;
constexpr double kPathTolerance = 1e-10;

void FitDistanceToPath(Array<KinematicSegment>& segments, int i, double endSpeed, double path) {
    KinematicSegment& segment = segments[i];
    segment.distance = std::max(0.0, path - segment.LagDistance());
    double best = segment.distance;
    double bestMiss = HUGE_VAL;
    for (int fit = 0; fit < kMaxDistanceFits; ++fit) {
        KinematicSegment::Build(segments, endSpeed);
        double miss = std::abs(segment.endDistance - segment.startDistance - path);
        if (miss < bestMiss) {
            bestMiss = miss;
            best = segment.distance;
        }
        if (miss <= kPathTolerance * std::max(1.0, path)) break;
        segment.distance = std::max(0.0, path - segment.LagDistance());
    }
    segment.distance = best;
}

}  // namespace

Vector3 Body::KinematicDirection() const {
    return Vector3::Normalized(Quaternion::Rotate(keys[0].orientation, initialVelocityDir));
}

BodyKey Body::KinematicState(double t, const KinematicSample& sample) const {
    KinematicPose pose = KinematicSegment::EvaluatePose(
        segments, sample.distance, sample.speed, keys[0].position, keys[0].orientation, KinematicDirection());
    BodyKey state;
    state.time = t;
    state.distance = sample.distance;
    state.position = pose.position;
    state.orientation = pose.orientation;
    state.linearVelocity = pose.velocity;
    return state;
}

int Body::GetKinPointCount(bool withKinematics) const {
    return withKinematics ? segments.Count() + 1 : 0;
}

double Body::GetKinPointTime(int i, int* type) const {
    int kind = 0;
    double time = kNoTime;
    if (i == 0) {
        kind = 1;
        time = 0;
    } else if (i >= 1 && i <= segments.Count()) {
        const KinematicSegment& segment = segments[i - 1];
        if (segment.lengthKind == kKinLengthByDuration) kind = 2;
        if (segment.lengthKind == kKinLengthByDistance) kind = 3;
        time = segment.startTime;
    }
    if (type) *type = kind;
    return time;
}

double Body::GetKinPointValue(int i) const {
    if (i < 1 || i > segments.Count()) return 0;
    const KinematicSegment& segment = segments[i - 1];
    bool accelerated = segment.motionType == kKinSpeedingUp || segment.motionType == kKinBraking;
    return accelerated ? segment.brakeLag : 0;
}

int Body::GetKinIdFromKey(int key) const {
    if (!simulation) return -1;
    for (int i = 0; i < segments.Count(); ++i)
        if (simulation->KeyFromTime(segments[i].startTime) == key) return i;
    return -1;
}

int Body::GetKinIdFromTime(double t) const {
    for (int i = segments.Count() - 1; i >= 0; --i)
        if (segments[i].startTime <= t) return i;
    return -1;
}

KinematicSegment* Body::GetKinSegment(int i) {
    return i >= 0 && i < segments.Count() ? &segments[i] : nullptr;
}

int Body::InitKinSequence() {
    try {
        segments.SetSize(0, false);
        double deceleration = simulation ? simulation->GetGravity() * adhesion : kDefaultDeceleration;
        KinematicSegment reaction(kKinConstantSpeed, kKinLengthByDuration, kDefaultReactionTime, 0,
                                  kDefaultBrakeLag);
        KinematicSegment braking(kKinBraking, kKinLengthByDistance, kDefaultBrakingDistance, -deceleration,
                                 kDefaultBrakeLag);
        if (keys.Count() > 0) reaction.height = braking.height = keys[0].position.z;
        if (!segments.Append(reaction) || !segments.Append(braking)) return -1;
        EvalKinematics(true);
        return segments.Count() > 1 ? 1 : -1;
    } catch (...) {
        return -1;
    }
}

void Body::ResetKinSequence() {
    segments.SetSize(0);
}

int Body::InsertKinSegment(int i) {
    if (i < 0 || i > segments.Count()) return -1;
    return segments.InsertAt(KinematicSegment(kKinConstantSpeed, kKinLengthByDuration, 0, 0, 0), i) ? i : -1;
}

// The part up to t keeps the segment's lag phase, so its duration or distance is what remains after the
// lag; the part from t on starts at full acceleration. Both halves then rebuild to the same motion. The
// sequence changes only once the new part is in place.
int Body::AddKinSegment(double t) {
    for (int i = segments.Count() - 1; i >= 0; --i) {
        const KinematicSegment& segment = segments[i];
        if (!(t >= segment.startTime)) continue;
        KinematicSegment before = segment;
        KinematicSegment after = segment;
        if (segment.lengthKind != kKinLengthByDuration) {
            auto sample = KinematicSegment::Evaluate(segments, t);
            double s = sample ? sample->distance : 0;
            before.distance = std::max(0.0, s - segment.startDistance - segment.LagDistance());
            after.distance = std::max(0.0, segment.endDistance - s);
        } else {
            before.duration = std::max(0.0, t - segment.startTime - segment.lagTime);
            after.duration = std::max(0.0, segment.endTime - t);
        }
        after.brakeLag = 0;
        if (!segments.InsertAt(after, i + 1)) return -1;
        segments[i] = before;
        return i + 1;
    }
    if (segments.Count() == 0 || !(t < segments[0].startTime)) return -1;
    KinematicSegment lead(kKinConstantSpeed, kKinLengthByDuration, segments[0].startTime - t, 0,
                          kDefaultBrakeLag);
    return segments.InsertAt(lead, 0) ? 0 : -1;
}

bool Body::RemoveKinSegment(int i) {
    return segments.RemoveAt(i);
}

void Body::SetKinPosition(int i, const Vector3& p, bool heightOnly) {
    if (i < 0 || i >= segments.Count() || keys.Count() == 0) return;
    try {
        KinematicSegment& segment = segments[i];
        if (heightOnly) {
            segment.height = p.z;
        } else {
            double endSpeed = std::max(segment.endSpeed, kMinPlacingSpeed);
            KinematicPose end =
                KinematicSegment::EvaluatePose(segments, segment.endDistance, endSpeed, keys[0].position,
                                               keys[0].orientation, KinematicDirection());
            Vector2 heading = Vector2::Normalized({end.velocity.x, end.velocity.y});
            // The arc is laid backwards from the end, which stays: it leaves E against the heading and
            // passes through the new start. A clockwise turn against the direction of travel is a turn
            // to the left along it, whose centre lies left of travel: the positive radius here.
            double length = 0, radius = 0;
            ArcFromTangent2D(-heading, {end.position.x, end.position.y}, {p.x, p.y}, kMaxPlacedRadius,
                             &length, &radius);
            segment.radius = radius;
            if (auto* owner = dynamic_cast<Simulation*>(simulation)) {
                if (auto height = StandingHeight(*owner, *this, {p.x, p.y})) segment.height = *height;
            }
            if (segment.lengthKind == kKinLengthByDistance) {
                double endHeight = i + 1 < segments.Count() ? segments[i + 1].height : keys[0].position.z;
                double rise = segment.height - endHeight;
                FitDistanceToPath(segments, i, initialSpeed, std::sqrt(length * length + rise * rise));
            }
        }
        EvalKinematics(true);
    } catch (...) {
        Log(L"... Body::SetKinPosition failed");
    }
}

Vector3 Body::GetKinPosition(int i) const {
    if (i < 0 || i >= segments.Count() || keys.Count() == 0) return {};
    const KinematicSegment& segment = segments[i];
    return KinematicSegment::EvaluatePose(segments, segment.startDistance, segment.startSpeed,
                                          keys[0].position, keys[0].orientation, KinematicDirection())
        .position;
}

double Body::GetKinStartTime() const {
    if (segments.Count() == 0) return 0;
    double start = segments[0].startTime;
    return std::isfinite(start) ? start : 0;
}
