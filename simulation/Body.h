// Body: the rigid body of the simulation, base of the car, barrier and multibody kinds.
#pragma once

#include <atomic>
#include <cstdint>

#include "geometry/Array.h"
#include "geometry/Matrix3.h"
#include "geometry/Matrix4.h"
#include "geometry/MeshBase.h"
#include "geometry/Quaternion.h"
#include "geometry/RefCounted.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "simulation/BodyKey.h"
#include "simulation/KeyStore.h"
#include "simulation/KinematicSegment.h"
#include "simulation/MassProperties.h"
#include "simulation/SimulationClock.h"

class Constraint;

// Bits of Body::flags; read them through the predicates of Body.
constexpr uint32_t kBodyFixed = 0x01;          // never integrated, keeps only key 0
constexpr uint32_t kBodyAutoEES = 0x02;        // EES computed automatically
constexpr uint32_t kBodyFollowsParent = 0x04;  // moves rigidly with its parent before the impact
constexpr uint32_t kBodyDisabled = 0x80;

// What Body::GetType reports for each kind of body.
constexpr int kBodyTypePlain = 0;
constexpr int kBodyTypeMultiBody = 1;
constexpr int kBodyTypeCar = 2;
constexpr int kBodyTypeBarrier = 3;

// Marks a time, friction or restitution that is not set.
constexpr double kBodyUnset = -1.7e308;

// Heading and pitch of a direction, radians.
struct VelocityAngles {
    double heading = 0, pitch = 0;
};
// Heading in the ground plane and pitch above it of the direction of v.
VelocityAngles DirectionAngles(const Vector3& v);

// A body records one key per simulation key: key i is its state at time i x step, key 0 its initial
// state. Before time 0 it follows its kinematic sequence or, rigidly, its parent. World frame, SI units;
// rotation matrices turn body coordinates into world coordinates. The MeshBase part is the body's
// appearance and collision mesh, placed at the body's state by GetTransform.
//
// Threads: during an evaluation the worker integrates and records while the host reads states. The keys
// live in chunks that never move once written (KeyStore): ResetToTime sizes their table before the worker
// starts, and the worker allocates chunks as it records. The number of keys the host may read is
// published with a release store after each recorded key and read with an acquire load by GetState,
// which never looks past it.
class Body : public RefCounted, public MeshBase {
public:
    // A body of the given simulation (null for none), with one key: the default initial state.
    explicit Body(SimulationClock* owner);
    ~Body() override;
    Body(const Body&) = delete;
    Body& operator=(const Body&) = delete;

    // Joint records the step hands to the contact solver; a plain body has none.
    virtual void AddConstraints(Array<Constraint>& pool);
    // kBodyTypePlain, kBodyTypeMultiBody, kBodyTypeCar or kBodyTypeBarrier.
    virtual int GetType() const { return kBodyTypePlain; }
    // What depends on another body; nothing for a plain body.
    virtual void UpdateDependencies(Body* other, bool propagate, bool place);
    // Sizes the key table for a run, restores the key before time t and clears force and torque.
    virtual void ResetToTime(double t);
    // Stores the current state as the simulation's current key (never key 0). When the key's chunk cannot
    // be had, the failure is logged and the simulation's run ends.
    virtual void RecordKey();
    // The body's own forces: the gyroscopic torque. Gravity is added by the step.
    virtual void ComputeForces();
    // One semi-implicit Euler step of the simulation's step length.
    virtual void Integrate();
    // Lays the initial state on the fixed bodies below (or the plane z = 0) when the to-plane byte is
    // set: roll and pitch follow the ground under the box corners, the lowest mesh point touches it.
    virtual void ToPlane();
    // Rebuilds the kinematic sequence and, when asked, the simulation's earliest start.
    virtual void EvalKinematics(bool updateSimulation);
    // The mass properties of a box of the mesh's size with this mass (no clamp).
    virtual void SetMass(double mass);
    virtual double GetMass() const { return massProperties.mass; }
    virtual double GetMassTotal() const { return massProperties.mass; }
    // Diagonal body-frame inertia, centre offset 0, mass kept.
    virtual void SetInertia(const Vector3& diagonal);
    virtual Vector3 GetInertia() const;
    virtual Vector3 GetInertiaTotal() const;

