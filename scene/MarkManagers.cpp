// MarkManagers: making the managers of the marks for a new simulation.
#include "scene/MarkManagers.h"

#include "scene/HAxesManager.h"
#include "scene/HLineManager.h"
#include "scene/HPointManager.h"
#include "scene/HSignManager.h"
#include "scene/HTextManager.h"
#include "simulation/Simulation.h"

namespace {

// Creates one manager per kind of mark and stores it in the slot that the manager class itself
// names through kSlot, the same slot that ExistingMarks reads when an export looks it up.
template <class Manager>
void Make(Simulation& simulation) {
    simulation.Scene().*Manager::kSlot = new Manager(&simulation);
}

}  // namespace

void MakeMarkManagers(Simulation& simulation) {
    Make<HPointManager>(simulation);
    Make<HLineManager>(simulation);
    Make<HAxesManager>(simulation);
    Make<HTextManager>(simulation);
    Make<HSignManager>(simulation);
}
