// GroundPick: the ground point under a window point, as the scene objects' hit tests find it.
#pragma once

#include "geometry/Vector2.h"

class ViewCamera;

// Where the pick ray of the window point (from the camera's eye) meets the plane z = 0 at a ray parameter
// of 0 or more; false when it does not meet it there.
bool GroundPointUnder(const ViewCamera& camera, double x, double y, Vector2* point);
