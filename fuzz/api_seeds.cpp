// api_seeds: writes the C-interface fuzz target's seed corpus, a few hand-made call sequences, into the
// folder given. The sequences name their calls, so they keep their meaning as the tables grow.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/ApiFuzz.h"

namespace {

using namespace apifuzz;

// Selectors of Scene::bodies: the ground first, then the bodies in the order they were added.
constexpr uint8_t kGround = 0, kFirst = 1, kSecond = 2;

class Sequence {
public:
    Sequence& Call(const char* name) {
        int row = IndexOfCall(name);
        if (row < 0) {
            std::fprintf(stderr, "api_seeds: no row %s\n", name);
            std::exit(1);
        }
        bytes.push_back(uint8_t(row & 0xFF));
        bytes.push_back(uint8_t(row >> 8));
        return *this;
    }
    Sequence& Pick(uint8_t selector) {
        bytes.push_back(selector);
        return *this;
    }
    Sequence& Int(int value) {
        Pick(pick::kIntRaw);
        return Append(&value, sizeof value);
    }
    Sequence& Double(double value) {
        Pick(pick::kDoubleRaw);
        return Append(&value, sizeof value);
    }
    Sequence& Doubles(double x, double y, double z) { return Double(x).Double(y).Double(z); }
    // The bytes of an evaluation row: run length, two windows, start time, body, flag and contact.
    Sequence& Evaluate(const char* name, uint8_t windows, int body) {
        Call(name).Pick(0x80).Pick(windows).Pick(windows).Double(0).Int(body).Pick(pick::kIntZero);
        return Pick(pick::kIdMinusOne);
    }
    void Write(const std::string& path) const {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::exit(1);
        std::fclose(f);
    }

private:
    Sequence& Append(const void* data, size_t size) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + size);
        return *this;
    }
    std::vector<uint8_t> bytes;
};

// Two boxes of the fixture model meet head-on; the contact found is read and edited.
Sequence HeadOn() {
    Sequence s;
    s.Call("sim_AddBody").Int(-1).Call("sim_AddBody").Int(-1);
    for (uint8_t body : {kFirst, kSecond}) {
        s.Call("body_SetSurface").Pick(body).Pick(0);
        s.Call("body_SetAutoEES").Pick(body).Pick(pick::kIntZero).Pick(pick::kIntZero);
        s.Call("body_SetMass").Pick(body).Double(1000);
    }
    s.Call("body_SetInitialPosition").Pick(kFirst).Doubles(0, 0, 0.6);
    s.Call("body_SetInitialPosition").Pick(kSecond).Doubles(1.3, 0, 0.6);
    s.Call("body_SetInitialLinearVelocity").Pick(kFirst).Doubles(8, 0, 0);
    s.Call("body_SetInitialLinearVelocity").Pick(kSecond).Doubles(-8, 0, 0);
    s.Evaluate("sim_EvalSynchronous", 1, -1);
    s.Call("collision_GetBodyIDs").Pick(0).Pick(pick::kPointer).Pick(pick::kPointer);
    s.Call("collision_GetEES").Pick(0);
    for (int i = 0; i < 6; ++i) s.Pick(i % 2 ? pick::kNull : pick::kPointer);
    s.Call("collision_SetFriction").Pick(0).Pick(pick::kNaN);
    s.Call("collision_SetPlaneNormal").Pick(0).Pick(pick::kZero).Pick(pick::kZero).Pick(pick::kZero);
    s.Evaluate("sim_EvalSynchronous", 0, 1);
    s.Call("collision_RemoveManualContact").Pick(0);
    return s;
}

