// Simulation: the one object that owns a scene, its evaluation settings and state, and its worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <new>

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Log.h"
#include "geometry/MeshQueries.h"
#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector2.h"
#include "scene/SceneManagers.h"
#include "simulation/Body.h"
#include "simulation/ContactStore.h"
#include "simulation/EEScontact.h"
#include "simulation/EvalWorker.h"
#include "simulation/MeshImpact.h"
#include "simulation/RestingContacts.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationRecords.h"
#include "simulation/Spring.h"
#include "simulation/StepFailures.h"

class Barrier;
class Car;
class Constraint;
class FollowPointSource;
class MultiBody;
class RefAPI;

// The fixed ground body that every new simulation holds first.
constexpr int kGroundBodyId = 666;
// The ground body's flags: fixed, automatic EES, and disabled until a terrain build gives it faces.
constexpr uint32_t kGroundBodyEnabledFlags = kBodyFixed | kBodyAutoEES;
constexpr uint32_t kGroundBodyDisabledFlags = kGroundBodyEnabledFlags | kBodyDisabled;
// A valid-until time beyond every key: a reset from any time applies.
constexpr double kTimeNotSet = 1.7e308;

// The settings of a new simulation; the sim_ getters answer them while no simulation exists.
struct SimulationDefaults {
    static constexpr double kIntegrationStep = 0.005;  // s
    static constexpr double kMaxTime = 6.0;            // s
    static constexpr double kDetectTime = 0.03;        // s
    static constexpr double kContactFriction = 1.0;
    static constexpr double kContactRestitution = 0.1;
};

// Owns, by counted references, every body (plain bodies, cars, barriers and multibody members share one
// id space), the multibodies, springs, contact records and no-collision pairs. Times in seconds.
//
// Its parts: the scene (the lists below, read through const accessors and changed through the Add and
// Remove operations), the contact store (contact records, their lock and lookups: Contacts()), the step
// and its passes, the resets and the incremental re-evaluation, the evaluation settings and the host's
// key selections, and the queries and drawing (SceneQueries.cpp, SimulationDrawing.cpp).
//
// Threads: the host's thread makes every call; during an asynchronous evaluation one worker runs Step.
// Every host operation that changes the scene or its settings first stops the worker (StopEval), so
// during a run only the worker writes and the host only reads: the current key and time are atomic, a
// body publishes its recorded keys itself, and the contact lists change only under the contact store's
// lock (ContactStore.h).
//
// The step and the Body virtuals it calls, in order, for the bodies it re-evaluates (movable, and in
// incremental mode not yet valid at the key); a Car or a MultiBody overrides these:
//   PropagateReevaluation  (settled bodies that a re-evaluated one touches or pulls: ResetToTime)
//   DetectCollisions       pairs of meshes that overlap: GetTransform (placing the mesh), the impulse
//                          applied to the velocities
//   ApplySprings           Spring::ApplyForce on the bodies' force and torque
//   ComputeBodyForces      ComputeForces, then gravity x GetMass() added by the step
//   SolveRestingContacts   AddConstraints (every enabled body and multibody), contact forces added
//   IntegrateBodies        Integrate, then RecordKey
//   RecordMultiBodies      RecordKey of each enabled multibody
//   ExtendValidUntil       (valid-until times raised)
// Reset calls ResetToTime on every enabled body that does not follow its parent and every enabled
// multibody; EvalKinematics and UpdateMinTime call EvalKinematics and GetKinStartTime.
class Simulation final : public RefCounted, public SimulationClock {
public:
    Simulation();
    ~Simulation() override;
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // ---- The clock the bodies read ----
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

    // ---- The scene ----
    // The smallest id of 1 or more that no body and no multibody carries.
    int NextBodyId() const;
    // The first body with the id, else the first multibody with it, else null.
    Body* GetBody(int id) const;
    const Array<RefPtr<Body>>& Bodies() const { return bodies; }
    // Multibodies, reached through the Body operations they override; their members are in Bodies().
    const Array<RefPtr<Body>>& MultiBodies() const { return multiBodies; }
    const Array<RefPtr<Spring>>& Springs() const { return springs; }
    const Array<BodyPair>& NoCollisionPairs() const { return noCollisionPairs; }
    // Pairs of movable bodies in resting contact or joined at a key, in time order.
    const Array<RestingLink>& RestingLinks() const { return restingLinks; }

    // A new plain body with the next free id, appended to the bodies; null after a failure.
    Body* AddBody();
    // The ground body that the terrain build fills: id 666, fixed, automatic EES, disabled, with an empty
    // surface; appended to the bodies; null after a failure. sim_New makes it with every new simulation.
    Body* AddGroundBody();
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
    // Appends a multibody (its members are added as bodies); false when the list cannot grow.
    bool AddMultiBody(Body* multiBody);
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
    // Records that the two bodies rest on each other or are joined at the link's time: it goes before
    // the links of that time and later ones, so the list stays in time order (the resting-contact pass
    // records a pair once per key). False when the list cannot grow.
    bool AddRestingLink(const RestingLink& link);

