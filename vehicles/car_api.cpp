// car_api: the car_ family: type, mass distribution, axles, tyres, brakes and hitch of a car, by id.
#include "nadrix.h"
#include "vehicles/CarAccess.h"

namespace {

// Any non-zero host int becomes 1, so 2 and -1 both switch the option on. A bare cast to uint8_t
// would keep only the low byte and turn 256 into 0.
uint8_t Flag(int flag) {
    return flag != 0 ? 1 : 0;
}

// The id of the car, or -1 for none.
int IdOf(const Car* car) {
    return car ? car->id : -1;
}

}  // namespace

NX_API void NX_CALL car_SetDefault(int id, int carType, int suspensionType) {
    EditCar(id, [&](Car& c) { c.SetDefault(carType, suspensionType); });
}

NX_API void NX_CALL car_SetCarType(int id, int carType) {
    EditCar(id, [&](Car& c) { c.SetCarType(carType); });
}

NX_API void NX_CALL car_SetSuspensionType(int id, int suspensionType) {
    EditCar(id, [&](Car& c) { c.SetSuspensionType(suspensionType); });
}

NX_API int NX_CALL car_GetType(int id, int* carType, int* suspensionType) {
    // Both types are read inside one WithCar call, so the pair comes from the same look-up of the
    // car; either pointer may be null when the host wants just one.
    return WithCar(id, 0, [&](Car& c) {
        SetIfNotNull(carType, c.GetCarType());
        SetIfNotNull(suspensionType, c.GetSuspensionType());
        return 1;
    });
}

// The four values go in together. To change one, the host first reads all four with car_GetCargo
// and passes the other three back unchanged.
NX_API void NX_CALL car_SetCargo(int id, double m1, double m2, double m3, double m4) {
    EditCar(id, [&](Car& c) { c.SetCargo(m1, m2, m3, m4); });
}

NX_API int NX_CALL car_GetCargo(int id, double* m1, double* m2, double* m3, double* m4) {
    return WithCar(id, 0, [&](Car& c) {
        // Collecting the pointers keeps m1 to m4 matched with cargo indices 0 to 3. A null pointer
        // is skipped without shifting the rest, so m3 alone still gets index 2.
        double* out[4] = {m1, m2, m3, m4};
        for (int i = 0; i < 4; ++i) SetIfNotNull(out[i], c.GetCargo(i));
        return 1;
    });
}

NX_API void NX_CALL car_SetCOGheight(int id, double height) {
    EditCar(id, [&](Car& c) { c.SetCOGheight(height); });
}

NX_API int NX_CALL car_GetCOGheight(int id, double* height) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(height, c.GetCOGheight()); return 1; });
}

NX_API void NX_CALL car_SetHeight(int id, double height) {
    EditCar(id, [&](Car& c) { c.SetHeight(height); });
}

NX_API int NX_CALL car_GetHeight(int id, double* height) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(height, c.GetHeight()); return 1; });
}

NX_API void NX_CALL car_SetOverhang(int id, double overhang) {
    EditCar(id, [&](Car& c) { c.SetOverhang(overhang); });
}

NX_API int NX_CALL car_GetOverhang(int id, double* overhang) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(overhang, c.GetOverhang()); return 1; });
}

NX_API void NX_CALL car_SetAxleCount(int id, int count) {
    EditCar(id, [&](Car& c) { c.SetAxleCount(count); });
}

NX_API int NX_CALL car_GetAxleCount(int id, int* count) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(count, c.GetAxleCount()); return 1; });
}

NX_API void NX_CALL car_SetAxleWidth(int id, int axle, double width) {
    EditCar(id, [&](Car& c) { c.SetAxleWidth(axle, width); });
}

NX_API int NX_CALL car_GetAxleWidth(int id, int axle, double* width) {
    // The axle number goes to the car as it came, here and in the other axle getters. The returned
    // 1 therefore says that the car was read, not that it has such an axle.
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(width, c.GetAxleWidth(axle)); return 1; });
}

NX_API void NX_CALL car_SetAxleBase(int id, int axle, double base) {
    EditCar(id, [&](Car& c) { c.SetAxleBase(axle, base); });
}

NX_API int NX_CALL car_GetAxleBase(int id, int axle, double* base) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(base, c.GetAxleBase(axle)); return 1; });
}

NX_API void NX_CALL car_SetAxleTire(int id, int axle, double radius, double width) {
    EditCar(id, [&](Car& c) { c.SetAxleTire(axle, radius, width); });
}

NX_API int NX_CALL car_GetAxleTire(int id, int axle, double* radius, double* width) {
    // The host's pointers go straight into the car's method, not through SetIfNotNull, so the
    // treatment of a null one belongs to GetAxleTire. car_GetAxleSuspension works the same way.
    return WithCar(id, 0, [&](Car& c) { c.GetAxleTire(axle, radius, width); return 1; });
}

