// MultiBody: construction, the parts, joints and no-contact pairs, the accessors and the joint records
// handed to the solver.
#include "geometry/Clamp.h"
#include "vehicles/MultiBody.h"

#include <algorithm>
#include <cwchar>
#include <new>

#include "geometry/Log.h"
#include "geometry/SurfaceGenerators.h"
#include "simulation/Simulation.h"

namespace {

// Builds a multibody out of superellipsoid parts linked by joints, and keeps the simulation's
// bodies and no-collision pairs in step with its own lists. Parts go in first, since a joint names
// its sides by list index or body id; a joint between two listed parts also gives the child its
// parent index. The adding methods stop a running evaluation before they change anything, and log
// a failure and return instead of throwing. AddConstraints later copies the enabled joints into
// the solver's pool. The params getters return a part or joint in the form from which AddBody and
// AddJoint can build it again.
constexpr int kPartDivisionsAround = 16;
constexpr int kPartDivisionsPoleToPole = 10;
constexpr double kPartTreeTolerance = 0.1;
constexpr int32_t kPartTreeLeafSize = 5;
// Both AddBody overloads raise the mass to this bound, so a mass of 0 or below becomes 1e-6 and no
// part starts out massless.
constexpr double kMinimumMass = 1e-6;

// The buffer is emptied first because wcsncat appends. It writes at most capacity - 1 characters
// plus the terminator, so with a capacity of 260 a longer name is cut to 259 and still ends
// properly. A null name gives an empty one.
void CopyName(wchar_t* out, int capacity, const wchar_t* name) {
    out[0] = L'\0';
    if (name) std::wcsncat(out, name, size_t(capacity - 1));
}

// The point with the body's scale removed; the point itself for the world. Only the scale of the model
// matrix counts: a mesh it also moves (a car's model fitted to its box) leaves the body frame, in which
// anchors live, where it is.
Vector3 Unscaled(const Body* body, const Vector3& p) {
    // TransformDirection leaves the matrix's translation out, which is what keeps a moved mesh
    // from shifting the anchor. With a scale of 2 along x, an anchor at x = 3 gives the unit
    // anchor x = 1.5.
    return body ? Matrix4::TransformDirection(p, Matrix4::Inverse(body->modelMatrix)) : p;
}

// The way back from Unscaled: the unit anchor x = 1.5 under a scale of 2 gives x = 3 again. A
// world anchor passes through unchanged in both.
Vector3 Scaled(const Body* body, const Vector3& p) {
    return body ? Matrix4::TransformDirection(p, body->modelMatrix) : p;
}

}  // namespace

MultiBody::MultiBody(Simulation* owner) : Body(owner) {}

// Clear must run while the multibody still exists, because it takes the parts out of the
// simulation and cuts their links back to this object. The leader is released here and not in
// Clear, so it survives a mere emptying.
MultiBody::~MultiBody() {
    Clear();
    leader.Release();
}

// Null when there is no simulation or when the base pointer refers to some other kind of object;
// callers have to test the result.
Simulation* MultiBody::Owner() const {
    return dynamic_cast<Simulation*>(simulation);
}

void MultiBody::StopEvaluation() {
    if (Simulation* s = Owner()) s->StopEval();
}

bool MultiBody::IsBodyEnabled(const Body* body) const {
    return body && body->IsEnabled();
}

bool MultiBody::IsEnabledEntry(int i) const {
    return i >= 0 && i < bodies.Count() && IsBodyEnabled(bodies[i].body.Get());
}

// A body of the simulation that follows this multibody, with the superellipsoid surface of its base size.
RefPtr<Body> MultiBody::NewPart(int id, const Vector3& semiAxes, double exponent) {
    // The part points back to this multibody through parent, a link that lasts until Clear resets
    // it. The surface has the unscaled semi-axes; any scale is put into the model matrix by the
    // caller.
    RefPtr<Body> body(new Body(simulation));
    body->parent = this;
    body->id = id;
    body->flags |= kBodyFollowsParent;
    body->SetSurface(CreateEllipsoidSurface(semiAxes.x, semiAxes.y, semiAxes.z, exponent, kPartDivisionsAround,
                                            kPartDivisionsPoleToPole, false, nullptr),
                     kPartTreeTolerance, kPartTreeLeafSize, nullptr);
    return body;
}

