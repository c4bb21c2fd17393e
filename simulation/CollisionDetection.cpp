// CollisionDetection: the collision pass of the step: the detect-time delay, the contact of each pair,
// manual contacts of the pair's order, the impulse and the detected contact records.
#include <cmath>
#include <mutex>

#include "simulation/BroadPhase.h"
#include "simulation/CollisionPair.h"
#include "simulation/ContactId.h"
#include "simulation/Impulse.h"
#include "simulation/Simulation.h"

namespace {

// The detected plane turned to the side and the elevation of the pair's nearest earlier manual contact,
// whose friction and restitution it takes.
void FollowEarlierManualContact(EEScontact& c, const EEScontact& earlier) {
    const Vector3& m = earlier.planeNormal;
    Vector3 n = Vector3::Dot(c.planeNormal, m) > 0 ? c.planeNormal : -c.planeNormal;
    double azimuth = std::atan2(n.y, n.x);
    double elevation = std::atan2(m.z, std::sqrt(m.x * m.x + m.y * m.y));
    c.planeNormal =
        Vector3::Normalized(Vector3(std::cos(azimuth) * std::cos(elevation),
                                    std::sin(azimuth) * std::cos(elevation), std::sin(elevation)));
    c.friction = earlier.friction;
    c.restitution = earlier.restitution;
}

// One step's pass over the body pairs. The pass changes velocities only, so the placements of its start
// hold for every pair.
class CollisionPass {
public:
    explicit CollisionPass(Simulation& simulation) : s(simulation), now(simulation.GetTime()) {
        const Array<EEScontact>& detected = s.Contacts().Detected();
        while (k0 < detected.Count() && detected[k0].time < now) ++k0;
    }

    // The pairs whose boxes touch, in the order of two nested loops over the list; a pair of bodies
    // that take part but cannot touch forgets its first touch as a pair whose meshes are apart does.
    void Run() {
        BroadPhase& broad = Broad();
        if (!broad.Place(s.Bodies()) || !takes.SetSize(s.Bodies().Count(), false)) return;
        for (int i = 0; i < s.Bodies().Count(); ++i) takes[i] = Takes(s.Bodies()[i].Get());
        if (!broad.FindPairs(takes, takes, pairs)) return;
        ForgetPairsApart();
        for (const BroadPhase::Pair& pair : pairs) {
            s.StepFailureCounts().Run(StepOperation::CollisionPair, s.Bodies()[pair.first].Get(),
                                      [&] { Resolve(pair.first, pair.second); });
        }
    }

private:
    // Fixed, automatic-EES (handed to the resting contacts) and disabled bodies take no impulses.
    bool Takes(const Body* body) const {
        if (!body || !body->IsMovable() || body->HasAutoEES()) return false;
        return !s.IsIncremental() || body->validUntil <= now;
    }

    // Kept per thread between steps, so a step does not allocate them.
    static BroadPhase& Broad() {
        thread_local BroadPhase broad;
        return broad;
    }
    static Array<BroadPhase::Pair>& Pairs() {
        thread_local Array<BroadPhase::Pair> list;
        return list;
    }
    static Array<char>& Taking() {
        thread_local Array<char> list;
        return list;
    }

    int IndexOf(const Body* body) const {
        for (int i = 0; i < s.Bodies().Count(); ++i)
            if (s.Bodies()[i].Get() == body) return i;
        return -1;
    }

    void ForgetPairsApart() {
        const Array<PendingContact>& pending = s.Contacts().Pending();
        for (int k = pending.Count() - 1; k >= 0; --k) {
            if (k >= pending.Count()) continue;  // an earlier removal took several records of one pair
            BodyPair pair{pending[k].bodyA, pending[k].bodyB};
            int i = IndexOf(pair.bodyA), j = IndexOf(pair.bodyB);
            if (i < 0 || j < 0 || !takes[i] || !takes[j] || Broad().MayTouch(i, j)) continue;
            s.Contacts().ForgetPending(pair);
        }
    }

    bool MeshesOverlap(int i, int j) const {
        const BroadPhase& broad = Broad();
        return broad.MayTouch(i, j) && SurfacesOverlap(broad[i].surface, broad[j].surface);
    }

    // The number of the pair's contacts resolved before this step: the order of the next one.
    int PairOrder(const BodyPair& pair) const {
        int n = 0;
        const Array<EEScontact>& detected = s.Contacts().Detected();
        for (int i = 0; i < k0; ++i)
            if (IsPair(detected[i], pair)) ++n;
        return n;
    }

