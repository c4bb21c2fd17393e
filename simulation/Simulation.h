// Simulation: the one object that owns a scene, its evaluation settings and state, and its worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>
#include <shared_mutex>

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Log.h"
#include "geometry/MeshQueries.h"
#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector2.h"
#include "simulation/Body.h"
#include "simulation/EEScontact.h"
#include "simulation/EvalWorker.h"
#include "simulation/MeshImpact.h"
#include "simulation/RestingContacts.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationRecords.h"
#include "simulation/Spring.h"

class Barrier;
class Car;
class Constraint;
class MultiBody;
class RefAPI;

// The fixed ground body that every new simulation holds first.
constexpr int kGroundBodyId = 666;
// A valid-until time beyond every key: a reset from any time applies.
constexpr double kTimeNotSet = 1.7e308;

// Owns, by counted references, every body (plain bodies, cars, barriers and multibody members share one
// id space), the multibodies, springs, contact records and no-collision pairs. Times in seconds.
//
// Threads: the host's thread makes every call; during an asynchronous evaluation one worker runs Step.
// Every host operation that changes the scene or its settings first stops the worker (StopEval), so
// during a run only the worker writes and the host only reads: the current key and time are atomic, a
// body publishes its recorded keys itself, and the contact lists are changed by the worker only under
// ContactLock() held exclusively; host readers of detectedContacts and manualContacts hold it shared.
class Simulation final : public RefCounted, public SimulationClock {
public:
    Simulation();
    ~Simulation() override;
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The clock the bodies read.
    double GetIntegrationStep() const override { return integrationStep; }
    double GetTime() const override { return time.load(std::memory_order_relaxed); }
    int GetKey() const override { return key.load(std::memory_order_relaxed); }
    int GetNumKeys() const override { return numKeys; }
    double GetGravity() const override { return gravity; }
    // minTime from the kinematic starts of the enabled bodies and multibodies, and numKeysKinematics.
    void UpdateMinTime() override;
    // A body could not store its key: the step that records it ends with a failure, which ends the run.
    void EndRun() override { keyRecordFailed = true; }
    // (key + fraction) x step.
    double TimeFromKey(int k, double fraction = 0) const;

    // The smallest id of 1 or more that no body and no multibody carries.
    int NextBodyId() const;
    // The first body with the id, else the first multibody with it, else null.
    Body* GetBody(int id) const;

    // A new plain body with the next free id, appended to the bodies; null after a failure.
    Body* AddBody();
    // A new barrier with the next free id, appended to the bodies; null after a failure.
    Barrier* AddBarrier();
    // A new car of type 0 with the next free id, appended to the bodies; null after a failure.
    Car* AddCar();
    // Appends an existing body (a multibody's member); false when the list cannot grow, and then a body
    // that nobody else holds is gone.
    bool AddBody(Body* body);
    // Drops the body's springs, no-collision pairs, pending contacts and resting links, then every
    // occurrence of it in the bodies; true when it was in the list. Contact records keep it alive.
    bool RemoveBody(Body* body);
    // A new empty multibody with the next free id, appended to the multibodies; null after a failure.
    MultiBody* AddMultiBody();
    // Removes every occurrence of the multibody; true when one was removed.
    bool RemoveMultiBody(Body* multiBody);
    bool AddSpring(Spring* spring);
    // Removes every occurrence; true when one was removed.
    bool RemoveSpring(Spring* spring);
    // Appends the pair, duplicates included; false when the list cannot grow.
    bool AddNoCollisionPair(const BodyPair& pair);
    // Removes every entry of the pair in either order; true when one was removed.
    bool RemoveNoCollisionPair(const BodyPair& pair);
    // Removes each pair of the list as above; true.
    bool RemoveNoCollisionPairs(const Array<BodyPair>& pairs);
    bool IsNoCollisionPair(const Body* a, const Body* b) const;
    // The manual contact of the pair (either order) whose order equals `order`; with `below`, the one
    // with the largest order that is still below `order` and not negative (the first of equals).
    EEScontact* FindManualContact(const BodyPair& pair, int order, bool below);
    // Removes every detected contact of the pair from the index on; true when one was removed.
    bool RemoveDetectedContactsOfPair(const BodyPair& pair, int start);