// The part joins the simulation only once its entry is in the list, so a failed add leaves neither.
Body* MultiBody::AppendPart(RefPtr<Body> body, BodyEntry& entry) {
    entry.body = body;
    if (!bodies.Append(entry)) throw std::bad_alloc();
    Simulation* s = Owner();
    if (s && !s->AddBody(body.Get())) {
        // Takes back the entry appended above when the simulation refuses the body. The exception
        // then reaches AddBody, which logs it and returns null. Without a simulation the part
        // simply stays in the list.
        bodies.SetSize(bodies.Count() - 1, false);
        throw std::bad_alloc();
    }
    return body.Get();
}

Body* MultiBody::AddBody(const wchar_t* name, double mass, const Vector3& semiAxes, double exponent,
                         const Vector3& position, const Vector3& eulerAngles, bool sit, int beltCount,
                         const Vector3& beltAnchor) {
    try {
        StopEvaluation();
        Simulation* s = Owner();
        RefPtr<Body> body = NewPart(s ? s->NextBodyId() : -1, semiAxes, exponent);
        body->massProperties.SetEllipsoid(ClampAtLeast(mass, kMinimumMass), semiAxes, exponent);
        Quaternion q = Quaternion::FromEuler(eulerAngles);
        // The initial state is the pose too, so belts made before the first reset fit the placed parts.
        body->SetInitialRotationQ(q);
        body->SetInitialPosition(position);
        body->orientation = q;
        body->position = position;
        // The derived state has to follow the new orientation and position before GetTransform is
        // called below, as the entry's offset matrix is the inverse of that transform.
        body->UpdateDerivedState();

        BodyEntry entry;
        entry.relRotation = q;
        entry.position = position;
        entry.offsetMatrix = Matrix4::Inverse(body->GetTransform(kBodyUnset));
        entry.size = semiAxes;
        entry.exponent = exponent;
        entry.sit = sit;
        entry.beltCount = beltCount;
        entry.beltAnchor = beltAnchor;
        CopyName(entry.name, BodyEntry::kNameCapacity, name);
        return AppendPart(body, entry);
    } catch (...) {
        Log(L"... MultiBody::AddBody failed");
        return nullptr;
    }
}

// Builds a part from a full parameter set, such as GetBodyParams fills. Unlike the other overload
// it does not pose the body: position and rotation go into the entry only.
Body* MultiBody::AddBody(const PartParams& p) {
    try {
        StopEvaluation();
        Simulation* s = Owner();
        // A wanted id of 0 or more is kept, so joints and pairs that refer to the part by id still
        // find it. A negative one asks the simulation for the next id, or stays as it is without a
        // simulation.
        RefPtr<Body> body = NewPart(p.wantedId >= 0 || !s ? p.wantedId : s->NextBodyId(), p.semiAxes, p.exponent);
        // The scale is kept above zero on each axis because Unscaled inverts the model matrix, and
        // a zero axis would leave it without an inverse.
        Vector3 scale(ClampAtLeast(p.scale.x, 1e-6), ClampAtLeast(p.scale.y, 1e-6), ClampAtLeast(p.scale.z, 1e-6));
        body->modelMatrix = Matrix4::ScaleV(scale);
        // Mass properties need the real size, while the surface and the entry keep the base size.
        // A semi-axis of 0.2 with a scale of 1.5 counts as 0.3 here.
        Vector3 scaled(scale.x * p.semiAxes.x, scale.y * p.semiAxes.y, scale.z * p.semiAxes.z);
        body->massProperties.SetEllipsoid(ClampAtLeast(p.mass, kMinimumMass), scaled, p.exponent);
        body->SetStaticFriction(p.staticFriction);
        body->SetStaticRestitution(p.staticRestitution);
        // An unset dynamic value is not written, so the body keeps what it has after the static
        // values were set.
        if (p.dynamicFriction != kBodyUnset) body->SetDynamicFriction(p.dynamicFriction);
        if (p.dynamicRestitution != kBodyUnset) body->SetDynamicRestitution(p.dynamicRestitution);
        body->SetAdhesion(p.adhesion);

        BodyEntry entry;
        entry.relRotation = p.relRotation;
        entry.position = p.position;
        entry.size = p.semiAxes;
        entry.exponent = p.exponent;
        entry.sit = p.sit;
        entry.beltCount = p.beltCount;
        entry.beltAnchor = p.beltAnchor;
        CopyName(entry.name, BodyEntry::kNameCapacity, p.name);
        return AppendPart(body, entry);
    } catch (...) {
        Log(L"... MultiBody::AddBody failed");
        return nullptr;
    }
}

