// carseq_api: the carseq_ family: the items of a car's control sequence, by car id and item index.
#include "nadrix.h"
#include "vehicles/CarAccess.h"

namespace {

// Axles are counted from 0 to 4 in this family.
bool IsSeqAxle(int axle) {
    // The shared bound for the functions below that take an axle. It guards axleAngles and
    // wheelRatios, which the getters index directly, without a further check.
    return axle >= 0 && axle < kSeqAxles;
}

int WheelIndex(int axle, int left) {
    // Wheels are stored left then right for each axle: axle 0 has 0 and 1, the right of axle 2 is
    // 2 * 2 + 1 = 5, and the right of axle 4 is 9, the highest index that passes IsSeqAxle.
    return 2 * axle + (left != 0 ? 0 : 1);
}

// Reads item `index`, or for a negative index the sequence's state at t; 0 for an index past the end.
template <class Read>
int WithSeqState(int id, int index, double t, Read read) {
    return WithCar(id, 0, [&](Car& c) {
        // The state is filled into a local, and read also receives the car because
        // carseq_GetAcceleration computes its answer with it. When GetSeqState fails, read does
        // not run and the host's outputs stay as they were.
        CarSeqItem state;
        if (!c.GetSeqState(index, t, &state)) return 0;
        read(c, state);
        return 1;
    });
}

// Reads item `index`; 0 outside the sequence.
template <class Read>
int WithSeqItem(int id, int index, Read read) {
    // Serves the values that belong to an item as a whole, such as its start, brake lag and
    // length. These getters take no time, so a negative index does not mean a state at t as it
    // does in WithSeqState.
    return WithCar(id, 0, [&](Car& c) {
        CarSeqItem item;
        if (!c.CopySeqItem(index, &item)) return 0;
        read(item);
        return 1;
    });
}

}  // namespace

NX_API int NX_CALL carseq_GetCount(int id, int* count) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(count, c.GetKinPointCount(false)); return 1; });
}

NX_API int NX_CALL carseq_GetIdFromKey(int id, int key, int* index) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(index, c.GetSeqIdFromKey(key)); return 1; });
}

NX_API int NX_CALL carseq_GetIdFromTime(int id, double t, int* index) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(index, c.GetSeqIdFromTime(t)); return 1; });
}

NX_API int NX_CALL carseq_Add(int id, double t) {
    // The fallback is -1 because 0 is a usable item index; carseq_Remove can fall back to 0, as
    // its result is only a yes or no.
    return EditCar(id, -1, [&](Car& c) { return c.AddSeqItem(t); });
}

NX_API int NX_CALL carseq_Insert(int id, int index) {
    return EditCar(id, -1, [&](Car& c) { return c.InsertSeqItem(index); });
}

NX_API int NX_CALL carseq_Remove(int id, int index) {
    return EditCar(id, 0, [&](Car& c) { return int(c.RemoveSeqItem(index)); });
}

NX_API int NX_CALL carseq_GetTime(int id, int index, double* start) {
    return WithSeqItem(id, index, [&](const CarSeqItem& item) { SetIfNotNull(start, item.start); });
}

NX_API void NX_CALL carseq_SetAxleSteering(int id, int index, int axle, double angle) {
    // Tested before EditCar, so a wrong axle does not open an edit on the car at all.
    if (!IsSeqAxle(axle)) return;
    EditCar(id, [&](Car& c) { c.SetSeqAxleAngle(index, axle, angle); });
}

NX_API int NX_CALL carseq_GetAxleSteering(int id, int index, double t, int axle, double* angle) {
    if (!IsSeqAxle(axle)) return 0;
    return WithSeqState(id, index, t, [&](Car&, const CarSeqItem& s) { SetIfNotNull(angle, s.axleAngles[axle]); });
}

NX_API void NX_CALL carseq_SetSteeringTime(int id, int index, double seconds) {
    EditCar(id, [&](Car& c) { c.SetSeqSteeringTime(index, seconds); });
}

NX_API int NX_CALL carseq_GetSteeringTime(int id, int index, double* seconds) {
    return WithSeqItem(id, index, [&](const CarSeqItem& item) { SetIfNotNull(seconds, item.steeringTime); });
}