    // Contact records. The id of a contact (ContactId.h), -1 when a body is missing.
    int64_t GetContactId(const EEScontact& contact) const;
    // The lookup of the collision interface: read (manual contact first, else detected), manual only, or
    // write (the manual contact, its redetect mark cleared; else a manual copy of the detected contact,
    // ordered within its pair). The record lives in a list: the caller holds ContactLock(), shared to
    // read and exclusive to write.
    EEScontact* FindContact(int64_t id, bool write, bool manualOnly);
    // The list edits below take ContactLock() exclusively themselves; the host's edits, from
    // RemoveManualContactsFromTime on, stop the evaluation first.
    //
    // Inserts a copy at the index (past the end appends, below 0 inserts first); false when the list
    // cannot grow.
    bool InsertDetectedContact(const EEScontact& contact, int index);
    // Removes the manual contacts of the contact's pair whose order is at least its order, and every
    // manual contact of a negative order.
    void RemoveManualContactsFromOrder(const EEScontact& contact);
    // Removes every manual contact whose first overlap is at or after t.
    void RemoveManualContactsFromTime(double t);
    // Removes the first manual contact with the id; true when there was one.
    bool RemoveManualContact(int64_t id);
    // The manual contact of the pair for its first overlap at `time` and its order within the pair: a new
    // one, or the existing one with that id, whose order and detect time are set. Its id, or -1 (and no
    // record) for a missing body, one body twice, a negative order, a time that is not finite or has no
    // key in [0, numKeys), or a list that cannot grow.
    int64_t CreateManualContact(Body* a, Body* b, double time, int order);
    // The time is finite and its key lies in [0, ComputeNumKeys()).
    bool IsManualContactTime(double time) const;
    // The host's EES of both bodies on the manual contact of the id (made by the write lookup) and on the
    // first detected contact with the id.
    void SetContactEESuser(int64_t id, double eesA, double eesB);
    // Lets the body rebuild its kinematic sequence and the minimum time; without a body, every enabled
    // body and multibody rebuilds its sequence, then UpdateMinTime.
    void EvalKinematics(Body* body = nullptr);

    // One key for the whole scene. Throws when a body could not store its key (the run cannot go on).
    void Step();
    // Raises the valid-until time of every enabled body and multibody to the next key's time.
    void ExtendValidUntil();
    // Stops the worker and puts every body back to the key before t (or before the current time when
    // that is earlier); drops the pending, detected and resting-link records from there on.
    void Reset(double t);
    // Resets the body and, transitively, every body whose recorded motion depended on it, from t.
    // Incremental mode only; true when it reset something.
    bool ResetBody(Body* body, double t);
    // The host's form: stops the worker first, and t <= 0 always applies.
    void ResetBodyFromHost(Body* body, double t);
    // Turns settled bodies that a re-evaluated body now touches into re-evaluated ones.
    void PropagateReevaluation();

    // Evaluates from t to the maximum time in the caller's thread. With a body in incremental mode only
    // that body and its dependants are re-evaluated; the contact id names a contact to re-detect.
    void EvalSynchronous(RefreshCallback callback, double t, Body* body, int64_t contactId);
    // The same in the worker thread: returns when the run ends or after about 50 ms.
    void EvalAsynchronous(RefreshCallback callback, double t, Body* body, int64_t contactId);
    // Signals a running worker to stop after its current step and waits for it. Every host call that
    // changes the scene or its settings calls this first.
    void StopEval();
    // time / maxTime in [0, 1]; 0 when maxTime is 0.
    double GetEvalStatus() const;
    // The process-wide low-priority flag, applied at once to a running worker.
    void SetEvalPriority(bool low);
    // The recorded keys no longer fit the scene (a body's key layout changed): the next evaluation for
    // one body resets fully instead of re-evaluating incrementally.
    void MarkKeysStale() { keysMatchScene = false; }

