// ApiFuzz: decoding of the argument values, the host's view of the scene, the invariants after each
// call, and the run of one input.
#include "fuzz/ApiFuzz.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <limits>

namespace apifuzz {

namespace {

// Turns a byte string into a run of API calls and checks after each one that the library still
// keeps its promises. RunSequence creates a simulation and a matching Scene, picks a row of
// AllCalls for each step and hands it a fresh CallContext, whose methods decode arguments from the
// same input. Scene mirrors the bodies the host would know of, so that decoded ids often hit
// existing objects. CheckInvariants runs after each call and once more when evaluation has been
// stopped, before the simulation is deleted.
constexpr int kMaxCalls = 256;

// Two windows for the evaluations' paints; they live as long as the process, as a host's windows do.
NxWindow* HostWindow(int i) {
    // Both windows are created together on the first call, whichever index is asked for; only 0
    // and 1 are valid.
    static NxWindow* windows[2] = {nxwindow_Create(32, 24), nxwindow_Create(32, 24)};
    return windows[i];
}

}  // namespace

int Scene::FirstIndexOf(int id) const {
    auto it = std::find(bodies.begin(), bodies.end(), id);
    return it == bodies.end() ? -1 : int(it - bodies.begin());
}

// An id can occur more than once in the list. An entry that is not a multibody wins wherever it
// stands; the first multibody with the id is returned only when there is no such entry, and -1
// when the id is not listed.
int Scene::Resolve(int id) const {
    int multiBody = -1;
    for (size_t i = 0; i < bodies.size(); ++i) {
        if (bodies[i] != id) continue;
        if (kinds[i] != kMultiBody) return int(i);
        if (multiBody < 0) multiBody = int(i);
    }
    return multiBody;
}

void Scene::RemoveBody(int id) {
    int i = Resolve(id);
    if (i < 0 || kinds[i] == kMultiBody) return;
    // The four vectors are parallel, so the same index must go from each of them or later entries
    // would pair an id with another body's kind, owner or serial.
    bodies.erase(bodies.begin() + i);
    kinds.erase(kinds.begin() + i);
    owners.erase(owners.begin() + i);
    serials.erase(serials.begin() + i);
}

void Scene::RemoveMultiBody(int id) {
    int i = Resolve(id);
    if (i < 0 || kinds[i] != kMultiBody) return;
    // Copied first, because the loop erases the entry it comes from. Parts are matched by the
    // owner's serial and not by id, since ids may repeat.
    int serial = serials[i];
    // Runs from the back so that an erase shifts only entries already visited.
    for (size_t k = bodies.size(); k-- > 0;) {
        if (serials[k] != serial && owners[k] != serial) continue;
        bodies.erase(bodies.begin() + k);
        kinds.erase(kinds.begin() + k);
        owners.erase(owners.begin() + k);
        serials.erase(serials.begin() + k);
    }
}

std::vector<int64_t> Scene::ListedContacts() const {
    std::vector<int64_t> ids;
    for (int i = 0; i < collision_GetManualEEScontactCount(); ++i)
        ids.push_back(collision_GetManualEEScontactID(i));
    for (int i = 0; i < collision_GetEEScontactCount(); ++i) ids.push_back(collision_GetEEScontactID(i));
    return ids;
}

int CallContext::Int() {
    uint8_t s = in.Byte();
    // Picks a listed id, repeats included; with no bodies the byte itself becomes the id.
    if (s < pick::kIntSmall) return scene.bodies.empty() ? s : scene.bodies[s % scene.bodies.size()];
    // A run of small integers from -16 upwards: the byte kIntSmall + 20 gives 4.
    if (s < pick::kIntMinusOne) return int(s - pick::kIntSmall) - 16;
    switch (s) {
        case pick::kIntMinusOne:
            return -1;
        case pick::kIntZero:
            return 0;
        case pick::kIntGround:
            return 666;
        case pick::kIntMin:
            return INT_MIN;
        case pick::kIntMax:
            return INT_MAX;
        case pick::kInt999:
            return 999;
        case pick::kInt1000:
            return 1000;
        case pick::kIntMillion:
            return 1000000;
        case pick::kIntFarNegative:
            return -100000;
        default:
            return in.Raw<int32_t>();
    }
}

double CallContext::Double() {
    uint8_t s = in.Byte();
    // The ranges are tested from the top down, so each test needs only its lower bound; what falls
    // below kEighths goes to the special values.
    if (s >= pick::kDoubleRaw) return in.Raw<double>();
    if (s >= pick::kHundredths) return (s - pick::kHundredths) / 100.0;
    // Steps of 0.125 starting at -6: kEighths + 48 gives 0 and kEighths + 52 gives 0.5.
    if (s >= pick::kEighths) return (int(s) - pick::kEighths - 48) / 8.0;
    switch (s) {
        case pick::kNaN:
            return std::numeric_limits<double>::quiet_NaN();
        case pick::kInfinity:
            return HUGE_VAL;
        case pick::kMinusInfinity:
            return -HUGE_VAL;
        case pick::kHuge:
            return 1e308;
        case pick::kMinusHuge:
            return -1e308;
        case pick::kUnsetTime:
            return 1.7e308;
        case pick::kMinusUnset:
            return -1.7e308;
        case pick::kMinusZero:
            return -0.0;
        case pick::kTiny:
            return 1e-300;
        case pick::kDenormal:
            return DBL_MIN / 1024;
        case pick::kBillion:
            return 1e9;
        case pick::kMinusBillion:
            return -1e9;
        default:
            return 0;
    }
}

int64_t CallContext::ContactId() {
    uint8_t s = in.Byte();
    if (s < pick::kIdMinusOne) {
        std::vector<int64_t> listed = scene.ListedContacts();
        return listed.empty() ? -1 : listed[s % listed.size()];
    }
    switch (s) {
        case pick::kIdMinusOne:
            return -1;
        case pick::kIdZero:
            return 0;
        case pick::kIdMin:
            return INT64_MIN;
        case pick::kIdMax:
            return INT64_MAX;
        case pick::kIdOfBodies: {
            // Separate initialisers are evaluated left to right, so the bytes are read in a fixed
            // order and an input replays identically.
            int64_t a = Int(), b = Int(), key = in.Byte();
            int64_t low = std::min(a, b), high = std::max(a, b);
            // Composes an id with the smaller body id first: bodies 7 and 3 with key 2 give (3 *
            // 1000 + 7) * 1000000 + 2 = 3007000002. The arithmetic is 64-bit, so even INT_MIN and
            // INT_MAX do not overflow it.
            return (low * 1000 + high) * 1000000 + key;
        }
        default:
            return in.Raw<int64_t>();
    }
}

const wchar_t* CallContext::Text() {
    // Static, so the returned pointer stays valid after the call.
    static const std::wstring kLong(4000, L'x');
    uint8_t s = in.Byte() % (kFixtureCount + 4);
    if (s < kFixtureCount) return FixturePath(s);
    switch (s - kFixtureCount) {
        case 0:
            return nullptr;
        case 1:
            return L"";
        case 2:
            return L"/nonexistent/model.zrm";
        default:
            return kLong.c_str();
    }
}

const double* CallContext::Matrix() {
    if (in.Byte() & 1) return nullptr;
    // Fills the context's one buffer, so a second matrix decoded in the same context overwrites
    // the first.
    for (double& value : matrix) value = Double();
    return matrix;
}

NxWindow* CallContext::Window() {
    uint8_t s = in.Byte() % 3;
    return s == 0 ? nullptr : HostWindow(s - 1);
}

bool CallContext::OutsUntouched() const {
    for (int i = 0; i < usedInts; ++i)
        if (ints[i] != kSentinelInt) return false;
    for (int i = 0; i < usedDoubles; ++i)
        if (std::memcmp(&doubles[i], &kSentinelDouble, sizeof(double)) != 0) return false;
    for (int i = 0; i < usedTexts; ++i)
        if (texts[i] != kSentinelText) return false;
    return true;
}

const std::vector<ApiCall>& AllCalls() {
    static const std::vector<ApiCall> calls = [] {
        std::vector<ApiCall> all;
        // The order of the families fixes each call's row number; moving or inserting one changes
        // which calls an existing input makes.
        for (Family family : {SimCalls(), BodyCalls(), KinematicSeqCalls(), CollisionCalls(), ThemeCalls(),
                              WndCalls(), BarrierCalls(), MultiBodyCalls(), CarCalls(), CarSeqCalls(),
                              PolyCalls(), BmpPlaneCalls(), TrackCalls(), CameraCalls(), PointCalls(),
                              LineCalls(), AxesCalls(), TextCalls(), SignCalls(), ScreenCalls(), RoadCalls(),
                              DxfCalls(), PathCalls(), TerrainCalls()})
            all.insert(all.end(), family.begin(), family.end());
        return all;
    }();
    return calls;
}

int IndexOfCall(const std::string& name) {
    const std::vector<ApiCall>& calls = AllCalls();
    for (size_t i = 0; i < calls.size(); ++i)
        if (name == calls[i].name) return int(i);
    return -1;
}

const wchar_t* FixturePath(int i) {
    // The position in this array is the number Text() decodes, and the index is not range-checked
    // here.
    static const std::wstring paths[kFixtureCount] = {
        std::wstring(NX_FUZZ_FIXTURE_DIR L"/cube.zrm"), std::wstring(NX_FUZZ_FIXTURE_DIR L"/cubes.ase"),
        std::wstring(NX_FUZZ_FIXTURE_DIR L"/cube.tqn"), std::wstring(NX_FUZZ_FIXTURE_DIR L"/cube.3ds"),
        std::wstring(NX_FUZZ_FIXTURE_DIR L"/figure.def"), std::wstring(NX_FUZZ_FIXTURE_DIR L"/figure.ass"),
        std::wstring(NX_FUZZ_FIXTURE_DIR L"/figure.pose")};
    return paths[i].c_str();
}

void CheckInvariants(Scene& scene, const char* after) {
    double progress = sim_EvalStatus();
    Expect(progress >= 0.0 && progress <= 1.0, "progress lies in [0, 1]", after);
    // Progress is checked even during an evaluation, but contacts only when no worker may run, as
    // the list could otherwise change between listing an id and looking it up.
    if (!scene.exists || scene.workerMayRun) return;
    for (int64_t id : scene.ListedContacts()) {
        int a = CallContext::kSentinelInt, b = CallContext::kSentinelInt;
        Expect(collision_GetBodyIDs(id, &a, &b) == 1, "a listed contact id resolves", after);
    }
}

void RunSequence(const uint8_t* data, size_t size) {
    Decoder in(data, size);
    Scene scene;
    sim_New();
    scene.New();
    const std::vector<ApiCall>& calls = AllCalls();
    // The end of input is tested only between calls, so the data may run out while a call is
    // decoding its arguments.
    for (int n = 0; n < kMaxCalls && !in.Empty(); ++n) {
        unsigned row = in.Byte();
        // Low byte first: bytes 5 and 1 give 261, which is then reduced modulo the number of
        // calls.
        row |= unsigned(in.Byte()) << 8;
        const ApiCall& call = calls[row % calls.size()];
        CallContext context(in, scene, call.name);
        call.call(context);
        CheckInvariants(scene, call.name);
    }
    sim_EvalStop();
    // Cleared only after the stop, so that the last check covers the contacts too.
    scene.workerMayRun = false;
    CheckInvariants(scene, "the end of the sequence");
    sim_Delete();
    // The windows outlive this run, so their queues are emptied to keep leftover events out of the
    // next input.
    for (int i = 0; i < 2; ++i)
        while (nxwindow_Pump(HostWindow(i)) > 0) {
        }
}

}  // namespace apifuzz
