// CarTrackSurface: hands the renderer's callback for the pre-impact tyre marks back to the car.
#include "vehicles/CarTrackSurface.h"

#include "geometry/OnceLoggedFailure.h"
#include "vehicles/Car.h"

// Called from inside the renderer's flush: a failure ends these marks, not the rest of the draw list.
void CarTrackSurface::DrawCustom(RefAPI* renderer, int partId, const Matrix4&) {
    static OnceLoggedFailure failure(L"... CarTrackSurface::DrawCustom failed");
    if (car) failure.Run([&] { car->BuildTrackMarks(renderer, partId); });
}
