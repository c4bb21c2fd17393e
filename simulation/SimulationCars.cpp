// SimulationCars: the simulation's constructor of cars and the places where the step and the picking
// treat a car and its leader or trailer as a pair.
#include "simulation/Simulation.h"
#include "vehicles/Car.h"

namespace {

// The type that is coupled through a drawbar and picked like a plain body.
constexpr int32_t kSteeredTrailer = 4;

const Car* AsCar(const Body* body) {
    return body && body->GetType() == kBodyTypeCar ? static_cast<const Car*>(body) : nullptr;
}

}  // namespace

Car* Simulation::AddCar() {
    return AddNew<Car>(bodies, L"... Simulation::AddCar failed");
}

void Simulation::ResetCarPartners(Body* body, double t) {
    const Car* car = AsCar(body);
    if (!car) return;
    Car* leader = car->GetLeader();
    Car* trailer = car->GetTrailer();
    if (leader && leader != body) ResetBody(leader, t);
    if (trailer && trailer != body) ResetBody(trailer, t);
}

// A trailer coupled to a body that is no longer stepped would be held by its hitch to a point that never
// moves.
void Simulation::UncoupleTrailersOf(Body* body) {
    for (const RefPtr<Body>& other : bodies) {
        Car* car = other && other->GetType() == kBodyTypeCar ? static_cast<Car*>(other.Get()) : nullptr;
        if (car && car != body && car->IsCoupledTo(body)) car->SetLeader(nullptr);
    }
}

bool Simulation::IsReleasedHitch(const Body* a, const Body* b) {
    const Car* carA = AsCar(a);
    const Car* carB = AsCar(b);
    return (carA && carA->IsHitchReleased() && carA->GetLeader() == b) ||
           (carB && carB->IsHitchReleased() && carB->GetLeader() == a);
}

bool Simulation::IsPickedAsTrailer(const Body* body) {
    const Car* car = AsCar(body);
    return car && car->GetLeader() && car->GetCarType() != kSteeredTrailer;
}
