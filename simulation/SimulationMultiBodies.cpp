// SimulationMultiBodies: the simulation's one place for multibodies: adding them, their rest at an
// evaluation start, and the propagation of re-evaluation through them.
#include "geometry/BoxTests.h"
#include "geometry/MeshQueries.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"

namespace {

constexpr uint8_t kRestingKey = 1;

MultiBody* AsMultiBody(const RefPtr<Body>& body) {
    if (!body || body->IsDisabled() || body->GetType() != MultiBody::kBodyType) return nullptr;
    return static_cast<MultiBody*>(body.Get());
}

PlacedSurface Placed(const Body& body, double t) {
    return {body.surface.Get(), body.GetTree(), body.GetTransform(t)};
}

BoundingBox PlacedTreeBox(const Body& body, double t) {
    BoundingBox box;
    box.Transformed(body.GetTree()->box, body.GetTransform(t));
    return box;
}

bool RestsAtKey(const MultiBody& m, int k) {
    return k >= 0 && k < m.GetKeyCount() && m.KeyAt(k).flag == kRestingKey;
}

}  // namespace

MultiBody* Simulation::AddMultiBody() {
    return AddNew<MultiBody>(multiBodies, L"... Simulation::AddMultiBody failed");
}

void Simulation::ExtendRestOfMultiBodies(double t, bool fromValidUntil) {
    for (RefPtr<Body>& body : multiBodies)
        if (MultiBody* m = AsMultiBody(body)) m->ExtendRest(fromValidUntil ? m->validUntil : t);
}

bool Simulation::PropagateThroughMultiBodies(double t) {
    bool changed = false;
    for (int i = 0; i < multiBodies.Count(); ++i) {
        MultiBody* m = AsMultiBody(multiBodies[i]);
        if (!m) continue;
        for (int j = 0; j < bodies.Count(); ++j) {
            Body* b = bodies[j].Get();
            if (b && b->MovesOnItsOwn() && b->HasCollisionMesh())
                changed |= PropagateMultiBodyAndBody(*m, *b, t);
        }
        for (int j = i + 1; j < multiBodies.Count(); ++j)
            if (MultiBody* other = AsMultiBody(multiBodies[j])) changed |= PropagateMultiBodyPair(*m, *other, t);
    }
    return changed;
}

// Tested at the poses of the last computed key, as the pairs of plain bodies are.
bool Simulation::PropagateMultiBodyAndBody(MultiBody& m, Body& b, double t) {
    bool mSettled = m.validUntil > t, bSettled = b.validUntil > t;
    if (!mSettled && !bSettled) return false;
    if (mSettled == bSettled && !RestsAtKey(m, GetKey())) return false;
    double last = t - integrationStep;
    if (!OverlapBoxesAxisAligned(m.GetWorldBox(last), PlacedTreeBox(b, last))) return false;
    PlacedSurface other = Placed(b, last);
    for (int i = 0; i < m.GetBodyCount(); ++i) {
        Body* p = m.GetBody(i);
        if (!p || p->IsDisabled() || !p->HasCollisionMesh() || IsNoCollisionPair(p, &b)) continue;
        if (!SurfacesOverlap(Placed(*p, last), other)) continue;
        bool reset = ResetBody(p, t);
        return ResetBody(&b, t) || reset;
    }
    return false;
}

bool Simulation::PropagateMultiBodyPair(MultiBody& m1, MultiBody& m2, double t) {
    bool settled1 = m1.validUntil > t, settled2 = m2.validUntil > t;
    if (!settled1 && !settled2) return false;
    if (settled1 == settled2 && !RestsAtKey(m1, GetKey()) && !RestsAtKey(m2, GetKey())) return false;
    double last = t - integrationStep;
    if (!OverlapBoxesAxisAligned(m1.GetWorldBox(last), m2.GetWorldBox(last))) return false;
    auto usable = [](const Body* p) { return p && p->IsEnabled() && p->HasCollisionMesh(); };
    for (int i = 0; i < m1.GetBodyCount(); ++i) {
        Body* p = m1.GetBody(i);
        if (!usable(p)) continue;
        PlacedSurface placedP = Placed(*p, last);
        for (int j = 0; j < m2.GetBodyCount(); ++j) {
            Body* q = m2.GetBody(j);
            if (!usable(q) || IsNoCollisionPair(p, q) || !SurfacesOverlap(placedP, Placed(*q, last))) continue;
            bool reset = ResetBody(p, t);
            return ResetBody(q, t) || reset;
        }
    }
    return false;
}