    // Lets the body rebuild its kinematic sequence and the minimum time; without a body, every enabled
    // body and multibody rebuilds its sequence, then UpdateMinTime.
    void EvalKinematics(Body* body = nullptr);

    // What the scene managers, the terrain and the multibodies will add plugs in here: the terrain
    // rectangle below, the managers' objects as bodies of the scene, the track a car looks up each step
    // through the scene queries, and the multibodies' hooks into the resting contacts and the
    // propagation of re-evaluation (their world boxes) through the Body virtuals of the table above.
    //
    // The scene managers in their fixed order and the terrain; a slot stays null until its kind exists.
    SceneManagers& Scene() { return sceneManagers; }
    const SceneManagers& Scene() const { return sceneManagers; }

    // The terrain rectangle; equal corners mean none.
    void SetTerrainRect(const Vector2& min, const Vector2& max);
    const Vector2& GetTerrainRectMin() const { return groundRectMin; }
    const Vector2& GetTerrainRectMax() const { return groundRectMax; }
    // The scene's track manager, which a car asks every step for the point to steer at; null while the
    // scene has none, and the cars then follow no track.
    const FollowPointSource* GetTrackManager() const { return trackManager; }

    // ---- Contact records ----
    ContactStore& Contacts() { return contacts; }
    const ContactStore& Contacts() const { return contacts; }
    // The id of a contact (ContactId.h), -1 when a body is missing.
    int64_t GetContactId(const EEScontact& contact) const { return contacts.IdOf(contact); }
    // The host's edits of the manual contacts (ContactStore.h); they stop the evaluation first.
    void RemoveManualContactsFromTime(double t);
    bool RemoveManualContact(int64_t id);
    // A manual contact; -1 and no record for a missing body, one body twice, a negative order, or a time
    // that is not finite or has no key in [0, ComputeNumKeys()).
    int64_t CreateManualContact(Body* a, Body* b, double time, int order);
    bool IsManualContactTime(double time) const;
    void SetContactEESuser(int64_t id, double eesA, double eesB);
    // The contact the host selected, drawn and picked apart from the others; -1 for none.
    int64_t GetSelectedContactId() const { return selectedContactId; }
    void SetSelectedContactId(int64_t id) { selectedContactId = id; }
    // The contact named by the last evaluation call, to be detected again; -1 for none.
    int64_t GetRedetectContactId() const { return redetectContactId; }

    // ---- The step ----
    // One key for the whole scene: the passes of the table above. Each pass goes on past a failure of
    // one of its parts (StepFailures.h); a body whose forces or integration failed keeps its state.
    // Throws when a body could not store its key (the run cannot go on).
    void Step();
    // The collision pass: every pair of re-evaluated bodies whose meshes have overlapped for the detect
    // time gets its impulse and a detected contact record, shaped by the pair's manual contact of that
    // order. A pair that fails is counted and skipped.
    void DetectCollisions();
    // The resting-contact pass: resting contacts and joints of the current key solved per contact
    // island, the constraint forces added to the bodies' forces and torques. A failed island gets no
    // constraint force for the step and is counted.
    void SolveRestingContacts();
    // Fills the pool with the key's resting contacts (re-evaluated movable bodies against the ground
    // plane, the enabled fixed bodies and each other) and joints, and links the movable bodies they
    // join at the key (up to the maximum time).
    void CollectRestingContacts();
    // Solves one island and adds the forces to those of its bodies that are integrated at this key.
    // Nothing for null or empty arguments or records without rows.
    void SolveContactIsland(Body* const* islandBodies, int bodyCount, Constraint* const* records,
                            int recordCount);
    // Raises the valid-until time of every enabled body and multibody to the next key's time.
    void ExtendValidUntil();
    // A body that is neither fixed nor disabled and whose keys end at or before the current time.
    bool IsReevaluated(const Body& body) const;
    // The pass's lists, its island solver and the record of its islands.
    const RestingContacts& GetRestingContacts() const { return restingContacts; }
    // The same, for a setting of its island solver (its warm start).
    RestingContacts& RestingContactPass() { return restingContacts; }
    // Islands that got no constraint force because their solve failed or their lists could not grow.
    int GetFailedIslandCount() const {
        return restingContacts.solver.GetFailedCount() + restingContacts.incompleteIslands;
    }
    // The failures that the passes of the current run went on past, per operation (StepFailures.h);
    // each reset and each evaluation starts a new run.
    const StepFailures& GetStepFailures() const { return stepFailures; }
    // Where a pass counts a failure of one of its parts.
    StepFailures& StepFailureCounts() { return stepFailures; }

    // ---- Resets and incremental re-evaluation ----
    // Re-evaluates only the bodies an edit touches; switched on by a new simulation of the C interface.
    void SetIncremental(bool on) { incremental = on; }
    bool IsIncremental() const { return incremental; }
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

    // ---- Evaluation ----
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

    // ---- Settings; the setters stop the worker and clamp silently ----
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

