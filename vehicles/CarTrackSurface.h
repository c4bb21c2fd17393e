// CarTrackSurface: the draw-list handle through which a car draws the tyre marks of its braking before
// the first impact.
#pragma once

#include "geometry/Surface.h"

class Car;
class Simulation;

// Its own lists stay empty. The car queues it with a part whose id n names the display time -n x step;
// when the renderer flushes its draw list it calls DrawCustom, which lets the car draw the marks up to
// that time. Neither pointer is counted: the car owns the surface and clears `car` when it goes.
class CarTrackSurface : public Surface {
public:
    CarTrackSurface(Simulation* simulation_, Car* car_) : simulation(simulation_), car(car_) {}

    // Car::BuildTrackMarks(renderer, partId) while the surface has its car.
    void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) override;

    Simulation* simulation;
    Car* car;
};