    // Settings; the setters stop the worker and clamp silently.
    void SetIntegrationStep(double step);  // [0.0001, 0.005]
    void SetMaxTime(double t);             // [0.1, 300]
    double GetMaxTime() const { return maxTime; }
    void SetDetectTime(double t);  // [0, 0.06]
    double GetDetectTime() const { return detectTime; }
    void SetDefaultContactFriction(double mu);  // [0.01, 2]
    double GetDefaultContactFriction() const { return defaultContactFriction; }
    void SetDefaultContactRestitution(double e);  // [-0.99, 1]
    double GetDefaultContactRestitution() const { return defaultContactRestitution; }
    void SetEESlimit(double limit);  // m/s, at least 0
    double GetEESlimit() const { return eesLimit; }
    // A time past the last evaluated key starts the animation again at minTime.
    void SetAnimationTime(double t);
    double GetAnimationTime() const { return animationTime; }
    void SetRefreshStop(bool on);
    bool GetRefreshStop() const { return refreshStop; }

    double GetMinTime() const { return minTime; }
    // The counts as the last reset (or minimum-time update) stored them.
    int GetNumKeysKinematics() const { return numKeysKinematics; }
    // The counts computed afresh from the current settings: trunc(maxTime / step) + 1 (1 for step 0)
    // and trunc(minTime / step) - 1 (0 for step 0).
    int ComputeNumKeys() const;
    int ComputeNumKeysKinematics() const;

    // The host's key selections; the getters limit them to the evaluated keys.
    void SetSelectedKey(int k) { selectedKey = k; }
    int GetSelectedKey() const;
    void SetHitKey(int k) { hitKey = k; }
    // The hit key when it lies in [numKeysKinematics, last evaluated key]; numKeysKinematics - 1 (no key)
    // for a key past the evaluated ones and for one below the kinematic keys.
    int GetHitKey() const;
    // The time the views show: while playing the animation time (not past the last key), else the hit
    // key's time when there is one, else the selected key's.
    double GetDisplayTime() const;

    std::shared_mutex& ContactLock() const { return contactLock; }

    // Scene queries. Rays are origin + t x direction (segments t in [0, 1]); a query changes nothing but
    // its out-parameters and gives its nothing value (-1, false, 0 or an empty box) on any failure.

    // The highest top of the enabled fixed bodies' boxes in their current state; 0 when there is none.
    double GetFixedBodiesTop() const;
    // The nearest hit on the enabled fixed bodies, else on the plane z = 0 outside the terrain rectangle.
    // On a hit the record (may be null) gets the distance t, the world unit normal and the hit face's
    // friction when that is set. With `cull` only faces that face the ray count.
    bool RayCastFixedBodies(const Vector3& origin, const Vector3& direction, Constraint* hit = nullptr,
                            bool segment = false, bool cull = false) const;
    // The nearest hit on the meshes of the movable bodies in their initial pose; the point when asked.
    bool RayCastBodies(const Vector3& origin, const Vector3& direction, bool segment = false,
                       bool cull = false, Vector3* point = nullptr) const;
    // Which part of the body's box the ray hits at the pick key: -1 a miss, 0 the middle, 1 near an end,
    // 2 + 2s (+1 near an end) the body at a key of its kinematic segment s.
    int HitBody(const Vector3& origin, const Vector3& direction, const Body* body) const;
    // The recorded key of the body nearest to the reference key whose box the ray hits; kind (may be
    // null) tells what was hit: 0 nothing, 1 a kinematic point, 2 the hit key, 3 the hit key of a
    // selected body. None is GetNumKeysKinematics() - 1.
    int NearestKey(const Vector3& origin, const Vector3& direction, const Body* body, int* kind,
                   int reference) const;
    // The key of the contact whose marker (a disc in the plane through its point spanned by the two
    // axes) the ray hits nearest to its point, or -1. The selected contact counts within half the marker
    // size, the others within a sixth. The contact found is copied into `contact` (may be null).
    int NearestCollisionKey(const Vector3& origin, const Vector3& direction, const Vector3& axis1,
                            const Vector3& axis2, bool ignoreSelected, EEScontact* contact) const;
    // The box around every body over the evaluated times, only the selected ones when asked.
    BoundingBox GetExtents(RefAPI* renderer, bool onlySelected, double displayTime) const;