    // ---- The host's key selections and playback ----
    // The getters limit them to the evaluated keys.
    void SetSelectedKey(int k) { selectedKey = k; }
    int GetSelectedKey() const;
    void SetHitKey(int k) { hitKey = k; }
    // The hit key when it lies in [numKeysKinematics, last evaluated key]; numKeysKinematics - 1 (no key)
    // for a key past the evaluated ones and for one below the kinematic keys.
    int GetHitKey() const;
    // Written by the views while the host plays the recorded motion.
    void SetPlaying(bool on) { playing = on; }
    bool IsPlaying() const { return playing; }
    // The time the views show: while playing the animation time (not past the last key), else the hit
    // key's time when there is one, else the selected key's.
    double GetDisplayTime() const;

    // ---- Scene queries ----
    // Rays are origin + t x direction (segments t in [0, 1]); a query changes nothing but its
    // out-parameters and gives its nothing value (-1, false, 0 or an empty box) on any failure.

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
    // The box around every body over the evaluated times and the extents of every scene manager (the
    // cameras' at the display time), only the selected ones when asked; parts that are all zero are left
    // out.
    BoundingBox GetExtents(RefAPI* renderer, bool onlySelected, double displayTime) const;

    // ---- Drawing ----
    // Through the current renderer; nothing without one. Each stops silently at the first failure of a
    // body's drawing.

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
    // The contact glyph that DrawImpulseArrows places at each contact in turn.
    MeshImpact* ImpactArrow() const { return impactArrow.Get(); }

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

    // Step passes.
    void ApplySprings();
    void ComputeBodyForces();
    void IntegrateBodies();
    void RecordMultiBodies();

    void SetKey(int k);
    // The key of a reset or evaluation start at t: min(time, t), 0 when not positive.
    int StartKey(double t) const;
    void RecountKeys();
    void CutRecordsFrom(double t);
    void ResetContactPartners(Body* body, double t);
    void ResetLinkPartners(Body* body, double t);
    // The car hooks (SimulationCars.cpp): a car's leader and trailer are reset with it; a body that
    // leaves the scene leads no car any more; a car and its leader whose hitch is released; a trailer that is picked as a whole (any coupled car but a
    // steered trailer).
    void ResetCarPartners(Body* body, double t);
    void UncoupleTrailersOf(Body* body);
    static bool IsReleasedHitch(const Body* a, const Body* b);
    static bool IsPickedAsTrailer(const Body* body);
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
    double integrationStep = SimulationDefaults::kIntegrationStep;
    double maxTime = SimulationDefaults::kMaxTime;
    double minTime = 0.0;  // start of the earliest kinematic pre-phase, in [-30, 0]
    std::atomic<double> time{0.0};
    double animationTime = 0.0;
    double detectTime = SimulationDefaults::kDetectTime;
    double gravity = 9.80665;
    double defaultContactFriction = SimulationDefaults::kContactFriction;
    double defaultContactRestitution = SimulationDefaults::kContactRestitution;
    double eesLimit = 0.0;
    bool refreshStop = false;
    bool incremental = false;
    bool playing = false;
    // The key arrays were sized by a full reset for the current bodies, step and maximum time, so an
    // incremental run never resizes one while the host reads it.
    bool keysMatchScene = false;
    bool keyRecordFailed = false;  // set by EndRun in the stepping thread, taken by the step
    int numKeys = 0;
    int numKeysKinematics = 0;
    std::atomic<int> key{0};
    int hitKey = -1;
    int selectedKey = 0;
    int64_t selectedContactId = -1;
    int64_t redetectContactId = -1;
    Vector2 groundRectMin;
    Vector2 groundRectMax;
    const FollowPointSource* trackManager = nullptr;

    Array<RefPtr<Body>> bodies;
    Array<RefPtr<Body>> multiBodies;
    Array<RefPtr<Spring>> springs;
    Array<BodyPair> noCollisionPairs;
    Array<RestingLink> restingLinks;  // in time order
    ContactStore contacts{*this};
    RefPtr<MeshImpact> impactArrow{new MeshImpact()};
    SceneManagers sceneManagers;

    // Scratch of the propagation: the bodies re-evaluated at the current key, and the placed mesh of
    // each body once a pair needed it.
    Array<int> reevaluatedCandidates;
    Array<PlacedSurface> placements;
    Array<uint8_t> placed;
    // The resting-contact pass's pool, island lists and solver, kept between steps.
    RestingContacts restingContacts;
    StepFailures stepFailures;
    // Scratch of the step: 1 for a body whose forces failed at this key, so its state is held.
    Array<uint8_t> heldBodies;
};

// The current simulation of the process; null before the first new one and after a delete.
extern RefPtr<Simulation> g_simulation;

// Makes a new current simulation the way the C interface does: stops the old one's worker, sets the
// followed body to none, builds the new simulation with incremental re-evaluation and the ground body
// (id 666, fixed and disabled), and releases the old one. A ready current renderer drops its cached
// images first.
void NewSimulation();

// The current simulation's display time; 0 without one.
double DisplayTime();

// Where the ray meets the contact's marker, in the plane through its point spanned by the two axes: 0
// within a third of the theme's contact size from the point, 1 within half of it, else -1 (also without
// a contact or when the ray misses the plane).
int HitContactMarker(const Vector3& origin, const Vector3& direction, const Vector3& axis1,
                     const Vector3& axis2, const EEScontact* contact);
