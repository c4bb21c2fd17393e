// CarSequence: a car's control sequence: its items' timing from the recorded motion, the state applied to
// the wheels every step, track following, the edits of the items and the sequence's kinematic points.
#include <algorithm>
#include <cmath>

#include "geometry/Log.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"
#include "vehicles/CarTypes.h"
#include "vehicles/TrackSteering.h"

namespace {

int LastStartingBy(const Array<CarSeqItem>& items, double t) {
    for (int i = items.Count() - 1; i >= 0; --i)
        if (items[i].start <= t) return i;
    return -1;
}

// The sequence's state at t from item j (the previous item ramps into it).
CarSeqItem StateOf(const Array<CarSeqItem>& items, int j, double t) {
    return items[j].StateAt(j > 0 ? &items[j - 1] : nullptr, t);
}

// An end that lies past the largest time stays the unset value instead of overflowing.
double EndOf(double start, double duration) {
    double end = start + duration;
    return std::isfinite(end) ? end : kSeqUnset;
}

// A value that is not above 0 (or not a number) is stored as 0.
double AtLeastZero(double v) {
    return v > 0 ? v : 0.0;
}

}  // namespace

int Car::GetSeqCount() const {
    return sequence.Count();
}

CarSeqItem* Car::GetSeqItem(int i) {
    return i >= 0 && i < sequence.Count() ? &sequence[i] : nullptr;
}

bool Car::CopySeqItem(int i, CarSeqItem* out) const {
    std::lock_guard<std::mutex> lock(sequenceLock);
    if (i < 0 || i >= sequence.Count()) return false;
    *out = sequence[i];
    return true;
}

bool Car::GetSeqState(int index, double t, CarSeqItem* out) const {
    std::lock_guard<std::mutex> lock(sequenceLock);
    if (index >= sequence.Count() || sequence.Count() == 0) return false;
    if (index >= 0) {
        *out = sequence[index];
    } else {
        *out = StateOf(sequence, std::max(LastStartingBy(sequence, t), 0), t);
    }
    return true;
}

int Car::GetSeqIdFromTime(double t) const {
    std::lock_guard<std::mutex> lock(sequenceLock);
    return LastStartingBy(sequence, t);
}

int Car::GetSeqIdFromKey(int key) const {
    if (!simulation) return -1;
    std::lock_guard<std::mutex> lock(sequenceLock);
    for (int i = sequence.Count() - 1; i >= 0; --i)
        if (simulation->KeyFromTime(sequence[i].start) == key) return i;
    return -1;
}

int Car::AddSeqItem(double t) {
    StopEvaluation();
    std::lock_guard<std::mutex> lock(sequenceLock);
    int i = LastStartingBy(sequence, t);
    if (i < 0) return -1;
    CarSeqItem& split = sequence[i];
    CarSeqItem added = StateOf(sequence, i, t);
    added.start = t;
    added.byTime = 1;
    added.duration = std::max(EndOf(split.start, split.duration) - t, 0.0);
    split.duration = std::max(t - split.start, 0.0);
    if (!split.byTime) split.distance = std::max(GetState(t).distance - GetState(split.start).distance, 0.0);
    return sequence.InsertAt(added, i + 1) ? i + 1 : -1;
}

int Car::InsertSeqItem(int i) {
    StopEvaluation();
    std::lock_guard<std::mutex> lock(sequenceLock);
    if (i <= 0 || i > sequence.Count()) return -1;
    CarSeqItem added(0, true);
    added.start = sequence[i - 1].start;
    return sequence.InsertAt(added, i) ? i : -1;
}

bool Car::RemoveSeqItem(int i) {
    StopEvaluation();
    std::lock_guard<std::mutex> lock(sequenceLock);
    if (i < 1 || i >= sequence.Count()) return false;
    return sequence.RemoveAt(i);
}

template <class Edit>
void Car::EditSeqItem(int i, Edit edit) {
    StopEvaluation();
    std::lock_guard<std::mutex> lock(sequenceLock);
    if (i >= 0 && i < sequence.Count()) edit(sequence[i]);
}

