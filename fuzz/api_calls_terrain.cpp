// api_calls_terrain: the helpers_BuildTerrain row of the C-interface fuzz target.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

const ApiCall kCalls[] = {
    ApiCall::Of<&helpers_BuildTerrain>("helpers_BuildTerrain"),
};

}  // namespace

Family TerrainCalls() {
    return kCalls;
}

}  // namespace apifuzz