NX_API void NX_CALL carseq_SetBrakeLag(int id, int index, double seconds) {
    EditCar(id, [&](Car& c) { c.SetSeqBrakeLag(index, seconds); });
}

NX_API int NX_CALL carseq_GetBrakeLag(int id, int index, double* seconds) {
    return WithSeqItem(id, index, [&](const CarSeqItem& item) { SetIfNotNull(seconds, item.brakeLag); });
}

NX_API void NX_CALL carseq_SetAxleRatio(int id, int index, int axle, int left, double ratio) {
    if (!IsSeqAxle(axle)) return;
    EditCar(id, [&](Car& c) { c.SetSeqWheelRatio(index, WheelIndex(axle, left), ratio); });
}

NX_API int NX_CALL carseq_GetAxleRatio(int id, int index, double t, int axle, int left, double* ratio) {
    // Has to come before the ratio is read: axle 5 on the right would give wheel index 2 * 5 + 1 =
    // 11, outside the ten that axles 0 to 4 use.
    if (!IsSeqAxle(axle)) return 0;
    return WithSeqState(id, index, t, [&](Car&, const CarSeqItem& s) {
        SetIfNotNull(ratio, s.wheelRatios[WheelIndex(axle, left)]);
    });
}

// The host's flag is the negation of the item's brake mode: 1 means the ratios drive, without lag.
NX_API void NX_CALL carseq_SetBrakeMode(int id, int index, int flag) {
    // Flag 0 stores 1 and any other flag stores 0. carseq_GetBrakeMode negates again, so 7 is
    // stored as 0 and reads back as 1; the two have to change together.
    EditCar(id, [&](Car& c) { c.SetSeqBrakeMode(index, flag == 0 ? 1 : 0); });
}

NX_API int NX_CALL carseq_GetBrakeMode(int id, int index, double t, int* flag) {
    return WithSeqState(id, index, t, [&](Car&, const CarSeqItem& s) { SetIfNotNull(flag, int(s.brakeMode == 0)); });
}

NX_API void NX_CALL carseq_SetBackwardMode(int id, int index, int flag) {
    EditCar(id, [&](Car& c) { c.SetSeqBackward(index, flag != 0 ? 1 : 0); });
}

NX_API int NX_CALL carseq_GetBackwardMode(int id, int index, double t, int* flag) {
    return WithSeqState(id, index, t, [&](Car&, const CarSeqItem& s) { SetIfNotNull(flag, int(s.backward != 0)); });
}

NX_API void NX_CALL carseq_SetLength(int id, int index, int byTime, double duration, double distance) {
    // Both measures are handed over whichever one byTime selects, so the host passes the two on
    // every call. carseq_GetLength returns both along with the selector.
    EditCar(id, [&](Car& c) { c.SetSeqLength(index, byTime != 0 ? 1 : 0, duration, distance); });
}

NX_API int NX_CALL carseq_GetLength(int id, int index, int* byTime, double* duration, double* distance) {
    return WithSeqItem(id, index, [&](const CarSeqItem& item) {
        SetIfNotNull(byTime, int(item.byTime != 0));
        SetIfNotNull(duration, item.duration);
        SetIfNotNull(distance, item.distance);
    });
}

NX_API void NX_CALL carseq_SetAcceleration(int id, int index, double a) {
    EditCar(id, [&](Car& c) { c.SetSeqAcceleration(index, a); });
}

NX_API int NX_CALL carseq_GetAcceleration(int id, int index, double t, double* a) {
    return WithSeqState(id, index, t, [&](Car& c, const CarSeqItem& s) {
        // The acceleration is not read from a field of the item: the car works it out from the
        // wheel ratios of the state. Changing a ratio with carseq_SetAxleRatio can therefore
        // change this answer too.
        SetIfNotNull(a, c.GetDeceleration(s.wheelRatios));
    });
}

NX_API void NX_CALL carseq_SetHitchState(int id, int index, int flag) {
    EditCar(id, [&](Car& c) { c.SetSeqHitch(index, flag != 0 ? 1 : 0); });
}

NX_API int NX_CALL carseq_GetHitchState(int id, int index, double t, int* flag) {
    return WithSeqState(id, index, t, [&](Car&, const CarSeqItem& s) { SetIfNotNull(flag, int(s.hitch != 0)); });
}
