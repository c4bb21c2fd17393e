// GroundObjects: the simulation's ground polygon and bitmap plane managers and its terrain.
#pragma once

class Simulation;

// Fills the polygon, bitmap-plane and terrain slots of the simulation's scene, each built with the
// simulation as its only argument; called once by the Simulation constructor.
void MakeGroundObjects(Simulation& simulation);