void Car::SetSeqAxleAngle(int i, int axleIndex, double angle) {
    if (axleIndex < 0 || axleIndex >= kSeqAxles) return;
    EditSeqItem(i, [&](CarSeqItem& item) { item.axleAngles[axleIndex] = angle; });
}

void Car::SetSeqWheelRatio(int i, int wheelIndex, double ratio) {
    if (wheelIndex < 0 || wheelIndex >= kSeqWheels) return;
    EditSeqItem(i, [&](CarSeqItem& item) { item.wheelRatios[wheelIndex] = ratio; });
}

void Car::SetSeqSteeringTime(int i, double seconds) {
    EditSeqItem(i, [&](CarSeqItem& item) { item.steeringTime = AtLeastZero(seconds); });
}

void Car::SetSeqBrakeLag(int i, double seconds) {
    EditSeqItem(i, [&](CarSeqItem& item) { item.brakeLag = AtLeastZero(seconds); });
}

void Car::SetSeqBrakeMode(int i, uint8_t brake) {
    EditSeqItem(i, [&](CarSeqItem& item) { item.brakeMode = brake ? 1 : 0; });
}

void Car::SetSeqBackward(int i, uint8_t backward) {
    EditSeqItem(i, [&](CarSeqItem& item) { item.backward = backward ? 1 : 0; });
}

void Car::SetSeqHitch(int i, uint8_t released) {
    EditSeqItem(i, [&](CarSeqItem& item) { item.hitch = released ? 1 : 0; });
}

void Car::SetSeqLength(int i, uint8_t byTime, double duration, double distance) {
    EditSeqItem(i, [&](CarSeqItem& item) {
        item.byTime = byTime ? 1 : 0;
        item.duration = AtLeastZero(duration);
        item.distance = AtLeastZero(distance);
    });
}

void Car::SetSeqAcceleration(int i, double a) {
    EditSeqItem(i, [&](CarSeqItem& item) { SetAcceleration(a, item.wheelRatios); });
}

// t is the time of the state whose forces are computed (the step's time less one step); tEnd a time that
// the evaluation never reaches.
void Car::ApplySequence() {
    if (!simulation) return;
    double step = simulation->GetIntegrationStep();
    double t = simulation->GetTime() - step;
    Simulation* owner = Owner();
    double maxTime = owner ? owner->GetMaxTime() : (simulation->GetNumKeys() - 1) * step;
    double tEnd = maxTime + step;
    int last = -1;
    CarSeqItem state;
    {
        std::lock_guard<std::mutex> lock(sequenceLock);
        DeriveSeqTiming(t, step, tEnd, &last);
        if (last >= 0) state = StateOf(sequence, last, t);
    }
    if (last >= 0) ApplySeqState(state, last);
    FollowTrack(t);
}

// Items that ended a step before t keep what was found for them while every earlier item is settled too;
// from the first other item on, every item is derived again from the motion recorded so far.
void Car::DeriveSeqTiming(double t, double step, double tEnd, int* last) {
    double s = 0;
    bool settled = true;
    for (int i = 0; i < sequence.Count(); ++i) {
        CarSeqItem& item = sequence[i];
        if (settled && item.duration > 0 && item.start + item.duration <= t - step) {
            s = item.start + item.duration;
            *last = i;
            continue;
        }
        settled = false;
        if (s > t) {
            item.start = tEnd;
            continue;
        }
        *last = i;
        DeriveSeqItem(item, i == sequence.Count() - 1, t, tEnd, &s);
    }
}

void Car::DeriveSeqItem(CarSeqItem& item, bool lastItem, double t, double tEnd, double* s) const {
    if (!item.byTime) {
        item.duration = SeqItemDuration(item, *s, tEnd, t);
    } else if (lastItem) {
        item.distance = kSeqUnset;
    } else {
        double tau = std::min(*s + item.duration, t);
        item.distance = GetState(tau).distance - GetState(*s).distance;
    }
    item.start = *s;
    *s += item.duration;
}

