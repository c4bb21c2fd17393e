// api_calls_path: the helpers_BuildPath row of the C-interface fuzz target.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&helpers_BuildPath>("helpers_BuildPath"),
};

}  // namespace

Family PathCalls() {
    return kCalls;
}

}  // namespace apifuzz
