// ApiFuzz: the C-interface fuzz target's pieces: the decoder of argument values, the host's view of the
// scene, and the table rows that call one export each with decoded arguments and check its contracts.
//
// An input is a sequence of calls. Each call is two bytes choosing a row of the table (all families'
// rows one after the other), then the bytes its arguments take. A family adds its exports as rows of its
// own table (api_calls_<family>.cpp) and one entry in AllFamilies(); most rows are a single
// ApiCall::Of<&export>("name", target), which decodes every argument by its C type.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "nadrix.h"
#include "nxplatform.h"

namespace apifuzz {

// A broken contract: abort, so that libFuzzer keeps the input.
inline void Expect(bool promise, const char* what, const char* call) {
    if (promise) return;
    std::fprintf(stderr, "contract broken by %s: %s\n", call, what);
    std::abort();
}

// Bytes taken from the front of the input; an exhausted input gives zeros.
class Decoder {
public:
    Decoder(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Empty() const { return pos >= size; }
    uint8_t Byte() { return pos < size ? data[pos++] : 0; }
    template <class T>
    T Raw() {
        uint8_t bytes[sizeof(T)] = {};
        for (uint8_t& b : bytes) b = Byte();
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

// Body kinds, as the library reports them.
enum BodyKind { kPlainBody = 0, kMultiBody = 1, kCar = 2, kBarrier = 3 };

// What the host knows of the current simulation from its own calls: whether there is one, the ids of
// its bodies in the order they were added (the ground's included, one entry per body) with their kinds,
// and whether a worker may still be running. A multibody's parts are bodies of their own; each entry
// names the multibody entry it belongs to by that entry's serial (0 for none).
struct Scene {
    bool exists = false;
    std::vector<int> bodies;
    std::vector<BodyKind> kinds;
    std::vector<int> owners;
    std::vector<int> serials;
    int lastSerial = 0;
    bool workerMayRun = false;

    void New() {
        Delete();
        exists = true;
        AddBody(666, kPlainBody);
    }
    void Delete() {
        exists = false;
        bodies.clear();
        kinds.clear();
        owners.clear();
        serials.clear();
        workerMayRun = false;
    }
    // The serial of the new entry.
    int AddBody(int id, BodyKind kind, int owner = 0) {
        bodies.push_back(id);
        kinds.push_back(kind);
        owners.push_back(owner);
        serials.push_back(++lastSerial);
        return lastSerial;
    }
    bool HasBody(int id) const { return FirstIndexOf(id) >= 0; }
    // A call by id reaches the first body with the id, the multibodies after all other bodies (as the
    // simulation searches them).
    bool FirstIs(int id, BodyKind kind) const {
        int i = Resolve(id);
        return i >= 0 && kinds[i] == kind;
    }
    int Resolve(int id) const;
    // What sim_RemoveBody removes: the body the id reaches unless it is a multibody.
    void RemoveBody(int id);
    // What sim_RemoveMultiBody removes: the multibody the id reaches, with its parts.
    void RemoveMultiBody(int id);
    int FirstIndexOf(int id) const;
    // The ids of the manual and the detected contacts, as the collision_ exports list them.
    std::vector<int64_t> ListedContacts() const;
};

// The selectors of the decoded values (the seed writer uses them too).
namespace pick {
// int: a byte below kIntSmall names the body at (byte mod count) of Scene::bodies.
constexpr uint8_t kIntSmall = 0x40;  // kIntSmall + n: the value n - 16
constexpr uint8_t kIntMinusOne = 0x80, kIntZero = 0x81, kIntGround = 0x82, kIntMin = 0x83, kIntMax = 0x84,
                  kInt999 = 0x85, kInt1000 = 0x86, kIntMillion = 0x87, kIntFarNegative = 0x88;
constexpr uint8_t kIntRaw = 0x89;  // then 4 bytes
// double
constexpr uint8_t kNaN = 0x00, kInfinity = 0x01, kMinusInfinity = 0x02, kHuge = 0x03, kMinusHuge = 0x04,
                  kUnsetTime = 0x05, kMinusUnset = 0x06, kZero = 0x07, kMinusZero = 0x08, kTiny = 0x09,
                  kDenormal = 0x0A, kBillion = 0x0B, kMinusBillion = 0x0C;
constexpr uint8_t kEighths = 0x10;     // kEighths + n: (n - 48) / 8, for n < 0x90
constexpr uint8_t kHundredths = 0xA0;  // kHundredths + n: n / 100, for n < 0x50
constexpr uint8_t kDoubleRaw = 0xF0;   // then 8 bytes
// int64_t: a byte below kIdMinusOne names the listed contact at (byte mod count), -1 when none.
constexpr uint8_t kIdMinusOne = 0x80, kIdZero = 0x81, kIdMin = 0x82, kIdMax = 0x83;
constexpr uint8_t kIdOfBodies = 0x84;  // then two int selectors and one key byte
constexpr uint8_t kIdRaw = 0x85;       // then 8 bytes
// pointers: an even byte gives a pointer to the call's own variable, an odd one null.
constexpr uint8_t kPointer = 0x00, kNull = 0x01;
}  // namespace pick

// One call's decoding state: the decoder, the scene, and the variables its out-pointers point to, each
// filled with a sentinel first so that a write is seen.
class CallContext {
public:
    CallContext(Decoder& in, Scene& scene, const char* name) : in(in), scene(scene), name(name) {}

    int Int();
    double Double();
    int64_t ContactId();
    const wchar_t* Text();
    // Sixteen decoded values, or null.
    const double* Matrix();
    NxWindow* Window();
    // An out-pointer, or null.
    template <class T>
    T* Out();
    // Every out-pointer variable still holds its sentinel.
    bool OutsUntouched() const;

    Decoder& in;
    Scene& scene;
    const char* name;

    static constexpr int kSentinelInt = 0x5EED5EED;
    static constexpr double kSentinelDouble = -123456.789;
    // An array, not a pointer to a literal: its one address is the same in every translation unit.
    static constexpr wchar_t kSentinelText[] = L"sentinel";

private:
    static constexpr int kMaxOuts = 32;
    double doubles[kMaxOuts];
    int ints[kMaxOuts];
    const wchar_t* texts[kMaxOuts];
    double matrix[16];
    int usedDoubles = 0, usedInts = 0, usedTexts = 0;
};

template <>
inline double* CallContext::Out<double>() {
    if (in.Byte() & 1 || usedDoubles == kMaxOuts) return nullptr;
    doubles[usedDoubles] = kSentinelDouble;
    return &doubles[usedDoubles++];
}

template <>
inline int* CallContext::Out<int>() {
    if (in.Byte() & 1 || usedInts == kMaxOuts) return nullptr;
    ints[usedInts] = kSentinelInt;
    return &ints[usedInts++];
}

template <>
inline const wchar_t** CallContext::Out<const wchar_t*>() {
    if (in.Byte() & 1 || usedTexts == kMaxOuts) return nullptr;
    texts[usedTexts] = kSentinelText;
    return &texts[usedTexts++];
}

// Which argument names the object of the call, and so which object must exist for the call to answer.
// SceneObject: a scene object by id (a polygon, a bitmap plane, a track, a scene camera, ...), whose ids
// the host's view does not follow; only without a simulation is it known not to exist. Road: a road
// by id, unknown when it has no nodes.
enum class Target { None, Body, Barrier, MultiBody, Car, Contact, SceneObject, Road };

// The decoding of one argument by its C type.
template <class T>
T Decode(CallContext& c) {
    if constexpr (std::is_same_v<T, int>) {
        return c.Int();
    } else if constexpr (std::is_same_v<T, double>) {
        return c.Double();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return c.ContactId();
    } else if constexpr (std::is_same_v<T, const wchar_t*>) {
        return c.Text();
    } else if constexpr (std::is_same_v<T, NxWindow*>) {
        return c.Window();
    } else if constexpr (std::is_same_v<T, const double*>) {
        return c.Matrix();
    } else {
        static_assert(std::is_pointer_v<T>, "no decoding for this argument type");
        return c.Out<std::remove_pointer_t<T>>();
    }
}

// The contract of a call on an object that does not exist: the neutral result, and no out-pointer written.
template <class R>
void ExpectNeutral(CallContext& c, const R& result, int64_t neutral) {
    if constexpr (std::is_same_v<R, double>) {
        Expect(result == 0.0, "a double getter of an unknown object returns 0", c.name);
    } else if constexpr (!std::is_void_v<R>) {
        Expect(int64_t(result) == neutral, "a call on an unknown object returns its neutral value", c.name);
    }
    Expect(c.OutsUntouched(), "a call on an unknown object writes no out-pointer", c.name);
}

struct ApiCall {
    const char* name;
    void (*call)(CallContext&);

    // A row that decodes every argument of the export by its type, calls it, and, when the target object
    // does not exist, expects the neutral result (0, or `neutral` for an int or id result) with no
    // out-pointer written. Rows whose export answers for unknown objects too pass Target::None.
    template <auto F, Target target = Target::None, int64_t neutral = 0>
    static constexpr ApiCall Of(const char* name) {
        return {name, [](CallContext& c) { Invoke<target, neutral>(c, F); }};
    }

    template <Target target, int64_t neutral, class R, class... Args>
    static void Invoke(CallContext& c, R (*f)(Args...)) {
        // Braced initialisation decodes the arguments from left to right.
        std::tuple<Args...> args{Decode<Args>(c)...};
        bool unknown = IsUnknown<target>(c, args);
        if constexpr (std::is_void_v<R>) {
            std::apply(f, args);
            if (unknown) ExpectNeutral(c, 0, 0);
        } else {
            R result = std::apply(f, args);
            if (unknown) ExpectNeutral(c, result, neutral);
        }
    }

    template <Target target, class Tuple>
    static bool IsUnknown(CallContext& c, const Tuple& args) {
        if constexpr (target == Target::Body) {
            return !c.scene.HasBody(std::get<0>(args));
        } else if constexpr (target == Target::Barrier) {
            return !c.scene.FirstIs(std::get<0>(args), kBarrier);
        } else if constexpr (target == Target::MultiBody) {
            return !c.scene.FirstIs(std::get<0>(args), kMultiBody);
        } else if constexpr (target == Target::Car) {
            return !c.scene.FirstIs(std::get<0>(args), kCar);
        } else if constexpr (target == Target::SceneObject) {
            return !c.scene.exists;
        } else if constexpr (target == Target::Road) {
            return roadm_GetPointCount(std::get<0>(args)) == 0;  // every road has two nodes or more
        } else if constexpr (target == Target::Contact) {
            if (c.scene.workerMayRun) return false;  // the worker may list it meanwhile
            int64_t id = std::get<0>(args);
            for (int64_t listed : c.scene.ListedContacts())
                if (listed == id) return false;
            return true;
        } else {
            return false;
        }
    }
};

using Family = std::span<const ApiCall>;

// The families' tables.
Family SimCalls();
Family BodyCalls();
Family KinematicSeqCalls();
Family CollisionCalls();
Family ThemeCalls();
Family WndCalls();
Family BarrierCalls();
Family MultiBodyCalls();
Family CarCalls();
Family CarSeqCalls();
Family PolyCalls();
Family BmpPlaneCalls();
Family TrackCalls();
Family CameraCalls();
Family PointCalls();
Family LineCalls();
Family AxesCalls();
Family TextCalls();
Family SignCalls();
Family ScreenCalls();
Family RoadCalls();
Family DxfCalls();
Family PathCalls();
Family TerrainCalls();

// Every row, in a fixed order: sim_, body_, kinematicseq_, collision_, theme_, wnd_, barrier_, mbody_,
// car_, carseq_, polym_, bmpplane_, trackm_, cameram_, pointm_, linem_, axesm_, textm_, signm_, the
// screen-point and video helpers_, roadm_, dxf_, helpers_BuildPath, helpers_BuildTerrain.
const std::vector<ApiCall>& AllCalls();
// The row's index in AllCalls(), or -1.
int IndexOfCall(const std::string& name);

// Fixture files the rows read (NX_FUZZ_FIXTURE_DIR): models, a multibody definition, its skin and a
// pose. No row writes to them.
const wchar_t* FixturePath(int i);
constexpr int kFixtureCount = 7;

// The contracts that hold after every call: progress in [0, 1], and, when no worker can change them,
// every listed contact resolves to its bodies.
void CheckInvariants(Scene& scene, const char* after);

// Runs one input from a new simulation and deletes it at the end.
void RunSequence(const uint8_t* data, size_t size);

}  // namespace apifuzz
