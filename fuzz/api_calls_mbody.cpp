// api_calls_mbody: the multibody rows of the C-interface fuzz target: sim_AddMultiBody and
// sim_RemoveMultiBody, which the host's view of the scene follows with the multibody's parts, and every
// mbody_ export by the multibody's id; an id whose body is not a multibody answers with the neutral value
// and writes nothing. Poses are written only to a scratch file, never over a fixture.
#include <string>
#include <unistd.h>

#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Parts make every evaluation slower without reaching more code.
constexpr int kMaxParts = 24;

int PartCount(const Scene& scene) {
    int parts = 0;
    for (int owner : scene.owners) parts += owner != 0;
    return parts;
}

// The parts the multibody has now that the scene does not know yet, from the one at `first` on.
void AddParts(Scene& scene, int id, int serial, int first) {
    for (int i = first; i < mbody_GetBodyCount(id); ++i) scene.AddBody(mbody_GetBodyID(id, i), kPlainBody, serial);
}

int SerialOf(const Scene& scene, int id) {
    int i = scene.Resolve(id);
    return i >= 0 && scene.kinds[i] == kMultiBody ? scene.serials[i] : 0;
}

void AddMultiBody(CallContext& c) {
    int wanted = c.Int();
    const wchar_t* path = c.Text();
    if (PartCount(c.scene) >= kMaxParts) path = nullptr;
    int id = sim_AddMultiBody(wanted, path);
    if (!c.scene.exists) {
        Expect(id == -1, "without simulation an adding export returns -1", c.name);
        return;
    }
    Expect(id >= 0 || id == -1, "an adding export returns an id or -1", c.name);
    if (wanted >= 0 && id != -1) Expect(id == wanted, "an id of 0 or more is taken as given", c.name);
    if (id == -1) return;
    int serial = c.scene.AddBody(id, kMultiBody);
    // Calls by this id reach an earlier body of the id, if there is one: its parts stay unknown to them.
    if (SerialOf(c.scene, id) == serial) AddParts(c.scene, id, serial, 0);
    c.scene.workerMayRun = false;
}

void RemoveMultiBody(CallContext& c) {
    int id = c.Int();
    sim_RemoveMultiBody(id);
    c.scene.RemoveMultiBody(id);
    c.scene.workerMayRun = false;
}

void AddBody(CallContext& c) {
    int id = c.Int(), bodyId = c.Int();
    const wchar_t* name = c.Text();
    double v[20];
    for (double& value : v) value = c.Double();
    int seated = c.Int(), belts = c.Int();
    double b[3] = {c.Double(), c.Double(), c.Double()};
    int serial = SerialOf(c.scene, id);
    if (PartCount(c.scene) >= kMaxParts) return;
    int before = mbody_GetBodyCount(id);
    int added = mbody_AddBody(id, bodyId, name, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                              v[11], v[12], v[13], v[14], v[15], v[16], v[17], v[18], v[19], seated, belts, b[0],
                              b[1], b[2]);
    if (!serial) {
        Expect(added == 0, "a call on an unknown multibody returns its neutral value", c.name);
        return;
    }
    c.scene.workerMayRun = false;
    if (added) AddParts(c.scene, id, serial, before);
}

// Sixteen doubles out, or null.
void GetOffsetMatrix(CallContext& c) {
    int id = c.Int(), bodyId = c.Int();
    bool null = c.in.Byte() & 1;
    double matrix[16];
    for (double& value : matrix) value = CallContext::kSentinelDouble;
    int result = mbody_GetOffsetMatrix(id, bodyId, null ? nullptr : matrix);
    if (!SerialOf(c.scene, id)) {
        Expect(result == 0, "a call on an unknown multibody returns its neutral value", c.name);
        for (double value : matrix) Expect(value == CallContext::kSentinelDouble, "nothing written", c.name);
    }
}

// A scratch file of this process, a folder that does not exist, or none.
const wchar_t* PosePath(CallContext& c) {
    static const std::wstring scratch = L"/tmp/nadrix-fuzz-pose-" + std::to_wstring(::getpid()) + L".txt";
    switch (c.in.Byte() % 3) {
        case 0: return scratch.c_str();
        case 1: return L"/nonexistent/folder/pose.txt";
        default: return nullptr;
    }
}

void SavePose(CallContext& c) {
    int id = c.Int();
    mbody_SavePose(id, PosePath(c));
}