    // The kinematic sequence: segments in time order, segment i starting at point i + 1 (point 0 is
    // time 0). Only InitKinSequence and SetKinPosition rebuild it; after other edits call EvalKinematics.
    // Segment count + 1 points, or 0 without kinematics.
    virtual int GetKinPointCount(bool withKinematics) const;
    // Point 0: time 0, type 1; point i: the start of segment i - 1, type 2 by duration, 3 by distance,
    // else 0; outside: 1.7e308 with type 0. The type pointer may be null.
    virtual double GetKinPointTime(int i, int* type = nullptr) const;
    // The brake lag of the speeding-up or braking segment that starts at point i, else 0.
    virtual double GetKinPointValue(int i) const;
    // The first segment whose start time falls on the key, or -1.
    virtual int GetKinIdFromKey(int key) const;
    // The last segment that starts at or before t, or -1.
    virtual int GetKinIdFromTime(double t) const;
    // Null outside the sequence.
    virtual KinematicSegment* GetKinSegment(int i);
    // A constant stretch of 0.8 s, then braking over 10 m at gravity x adhesion; 1, or -1 on failure.
    virtual int InitKinSequence();
    virtual void ResetKinSequence();
    // Inserts a segment of no length at 0 <= i <= count; i, or -1.
    virtual int InsertKinSegment(int i);
    // Splits the segment that holds t (or adds a constant stretch before the sequence); the index of
    // the new segment, or -1.
    virtual int AddKinSegment(double t);
    virtual bool RemoveKinSegment(int i);
    // Moves the start of segment i to the plan position of p, the end staying (or sets only its height).
    virtual void SetKinPosition(int i, const Vector3& p, bool heightOnly);
    // Position at the start of segment i; (0, 0, 0) outside the sequence.
    virtual Vector3 GetKinPosition(int i) const;
    // Start of the sequence, s: 0 when it is empty or its start is not a finite number.
    virtual double GetKinStartTime() const;

    // Scales the mesh, then gives the body the mass properties of a box of the new size.
    void SetSize(const Vector3& size) override;
    // The mesh placed at the state of time t: model matrix, then the body's rotation, then its position.
    Matrix4 GetTransform(double time) const override;
    // The top-view marker in the mesh colour, faded by the theme's inactive intensity, and fainter still
    // once t is past the valid keys.
    void DrawMarker(RefAPI* renderer, double time) override;
    // The marker under the name the views use for the top-view outline.
    void DrawOutline(RefAPI* renderer, double time);
    // The swept trace of the mesh's front edge from t over the duration (at most to the last valid key).
    virtual void DrawPath(RefAPI* renderer, double time, double duration);

    // The state at time t: the current state for the unset time (or without keys), the parent-following
    // or kinematic state before 0, else the recorded keys interpolated (clamped to the published ones).
    BodyKey GetState(double t) const;
    // The state being integrated (time 0, flag 0).
    BodyKey CurrentState() const;
    // Makes the key's state the current one: derived state updated, force and torque cleared.
    void RestoreState(const BodyKey& state);
    // Readings of the recorded motion (BodyReadings.cpp). The change of speed over the step that ends at
    // t, m/s^2, and the change of velocity in the body frame of t; 0 without a step.
    double GetAcceleration(double t) const;
    Vector3 GetBodyFrameAcceleration(double t) const;
    // Whether the outlines of the two bodies' root boxes seen from above overlap at time t; one outline
    // wholly inside the other overlaps as well. False when either has no mesh.
    bool OutlineOverlaps2D(const Body& other, double t) const;
    // Rotation, its transpose and inverse, and the world inertia and its inverse, from the orientation.
    void UpdateDerivedState();
    // An impulse J at world point p: velocity += J / m, angular velocity += I_world^-1 ((p - x) x J).
    void ApplyImpulse(const Vector3& impulse, const Vector3& point);
    // Velocity of the material point at world point p.
    Vector3 GetPointVelocity(const Vector3& point) const;
    // 1/2 (m v.v + w.(I_world w)) for the given velocities, J.
    double GetKineticEnergy(const Vector3& velocity, const Vector3& angularVelocity) const;
    // Force F at world point p: force += F, torque += (p - x) x F.
    void AddForceAtPoint(const Vector3& f, const Vector3& point);
    // R p + x for a body-frame point.
    Vector3 LocalToWorld(const Vector3& point) const;
    // Velocity of a body-frame point: v + w x (R p).
    Vector3 LocalPointVelocity(const Vector3& point) const;

