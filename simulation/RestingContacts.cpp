// RestingContacts: the resting-contact pass of the step: the contact pool of the key, the resting links,
// the contact islands and their solve.
#include "simulation/RestingContacts.h"

#include <algorithm>

#include "geometry/BoundingBox.h"
#include "platform/Timer.h"
#include "simulation/CollisionPair.h"
#include "simulation/Simulation.h"

namespace {

constexpr int kPoolReserve = 1000;
constexpr int kIslandBodiesReserve = 100;
constexpr int kIslandRecordsReserve = 1000;
// World boxes are padded by a rounding margin, so that touching boxes are never taken as apart.
constexpr double kBoxMargin = 1e-9;

bool IsMovable(const Body* body) {
    return body && body->IsMovable();
}

bool IsSet(double value) {
    return value > kBodyUnset;
}

// A part of a vehicle or multibody is linked through the body it belongs to.
Body* Root(Body* body) {
    return body->parent ? body->parent : body;
}

// The smaller of the values that are set; the fallback when neither is.
double SmallerSet(double a, double b, double fallback) {
    if (IsSet(a) && IsSet(b)) return std::min(a, b);
    if (IsSet(a)) return a;
    return IsSet(b) ? b : fallback;
}

using Placement = RestingContacts::Placement;

bool BoxesApart(const Placement& a, const Placement& b) {
    return a.high.x < b.low.x || b.high.x < a.low.x || a.high.y < b.low.y || b.high.y < a.low.y ||
           a.high.z < b.low.z || b.high.z < a.low.z;
}

// The ground plane z = 0, given by three of its points, normal +z.
const Vector3 kGround0(0, 0, 0), kGround1(1, 0, 0), kGround2(0, 1, 0);

// Collects one step's pool and resting links. Body states do not change during the collection, so the
// placements of its start hold throughout.
class ContactCollector {
public:
    ContactCollector(Simulation& simulation, RestingContacts& lists)
        : s(simulation), pool(lists.pool), placements(lists.placements), now(simulation.GetTime()) {
        linking = now <= s.GetMaxTime();
        while (k0 < s.RestingLinks().Count() && s.RestingLinks()[k0].time < now) ++k0;
    }

    void Run() {
        pool.SetSize(0, false);
        if (!Place()) return;
        int n = s.Bodies().Count();
        for (int i = 0; i < n; ++i)
            if (TakesPart(i)) Guarded([&] { CollectAgainstGroundAndFixed(i); });
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) Guarded([&] { CollectPair(i, j); });
        CollectJoints();
    }

private:
    // A failure in one body's or pair's collection loses only its records; it is counted.
    template <class Work>
    void Guarded(Work&& work) {
        s.StepFailureCounts().Run(StepOperation::RestingContacts, nullptr, work);
    }

    bool Place() {
        int n = s.Bodies().Count();
        if (!placements.SetSize(n, false)) return false;
        for (int i = 0; i < n; ++i) {
            Placement& p = placements[i];
            const Body* body = s.Bodies()[i].Get();
            p.hasMesh = body && body->surface && body->GetTree();
            if (!p.hasMesh) continue;
            p.surface = PlaceAtCurrentState(body);
            BoundingBox world;
            world.Transformed(p.surface.tree->box, p.surface.transform);
            p.low = world.GetMinCorner() - Vector3(kBoxMargin, kBoxMargin, kBoxMargin);
            p.high = world.GetMaxCorner() + Vector3(kBoxMargin, kBoxMargin, kBoxMargin);
        }
        return true;
    }

    // A movable body that is re-evaluated at this key.
    bool TakesPart(int i) const {
        const Body* body = s.Bodies()[i].Get();
        return IsMovable(body) && (!s.IsIncremental() || body->validUntil <= now);
    }

    bool MayTouch(int i, int j) const {
        return placements[i].hasMesh && placements[j].hasMesh && !BoxesApart(placements[i], placements[j]);
    }

    // The ground plane outside the terrain rectangle and every enabled fixed body: the body's contacts
    // with all of them are merged and cut to the fastest approaching together.
    void CollectAgainstGroundAndFixed(int i) {
        Body* body = s.Bodies()[i].Get();
        int first = pool.Count();
        double friction = IsSet(body->GetStaticFriction())
                              ? std::min(body->GetStaticFriction(), body->GetAdhesion())
                              : body->GetAdhesion();
        double restitution = IsSet(body->GetStaticRestitution()) ? body->GetStaticRestitution()
                                                                 : s.GetDefaultContactRestitution();
        const Placement& p = placements[i];
        if (p.hasMesh && p.low.z <= 0 && p.high.z >= 0) {
            CollisionPair plane(kGround0, kGround1, kGround2, body);
            if (plane.CollectOverlaps() > 0)
                plane.AddPlaneContactConstraints(body, pool, first, restitution, friction, &s.GetTerrainRectMin(),
                                                 &s.GetTerrainRectMax());
        }
        double ownFriction =
            IsSet(body->GetStaticFriction()) ? body->GetStaticFriction() : body->GetAdhesion();
        for (int j = 0; j < s.Bodies().Count(); ++j) {
            Body* fixed = s.Bodies()[j].Get();
            if (!fixed || !fixed->IsEnabledFixed()) continue;
            if (!MayTouch(i, j) || s.IsNoCollisionPair(body, fixed)) continue;
            CollisionPair pair(body, fixed);
            if (pair.CollectOverlaps() > 0)
                pair.AddContactConstraints(body, fixed, pool, first, restitution, ownFriction,
                                           fixed->GetAdhesion(), true);
            plat::YieldThread();
        }
    }