void LoadPose(CallContext& c) {
    int id = c.Int();
    bool fixture = c.in.Byte() & 1;
    int result = mbody_LoadPose(id, fixture ? c.Text() : PosePath(c));
    if (!SerialOf(c.scene, id)) Expect(result == 0, "a call on an unknown multibody returns its neutral value", c.name);
}

constexpr Target kM = Target::MultiBody;

const ApiCall kCalls[] = {
    {"sim_AddMultiBody", AddMultiBody},
    {"sim_RemoveMultiBody", RemoveMultiBody},
    ApiCall::Of<&mbody_GetBodyCount, kM>("mbody_GetBodyCount"),
    ApiCall::Of<&mbody_GetJointCount, kM>("mbody_GetJointCount"),
    ApiCall::Of<&mbody_GetNoContactCount, kM>("mbody_GetNoContactCount"),
    ApiCall::Of<&mbody_GetBodyID, kM, -1>("mbody_GetBodyID"),
    ApiCall::Of<&mbody_GetBodyName, kM>("mbody_GetBodyName"),
    ApiCall::Of<&mbody_GetJointName, kM>("mbody_GetJointName"),
    ApiCall::Of<&mbody_GetBodyParams, kM>("mbody_GetBodyParams"),
    {"mbody_AddBody", AddBody},
    ApiCall::Of<&mbody_GetJointParams, kM>("mbody_GetJointParams"),
    ApiCall::Of<&mbody_AddJoint, kM>("mbody_AddJoint"),
    ApiCall::Of<&mbody_IsJointEnabled, kM>("mbody_IsJointEnabled"),
    ApiCall::Of<&mbody_GetNoContactParams, kM>("mbody_GetNoContactParams"),
    ApiCall::Of<&mbody_AddNoContact, kM>("mbody_AddNoContact"),
    ApiCall::Of<&mbody_GetSurfacePath, kM>("mbody_GetSurfacePath"),
    ApiCall::Of<&mbody_SetSurfacePath, kM>("mbody_SetSurfacePath"),
    {"mbody_GetOffsetMatrix", GetOffsetMatrix},
    ApiCall::Of<&mbody_SetOffsetMatrix, kM>("mbody_SetOffsetMatrix"),
    ApiCall::Of<&mbody_GetHeight, kM>("mbody_GetHeight"),
    ApiCall::Of<&mbody_SetHeight, kM>("mbody_SetHeight"),
    ApiCall::Of<&mbody_GetRefHeight, kM>("mbody_GetRefHeight"),
    ApiCall::Of<&mbody_SetRefHeight, kM>("mbody_SetRefHeight"),
    ApiCall::Of<&mbody_GetBodySize, kM>("mbody_GetBodySize"),
    ApiCall::Of<&mbody_SetBodySize, kM>("mbody_SetBodySize"),
    ApiCall::Of<&mbody_GetMass, kM>("mbody_GetMass"),
    ApiCall::Of<&mbody_SetMass, kM>("mbody_SetMass"),
    ApiCall::Of<&mbody_GetBodyMass, kM>("mbody_GetBodyMass"),
    ApiCall::Of<&mbody_SetBodyMass, kM>("mbody_SetBodyMass"),
    ApiCall::Of<&mbody_GetPosition, kM>("mbody_GetPosition"),
    ApiCall::Of<&mbody_GetJointRotation, kM>("mbody_GetJointRotation"),
    ApiCall::Of<&mbody_SetJointRotation, kM>("mbody_SetJointRotation"),
    ApiCall::Of<&mbody_GetBodyRotationQ, kM>("mbody_GetBodyRotationQ"),
    ApiCall::Of<&mbody_SetBodyRotationQ, kM>("mbody_SetBodyRotationQ"),
    ApiCall::Of<&mbody_GetBodyRotation, kM>("mbody_GetBodyRotation"),
    ApiCall::Of<&mbody_SetBodyRotation, kM>("mbody_SetBodyRotation"),
    {"mbody_LoadPose", LoadPose},
    {"mbody_SavePose", SavePose},
    ApiCall::Of<&mbody_SetLeader, kM>("mbody_SetLeader"),
    ApiCall::Of<&mbody_GetLeader, kM>("mbody_GetLeader"),
    ApiCall::Of<&mbody_SetBeltType, kM>("mbody_SetBeltType"),
    ApiCall::Of<&mbody_GetBeltType, kM>("mbody_GetBeltType"),
};

}  // namespace

Family MultiBodyCalls() {
    return kCalls;
}

}  // namespace apifuzz
