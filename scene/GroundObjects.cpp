// GroundObjects: making the ground's managers and terrain for a new simulation.
#include "scene/GroundObjects.h"

#include "scene/BmpPlaneManager.h"
#include "scene/PolyManager.h"
#include "scene/TerrainSurface.h"
#include "simulation/Simulation.h"

void MakeGroundObjects(Simulation& simulation) {
    SceneManagers& scene = simulation.Scene();
    scene.polys = new PolyManager(&simulation);
    scene.bmpPlanes = new BmpPlaneManager(&simulation);
    scene.terrain.Set(new TerrainSurface(&simulation));
}