    // The initial state: key 0 and the initial velocity fields. The setters rebuild the kinematic
    // sequence (except the angular velocity's), because the sequence ends in the initial state.
    Vector3 GetInitialPosition() const;
    void SetInitialPosition(const Vector3& position);
    Vector3 GetInitialRotation() const;  // Euler angles of key 0's orientation
    void SetInitialRotation(const Vector3& eulerAngles);
    Quaternion GetInitialRotationQ() const;
    void SetInitialRotationQ(const Quaternion& q);  // stored as given, not normalised
    Vector3 GetInitialLinearVelocity() const;       // world frame
    void SetInitialLinearVelocity(const Vector3& v);
    Vector3 GetInitialLinearVelocityDir() const;  // world frame, unit
    void SetInitialLinearVelocityDir(const Vector3& d);
    double GetInitialLinearVelocitySize() const { return initialSpeed; }
    void SetInitialLinearVelocitySize(double speed);
    VelocityAngles GetInitialLinearVelocityAngle() const;
    void SetInitialLinearVelocityAngle(double heading, double pitch);
    // The raw fields: direction in the frame of the initial orientation (x, y, z) and speed (w).
    Vector4 GetInitialLinearVelocity4() const;
    void SetInitialLinearVelocity4(const Vector4& directionAndSpeed);
    Vector3 GetInitialAngularVelocity() const { return initialAngularVelocity; }  // initial frame
    void SetInitialAngularVelocity(const Vector3& omega);

    // Contact parameters. Frictions clamp to [0.001, 20], restitutions to [0, 1], the adhesion to
    // [0.01, 20]; the dynamic values read kBodyUnset until set (the simulation's defaults apply).
    double GetStaticFriction() const { return staticFriction; }
    void SetStaticFriction(double mu);
    double GetStaticRestitution() const { return staticRestitution; }
    void SetStaticRestitution(double e);
    double GetDynamicFriction() const { return dynamicFriction; }
    void SetDynamicFriction(double mu);
    void UnsetDynamicFriction() { dynamicFriction = kBodyUnset; }
    double GetDynamicRestitution() const { return dynamicRestitution; }
    void SetDynamicRestitution(double e);
    void UnsetDynamicRestitution() { dynamicRestitution = kBodyUnset; }
    double GetAdhesion() const { return adhesion; }
    void SetAdhesion(double value);

    // The overlay name of the video export: the first 99 characters, always terminated.
    const wchar_t* GetName() const { return name; }
    void SetName(const wchar_t* text);

    // The flags' meaning. A fixed body is never integrated and keeps only key 0; a disabled one takes no
    // part in the step, the queries or the drawing; a movable one is neither; a body that follows its
    // parent moves rigidly with it before the impact; an auto-EES body hands its impacts to the resting
    // contacts instead of taking impulses.
    bool IsFixed() const { return flags & kBodyFixed; }
    bool IsDisabled() const { return flags & kBodyDisabled; }
    bool IsEnabled() const { return !IsDisabled(); }
    bool IsMovable() const { return !(flags & (kBodyFixed | kBodyDisabled)); }
    bool IsEnabledFixed() const { return IsFixed() && IsEnabled(); }
    bool FollowsParent() const { return flags & kBodyFollowsParent; }
    // Movable and not following a parent: the body has motion of its own (a kinematic start, a mesh of
    // its own in the queries).
    bool MovesOnItsOwn() const { return IsMovable() && !FollowsParent(); }
    bool HasAutoEES() const { return flags & kBodyAutoEES; }
    void SetDisabled(bool on) { SetFlag(kBodyDisabled, on); }
    void SetAutoEES(bool on) { SetFlag(kBodyAutoEES, on); }
    bool IsMultiBody() const { return GetType() == kBodyTypeMultiBody; }
    // A body without a surface and box tree takes no part in mesh tests.
    bool HasCollisionMesh() const { return surface && GetTree(); }