// Joints point from body A to body B; a new joint A -> B closes a cycle when B already reaches A, or
// when both are one body. The world closes none. Each joint is followed at most once.
bool MultiBody::ClosesCycle(const Body* a, const Body* b) const {
    if (!a || !b) return false;
    if (a == b) return true;
    Array<const Body*> open;
    Array<uint8_t> followed;
    if (!followed.SetSize(joints.Count()) || !open.Append(b)) throw std::bad_alloc();
    std::fill(followed.begin(), followed.end(), uint8_t(0));
    while (open.Count() > 0) {
        const Body* from = open[open.Count() - 1];
        open.SetSize(open.Count() - 1, false);
        if (from == a) return true;
        for (int k = 0; k < joints.Count(); ++k) {
            const Constraint& c = joints[k].constraint;
            // Marking joints rather than bodies bounds the search: a body may be visited again
            // over another joint, but the stack receives at most one entry per joint besides b. A
            // joint whose child side is the world leads nowhere.
            if (followed[k] || c.bodyA.Get() != from || !c.bodyB) continue;
            followed[k] = 1;
            if (!open.Append(c.bodyB.Get())) throw std::bad_alloc();
        }
    }
    return false;
}

bool MultiBody::RefusesCycle(const Body* a, const Body* b, const wchar_t* name) const {
    if (!ClosesCycle(a, b)) return false;
    Log(L"... MultiBody::AddJoint refused joint \"%ls\": it closes a cycle", name ? name : L"");
    return true;
}

JointEntry* MultiBody::AppendJoint(JointEntry& entry, int childIndex, int parentIndex) {
    if (!joints.Append(entry)) throw std::bad_alloc();
    // A child index of -1 leaves the parent indices alone. When a part is the child of several
    // joints, the last one added decides its parent.
    if (childIndex >= 0 && childIndex < bodies.Count()) bodies[childIndex].parent = parentIndex;
    // Points into the joint list itself, so it must not be kept across changes to that list; Clear
    // empties it.
    return &joints[joints.Count() - 1];
}

JointEntry* MultiBody::AddJoint(const wchar_t* name, uint32_t type, int index0, int index1,
                                const Vector3& worldAnchor, bool noContact) {
    try {
        StopEvaluation();
        // An index outside the list stands for the world. At least one side must be a part, else
        // there is nothing to join.
        Body* a = index0 >= 0 && index0 < bodies.Count() ? bodies[index0].body.Get() : nullptr;
        Body* b = index1 >= 0 && index1 < bodies.Count() ? bodies[index1].body.Get() : nullptr;
        if (!a && !b) return nullptr;
        if (RefusesCycle(a, b, name)) return nullptr;
        JointEntry entry;
        entry.constraint = Constraint(type);
        entry.constraint.bodyA = a;
        entry.constraint.bodyB = b;
        // The bodies are set before the anchor, which is given in world coordinates; the anchors
        // on the two sides are then read back to derive the unit anchors.
        entry.constraint.SetAnchor(worldAnchor);
        entry.unitAnchorA = Unscaled(a, entry.constraint.anchorA);
        entry.unitAnchorB = Unscaled(b, entry.constraint.anchorB);
        CopyName(entry.name, JointEntry::kNameCapacity, name);
        JointEntry* added = AppendJoint(entry, a && b ? index1 : -1, index0);
        // The pair enters the own list first and the simulation hears of it only if that worked,
        // so Clear can later withdraw what was registered. If the append fails, the joint still
        // stands.
        if (a && b && noContact && noContactPairs.Append({a, b})) {
            if (Simulation* s = Owner()) s->AddNoCollisionPair({a, b});
        }
        return added;
    } catch (...) {
        Log(L"... MultiBody::AddJoint failed");
        return nullptr;
    }
}