// A by-distance item runs until its distance is covered: then its duration is the time of the first key
// that reaches it, scaled to the exact distance.
double Car::SeqItemDuration(const CarSeqItem& item, double s, double tEnd, double t) const {
    double fromStart = GetState(s).distance;
    if (GetState(t).distance - fromStart < item.distance) return tEnd;
    int lo = std::max(simulation->KeyFromTime(s) - 1, 0);
    int hi = std::min(simulation->GetKey() - 1, GetKeyCount() - 1);
    while (hi - lo > 1) {
        int mid = lo + (hi - lo) / 2;
        if (KeyAt(mid).distance - fromStart < item.distance)
            lo = mid;
        else
            hi = mid;
    }
    if (hi < 0 || hi >= GetKeyCount()) return 0;
    const BodyKey& reached = KeyAt(hi);
    if (!(reached.distance > fromStart)) return 0;
    return (reached.time - s) * item.distance / (reached.distance - fromStart);
}

// A release stays in force: an earlier item that released the hitch keeps it released.
void Car::ApplySeqState(const CarSeqItem& state, int last) {
    uint8_t released = state.hitch;
    for (int i = 0; i < last && !released; ++i)
        if (sequence[i].hitch) released = 1;
    hitchReleased = released;
    ApplyWheelBrakeMode(state.brakeMode);
    ApplyWheelBackward(state.backward);
    bool drawbarSteers = IsSteeredTrailerWithLeader() && !hitchReleased;
    for (int axle = 1; axle <= kSeqAxles; ++axle)
        if (!(axle == 1 && drawbarSteers)) Steer(state.axleAngles[axle - 1], axle, false);
    for (int w = 0; w < kSeqWheels; ++w) ApplyAxleBrakeRatio(w / 2 + 1, state.wheelRatios[w], w % 2 == 0);
}

// The track manager answers in the frame of axle 1 (its centre, the car's axes); the steering then moves
// towards the follow point within the track's limits.
void Car::FollowTrack(double t) {
    if (IsSteeredTrailerWithLeader() && !hitchReleased) return;
    Simulation* owner = Owner();
    const FollowPointSource* tracks = owner ? owner->GetTrackManager() : nullptr;
    if (!tracks || owner->GetKey() <= 1) return;
    BodyKey state = GetState(t);
    double x1 = wheels.Count() > 0 ? wheels[0]->mountPoint.x : CarTypeRow(carType).axle1;
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(state.orientation));
    Matrix4 frame = Matrix4::Translation(x1 + massProperties.centreOffset.x, 0, 0) *
                    Matrix4::FromRotation(turn, 0, 0, 0) * Matrix4::TranslationV(state.position);
    FollowPoint target;
    if (!tracks->GetFollowPoint(frame, id, &target)) return;
    double step = simulation->GetIntegrationStep();
    double steering = LimitTrackSteering(GetSteering(t), std::atan2(target.point.y, target.point.x),
                                         target.maxSteerRate * step, target.maxSteer);
    Steer(steering, -1, false);
}

int Car::GetKinPointCount(bool withKinematics) const {
    return sequence.Count() + (withKinematics ? segments.Count() : 0);
}

double Car::GetKinPointTime(int i, int* type) const {
    int kind = 0;
    double time = kSeqUnset;
    {
        std::lock_guard<std::mutex> lock(sequenceLock);
        int n = sequence.Count();
        if (i >= 0 && i < n) {
            time = sequence[i].start;
            kind = i == 0 ? 1 : sequence[i - 1].byTime ? 2 : 3;
        } else if (i >= n && i - n < segments.Count()) {
            const KinematicSegment& segment = segments[i - n];
            time = segment.startTime;
            kind = segment.lengthKind == kKinLengthByDuration ? 2 : segment.lengthKind == kKinLengthByDistance ? 3 : 0;
        }
    }
    if (type) *type = kind;
    return time;
}

double Car::GetKinPointValue(int i) const {
    std::lock_guard<std::mutex> lock(sequenceLock);
    int n = sequence.Count();
    if (i >= 0 && i < n) {
        const CarSeqItem& item = sequence[i];
        return item.brakeMode == 1 && GetDeceleration(item.wheelRatios) > 0 ? item.brakeLag : 0;
    }
    if (i < n || i - n >= segments.Count()) return 0;
    const KinematicSegment& segment = segments[i - n];
    return segment.motionType == kKinSpeedingUp || segment.motionType == kKinBraking ? segment.brakeLag : 0;
}