    SimulationClock* GetSimulation() const { return simulation; }
    // Number of keys the host may read (0 only when the first key could not be made).
    int GetPublishedKeyCount() const { return publishedKeys.load(std::memory_order_acquire); }
    // Bytes the recorded keys take.
    size_t GetKeyBytes() const { return keys.AllocatedBytes(); }
    // The keys of the run as a multibody fills its resting keys: their number, key i (0 <= i < count),
    // key i for writing, its chunk allocated when needed (null outside the run or when the chunk cannot be
    // had; only the evaluating thread writes) and the number the host may read.
    int GetKeyCount() const { return keys.Count(); }
    const BodyKey& KeyAt(int i) const { return keys[i]; }
    BodyKey* KeySlot(int i) { return keys.Slot(i); }
    void PublishKeys(int count) { PublishKeyCount(count); }

    MassProperties massProperties;
    Body* parent = nullptr;  // followed rigidly before the impact when FollowsParent(); not counted
    Vector3 position;        // centre of mass
    Matrix3 rotation;        // body to world
    Matrix3 rotationTransposed;
    Matrix3 rotationInverse;
    Matrix3 worldInertia;  // rotation * inertia * rotation^T
    Matrix3 inverseWorldInertia;
    Quaternion orientation;
    Vector3 linearVelocity;
    Vector3 angularVelocity;
    Vector3 force;          // sum over the current step
    Vector3 torque;         // about the centre of mass
    double validUntil = 0;  // the keys belong to the current evaluation up to this time
    // The worker raises validUntil while the host paints: the worker's writes during a run and the
    // drawing code's reads go through these, as atomic accesses of the same double.
    void StoreValidUntil(double t) {
        std::atomic_ref<double>(validUntil).store(t, std::memory_order_relaxed);
    }
    double LoadValidUntil() const {
        return std::atomic_ref<double>(const_cast<double&>(validUntil)).load(std::memory_order_relaxed);
    }
    double distance = 0;  // path length since time 0
    uint32_t flags = kBodyAutoEES;
    int32_t islandMark = 0;  // scratch of the contact-island search
    int32_t id = -1;
    uint8_t selected = 0;
    uint8_t toPlane = 1;
    uint8_t showSpeed = 0, showDistance = 0, showAcceleration = 0;

protected:
    static constexpr int kNameCapacity = 100;

    // The initial orientation passed through its Euler angles, as the initial velocity reads it.
    Matrix3 InitialRotationMatrix() const;
    void RefreshInitialLinearVelocity();
    // The state of a body that follows its parent at t < 0.
    BodyKey FollowParent(double t) const;
    // The state at t < 0 on the kinematic sequence, from its speed and path coordinate there.
    BodyKey KinematicState(double t, const KinematicSample& sample) const;
    // The world direction of the initial velocity, from key 0's orientation.
    Vector3 KinematicDirection() const;
    // Lets the host read keys [0, count).
    void PublishKeyCount(int count) { publishedKeys.store(count, std::memory_order_release); }

    SimulationClock* simulation;
    Vector3 initialVelocityDir = Vector3::UnitX();  // frame of the initial orientation
    double initialSpeed = 0;
    Vector3 initialAngularVelocity;  // frame of the initial orientation
    KeyStore keys;
    Array<KinematicSegment> segments;
    double staticFriction = 0.5;
    double staticRestitution = 0.05;
    double dynamicFriction = kBodyUnset;
    double dynamicRestitution = kBodyUnset;
    double adhesion = 0.78;
    wchar_t name[kNameCapacity] = {};

private:
    void SetFlag(uint32_t bit, bool on) { flags = on ? flags | bit : flags & ~bit; }

    std::atomic<int> publishedKeys{0};
};

// [r]x M^T [r]x^T, with [r]x the cross-product matrix of r ([r]x a = r x a). For a symmetric M (the
// inverse world inertia) this is the angular part of the effective inverse mass at arm r; for
// M = m E it is the inertia of a point mass m at r.
Matrix3 ArmInertiaMatrix(const Matrix3& m, const Vector3& r);
