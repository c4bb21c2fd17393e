// Simulation: construction, ids, the lists of the scene, the settings and the host's key selections.
#include "simulation/Simulation.h"

#include <algorithm>
#include <mutex>

#include "geometry/Clamp.h"
#include "geometry/Log.h"
#include "scene/GroundObjects.h"
#include "scene/HCameraManager.h"
#include "scene/HTrackManager.h"
#include "scene/MarkManagers.h"
#include "scene/RoadManager.h"
#include "simulation/KeyTime.h"
#include "views/RendererModule.h"
#include "views/ViewState.h"

// Keeps the lists that make up one simulated scene and answers which of its keys the host may look
// at. Adding or removing a body, multibody, spring or no-collision pair stops the worker first, so
// the lists never change under a running step. Adding a body or multibody, or changing the step or
// maximum time, also clears keysMatchScene, which makes the next one-body evaluation reset fully.
// The key and time getters then limit the host's selections to keys that are already complete.
// g_simulation holds the current simulation by a counted reference, and NewSimulation replaces it.
RefPtr<Simulation> g_simulation;

namespace {

constexpr int kListReserve = 100;
constexpr double kEarliestMinTime = -30.0;

}  // namespace

Simulation::Simulation() : evalWorker(this) {
    restingLinks.Reserve(kListReserve);
    sceneManagers.roads = new RoadManager(this);
    MakeGroundObjects(*this);
    MakeMarkManagers(*this);
    RefPtr<HTrackManager> tracks(new HTrackManager(this));
    sceneManagers.tracks = tracks.Get();
    // This plain pointer holds no reference, so it is usable only while something else keeps the
    // track manager alive.
    trackManager = tracks.Get();
    sceneManagers.cameras = new HCameraManager(this);
}

// The worker finishes its current step before any list goes; the lists are then emptied in the order
// that releases what references bodies before the bodies themselves.
Simulation::~Simulation() {
    // The explicit stop is needed because evalWorker is declared first and so is destroyed last,
    // after the lists that a running step would still use.
    evalWorker.Stop();
    restingLinks.SetSize(0);
    contacts.Clear();
    noCollisionPairs.SetSize(0);
    springs.SetSize(0);
    multiBodies.SetSize(0);
    bodies.SetSize(0);
}

double Simulation::TimeFromKey(int k, double fraction) const {
    return KeyToTime(k, fraction, integrationStep);
}

// Of the ids 1 to n + 1 at least one is free when n objects carry ids, so marking those is enough.
int Simulation::NextBodyId() const {
    int n = bodies.Count() + multiBodies.Count();
    Array<uint8_t> used;
    // The entries must start at zero, and the size n + 2 makes index n + 1 valid. With ids 666, 1
    // and 3, n is 3; 666 lies beyond 4 and is ignored, 1 and 3 are marked, and the answer is 2.
    if (!used.SetSize(n + 2)) return LargestBodyId() + 1;
    auto mark = [&](const Array<RefPtr<Body>>& list) {
        for (const RefPtr<Body>& body : list)
            if (body && body->id >= 1 && body->id <= n + 1) used[body->id] = 1;
    };
    mark(bodies);
    mark(multiBodies);
    int id = 1;
    while (used[id]) ++id;
    return id;
}

// Free as well, though not the smallest: the answer when there is no memory to mark the ids.
int Simulation::LargestBodyId() const {
    int largest = 0;
    for (const RefPtr<Body>& body : bodies)
        if (body) largest = std::max(largest, int(body->id));
    for (const RefPtr<Body>& multiBody : multiBodies)
        if (multiBody) largest = std::max(largest, int(multiBody->id));
    return largest;
}

Body* Simulation::GetBody(int id) const {
    for (const RefPtr<Body>& body : bodies)
        if (body && body->id == id) return body.Get();
    for (const RefPtr<Body>& multiBody : multiBodies)
        if (multiBody && multiBody->id == id) return multiBody.Get();
    return nullptr;
}

// AddNew takes the id before it appends, so the new body's own id plays no part in the search. The
// list keeps the reference; the caller gets a plain pointer.
Body* Simulation::AddBody() {
    return AddNew<Body>(bodies, L"... Simulation::AddBody failed");
}

bool Simulation::AddBody(Body* body) {
    try {
        StopEval();
        // The temporary reference releases the body if the append fails. The throw leads to the
        // same log line and false result as any other failure here.
        if (!bodies.Append(RefPtr<Body>(body))) throw std::bad_alloc();
        keysMatchScene = false;
        return true;
    } catch (...) {
        Log(L"... Simulation::AddBody failed");
        return false;
    }
}