    // Drawing through the current renderer; nothing without one. Each stops silently at the first
    // failure of a body's drawing.

    // Every movable, enabled body and enabled multibody at t.
    void DrawBodies(RefAPI* renderer, double t, int flag) const;
    // The extras (a car's wheels and tyre marks) of every enabled body at t.
    void DrawBodyExtras(RefAPI* renderer, double t) const;
    // The bodies around the reference time, spaced by the theme's time or travelled distance, and at
    // the two ends of [from, to] (unset bounds: the evaluated range). Solid draws the meshes, else the
    // top-view markers.
    void DrawSnapshots(RefAPI* renderer, double from, double to, double reference, bool solid) const;
    // The bodies at their kinematic points, at the ends of the timed segments and at the last key.
    void DrawBodiesAtKinematicPoints(RefAPI* renderer) const;
    void DrawBodiesAtKeys(RefAPI* renderer) const;
    // Labels, boxes and paths of the kinematic points and the selected body's box at the selected key.
    void DrawKinematicPoints(RefAPI* renderer, bool hideLabels) const;
    void DrawStepMarkers(RefAPI* renderer, bool hideLabels) const;
    // Friction cones, contact plates, cubes and impulse arrows of the detected contacts.
    void DrawImpulseArrows(RefAPI* renderer) const;

    // Incremental re-evaluation; switched on by a new simulation of the C interface.
    bool incremental = false;
    bool playing = false;  // written by the views while the host plays the recorded motion
    int64_t selectedContactId = -1;
    int64_t redetectContactId = -1;  // the contact named by the last evaluation call
    // The terrain rectangle; equal corners mean none.
    Vector2 groundRectMin;
    Vector2 groundRectMax;

    Array<RefPtr<Body>> bodies;
    // Multibodies, reached through the Body operations they override; their members are in `bodies`.
    Array<RefPtr<Body>> multiBodies;
    Array<RefPtr<Spring>> springs;
    Array<BodyPair> noCollisionPairs;
    Array<PendingContact> pendingContacts;
    Array<EEScontact> detectedContacts;  // in time order
    Array<EEScontact> manualContacts;    // in creation order
    Array<RestingLink> restingLinks;     // in time order
    // The contact glyph that DrawImpulseArrows places at each contact in turn.
    RefPtr<MeshImpact> impactArrow{new MeshImpact()};

    // The collision pass of the step: every pair of re-evaluated bodies whose meshes have overlapped for
    // the detect time gets its impulse and a detected contact record, shaped by the pair's manual contact
    // of that order. Never throws; a pair that fails is skipped.
    void DetectCollisions();
    // The resting-contact pass of the step: resting contacts and joints of the current key solved per
    // contact island, the constraint forces added to the bodies' forces and torques. A failed island
    // gets no constraint force for the step and is counted. Never throws.
    void SolveRestingContacts();
    // Fills the pool with the key's resting contacts (re-evaluated movable bodies against the ground
    // plane, the enabled fixed bodies and each other) and joints, and links the movable bodies they
    // join at the key (up to the maximum time).
    void CollectRestingContacts();
    // Solves one island and adds the forces to those of its bodies that are integrated at this key.
    // Nothing for null or empty arguments or records without rows.
    void SolveContactIsland(Body* const* islandBodies, int bodyCount, Constraint* const* records,
                            int recordCount);
    // The pass's lists, its island solver and the record of its islands.
    const RestingContacts& GetRestingContacts() const { return restingContacts; }
    // Islands that got no constraint force because their solve failed or their lists could not grow.
    int GetFailedIslandCount() const {
        return restingContacts.solver.GetFailedCount() + restingContacts.incompleteIslands;
    }

private:
    friend class EvalWorker;

    // A new object of the kind on this simulation with the next free id, appended to the list (the
    // bodies or the multibodies); null after a failure, which the message names in the log.
    template <class Kind>
    Kind* AddNew(Array<RefPtr<Body>>& list, const wchar_t* failure) {
        try {
            StopEval();
            RefPtr<Kind> added(new Kind(this));
            added->id = NextBodyId();
            if (!list.Append(RefPtr<Body>(added.Get()))) throw std::bad_alloc();
            keysMatchScene = false;
            return added.Get();
        } catch (...) {
            Log(L"%ls", failure);
            return nullptr;
        }
    }

