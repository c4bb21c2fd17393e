// api_calls_carseq: the carseq_ rows of the C-interface fuzz target: every export by car id and item
// index; an id whose first body is not a car answers with the neutral value (-1 for the adding and
// inserting exports) and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&carseq_GetCount, Target::Car>("carseq_GetCount"),
    ApiCall::Of<&carseq_GetIdFromKey, Target::Car>("carseq_GetIdFromKey"),
    ApiCall::Of<&carseq_GetIdFromTime, Target::Car>("carseq_GetIdFromTime"),
    ApiCall::Of<&carseq_Add, Target::Car, -1>("carseq_Add"),
    ApiCall::Of<&carseq_Insert, Target::Car, -1>("carseq_Insert"),
    ApiCall::Of<&carseq_Remove, Target::Car>("carseq_Remove"),
    ApiCall::Of<&carseq_GetTime, Target::Car>("carseq_GetTime"),
    ApiCall::Of<&carseq_SetAxleSteering, Target::Car>("carseq_SetAxleSteering"),
    ApiCall::Of<&carseq_GetAxleSteering, Target::Car>("carseq_GetAxleSteering"),
    ApiCall::Of<&carseq_SetSteeringTime, Target::Car>("carseq_SetSteeringTime"),
    ApiCall::Of<&carseq_GetSteeringTime, Target::Car>("carseq_GetSteeringTime"),
    ApiCall::Of<&carseq_SetBrakeLag, Target::Car>("carseq_SetBrakeLag"),
    ApiCall::Of<&carseq_GetBrakeLag, Target::Car>("carseq_GetBrakeLag"),
    ApiCall::Of<&carseq_SetAxleRatio, Target::Car>("carseq_SetAxleRatio"),
    ApiCall::Of<&carseq_GetAxleRatio, Target::Car>("carseq_GetAxleRatio"),
    ApiCall::Of<&carseq_SetBrakeMode, Target::Car>("carseq_SetBrakeMode"),
    ApiCall::Of<&carseq_GetBrakeMode, Target::Car>("carseq_GetBrakeMode"),
    ApiCall::Of<&carseq_SetBackwardMode, Target::Car>("carseq_SetBackwardMode"),
    ApiCall::Of<&carseq_GetBackwardMode, Target::Car>("carseq_GetBackwardMode"),
    ApiCall::Of<&carseq_SetLength, Target::Car>("carseq_SetLength"),
    ApiCall::Of<&carseq_GetLength, Target::Car>("carseq_GetLength"),
    ApiCall::Of<&carseq_SetAcceleration, Target::Car>("carseq_SetAcceleration"),
    ApiCall::Of<&carseq_GetAcceleration, Target::Car>("carseq_GetAcceleration"),
    ApiCall::Of<&carseq_SetHitchState, Target::Car>("carseq_SetHitchState"),
    ApiCall::Of<&carseq_GetHitchState, Target::Car>("carseq_GetHitchState"),
};

}  // namespace

Family CarSeqCalls() {
    return kCalls;
}

}  // namespace apifuzz
