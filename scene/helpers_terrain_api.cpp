// helpers_terrain_api: helpers_BuildTerrain, the ground built from the scene on demand.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"

NX_API void NX_CALL helpers_BuildTerrain(void) {
    Guarded([] {
        RefPtr<Simulation> simulation = g_simulation;
        if (!simulation) return;
        if (TerrainSurface* terrain = simulation->Scene().terrain.Get()) terrain->Build();
    });
}
