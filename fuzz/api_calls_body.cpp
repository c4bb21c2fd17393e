// api_calls_body: the body_ rows of the C-interface fuzz target: every export by body id; an unknown id
// answers with the neutral value and writes nothing.
#include "fuzz/ApiFuzz.h"

namespace apifuzz {
namespace {

// Binds each body_ export to a row whose function decodes the arguments from the input, calls the
// export and checks the result against the host's own record of bodies. Every row uses
// Target::Body, so Invoke takes the first decoded argument as the id and asks Scene::HasBody
// before the call is made. HasBody ignores the kind, so the ground, cars, barriers and multibody
// parts count as known as long as they are listed. For a known id the row itself checks nothing
// about the result. No row passes a neutral value, so an unknown id must give 0.
const ApiCall kCalls[] = {
    ApiCall::Of<&body_SetSurface, Target::Body>("body_SetSurface"),
    ApiCall::Of<&body_SetShape2D, Target::Body>("body_SetShape2D"),
    ApiCall::Of<&body_SetSize, Target::Body>("body_SetSize"),
    ApiCall::Of<&body_GetSize, Target::Body>("body_GetSize"),
    ApiCall::Of<&body_SetMass, Target::Body>("body_SetMass"),
    ApiCall::Of<&body_GetMass, Target::Body>("body_GetMass"),
    ApiCall::Of<&body_GetMassTotal, Target::Body>("body_GetMassTotal"),
    ApiCall::Of<&body_SetInertia, Target::Body>("body_SetInertia"),
    ApiCall::Of<&body_GetInertia, Target::Body>("body_GetInertia"),
    ApiCall::Of<&body_GetInertiaTotal, Target::Body>("body_GetInertiaTotal"),
    ApiCall::Of<&body_SetInitialPosition, Target::Body>("body_SetInitialPosition"),
    ApiCall::Of<&body_GetInitialPosition, Target::Body>("body_GetInitialPosition"),
    ApiCall::Of<&body_GetPosition, Target::Body>("body_GetPosition"),
    ApiCall::Of<&body_SetInitialRotation, Target::Body>("body_SetInitialRotation"),
    ApiCall::Of<&body_GetInitialRotation, Target::Body>("body_GetInitialRotation"),
    ApiCall::Of<&body_GetRotation, Target::Body>("body_GetRotation"),
    ApiCall::Of<&body_SetInitialLinearVelocity, Target::Body>("body_SetInitialLinearVelocity"),
    ApiCall::Of<&body_GetInitialLinearVelocity, Target::Body>("body_GetInitialLinearVelocity"),
    ApiCall::Of<&body_GetLinearVelocity, Target::Body>("body_GetLinearVelocity"),
    ApiCall::Of<&body_SetInitialLinearVelocityDir, Target::Body>("body_SetInitialLinearVelocityDir"),
    ApiCall::Of<&body_GetInitialLinearVelocityDir, Target::Body>("body_GetInitialLinearVelocityDir"),
    ApiCall::Of<&body_SetInitialLinearVelocitySize, Target::Body>("body_SetInitialLinearVelocitySize"),
    ApiCall::Of<&body_GetInitialLinearVelocitySize, Target::Body>("body_GetInitialLinearVelocitySize"),
    ApiCall::Of<&body_GetLinearVelocitySize, Target::Body>("body_GetLinearVelocitySize"),
    ApiCall::Of<&body_SetInitialLinearVelocityAngle, Target::Body>("body_SetInitialLinearVelocityAngle"),
    ApiCall::Of<&body_GetInitialLinearVelocityAngle, Target::Body>("body_GetInitialLinearVelocityAngle"),
    ApiCall::Of<&body_GetLinearVelocityAngle, Target::Body>("body_GetLinearVelocityAngle"),
    ApiCall::Of<&body_SetInitialAngularVelocity, Target::Body>("body_SetInitialAngularVelocity"),
    ApiCall::Of<&body_GetInitialAngularVelocity, Target::Body>("body_GetInitialAngularVelocity"),
    ApiCall::Of<&body_GetAngularVelocity, Target::Body>("body_GetAngularVelocity"),
    ApiCall::Of<&body_ToPlane, Target::Body>("body_ToPlane"),
    ApiCall::Of<&body_UpdateDependencies, Target::Body>("body_UpdateDependencies"),
    ApiCall::Of<&body_Select, Target::Body>("body_Select"),
    ApiCall::Of<&body_Deselect, Target::Body>("body_Deselect"),
    ApiCall::Of<&body_IsSelected, Target::Body>("body_IsSelected"),
    ApiCall::Of<&body_SetColor, Target::Body>("body_SetColor"),
    ApiCall::Of<&body_GetColor, Target::Body>("body_GetColor"),
    ApiCall::Of<&body_GetRadius, Target::Body>("body_GetRadius"),
    ApiCall::Of<&body_Enable, Target::Body>("body_Enable"),
    ApiCall::Of<&body_Disable, Target::Body>("body_Disable"),
    ApiCall::Of<&body_IsEnabled, Target::Body>("body_IsEnabled"),
    ApiCall::Of<&body_SetStaticFriction, Target::Body>("body_SetStaticFriction"),
    ApiCall::Of<&body_GetStaticFriction, Target::Body>("body_GetStaticFriction"),
    ApiCall::Of<&body_SetStaticRestitution, Target::Body>("body_SetStaticRestitution"),
    ApiCall::Of<&body_GetStaticRestitution, Target::Body>("body_GetStaticRestitution"),
    ApiCall::Of<&body_SetDynamicFriction, Target::Body>("body_SetDynamicFriction"),
    ApiCall::Of<&body_GetDynamicFriction, Target::Body>("body_GetDynamicFriction"),
    ApiCall::Of<&body_SetDynamicRestitution, Target::Body>("body_SetDynamicRestitution"),
    ApiCall::Of<&body_GetDynamicRestitution, Target::Body>("body_GetDynamicRestitution"),
    ApiCall::Of<&body_GetDistance, Target::Body>("body_GetDistance"),
    ApiCall::Of<&body_GetAcceleration, Target::Body>("body_GetAcceleration"),
    ApiCall::Of<&body_GetAccelerationXYZ, Target::Body>("body_GetAccelerationXYZ"),
    ApiCall::Of<&body_GetInfo, Target::Body>("body_GetInfo"),
    ApiCall::Of<&body_TestOverlap2D, Target::Body>("body_TestOverlap2D"),
    ApiCall::Of<&body_SetAnimInfo, Target::Body>("body_SetAnimInfo"),
    ApiCall::Of<&body_GetAnimInfo, Target::Body>("body_GetAnimInfo"),
    ApiCall::Of<&body_SetInitialRotationQ, Target::Body>("body_SetInitialRotationQ"),
    ApiCall::Of<&body_GetInitialRotationQ, Target::Body>("body_GetInitialRotationQ"),
    ApiCall::Of<&body_SetInitialLinearVelocity4, Target::Body>("body_SetInitialLinearVelocity4"),
    ApiCall::Of<&body_GetInitialLinearVelocity4, Target::Body>("body_GetInitialLinearVelocity4"),
    ApiCall::Of<&body_SetAdhesion, Target::Body>("body_SetAdhesion"),
    ApiCall::Of<&body_GetAdhesion, Target::Body>("body_GetAdhesion"),
    ApiCall::Of<&body_SetAutoEES, Target::Body>("body_SetAutoEES"),
    ApiCall::Of<&body_GetAutoEES, Target::Body>("body_GetAutoEES"),
    ApiCall::Of<&body_SetToPlane, Target::Body>("body_SetToPlane"),
    ApiCall::Of<&body_GetToPlane, Target::Body>("body_GetToPlane"),
};

}  // namespace

// Right after Scene::New() the only listed body is 666. An id selector byte of 0x05 then picks
// index 5 mod 1 = 0, which is body 666, and the result goes unchecked. A selector of 0x80 decodes
// to -1, HasBody fails, and a non-void export must return 0 with its sentinels intact. An
// out-pointer decoded as null takes no sentinel slot, so it adds nothing to that check. A new row
// with this target needs the body id as its first parameter, and a double result can only be
// checked against 0.0, whatever neutral value the row names.
Family BodyCalls() {
    // The array converts to a span that takes its length from the array type, so a new row needs
    // no count updated. The span does not own the rows; it stays valid because kCalls has static
    // storage, and a plain local array here would leave it dangling. Row order matters too: an
    // input selects rows by position across all families, so inserting or moving one can make
    // stored inputs run different calls.
    return kCalls;
}

}  // namespace apifuzz