    // Two re-evaluated movable bodies of which at least one hands its contacts to this pass.
    void CollectPair(int i, int j) {
        if (!TakesPart(i) || !TakesPart(j)) return;
        Body* a = s.Bodies()[i].Get();
        Body* b = s.Bodies()[j].Get();
        if (!(a->HasAutoEES() || b->HasAutoEES())) return;
        if (!MayTouch(i, j) || s.IsNoCollisionPair(a, b)) return;
        CollisionPair pair(a, b);
        if (pair.CollectOverlaps() <= 0) return;
        double friction =
            SmallerSet(a->GetDynamicFriction(), b->GetDynamicFriction(), s.GetDefaultContactFriction());
        double restitution = SmallerSet(a->GetDynamicRestitution(), b->GetDynamicRestitution(),
                                        s.GetDefaultContactRestitution());
        pair.AddContactConstraints(a, b, pool, pool.Count(), restitution, friction, kBodyUnset, false);
        if (linking) Link(Root(a), Root(b));
        plat::YieldThread();
    }

    // The joints of the bodies, vehicles and multibodies; the movable bodies they join are linked.
    void CollectJoints() {
        int first = pool.Count();
        for (const RefPtr<Body>& body : s.Bodies())
            if (body && body->IsEnabled()) Guarded([&] { body->AddConstraints(pool); });
        for (const RefPtr<Body>& multiBody : s.MultiBodies())
            if (multiBody && multiBody->IsEnabled())
                Guarded([&] { multiBody->AddConstraints(pool); });
        if (!linking) return;
        for (int k = first; k < pool.Count(); ++k) {
            Body* a = pool[k].bodyA.Get();
            Body* b = pool[k].bodyB.Get();
            if (IsMovable(a) && IsMovable(b)) Link(Root(a), Root(b));
        }
    }

    // One link per pair and key: the new links of a key go before the older links of the same time, so
    // the list stays in time order.
    void Link(Body* a, Body* b) {
        if (IndexOfPair(s.RestingLinks(), BodyPair{a, b}, k0) >= 0) return;
        s.AddRestingLink({a, b, now});
    }

    Simulation& s;
    Array<Constraint>& pool;
    Array<Placement>& placements;
    double now;
    bool linking = false;
    int k0 = 0;  // links before this index are older than the key
};

}  // namespace

RestingContacts::RestingContacts() {
    pool.Reserve(kPoolReserve);
    islandBodies.Reserve(kIslandBodiesReserve);
    islandRecords.Reserve(kIslandRecordsReserve);
}

void RestingContacts::StartIslands(const Array<RefPtr<Body>>& bodies) {
    for (const RefPtr<Body>& body : bodies)
        if (body) body->islandMark = body->IsMovable() ? 0 : 1;
    for (Constraint& record : pool) record.visited = 0;
}

bool RestingContacts::GrowIsland(Body* seed) {
    islandBodies.SetSize(0, false);
    islandRecords.SetSize(0, false);
    if (!islandBodies.Append(seed)) return false;
    seed->islandMark = 1;
    for (int k = 0; k < islandBodies.Count(); ++k) {
        const Body* current = islandBodies[k];
        for (Constraint& record : pool) {
            if (record.visited || record.bodyA == record.bodyB) continue;
            if (record.bodyA != current && record.bodyB != current) continue;
            Body* other = record.bodyA == current ? record.bodyB.Get() : record.bodyA.Get();
            record.visited = 1;
            if (other && other->IsDisabled()) continue;
            if (!islandRecords.Append(&record)) return false;
            if (other && !other->IsFixed() && other->islandMark == 0) {
                if (!islandBodies.Append(other)) return false;
                other->islandMark = 1;
            }
        }
    }
    return true;
}

void Simulation::SolveRestingContacts() {
    CollectRestingContacts();
    RestingContacts& lists = restingContacts;
    lists.StartIslands(bodies);
    lists.islandCount = lists.islandsWithRecords = 0;
    for (int i = 0; i < bodies.Count(); ++i) {
        Body* seed = bodies[i].Get();
        if (!seed || seed->islandMark != 0) continue;
        ++lists.islandCount;
        stepFailures.Run(StepOperation::RestingContacts, seed, [&] {
            if (lists.GrowIsland(seed)) {
                if (lists.islandRecords.Count() > 0) ++lists.islandsWithRecords;
                SolveContactIsland(lists.islandBodies.Data(), lists.islandBodies.Count(),
                                   lists.islandRecords.Data(), lists.islandRecords.Count());
            } else {
                ++lists.incompleteIslands;
            }
        });
        plat::YieldThread();
    }
    // The records hold references to their bodies; none is kept past the step.
    lists.islandRecords.SetSize(0, false);
    lists.pool.SetSize(0, false);
}

void Simulation::CollectRestingContacts() {
    ContactCollector(*this, restingContacts).Run();
}

// A body that is not integrated at this key (a settled one, held by a joint) gets no force: it would act
// at a later step.
void Simulation::SolveContactIsland(Body* const* islandBodies, int bodyCount, Constraint* const* records,
                                    int recordCount) {
    if (!islandBodies || !records || bodyCount < 1 || recordCount < 1) return;
    IslandSolver& solver = restingContacts.solver;
    IslandOutcome outcome = solver.Solve(islandBodies, bodyCount, records, recordCount, *this);
    if (outcome == IslandOutcome::Failed)
        stepFailures.Count(StepOperation::ContactIsland, islandBodies[0], "the contact forces could not be solved");
    if (outcome != IslandOutcome::Solved) return;
    for (int i = 0; i < bodyCount; ++i) {
        Body* body = islandBodies[i];
        if (!IsReevaluated(*body)) continue;
        body->force += solver.GetForce(i);
        body->torque += solver.GetTorque(i);
    }
}