    int LargestBodyId() const;

    // Keys of the picking queries (SceneQueries.cpp): the key a body is picked at, the hit key it falls
    // back to (false when there is none) and the last key a scan reaches.
    int PickKey() const;
    bool FallbackHitKey(int* key) const;
    int LastPickKey() const;
    // Keys between two samples of the motion at least `interval` seconds apart; at least 1.
    int KeyStride(double interval) const;

    // A body that is neither fixed nor disabled and whose keys end at or before the current time.
    bool IsReevaluated(const Body& body) const;
    // Step passes 4, 5, 7 and 8.
    void ApplySprings();
    void ComputeBodyForces();
    void IntegrateBodies();
    void RecordMultiBodies();

    void SetKey(int k);
    // The key of a reset or evaluation start at t: min(time, t), 0 when not positive.
    int StartKey(double t) const;
    void RecountKeys();
    void CutRecordsFrom(double t);
    void RestorePending(const EEScontact& contact);
    void ResetContactPartners(Body* body, double t);
    void ResetLinkPartners(Body* body, double t);
    bool PropagateThroughSprings(double t);
    bool PropagateThroughBodyPairs(double t);

    // The multibody hooks (SimulationMultiBodies.cpp). Every enabled multibody goes on resting from t,
    // or from its own valid-until time.
    void ExtendRestOfMultiBodies(double t, bool fromValidUntil);
    // Propagation through multibodies: a multibody and a body, then pairs of multibodies, whose world
    // boxes overlap and of which one is settled or rests at the current key; the first overlapping
    // member pair is reset from t.
    bool PropagateThroughMultiBodies(double t);
    bool PropagateMultiBodyAndBody(MultiBody& m, Body& b, double t);
    bool PropagateMultiBodyPair(MultiBody& m1, MultiBody& m2, double t);

    void PrepareEvaluation(double t, Body* body, int64_t contactId, bool asynchronous);
    void PrepareIncremental(double t, Body* body);

    EvalWorker evalWorker;
    double integrationStep = 0.005;
    double maxTime = 6.0;
    double minTime = 0.0;  // start of the earliest kinematic pre-phase, in [-30, 0]
    std::atomic<double> time{0.0};
    double animationTime = 0.0;
    double detectTime = 0.03;
    double gravity = 9.80665;
    double defaultContactFriction = 1.0;
    double defaultContactRestitution = 0.1;
    double eesLimit = 0.0;
    bool refreshStop = false;
    // The key arrays were sized by a full reset for the current bodies, step and maximum time, so an
    // incremental run never resizes one while the host reads it.
    bool keysMatchScene = false;
    bool keyRecordFailed = false;  // set by EndRun in the stepping thread, taken by the step
    int numKeys = 0;
    int numKeysKinematics = 0;
    std::atomic<int> key{0};
    int hitKey = -1;
    int selectedKey = 0;
    mutable std::shared_mutex contactLock;
    // Scratch of the propagation: the bodies re-evaluated at the current key, and the placed mesh of
    // each body once a pair needed it.
    Array<int> reevaluatedCandidates;
    Array<PlacedSurface> placements;
    Array<uint8_t> placed;
    // The resting-contact pass's pool, island lists and solver, kept between steps.
    RestingContacts restingContacts;
};

// The current simulation of the process; null before the first new one and after a delete.
extern RefPtr<Simulation> g_simulation;

// Makes a new current simulation the way the C interface does: stops the old one's worker, sets the
// followed body to none, builds the new simulation with incremental re-evaluation and the ground body
// (id 666, fixed and disabled), and releases the old one.
void NewSimulation();

// The current simulation's display time; 0 without one.
double DisplayTime();

// Where the ray meets the contact's marker, in the plane through its point spanned by the two axes: 0
// within a third of the theme's contact size from the point, 1 within half of it, else -1 (also without
// a contact or when the ray misses the plane).
int HitContactMarker(const Vector3& origin, const Vector3& direction, const Vector3& axis1,
                     const Vector3& axis2, const EEScontact* contact);
