// MarkGround: the scene marks' heights, until the terrain lays them: flat ground, 0.01 m above z = 0.
#include "scene/MarkGround.h"

namespace {

// Marks float this far above the ground they stand on, so that they are drawn over it.
constexpr double kAboveGround = 0.01;

void LayOnFlatGroundOnly(Vector3* points, int count) {
    for (int i = 0; i < count; ++i) points[i].z = kAboveGround;
}

}  // namespace

void LayMarkPointsOnGround(Simulation*, Vector3* points, int count) {
    if (points) LayOnFlatGroundOnly(points, count);
}

void LayMarkSegmentsOnGround(Simulation*, Array<Vector3>& segments) {
    LayOnFlatGroundOnly(segments.Data(), segments.Count());
}
