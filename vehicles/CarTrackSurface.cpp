// CarTrackSurface: hands the renderer's callback for the pre-impact tyre marks back to the car.
#include "vehicles/CarTrackSurface.h"

#include "vehicles/Car.h"

void CarTrackSurface::DrawCustom(RefAPI* renderer, int partId, const Matrix4&) {
    if (car) car->BuildTrackMarks(renderer, partId);
}