// A braking sequence before the impact, edited with values out of every range, then a worker run.
Sequence Kinematics() {
    Sequence s;
    s.Call("sim_AddBody").Int(-1);
    s.Call("body_SetInitialLinearVelocity").Pick(kFirst).Doubles(15, 0, 0);
    s.Call("kinematicseq_Init").Pick(kFirst);
    s.Call("kinematicseq_Add").Pick(kFirst).Double(-0.5);
    s.Call("kinematicseq_SetLength").Pick(kFirst).Int(0).Int(1).Pick(pick::kNaN).Pick(pick::kInfinity);
    s.Call("kinematicseq_SetRadius").Pick(kFirst).Int(1).Pick(pick::kMinusHuge);
    s.Call("kinematicseq_SetBrakeLag").Pick(kFirst).Int(2).Double(-3);
    s.Call("kinematicseq_SetPosition").Pick(kFirst).Int(0).Double(-40).Double(2);
    s.Call("sim_EvalKinematics").Pick(kFirst);
    s.Call("kinematicseq_GetRotationQ").Pick(kFirst).Int(0).Int(1);
    for (int i = 0; i < 4; ++i) s.Pick(i % 2 ? pick::kNull : pick::kPointer);
    s.Evaluate("sim_EvalAsynchronous", 2, -1);
    s.Call("sim_GetHitKey").Call("body_GetPosition").Pick(kFirst).Double(-1);
    s.Pick(pick::kPointer).Pick(pick::kPointer).Pick(pick::kNull);
    s.Call("kinematicseq_Remove").Pick(kFirst).Int(0).Call("sim_EvalStop");
    return s;
}

// The finest step and the longest run, keys at both ends of their range, manual contacts refused.
Sequence Limits() {
    Sequence s;
    s.Call("sim_SetIntegrationStep").Double(1e-4).Call("sim_SetMaxTime").Double(300);
    s.Call("sim_AddBody").Int(-1).Call("sim_AddBody").Pick(pick::kIntMax);
    s.Call("sim_Reset").Pick(pick::kZero);
    s.Call("sim_SetHitKey").Pick(pick::kIntMin).Call("sim_GetHitKey");
    s.Call("sim_SetSelectedKey").Pick(pick::kIntMax).Call("sim_GetSelectedKey");
    s.Call("collision_CreateManualEEScontact").Pick(kFirst).Pick(kFirst).Double(0.1).Int(0);
    s.Call("collision_CreateManualEEScontact").Pick(kFirst).Pick(kSecond).Pick(pick::kNaN).Int(0);
    s.Call("collision_CreateManualEEScontact").Pick(kFirst).Pick(kSecond).Pick(pick::kInfinity).Int(0);
    s.Call("collision_CreateManualEEScontact").Pick(kFirst).Pick(kGround).Double(0.05).Int(1);
    s.Evaluate("sim_EvalAsynchronous", 0, -1);
    s.Call("sim_EvalStatus").Call("sim_Delete");
    s.Call("body_GetMass").Pick(kFirst).Pick(pick::kPointer).Call("sim_EvalStatus").Call("sim_New");
    return s;
}

// A car and a barrier beside a plain body, edited, evaluated and removed.
Sequence Kinds() {
    Sequence s;
    s.Call("sim_AddCar").Int(-1).Call("sim_AddBarrier").Int(-1).Call("sim_AddBody").Int(-1);
    s.Call("barrier_SetLevel").Pick(kSecond).Pick(pick::kNaN);
    s.Call("barrier_SetCOGheight").Pick(kSecond).Pick(pick::kMinusHuge);
    s.Call("barrier_GetLevel").Pick(kFirst).Pick(pick::kPointer);
    s.Call("body_SetInitialLinearVelocity").Pick(kFirst).Doubles(10, 0, 0);
    s.Evaluate("sim_EvalSynchronous", 0, -1);
    s.Call("sim_RemoveCar").Pick(kSecond).Call("sim_RemoveCar").Pick(kFirst);
    s.Evaluate("sim_EvalAsynchronous", 1, -1);
    return s;
}

