// api_calls_barrier: the barrier_ rows of the C-interface fuzz target: every export by id; an id whose
// first body is not a barrier answers with the neutral value and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&barrier_SetDefault, Target::Barrier>("barrier_SetDefault"),
    ApiCall::Of<&barrier_SetLevel, Target::Barrier>("barrier_SetLevel"),
    ApiCall::Of<&barrier_GetLevel, Target::Barrier>("barrier_GetLevel"),
    ApiCall::Of<&barrier_SetCOGheight, Target::Barrier>("barrier_SetCOGheight"),
    ApiCall::Of<&barrier_GetCOGheight, Target::Barrier>("barrier_GetCOGheight"),
};

}  // namespace

Family BarrierCalls() {
    return kCalls;
}

}  // namespace apifuzz
