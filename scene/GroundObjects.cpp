// GroundObjects: making the ground's managers and terrain for a new simulation.
#include "scene/GroundObjects.h"

#include "scene/PolyManager.h"
#include "simulation/Simulation.h"

void MakeGroundObjects(Simulation& simulation) {
    SceneManagers& scene = simulation.Scene();
    scene.polys = new PolyManager(&simulation);
}
