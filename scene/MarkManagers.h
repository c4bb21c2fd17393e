// MarkManagers: the simulation's managers of points, measuring lines, axes, texts and signs.
#pragma once

class Simulation;

// Fills the point, line, axes, text and sign slots of the simulation's scene, each manager built with the
// simulation as its only argument; called once by the Simulation constructor.
void MakeMarkManagers(Simulation& simulation);