// A steered trailer coupled to a car that brakes by its sequence, the hitch released by a later item,
// evaluated, then the leader removed and the pair evaluated again.
Sequence Trailer() {
    Sequence s;
    s.Call("sim_AddCar").Int(-1).Call("sim_AddCar").Int(-1);
    s.Call("car_SetDefault").Pick(kSecond).Int(4).Int(2);
    s.Call("car_SetLeader").Pick(kSecond).Pick(kFirst);
    s.Call("body_SetInitialLinearVelocity").Pick(kFirst).Doubles(10, 0, 0);
    s.Call("body_UpdateDependencies").Pick(kSecond).Pick(kSecond).Int(0).Int(1);
    s.Call("carseq_SetLength").Pick(kFirst).Int(0).Int(1).Double(0.2).Double(0);
    s.Call("carseq_Insert").Pick(kFirst).Int(1);
    s.Call("carseq_SetAcceleration").Pick(kFirst).Int(1).Double(5);
    s.Call("carseq_SetAxleSteering").Pick(kFirst).Int(1).Int(0).Double(0.1);
    s.Call("carseq_SetHitchState").Pick(kSecond).Int(0).Int(1);
    s.Evaluate("sim_EvalSynchronous", 0, -1);
    s.Call("carseq_GetAcceleration").Pick(kFirst).Int(-1).Double(0.5).Pick(pick::kPointer);
    s.Call("car_GetHitchPoint").Pick(kSecond).Double(0.5).Pick(pick::kPointer).Pick(pick::kNull).Pick(pick::kPointer);
    s.Call("carseq_Add").Pick(kFirst).Double(0.1);
    s.Call("sim_RemoveCar").Pick(kFirst);
    s.Evaluate("sim_EvalAsynchronous", 0, -1);
    return s;
}

// Ids that no body has, the ground's, and extreme values for the setters.
Sequence UnknownIds() {
    Sequence s;
    s.Call("sim_AddBody").Int(5).Call("sim_AddBody").Int(5).Call("sim_RemoveBody").Int(5);
    for (uint8_t id : {pick::kIntMinusOne, pick::kIntGround, pick::kIntMin, pick::kInt999}) {
        s.Call("body_GetMass").Pick(id).Pick(pick::kPointer);
        s.Call("body_SetMass").Pick(id).Pick(pick::kHuge);
        s.Call("body_GetInfo").Pick(id).Double(0.5);
        for (int i = 0; i < 7; ++i) s.Pick(pick::kPointer);
        s.Call("kinematicseq_GetCount").Pick(id).Pick(pick::kPointer);
    }
    s.Call("body_SetSize").Pick(kFirst).Pick(pick::kZero).Pick(pick::kMinusInfinity).Pick(pick::kDenormal);
    s.Call("body_SetAnimInfo").Pick(kFirst).Pick(7).Int(1).Int(1).Int(0).Int(1);
    s.Call("collision_GetTime")
        .Pick(pick::kIdOfBodies)
        .Pick(kFirst)
        .Pick(kGround)
        .Pick(9)
        .Pick(pick::kPointer);
    s.Call("collision_SetSelected").Pick(pick::kIdMax).Call("collision_GetSelected");
    s.Evaluate("sim_EvalSynchronous", 0, 5);
    return s;
}

// The fixture figure (a pelvis and a thigh on a hip) belted into a car, posed, skinned, evaluated and
// removed; then calls on the ids of the car, a part and the removed multibody.
Sequence MultiBodies() {
    constexpr uint8_t kFigureFile = 4, kPoseFile = 6, kSkinFile = 5;
    Sequence s;
    s.Call("sim_AddCar").Int(-1).Call("sim_AddMultiBody").Int(-1).Pick(kFigureFile);
    constexpr uint8_t kCarPick = kFirst, kFigure = kSecond, kPelvis = 3;
    s.Call("mbody_SetLeader").Pick(kFigure).Pick(kCarPick);
    s.Call("mbody_LoadPose").Pick(kFigure).Pick(1).Pick(kPoseFile);
    s.Call("mbody_SetSurfacePath").Pick(kFigure).Pick(kSkinFile);
    s.Call("mbody_SetJointRotation").Pick(kFigure).Int(0).Double(0.5).Double(0).Double(0);
    s.Call("mbody_GetBodyParams").Pick(kFigure).Pick(kPelvis);
    for (int i = 0; i < 28; ++i) s.Pick(i % 3 ? pick::kPointer : pick::kNull);
    s.Call("mbody_SavePose").Pick(kFigure).Pick(0);
    s.Call("body_SetInitialLinearVelocity").Pick(kCarPick).Doubles(5, 0, 0);
    s.Evaluate("sim_EvalSynchronous", 1, -1);
    s.Call("mbody_GetPosition").Pick(kFigure).Double(0.05).Pick(pick::kPointer).Pick(pick::kPointer).Pick(pick::kNull);
    s.Call("sim_RemoveMultiBody").Pick(kFigure);
    s.Call("mbody_GetBodyCount").Pick(kCarPick).Call("body_GetMass").Pick(kPelvis).Pick(pick::kPointer);
    return s;
}