    // The cheap tests come first: the world boxes with the mesh overlap test, the no-collision list, then
    // the delay; only a pair whose delay has passed builds its contact. A pair whose meshes do not
    // overlap forgets its first touch.
    void Resolve(int i, int j) {
        Body* a = s.Bodies()[i].Get();
        Body* b = s.Bodies()[j].Get();
        BodyPair pair{a, b};
        if (!MeshesOverlap(i, j)) {
            s.Contacts().ForgetPending(pair);
            return;
        }
        if (s.IsNoCollisionPair(a, b)) return;
        int order = PairOrder(pair);
        EEScontact* manual = s.Contacts().FindManual(pair, order, false);
        double delay = manual ? manual->depthOfPenetration : s.GetDetectTime();
        double firstTouch = now;
        if (delay > 0 && !DelayHasPassed(pair, delay, &firstTouch)) return;

        CollisionPair meshes(a, b);
        EEScontact c(a, b, now, firstTouch, -1);
        c.depthOfPenetration = delay;
        c.friction = s.GetDefaultContactFriction();
        c.restitution = s.GetDefaultContactRestitution();
        if (!meshes.ComputeContact(a, b, &c.position, &c.planeNormal)) {
            s.Contacts().ForgetPending(pair);
            return;
        }
        if (!manual && order > 0)
            if (const EEScontact* earlier = s.Contacts().FindManual(pair, order, true))
                FollowEarlierManualContact(c, *earlier);

        // Bodies moving apart or a contact below the EES limit keep their pending record, so the delay
        // does not start again while they still overlap.
        c.impulse = ComputeImpulse(*a, b, c.position, c.planeNormal, c.restitution, c.friction,
                                   &c.stickImpulse, true);
        if (!(Vector3::LengthSquared(c.impulse) > 0)) return;
        if (!EvaluateEES(c, s.GetEESlimit(), false, true)) return;
        if (manual) manual = ApplyManualContact(c, meshes, pair, manual);

        EvaluateEES(c, s.GetEESlimit(), manual != nullptr, false);
        if (manual) s.Contacts().OverwriteManual(manual, c, order);
        if (c.time <= s.GetMaxTime()) s.Contacts().InsertDetected(c, k0);
        s.Contacts().ForgetPending(pair);
    }

    // True when the delay since the pair's first overlap has passed; that overlap's time goes to
    // firstTouch. The first step of an overlap records its time.
    bool DelayHasPassed(const BodyPair& pair, double delay, double* firstTouch) {
        int pending = s.Contacts().FindPending(pair);
        if (pending < 0) {
            s.Contacts().AddPending({pair.bodyA, pair.bodyB, now});
            return false;
        }
        *firstTouch = s.Contacts().Pending()[pending].firstTouch;
        return now - *firstTouch >= delay;
    }

    // The manual contact of this order shapes the contact when its point still lies in both bodies'
    // footprints (recomputed when the host asked for it, or when the contact is re-detected); otherwise
    // it goes, with the later manual contacts of the pair. Returns the manual contact, or null when it
    // was dropped.
    EEScontact* ApplyManualContact(EEScontact& c, const CollisionPair& meshes, const BodyPair& pair,
                                   EEScontact* m) {
        std::unique_lock lock(s.Contacts().Lock());
        if (m->redetect) {
            meshes.ComputeContact(pair.bodyA, pair.bodyB, &m->position, &m->planeNormal);
            m->redetect = 0;
        }
        if (!meshes.IsInBothFootprints(m->position)) {
            if (s.GetContactId(c) == s.GetRedetectContactId()) {
                meshes.ComputeContact(pair.bodyA, pair.bodyB, &m->position, nullptr);
            } else if (m->depthOfPenetration != s.GetDetectTime() &&
                       s.Contacts().FindPending(pair) >= 0) {
                meshes.ComputeContact(pair.bodyA, pair.bodyB, &m->position, &m->planeNormal);
            } else {
                EEScontact dropped = *m;
                lock.unlock();
                s.Contacts().RemoveManualFromOrder(dropped);
                return nullptr;
            }
        }
        c.position = m->position;
        c.planeNormal = m->planeNormal;
        c.restitution = m->restitution;
        c.friction = m->friction;
        c.stateA.eesUser = m->stateA.eesUser;
        c.stateB.eesUser = m->stateB.eesUser;
        lock.unlock();
        c.impulse = ComputeImpulse(*pair.bodyA, pair.bodyB, c.position, c.planeNormal, c.restitution,
                                   c.friction, &c.stickImpulse, false);
        return m;
    }

    Simulation& s;
    Array<char>& takes = Taking();
    Array<BroadPhase::Pair>& pairs = Pairs();
    double now;
    int k0 = 0;  // detected contacts of earlier steps: the new ones go in behind them
};

}  // namespace

void Simulation::DetectCollisions() {
    stepFailures.Run(StepOperation::CollisionPass, nullptr, [&] { CollisionPass(*this).Run(); });
}