NX_API void NX_CALL car_SetHitchParams(int id, double h0, double h1, double h2, double h3, double h4) {
    EditCar(id, [&](Car& c) {
        const double h[5] = {h0, h1, h2, h3, h4};
        c.SetHitchParams(h);
    });
}

NX_API int NX_CALL car_GetHitchParams(int id, double* h0, double* h1, double* h2, double* h3, double* h4) {
    return WithCar(id, 0, [&](Car& c) {
        double h[5];
        // h starts without values, so GetHitchParams has to fill all five before the loop copies
        // them out.
        c.GetHitchParams(h);
        double* out[5] = {h0, h1, h2, h3, h4};
        for (int i = 0; i < 5; ++i) SetIfNotNull(out[i], h[i]);
        return 1;
    });
}

NX_API void NX_CALL car_SetABS(int id, int flag) {
    EditCar(id, [&](Car& c) { c.SetABS(Flag(flag)); });
}

NX_API int NX_CALL car_GetABS(int id, int* flag) {
    // The comparison reports any non-zero stored flag as 1, so the host gets back the same two
    // values that Flag produces on the way in.
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(flag, int(c.GetABS() != 0)); return 1; });
}

NX_API void NX_CALL car_SetBrakeCharacteristic(int id, int flag) {
    EditCar(id, [&](Car& c) { c.SetBrakeCharacteristic(Flag(flag)); });
}

NX_API int NX_CALL car_GetBrakeCharacteristic(int id, int* flag) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(flag, int(c.GetBrakeCharacteristic() != 0)); return 1; });
}

NX_API void NX_CALL car_SetLeader(int id, int leaderId) {
    EditCar(id, [&](Simulation& s, Car& c) {
        // The lambda takes the simulation as well, since the leader is looked up by its id there.
        // The RefPtr keeps its reference until CoupleTo has returned. CoupleTo is given a plain
        // Body, so no test for a car happens at this point.
        RefPtr<Body> leader = s.GetBody(leaderId);
        c.CoupleTo(leader.Get());
    });
}

NX_API int NX_CALL car_GetLeader(int id, int* leaderId) {
    // A car without a leader is still a successful read: leaderId becomes -1 and the return value
    // is 1. car_GetTrailer answers in the same way.
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(leaderId, IdOf(c.GetLeader())); return 1; });
}

NX_API int NX_CALL car_IsLeader(int id, int otherId) {
    return WithCar(id, 0, [&](Simulation& s, Car& c) {
        RefPtr<Body> other = s.GetBody(otherId);
        // The bool is turned into the int that the host receives, so 0 stands both for a car that
        // is not the leader and for an id that gives no car to ask.
        return int(c.IsLeader(AsCar(other.Get())));
    });
}

NX_API int NX_CALL car_GetTrailer(int id, int* trailerId) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(trailerId, IdOf(c.GetTrailer())); return 1; });
}

NX_API void NX_CALL car_SetAxleMaxSlip(int id, int axle, int left, double angle) {
    // left picks the side: 0 is the right wheel and any other value the left one, here and in the
    // suspension functions below.
    EditCar(id, [&](Car& c) { c.SetAxleMaxSlip(axle, left != 0, angle); });
}

NX_API int NX_CALL car_GetAxleMaxSlip(int id, int axle, int left, double* angle) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(angle, c.GetAxleMaxSlip(axle, left != 0)); return 1; });
}

NX_API void NX_CALL car_SetAxleSuspension(int id, int axle, int left, double stiffness, double damping) {
    EditCar(id, [&](Car& c) { c.SetAxleSuspension(axle, left != 0, stiffness, damping); });
}

NX_API int NX_CALL car_GetAxleSuspension(int id, int axle, int left, double* stiffness, double* damping) {
    return WithCar(id, 0, [&](Car& c) { c.GetAxleSuspension(axle, left != 0, stiffness, damping); return 1; });
}

NX_API void NX_CALL car_SetSteeredTrailerInitialAngle(int id, double angle) {
    EditCar(id, [&](Car& c) { c.SetSteeredTrailerInitialAngle(angle); });
}

NX_API int NX_CALL car_GetSteeredTrailerInitialAngle(int id, double* angle) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(angle, c.GetSteeredTrailerInitialAngle()); return 1; });
}

NX_API int NX_CALL car_GetHitchPoint(int id, double t, double* x, double* y, double* z) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(x, y, z, c.GetHitchPoint(t)); return 1; });
}

NX_API int NX_CALL car_GetAxleSteering(int id, int axle, double t, double* angle) {
    return WithCar(id, 0, [&](Car& c) { SetIfNotNull(angle, c.GetAxleSteering(axle, t)); return 1; });
}