// Each DXF drawing imported in turn (the real ones, the crafted ones, a missing one, a model that is
// not DXF, null), a new simulation between them, then the drawing forgotten.
Sequence Drawings() {
    Sequence s;
    for (uint8_t path = 0; path < 10; ++path) {
        s.Call("dxf_Import").Pick(path);
        if (path == 4) s.Call("sim_New");
    }
    s.Call("dxf_Reset").Call("dxf_Import").Pick(0);
    return s;
}

// A slope with friction, a dashed strip, a road, a bitmap plane and a drawing built into ground; a box
// evaluated on it; the ground built again after the slope is removed.
Sequence Ground() {
    constexpr int kSlope = 7, kStrip = 8, kRoad = 20, kPlane = 30;
    Sequence s;
    s.Call("polym_AddPoly").Int(kSlope).Pick(pick::kIntZero).Int(1);
    const double corners[4][2] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    for (int k = 0; k < 4; ++k) s.Call("polym_SetPoint").Int(kSlope).Int(k).Double(corners[k][0]).Double(corners[k][1]);
    s.Call("polym_SetSlopeParams").Int(kSlope).Int(1).Double(0).Double(0.1).Double(1);
    s.Call("polym_SetFrictionParams").Int(kSlope).Int(1).Double(0.3);
    s.Call("polym_AddPoly").Int(kStrip).Pick(pick::kIntZero).Pick(pick::kIntZero);
    for (int k = 0; k < 3; ++k) s.Call("polym_SetPoint").Int(kStrip).Int(k).Double(-5 + 6.0 * k).Double(k % 2 ? 4 : -3);
    s.Call("polym_SetParams").Int(kStrip).Pick(pick::kIntZero).Double(0.5).Double(1).Double(1);
    s.Call("roadm_AddRoad").Int(kRoad).Double(-30).Double(5);
    s.Call("roadm_SetPoint").Int(kRoad).Int(1).Double(60).Double(2);
    s.Call("bmpplane_AddPlane").Int(kPlane).Double(5).Double(5).Double(400).Double(300).Pick(0);
    s.Call("dxf_Import").Pick(0);
    s.Call("helpers_BuildTerrain");
    s.Call("sim_AddBody").Int(-1).Call("body_SetSurface").Pick(kFirst).Pick(0);
    s.Call("body_SetInitialPosition").Pick(kFirst).Doubles(3, 5, 3);
    s.Evaluate("sim_EvalSynchronous", 0, -1);
    s.Call("polym_RemovePoly").Int(kSlope).Call("helpers_BuildTerrain");
    s.Call("polym_SetColor").Int(kStrip).Double(1).Double(0).Double(0).Double(1);
    s.Call("dxf_Reset").Call("helpers_BuildTerrain");
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: api_seeds <corpus folder>\n");
        return 2;
    }
    std::string dir = argv[1];
    HeadOn().Write(dir + "/head_on");
    Kinematics().Write(dir + "/kinematics");
    Limits().Write(dir + "/limits");
    UnknownIds().Write(dir + "/unknown_ids");
    Kinds().Write(dir + "/kinds");
    MultiBodies().Write(dir + "/multibodies");
    Trailer().Write(dir + "/trailer");
    Drawings().Write(dir + "/drawings");
    Ground().Write(dir + "/ground");
    return 0;
}
