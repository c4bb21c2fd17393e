// api_calls_car: the car_ rows of the C-interface fuzz target: every export by id; an id whose first body
// is not a car answers with the neutral value and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Binds each car_ export to a row that decodes its arguments, calls it and, for an id that does
// not reach a car, expects 0 and untouched out-pointers. The test is Scene::FirstIs with kCar,
// which is stricter than being listed: right after Scene::New() body 666 exists, but as a plain
// body, so these rows treat it as unknown. The id must be the first parameter of the export,
// because IsUnknown reads only that one.
const ApiCall kCalls[] = {
    ApiCall::Of<&car_SetDefault, Target::Car>("car_SetDefault"),
    ApiCall::Of<&car_SetCarType, Target::Car>("car_SetCarType"),
    ApiCall::Of<&car_SetSuspensionType, Target::Car>("car_SetSuspensionType"),
    ApiCall::Of<&car_GetType, Target::Car>("car_GetType"),
    ApiCall::Of<&car_SetCargo, Target::Car>("car_SetCargo"),
    ApiCall::Of<&car_GetCargo, Target::Car>("car_GetCargo"),
    ApiCall::Of<&car_SetCOGheight, Target::Car>("car_SetCOGheight"),
    ApiCall::Of<&car_GetCOGheight, Target::Car>("car_GetCOGheight"),
    ApiCall::Of<&car_SetHeight, Target::Car>("car_SetHeight"),
    ApiCall::Of<&car_GetHeight, Target::Car>("car_GetHeight"),
    ApiCall::Of<&car_SetOverhang, Target::Car>("car_SetOverhang"),
    ApiCall::Of<&car_GetOverhang, Target::Car>("car_GetOverhang"),
    ApiCall::Of<&car_SetAxleCount, Target::Car>("car_SetAxleCount"),
    ApiCall::Of<&car_GetAxleCount, Target::Car>("car_GetAxleCount"),
    ApiCall::Of<&car_SetAxleWidth, Target::Car>("car_SetAxleWidth"),
    ApiCall::Of<&car_GetAxleWidth, Target::Car>("car_GetAxleWidth"),
    ApiCall::Of<&car_SetAxleBase, Target::Car>("car_SetAxleBase"),
    ApiCall::Of<&car_GetAxleBase, Target::Car>("car_GetAxleBase"),
    ApiCall::Of<&car_SetAxleTire, Target::Car>("car_SetAxleTire"),
    ApiCall::Of<&car_GetAxleTire, Target::Car>("car_GetAxleTire"),
    ApiCall::Of<&car_SetHitchParams, Target::Car>("car_SetHitchParams"),
    ApiCall::Of<&car_GetHitchParams, Target::Car>("car_GetHitchParams"),
    ApiCall::Of<&car_SetABS, Target::Car>("car_SetABS"),
    ApiCall::Of<&car_GetABS, Target::Car>("car_GetABS"),
    ApiCall::Of<&car_SetBrakeCharacteristic, Target::Car>("car_SetBrakeCharacteristic"),
    ApiCall::Of<&car_GetBrakeCharacteristic, Target::Car>("car_GetBrakeCharacteristic"),
    ApiCall::Of<&car_SetLeader, Target::Car>("car_SetLeader"),
    ApiCall::Of<&car_GetLeader, Target::Car>("car_GetLeader"),
    ApiCall::Of<&car_IsLeader, Target::Car>("car_IsLeader"),
    ApiCall::Of<&car_GetTrailer, Target::Car>("car_GetTrailer"),
    ApiCall::Of<&car_SetAxleMaxSlip, Target::Car>("car_SetAxleMaxSlip"),
    ApiCall::Of<&car_GetAxleMaxSlip, Target::Car>("car_GetAxleMaxSlip"),
    ApiCall::Of<&car_SetAxleSuspension, Target::Car>("car_SetAxleSuspension"),
    ApiCall::Of<&car_GetAxleSuspension, Target::Car>("car_GetAxleSuspension"),
    ApiCall::Of<&car_SetSteeredTrailerInitialAngle, Target::Car>("car_SetSteeredTrailerInitialAngle"),
    ApiCall::Of<&car_GetSteeredTrailerInitialAngle, Target::Car>("car_GetSteeredTrailerInitialAngle"),
    ApiCall::Of<&car_GetHitchPoint, Target::Car>("car_GetHitchPoint"),
    ApiCall::Of<&car_GetAxleSteering, Target::Car>("car_GetAxleSteering"),
};

}  // namespace

// These rows follow the mbody_ rows and precede the carseq_ rows in AllCalls(), so adding one here
// shifts the index of every later family but leaves the body_ and barrier_ rows where they were.
Family CarCalls() {
    // kCalls is local to this file, as in the other families, so this span is how its rows get
    // out.
    return kCalls;
}

}  // namespace apifuzz