JointEntry* MultiBody::AddJoint(const JointParams& p) {
    try {
        StopEvaluation();
        Simulation* s = Owner();
        if (!s) return nullptr;
        // Ids are looked up in the whole simulation, so a side may be a body outside this
        // multibody. An id without a body stands for the world.
        Body* a = s->GetBody(p.bodyIdA);
        Body* b = s->GetBody(p.bodyIdB);
        if (!a && !b) return nullptr;
        if (RefusesCycle(a, b, p.name)) return nullptr;
        JointEntry entry;
        Constraint& c = entry.constraint;
        c = Constraint(p.type);
        c.bodyA = a;
        c.bodyB = b;
        c.axisA = p.axis0;
        c.axisB = p.axis1;
        c.referenceA = p.reference0;
        c.referenceB = p.reference1;
        c.SetLimits(p.min0, p.max0, p.min1, p.max1);
        entry.unitAnchorA = p.unitAnchorA;
        entry.unitAnchorB = p.unitAnchorB;
        // Here the unit anchors are the input and the solver's anchors follow from them, the
        // reverse of the overload above: a unit anchor of 0.1 on a part scaled by 2 becomes 0.2.
        c.anchorA = Scaled(a, p.unitAnchorA);
        c.anchorB = Scaled(b, p.unitAnchorB);
        CopyName(entry.name, JointEntry::kNameCapacity, p.name);
        // FindEntry gives -1 for a child that is not one of this multibody's parts, and then no
        // parent index is written.
        int child = a && b ? FindEntry(b) : -1;
        return AppendJoint(entry, child, FindEntry(a));
    } catch (...) {
        Log(L"... MultiBody::AddJoint failed");
        return nullptr;
    }
}

void MultiBody::AddNoContact(int bodyIdA, int bodyIdB) {
    try {
        StopEvaluation();
        Simulation* s = Owner();
        if (!s) return;
        Body* a = s->GetBody(bodyIdA);
        Body* b = s->GetBody(bodyIdB);
        if (a && b && noContactPairs.Append({a, b})) s->AddNoCollisionPair({a, b});
    } catch (...) {
        Log(L"... MultiBody::AddNoContact failed");
    }
}

// A part that a contact record keeps alive loses its parent, so it never reads a destroyed multibody.
void MultiBody::Clear() {
    try {
        StopEvaluation();
        Simulation* s = Owner();
        for (BodyEntry& entry : bodies) {
            if (!entry.body) continue;
            if (s) s->RemoveBody(entry.body.Get());
            entry.body->parent = nullptr;
        }
        RemoveBelts();
        // The simulation needs the list to know which pairs to drop, so this comes before the list
        // is emptied.
        if (s) s->RemoveNoCollisionPairs(noContactPairs);
        noContactPairs.SetSize(0);
        joints.SetSize(0);
        bodies.SetSize(0);
        skin.Release();
        height = 0;
        refHeight = 0;
    } catch (...) {
        Log(L"... MultiBody::Clear failed");
    }
}

Body* MultiBody::GetBody(int i) const {
    return i >= 0 && i < bodies.Count() ? bodies[i].body.Get() : nullptr;
}

int MultiBody::GetBodyId(int i) const {
    const Body* body = GetBody(i);
    return body ? body->id : -1;
}

const BodyEntry* MultiBody::GetEntry(int i) const {
    return i >= 0 && i < bodies.Count() ? &bodies[i] : nullptr;
}

const JointEntry* MultiBody::GetJoint(int j) const {
    return j >= 0 && j < joints.Count() ? &joints[j] : nullptr;
}

const wchar_t* MultiBody::GetBodyName(int i) const {
    return i >= 0 && i < bodies.Count() ? bodies[i].name : nullptr;
}

const wchar_t* MultiBody::GetJointName(int j) const {
    return j >= 0 && j < joints.Count() ? joints[j].name : nullptr;
}

int MultiBody::FindEntry(const Body* body) const {
    // Without this test a null body would match an entry that holds no body.
    if (!body) return -1;
    for (int i = 0; i < bodies.Count(); ++i)
        if (bodies[i].body.Get() == body) return i;
    return -1;
}

