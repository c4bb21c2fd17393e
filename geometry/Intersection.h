// The intersection tests in one include: ray, segment and sphere casts, box and rectangle tests,
// triangle tests, and the screen-space tests of the view pipeline.
#pragma once

#include "geometry/BoxTests.h"
#include "geometry/RayTests.h"
#include "geometry/TriangleTests.h"
#include "geometry/ViewClipping.h"
