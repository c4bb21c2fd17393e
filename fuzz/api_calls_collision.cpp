// api_calls_collision: the collision_ rows of the C-interface fuzz target: every export by contact id; an
// id that names no listed contact answers with the neutral value and writes nothing.
#include <cmath>

#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Ids are unique only for body ids below 1000 and keys below 1000000 (the documented limit of the id).
bool IdIsUnique(int a, int b, double t) {
    int key = sim_KeyFromTime(t);
    return a >= 0 && a < 1000 && b >= 0 && b < 1000 && key >= 0 && key < 1000000;
}

// A manual contact of one body with itself, or at a time that is not finite, is refused; one that is made
// resolves, within the id's limit to the two bodies it was made for.
void CreateManualContact(CallContext& c) {
    int a = c.Int(), b = c.Int();
    double t = c.Double();
    int order = c.Int();
    int64_t id = collision_CreateManualEEScontact(a, b, t, order);
    if (a == b || !std::isfinite(t) || order < 0) Expect(id == -1, "the contact is refused", c.name);
    if (id == -1) return;
    int idA = CallContext::kSentinelInt, idB = CallContext::kSentinelInt;
    Expect(collision_GetBodyIDs(id, &idA, &idB) == 1, "a made contact resolves", c.name);
    if (IdIsUnique(a, b, t))
        Expect((idA == a && idB == b) || (idA == b && idB == a), "a made contact names its two bodies",
               c.name);
}

const ApiCall kCalls[] = {
    ApiCall::Of<&collision_SetSelected>("collision_SetSelected"),
    ApiCall::Of<&collision_GetSelected>("collision_GetSelected"),
    ApiCall::Of<&collision_IsSelected>("collision_IsSelected"),
    ApiCall::Of<&collision_RemoveManualEESfromTime>("collision_RemoveManualEESfromTime"),
    ApiCall::Of<&collision_GetManualEEScontactCount>("collision_GetManualEEScontactCount"),
    ApiCall::Of<&collision_GetManualEEScontactID>("collision_GetManualEEScontactID"),
    ApiCall::Of<&collision_GetEEScontactCount>("collision_GetEEScontactCount"),
    ApiCall::Of<&collision_GetEEScontactID>("collision_GetEEScontactID"),
    ApiCall::Of<&collision_GetManualEEScontactOrder>("collision_GetManualEEScontactOrder"),
    ApiCall::Of<&collision_SetManualEEScontactOrder, Target::Contact>("collision_SetManualEEScontactOrder"),
    ApiCall::Of<&collision_GetBodyIDs, Target::Contact>("collision_GetBodyIDs"),
    ApiCall::Of<&collision_GetInfo, Target::Contact>("collision_GetInfo"),
    ApiCall::Of<&collision_GetStateManual, Target::Contact>("collision_GetStateManual"),
    ApiCall::Of<&collision_GetPosition, Target::Contact>("collision_GetPosition"),
    ApiCall::Of<&collision_SetPosition, Target::Contact>("collision_SetPosition"),
    ApiCall::Of<&collision_GetTime, Target::Contact>("collision_GetTime"),
    ApiCall::Of<&collision_GetTimeDetect, Target::Contact>("collision_GetTimeDetect"),
    ApiCall::Of<&collision_GetDepthOfPenetration, Target::Contact>("collision_GetDepthOfPenetration"),
    ApiCall::Of<&collision_SetDepthOfPenetration, Target::Contact>("collision_SetDepthOfPenetration"),
    ApiCall::Of<&collision_GetRestitution, Target::Contact>("collision_GetRestitution"),
    ApiCall::Of<&collision_SetRestitution, Target::Contact>("collision_SetRestitution"),
    ApiCall::Of<&collision_GetFriction, Target::Contact>("collision_GetFriction"),
    ApiCall::Of<&collision_SetFriction, Target::Contact>("collision_SetFriction"),
    ApiCall::Of<&collision_GetPlaneAngle, Target::Contact>("collision_GetPlaneAngle"),
    ApiCall::Of<&collision_SetPlaneAngle, Target::Contact>("collision_SetPlaneAngle"),
    ApiCall::Of<&collision_GetImpulse, Target::Contact>("collision_GetImpulse"),
    ApiCall::Of<&collision_GetDeltaVelocity, Target::Contact>("collision_GetDeltaVelocity"),
    ApiCall::Of<&collision_GetEES, Target::Contact>("collision_GetEES"),
    ApiCall::Of<&collision_SetEESuser, Target::Contact>("collision_SetEESuser"),
    ApiCall::Of<&collision_GetLinearVelocities, Target::Contact>("collision_GetLinearVelocities"),
    ApiCall::Of<&collision_GetAngularVelocitiesZ, Target::Contact>("collision_GetAngularVelocitiesZ"),
    ApiCall::Of<&collision_GetPlaneNormal, Target::Contact>("collision_GetPlaneNormal"),
    ApiCall::Of<&collision_SetPlaneNormal, Target::Contact>("collision_SetPlaneNormal"),
    ApiCall::Of<&collision_RemoveManualContact, Target::Contact>("collision_RemoveManualContact"),
    {"collision_CreateManualEEScontact", CreateManualContact},
};

}  // namespace

Family CollisionCalls() {
    return kCalls;
}

}  // namespace apifuzz
