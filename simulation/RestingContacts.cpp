// RestingContacts: the resting-contact pass of the step: the contact pool of the key, the resting links,
// the contact islands and their solve.
#include "simulation/RestingContacts.h"

#include <algorithm>
#include <functional>

#include "geometry/BoundingBox.h"
#include "platform/Thread.h"
#include "simulation/CollisionPair.h"
#include "simulation/Simulation.h"

namespace {

constexpr int kPoolReserve = 1000;
constexpr int kIslandBodiesReserve = 100;
constexpr int kIslandRecordsReserve = 1000;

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

// The ground plane z = 0, given by three of its points, normal +z.
const Vector3 kGround0(0, 0, 0), kGround1(1, 0, 0), kGround2(0, 1, 0);

// Collects one step's pool and resting links. Body states do not change during the collection, so the
// placements of its start hold throughout.
class ContactCollector {
public:
    ContactCollector(Simulation& simulation, RestingContacts& lists)
        : s(simulation), pool(lists.pool), broad(lists.broadPhase), lists(lists), now(simulation.GetTime()) {
        linking = now <= s.GetMaxTime();
        while (k0 < s.RestingLinks().Count() && s.RestingLinks()[k0].time < now) ++k0;
    }

    // The pairs come from the broad phase in the order of nested loops over the list, the fixed bodies
    // apart from the movable ones.
    void Run() {
        pool.SetSize(0, false);
        if (!broad.Place(s.Bodies())) return;
        int n = s.Bodies().Count();
        if (!lists.movable.SetSize(n, false) || !lists.fixed.SetSize(n, false)) return;
        for (int i = 0; i < n; ++i) {
            const Body* body = s.Bodies()[i].Get();
            lists.movable[i] = TakesPart(i);
            lists.fixed[i] = body && body->IsEnabledFixed();
        }
        if (!broad.FindPairs(lists.movable, lists.fixed, lists.fixedPairs) ||
            !broad.FindPairs(lists.movable, lists.movable, lists.movablePairs))
            return;
        int next = 0;
        for (int i = 0; i < n; ++i) {
            int begin = next;
            while (next < lists.fixedPairs.Count() && lists.fixedPairs[next].first == i) ++next;
            if (lists.movable[i]) Guarded([&] { CollectAgainstGroundAndFixed(i, begin, next); });
        }
        for (const BroadPhase::Pair& pair : lists.movablePairs)
            Guarded([&] { CollectPair(pair.first, pair.second); });
        CollectJoints();
    }

private:
    // A failure in one body's or pair's collection loses only its records; it is counted.
    template <class Work>
    void Guarded(Work&& work) {
        s.StepFailureCounts().Run(StepOperation::RestingContacts, nullptr, work);
    }

    // A movable body that is re-evaluated at this key.
    bool TakesPart(int i) const {
        const Body* body = s.Bodies()[i].Get();
        return IsMovable(body) && (!s.IsIncremental() || body->validUntil <= now);
    }

    // The ground plane outside the terrain rectangle and every enabled fixed body: the body's contacts
    // with all of them are merged and cut to the fastest approaching together.
    void CollectAgainstGroundAndFixed(int i, int firstPair, int endPair) {
        Body* body = s.Bodies()[i].Get();
        int first = pool.Count();
        double friction = IsSet(body->GetStaticFriction())
                              ? std::min(body->GetStaticFriction(), body->GetAdhesion())
                              : body->GetAdhesion();
        double restitution = IsSet(body->GetStaticRestitution()) ? body->GetStaticRestitution()
                                                                 : s.GetDefaultContactRestitution();
        const BroadPhase::Placement& p = broad[i];
        if (p.hasMesh && p.low.z <= 0 && p.high.z >= 0) {
            CollisionPair plane(kGround0, kGround1, kGround2, body);
            if (plane.CollectOverlaps() > 0)
                plane.AddPlaneContactConstraints(body, pool, first, restitution, friction, &s.GetTerrainRectMin(),
                                                 &s.GetTerrainRectMax());
        }
        double ownFriction =
            IsSet(body->GetStaticFriction()) ? body->GetStaticFriction() : body->GetAdhesion();
        for (int k = firstPair; k < endPair; ++k) {
            Body* fixed = s.Bodies()[lists.fixedPairs[k].second].Get();
            if (s.IsNoCollisionPair(body, fixed)) continue;
            CollisionPair pair(body, fixed);
            if (pair.CollectOverlaps() > 0)
                pair.AddContactConstraints(body, fixed, pool, first, restitution, ownFriction,
                                           fixed->GetAdhesion(), true);
            plat::YieldToOtherThreads();
        }
    }