// The pending contacts and resting links name bodies by plain pointers; they go with the body, so none
// is followed after the body is destroyed.
bool Simulation::RemoveBody(Body* body) {
    if (!body) return false;
    try {
        StopEval();
        // The list may own the last reference. This one keeps the body alive until the function
        // returns, so the clean-up steps and the final removal can still use the pointer.
        RefPtr<Body> hold(body);
        springs.RemoveWhere(
            [body](const RefPtr<Spring>& s) { return s && (s->bodyA == body || s->bodyB == body); });
        RemoveRecordsOfBody(noCollisionPairs, body);
        contacts.ForgetPendingOfBody(body);
        RemoveRecordsOfBody(restingLinks, body);
        UncoupleTrailersOf(body);
        return bodies.Remove(body);
    } catch (...) {
        Log(L"... Simulation::RemoveBody failed");
        return false;
    }
}

bool Simulation::AddMultiBody(Body* multiBody) {
    try {
        StopEval();
        if (!multiBodies.Append(RefPtr<Body>(multiBody))) throw std::bad_alloc();
        keysMatchScene = false;
        return true;
    } catch (...) {
        Log(L"... Simulation::AddMultiBody failed");
        return false;
    }
}

bool Simulation::RemoveMultiBody(Body* multiBody) {
    if (!multiBody) return false;
    try {
        StopEval();
        RefPtr<Body> hold(multiBody);
        contacts.ForgetPendingOfBody(multiBody);
        RemoveRecordsOfBody(restingLinks, multiBody);
        return multiBodies.Remove(multiBody);
    } catch (...) {
        Log(L"... Simulation::RemoveMultiBody failed");
        return false;
    }
}

bool Simulation::AddSpring(Spring* spring) {
    try {
        StopEval();
        // A spring leaves keysMatchScene alone: the key arrays are sized for the bodies, the step
        // and the maximum time.
        if (!springs.Append(RefPtr<Spring>(spring))) throw std::bad_alloc();
        return true;
    } catch (...) {
        Log(L"... Simulation::AddSpring failed");
        return false;
    }
}

bool Simulation::RemoveSpring(Spring* spring) {
    try {
        StopEval();
        RefPtr<Spring> hold(spring);
        return springs.Remove(spring);
    } catch (...) {
        Log(L"... Simulation::RemoveSpring failed");
        return false;
    }
}

bool Simulation::AddNoCollisionPair(const BodyPair& pair) {
    StopEval();
    return noCollisionPairs.Append(pair);
}

bool Simulation::RemoveNoCollisionPair(const BodyPair& pair) {
    StopEval();
    return RemovePair(noCollisionPairs, pair, 0);
}

// The argument must not be this simulation's own NoCollisionPairs() list, because each removal
// changes that list while the loop walks it.
bool Simulation::RemoveNoCollisionPairs(const Array<BodyPair>& pairs) {
    for (const BodyPair& pair : pairs) RemoveNoCollisionPair(pair);
    return true;
}

// A car and its leader collide again once the car's hitch is released.
bool Simulation::IsNoCollisionPair(const Body* a, const Body* b) const {
    // The first match decides. Duplicates cannot change the answer, since the hitch test depends
    // only on the two bodies.
    for (const BodyPair& pair : noCollisionPairs)
        if ((pair.bodyA == a && pair.bodyB == b) || (pair.bodyA == b && pair.bodyB == a))
            return !IsReleasedHitch(a, b);
    return false;
}

// StopEval is not called here: the resting-contact pass records links during a step, and StopEval
// waits for that step to end. The search runs from the back, where the latest times are. With
// times 1.0, 1.5 and 1.5, a new link at 1.5 goes to index 1.
bool Simulation::AddRestingLink(const RestingLink& link) {
    int index = restingLinks.Count();
    while (index > 0 && restingLinks[index - 1].time >= link.time) --index;
    return restingLinks.InsertAt(link, index);
}

void Simulation::SetTerrainRect(const Vector2& min, const Vector2& max) {
    StopEval();
    groundRectMin = min;
    groundRectMax = max;
}

// Parts that follow a parent and fixed bodies have no pre-phase of their own.
void Simulation::UpdateMinTime() {
    // Starting from 0 keeps minTime from becoming positive when every sequence starts later or no
    // body counts.
    double earliest = 0.0;
    for (const RefPtr<Body>& body : bodies)
        if (body && body->MovesOnItsOwn()) earliest = std::min(earliest, body->GetKinStartTime());
    for (const RefPtr<Body>& multiBody : multiBodies)
        if (multiBody && multiBody->IsEnabled()) earliest = std::min(earliest, multiBody->GetKinStartTime());
    minTime = std::max(earliest, kEarliestMinTime);
    numKeysKinematics = ComputeNumKeysKinematics();
}

void Simulation::EvalKinematics(Body* body) {
    StopEval();
    if (body) {
        body->EvalKinematics(true);
        return;
    }
    // UpdateMinTime runs once after both loops, because it takes the minimum over the starts that
    // the bodies have just rebuilt.
    for (const RefPtr<Body>& each : bodies)
        if (each && each->MovesOnItsOwn()) each->EvalKinematics(false);
    for (const RefPtr<Body>& multiBody : multiBodies)
        if (multiBody && multiBody->IsEnabled()) multiBody->EvalKinematics(false);
    UpdateMinTime();
}

