// api_calls_kinematicseq: the kinematicseq_ rows of the C-interface fuzz target: every export by body id
// and segment index; an unknown body answers with the neutral value and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Each row passes Target::Body where the carseq_ rows pass Target::Car, so the neutral answer is
// tied to an id without a body and not to the kind of body found. The third template argument is
// the neutral value: Init, Add and Insert state -1, and the other rows keep the default of Of. An
// export whose failure value differs from that default has to state it here, or the check would
// compare with the wrong number. The name string is a separate argument that nothing ties to the
// function pointer, so a copied row needs both changed.
const ApiCall kCalls[] = {
    ApiCall::Of<&kinematicseq_GetCount, Target::Body>("kinematicseq_GetCount"),
    ApiCall::Of<&kinematicseq_Init, Target::Body, -1>("kinematicseq_Init"),
    ApiCall::Of<&kinematicseq_Reset, Target::Body>("kinematicseq_Reset"),
    ApiCall::Of<&kinematicseq_GetIdFromKey, Target::Body>("kinematicseq_GetIdFromKey"),
    ApiCall::Of<&kinematicseq_GetIdFromTime, Target::Body>("kinematicseq_GetIdFromTime"),
    ApiCall::Of<&kinematicseq_Add, Target::Body, -1>("kinematicseq_Add"),
    ApiCall::Of<&kinematicseq_Insert, Target::Body, -1>("kinematicseq_Insert"),
    ApiCall::Of<&kinematicseq_Remove, Target::Body>("kinematicseq_Remove"),
    ApiCall::Of<&kinematicseq_GetTime, Target::Body>("kinematicseq_GetTime"),
    ApiCall::Of<&kinematicseq_SetLength, Target::Body>("kinematicseq_SetLength"),
    ApiCall::Of<&kinematicseq_GetLength, Target::Body>("kinematicseq_GetLength"),
    ApiCall::Of<&kinematicseq_SetBrakeLag, Target::Body>("kinematicseq_SetBrakeLag"),
    ApiCall::Of<&kinematicseq_GetBrakeLag, Target::Body>("kinematicseq_GetBrakeLag"),
    ApiCall::Of<&kinematicseq_SetAcceleration, Target::Body>("kinematicseq_SetAcceleration"),
    ApiCall::Of<&kinematicseq_GetAcceleration, Target::Body>("kinematicseq_GetAcceleration"),
    ApiCall::Of<&kinematicseq_SetMinMaxVelocity, Target::Body>("kinematicseq_SetMinMaxVelocity"),
    ApiCall::Of<&kinematicseq_GetMinMaxVelocity, Target::Body>("kinematicseq_GetMinMaxVelocity"),
    ApiCall::Of<&kinematicseq_SetRadius, Target::Body>("kinematicseq_SetRadius"),
    ApiCall::Of<&kinematicseq_GetRadius, Target::Body>("kinematicseq_GetRadius"),
    ApiCall::Of<&kinematicseq_SetPosition, Target::Body>("kinematicseq_SetPosition"),
    ApiCall::Of<&kinematicseq_GetPosition, Target::Body>("kinematicseq_GetPosition"),
    ApiCall::Of<&kinematicseq_SetZ, Target::Body>("kinematicseq_SetZ"),
    ApiCall::Of<&kinematicseq_GetZ, Target::Body>("kinematicseq_GetZ"),
    ApiCall::Of<&kinematicseq_SetRotation, Target::Body>("kinematicseq_SetRotation"),
    ApiCall::Of<&kinematicseq_GetRotation, Target::Body>("kinematicseq_GetRotation"),
    ApiCall::Of<&kinematicseq_SetRotationQ, Target::Body>("kinematicseq_SetRotationQ"),
    ApiCall::Of<&kinematicseq_GetRotationQ, Target::Body>("kinematicseq_GetRotationQ"),
};

}  // namespace

// The table has internal linkage, so the kCalls of the other families do not clash with it, and
// this function is the way to reach it from outside.
Family KinematicSeqCalls() {
    // The array has static storage, so it outlives whatever the returned Family keeps of it.
    return kCalls;
}

}  // namespace apifuzz