    // Two re-evaluated movable bodies of which at least one hands its contacts to this pass.
    void CollectPair(int i, int j) {
        if (!TakesPart(i) || !TakesPart(j)) return;
        Body* a = s.Bodies()[i].Get();
        Body* b = s.Bodies()[j].Get();
        if (!(a->HasAutoEES() || b->HasAutoEES())) return;
        if (s.IsNoCollisionPair(a, b)) return;
        CollisionPair pair(a, b);
        if (pair.CollectOverlaps() <= 0) return;
        double friction =
            SmallerSet(a->GetDynamicFriction(), b->GetDynamicFriction(), s.GetDefaultContactFriction());
        double restitution = SmallerSet(a->GetDynamicRestitution(), b->GetDynamicRestitution(),
                                        s.GetDefaultContactRestitution());
        pair.AddContactConstraints(a, b, pool, pool.Count(), restitution, friction, kBodyUnset, false);
        if (linking) Link(Root(a), Root(b));
        plat::YieldToOtherThreads();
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
    BroadPhase& broad;
    RestingContacts& lists;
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

static bool ComesBefore(const RestingContacts::BodyRecord& a, const RestingContacts::BodyRecord& b) {
    if (a.body != b.body) return std::less<const Body*>()(a.body, b.body);
    return a.record < b.record;
}

void RestingContacts::StartIslands(const Array<RefPtr<Body>>& bodies) {
    for (const RefPtr<Body>& body : bodies)
        if (body) body->islandMark = body->IsMovable() ? 0 : 1;
    for (Constraint& record : pool) record.visited = 0;
    recordsByBody.SetSize(0, false);
    recordsListed = true;
    for (int k = 0; k < pool.Count(); ++k) {
        const Constraint& record = pool[k];
        if (record.bodyA == record.bodyB) continue;
        if (record.bodyA && !recordsByBody.Append({record.bodyA.Get(), k})) recordsListed = false;
        if (record.bodyB && !recordsByBody.Append({record.bodyB.Get(), k})) recordsListed = false;
    }
    std::sort(recordsByBody.begin(), recordsByBody.end(), ComesBefore);
}

// Each member's records in pool order: the island's records come out in the order of a scan of the
// whole pool per member, at the cost of the member's own records.
bool RestingContacts::GrowIsland(Body* seed) {
    islandBodies.SetSize(0, false);
    islandRecords.SetSize(0, false);
    if (!recordsListed || !islandBodies.Append(seed)) return false;
    seed->islandMark = 1;
    for (int k = 0; k < islandBodies.Count(); ++k) {
        const Body* current = islandBodies[k];
        const BodyRecord* begin = std::lower_bound(recordsByBody.begin(), recordsByBody.end(),
                                                   BodyRecord{current, -1}, ComesBefore);
        for (const BodyRecord* entry = begin; entry != recordsByBody.end() && entry->body == current; ++entry) {
            Constraint& record = pool[entry->record];
            if (record.visited) continue;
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
        plat::YieldToOtherThreads();
    }
    // The records hold references to their bodies; none is kept past the step.
    lists.islandRecords.SetSize(0, false);
    lists.recordsByBody.SetSize(0, false);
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
    if (outcome != IslandOutcome::Solved && outcome != IslandOutcome::Recovered) return;
    for (int i = 0; i < bodyCount; ++i) {
        Body* body = islandBodies[i];
        if (!IsReevaluated(*body)) continue;
        body->force += solver.GetForce(i);
        body->torque += solver.GetTorque(i);
    }
}