void Simulation::SetIntegrationStep(double step) {
    StopEval();
    double clamped = ClampToRange(step, 0.0001, 0.005);
    // The clamped value is compared, so asking for 0.01 when the step is already 0.005 changes
    // nothing and the recorded keys stay valid.
    if (clamped != integrationStep) keysMatchScene = false;
    integrationStep = clamped;
}

void Simulation::SetMaxTime(double t) {
    StopEval();
    double clamped = ClampToRange(t, 0.1, 300.0);
    if (clamped != maxTime) keysMatchScene = false;
    maxTime = clamped;
}

void Simulation::SetDetectTime(double t) {
    StopEval();
    detectTime = ClampToRange(t, 0.0, 0.06);
}

void Simulation::SetDefaultContactFriction(double mu) {
    StopEval();
    defaultContactFriction = ClampToRange(mu, 0.01, 2.0);
}

void Simulation::SetDefaultContactRestitution(double e) {
    StopEval();
    defaultContactRestitution = ClampToRange(e, -0.99, 1.0);
}

void Simulation::SetEESlimit(double limit) {
    StopEval();
    eesLimit = ClampAtLeast(limit, 0.0);
}

void Simulation::SetAnimationTime(double t) {
    // The current time is one step past the last complete key. At time 2.0 with step 0.005, 1.99
    // is kept, while 1.998 wraps to minTime.
    animationTime = t > GetTime() - integrationStep ? minTime : t;
}

void Simulation::SetRefreshStop(bool on) {
    StopEval();
    refreshStop = on;
}

int Simulation::ComputeNumKeys() const {
    if (integrationStep == 0) return 1;
    // Key 0 counts too: 6.0 s at 0.005 s gives keys 0 to 1200, so 1201.
    return int(maxTime / integrationStep) + 1;
}

int Simulation::ComputeNumKeysKinematics() const {
    if (integrationStep == 0) return 0;
    // The cast truncates towards zero, so the extra key makes sure the range reaches back past
    // minTime. For -0.012 s at 0.005 s, -2.4 becomes -2 and then -3, whose time of -0.015 s lies
    // before the start.
    return int(minTime / integrationStep) - 1;
}

// While the evaluation runs, the current key k is still being computed and k - 1 may be the last whole
// one; afterwards every key exists.
int Simulation::GetSelectedKey() const {
    int upper = numKeys - 1;
    if (GetTime() < maxTime) {
        int k = KeyFromTime(GetTime());
        if (k - 1 < numKeys) upper = k - 2;
    }
    int selected = std::max(selectedKey, numKeysKinematics);
    // The upper limit wins even when it lies below the first kinematic key. If the running
    // evaluation is at key 10, upper is 8: a selection of 20 gives 8 and one of 5 stays 5.
    return selected >= upper ? upper : selected;
}

int Simulation::GetHitKey() const {
    int limit = numKeys;
    if (GetTime() < maxTime) {
        int k = KeyFromTime(GetTime());
        if (k - 1 < numKeys) limit = k - 1;
    }
    // The limit is exclusive, so the last accepted key is k - 2 during a run, as in
    // GetSelectedKey. The no-key value moves with the kinematic range: it is -102 when
    // numKeysKinematics is -101, so callers must compare against numKeysKinematics - 1, not a
    // fixed number.
    return hitKey >= numKeysKinematics && hitKey < limit ? hitKey : numKeysKinematics - 1;
}

double Simulation::GetDisplayTime() const {
    if (playing) return std::min(GetTime() - integrationStep, animationTime);
    int hit = GetHitKey();
    if (hit > numKeysKinematics - 1) return hit * integrationStep;
    return GetSelectedKey() * integrationStep;
}

void NewSimulation() {
    if (g_simulation) g_simulation->StopEval();
    TraceBodyId = -1;
    PurgeRendererImages();
    // The new simulation is complete before it replaces the old one, so if its construction
    // throws, g_simulation still holds the old one.
    RefPtr<Simulation> fresh(new Simulation());
    g_simulation = fresh;
    fresh->SetIncremental(true);
    fresh->AddGroundBody();
}

Body* Simulation::AddGroundBody() {
    Body* ground = AddBody();
    if (!ground) return nullptr;
    // This replaces the id that AddBody gave, which becomes free again. In a new simulation the
    // next body therefore gets id 1, as 666 lies outside the range NextBodyId marks.
    ground->id = kGroundBodyId;
    ground->flags = kGroundBodyDisabledFlags;
    ground->SetSurface(new Surface(), MeshBase::kDefaultTolerance, MeshBase::kDefaultLeafSize, nullptr);
    return ground;
}

double DisplayTime() {
    // The local reference keeps the simulation alive for the length of the call.
    RefPtr<Simulation> simulation = g_simulation;
    return simulation ? simulation->GetDisplayTime() : 0.0;
}