int MultiBody::FindEntryById(int bodyId) const {
    for (int i = 0; i < bodies.Count(); ++i)
        if (bodies[i].body && bodies[i].body->id == bodyId) return i;
    return -1;
}

// An index out of range leaves both outputs untouched, so the caller should preset them or check
// the index. Either pointer may be null when that id is not wanted.
void MultiBody::GetNoContactPair(int k, int* idA, int* idB) const {
    if (k < 0 || k >= noContactPairs.Count()) return;
    const BodyPair& pair = noContactPairs[k];
    if (idA) *idA = pair.bodyA ? pair.bodyA->id : -1;
    if (idB) *idB = pair.bodyB ? pair.bodyB->id : -1;
}

bool MultiBody::IsJointEnabled(int j) const {
    if (j < 0 || j >= joints.Count()) return false;
    const Constraint& c = joints[j].constraint;
    // Only a disabled body switches the joint off; a world side never does. IsBodyEnabled would
    // not serve here, as it returns false for null.
    return !(c.bodyA && (c.bodyA->flags & kBodyDisabled)) && !(c.bodyB && (c.bodyB->flags & kBodyDisabled));
}

void MultiBody::AddConstraints(Array<Constraint>& pool) {
    const Simulation* s = Owner();
    bool incremental = s && s->IsIncremental();
    double now = s ? s->GetTime() : 0;
    // In an incremental run a body whose validUntil lies after the current time is not yet
    // started, and its joints stay out of the pool. With validUntil = 0.8 a joint is skipped at
    // 0.5 and handed over from 0.8 on. The world side, and any body outside an incremental run,
    // counts as started.
    auto started = [&](const Body* body) { return !body || !incremental || !(body->validUntil > now); };
    for (int j = 0; j < joints.Count(); ++j) {
        if (!IsJointEnabled(j)) continue;
        const Constraint& c = joints[j].constraint;
        if (!started(c.bodyA.Get()) || !started(c.bodyB.Get())) continue;
        pool.Append(c);
    }
}

bool MultiBody::GetBodyParams(int bodyId, PartParams& out) const {
    int i = FindEntryById(bodyId);
    if (i < 0) return false;
    const BodyEntry& entry = bodies[i];
    // Not null: FindEntryById matches only entries that hold a body.
    const Body* body = entry.body.Get();
    out.wantedId = bodyId;
    out.name = entry.name;
    out.semiAxes = entry.size;
    out.exponent = entry.exponent;
    out.mass = body->massProperties.mass;
    out.position = entry.position;
    out.relRotation = entry.relRotation;
    out.scale = ScaleOf(i);
    out.staticFriction = body->GetStaticFriction();
    out.staticRestitution = body->GetStaticRestitution();
    out.dynamicFriction = body->GetDynamicFriction();
    out.dynamicRestitution = body->GetDynamicRestitution();
    out.adhesion = body->GetAdhesion();
    out.sit = entry.sit;
    out.beltCount = entry.beltCount;
    out.beltAnchor = entry.beltAnchor;
    return true;
}

// Writes -1 as the id of a world side and leaves the output untouched for a bad index. The
// no-contact choice is not included; pairs are read through GetNoContactPair and added again
// through AddNoContact.
bool MultiBody::GetJointParams(int j, JointParams& out) const {
    if (j < 0 || j >= joints.Count()) return false;
    const JointEntry& joint = joints[j];
    const Constraint& c = joint.constraint;
    out.name = joint.name;
    out.bodyIdA = c.bodyA ? c.bodyA->id : -1;
    out.bodyIdB = c.bodyB ? c.bodyB->id : -1;
    out.type = c.type;
    out.unitAnchorA = joint.unitAnchorA;
    out.unitAnchorB = joint.unitAnchorB;
    out.axis0 = c.axisA;
    out.axis1 = c.axisB;
    out.reference0 = c.referenceA;
    out.reference1 = c.referenceB;
    out.min0 = c.lowLimit0;
    out.min1 = c.lowLimit1;
    out.max0 = c.highLimit0;
    out.max1 = c.highLimit1;
    return true;
}
