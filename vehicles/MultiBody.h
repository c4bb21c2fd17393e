// MultiBody: the body kind 1: parts (ellipsoid bodies of the simulation) linked by joints, with their
// posture, rest detection, landing on a seat and seat belts to a leader car.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Quaternion.h"
#include "geometry/RefPtr.h"
#include "geometry/SkinnedMesh.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "simulation/Body.h"
#include "simulation/SimulationRecords.h"
#include "simulation/Spring.h"
#include "vehicles/BodyEntry.h"
#include "vehicles/Car.h"
#include "vehicles/JointEntry.h"

class RefAPI;
class Simulation;
struct PoseBlock;

// The multibody's own Body state is the pose of the whole: it places the parts when an evaluation starts
// from the beginning and moves them rigidly before time 0. Every part is an ordinary body of the
// simulation (it collides, records keys and is picked) whose parent is the multibody, with the flag that
// it follows its parent. The posture lives in the entries, in the multibody frame: each part's rotation
// relative to its parent and its centre. Forward kinematics moves every child so that the two anchors of
// each of its joints meet; rotations are never changed by it.
//
// Joints never close a cycle: a joint whose child already leads, through joints, to its parent side is
// refused, and every walk over parents and joints is bounded by the entry and joint counts.
//
// Keys: in the keys of the multibody and of its parts a flag 1 means resting: the state was copied from
// the key before while the whole was at rest. Metres, kilograms, radians.
class MultiBody : public Body {
public:
    static constexpr int kBodyType = 1;
    // Seat belt springs: N/m and N s/m.
    static constexpr double kBeltStiffness = 16250;
    static constexpr double kBeltDamping = 1625;
    // Paths and names hold at most 259 characters and the terminator.
    static constexpr int kPathCapacity = 260;

    explicit MultiBody(Simulation* owner);
    ~MultiBody() override;

    int GetType() const override { return kBodyType; }
    // The joints whose bodies are enabled (and, in an incremental run, both started) go to the solver.
    void AddConstraints(Array<Constraint>& pool) override;
    // Places the parts from the pose of the whole when t is at the start, then resets them to t.
    void ResetToTime(double t) override;
    // Flags the current key resting or not; at rest the parts' velocities at the key become zero and the
    // rest of the run is filled as resting.
    void RecordKey() override;
    // Lowers the whole so that its seated parts rest 0.025 m above the movable bodies below them.
    void ToPlane() override;
    // The union of the enabled parts' boxes in the multibody frame (unscaled surfaces).
    BoundingBox GetBoundingBox() const override;

    // Adding parts and joints. Definition form: the posture is given in the world, which is the
    // multibody frame at definition time; Euler angles in radians. The new body, or null.
    Body* AddBody(const wchar_t* name, double mass, const Vector3& semiAxes, double exponent,
                  const Vector3& position, const Vector3& eulerAngles, bool sit, int beltCount,
                  const Vector3& beltAnchor);
    // Parameter form: the id is taken as given, frictions and restitutions unchecked, the model matrix
    // the diagonal scale.
    struct PartParams {
        int wantedId = -1;
        const wchar_t* name = nullptr;
        Vector3 semiAxes;
        double exponent = 2;
        double mass = 1;
        Vector3 position;
        Quaternion relRotation;
        Vector3 scale{1, 1, 1};
        double staticFriction = 0.5, staticRestitution = 0.05;
        double dynamicFriction = kBodyUnset, dynamicRestitution = kBodyUnset;
        double adhesion = 0.78;
        bool sit = false;
        int beltCount = 0;
        Vector3 beltAnchor;
    };
    Body* AddBody(const PartParams& p);
    // Definition form: bodies by entry index (outside the list: the world), the anchor a world point.
    JointEntry* AddJoint(const wchar_t* name, uint32_t type, int index0, int index1, const Vector3& worldAnchor,
                         bool noContact);
    // Parameter form: bodies by id (any body of the simulation), anchors at unit scale in their frames.
    struct JointParams {
        const wchar_t* name = nullptr;
        int bodyIdA = -1, bodyIdB = -1;
        uint32_t type = 1;
        Vector3 unitAnchorA, unitAnchorB;
        Vector3 axis0, axis1;
        Quaternion reference0, reference1;
        double min0 = -1.7e308, min1 = -1.7e308, max0 = 1.7e308, max1 = 1.7e308;
    };
    JointEntry* AddJoint(const JointParams& p);
    void AddNoContact(int bodyIdA, int bodyIdB);
    // Removes the parts, belts and no-contact pairs from the simulation, empties the lists and releases
    // the skin; the leader, the belt type and the skin path stay.
    void Clear();
    // Reads a definition file into the multibody: its parts, joints and no-contact pairs are appended to
    // those it has (body indices in the file count from the multibody's first part), forward kinematics
    // joins the anchors, the height and reference height become the box's height and the skin named in
    // the file is loaded. False when the file cannot be opened (nothing changes) or the read fails (what
    // it added is removed and what it changed restored).
    bool SetDefinition(const wchar_t* path);
    // Applies a pose file: every part whose name matches a block's (without regard to case), disabled
    // parts included, takes its position and relative rotation; then forward kinematics. False, nothing
    // changed, when the file cannot be opened; false after a failure, the parts changed before it kept.
    bool LoadPose(const wchar_t* path);
    // Writes the name, position and relative rotation (degrees) of every enabled part; nothing when the
    // file cannot be created.
    void SavePose(const wchar_t* path) const;

    // The skin: a mesh whose bone i follows the part of entry i. Read by the file's extension (".ass" the
    // skinned ASE dialect, ".zrs"); any other path, a failed read, null or a path of 260 characters or
    // more leaves no skin and an empty path. True when a skin was loaded.
    using Body::SetSurface;
    bool SetSurface(const wchar_t* path);
    const wchar_t* GetSurfacePath() const { return skinPath; }
    SkinnedMesh* GetSkin() const { return skin.Get(); }
    // The bind matrix of the first part whose body has the id (the identity when none has); the setter
    // gives it to every such part and answers whether there was one.
    Matrix4 GetOffsetMatrix(int bodyId) const;
    bool SetOffsetMatrix(int bodyId, const Matrix4& m);
    // The parameters of the part whose body has the id, as the parameter form of AddBody takes them
    // (the name points into the entry); false, nothing written, when no part has that body id.
    bool GetBodyParams(int bodyId, PartParams& out) const;
    // The fields of joint j (body ids -1 for the world, the name pointing into the entry); false,
    // nothing written, for an index outside the list.
    bool GetJointParams(int j, JointParams& out) const;

    // The colour of the whole goes to every part too.
    void SetColor(const Vector4& rgba) override;
    // The parts, or the skin deformed by them when one is loaded and some part is in view (the parts
    // then drawn simply as well).
    void Draw(RefAPI* renderer, double time, int key) override;
    // From time 0 on the parts' boxes in the multibody colour; before it the direction line of the whole.
    void DrawMarker(RefAPI* renderer, double time) override;
    // The direction line: before time 0 a one-metre line from the whole's centre along its velocity.
    void DrawCentreLine(RefAPI* renderer, double time) override;
    void DrawDirectionLine(RefAPI* renderer, double time);
    // From time 0 on every part's box; before it the whole's own box.
    void DrawBoundingBox(RefAPI* renderer, double time) override;
    void DrawOrientedBox(RefAPI* renderer, double time) override;

    int GetBodyCount() const { return bodies.Count(); }
    int GetJointCount() const { return joints.Count(); }
    int GetNoContactCount() const { return noContactPairs.Count(); }
    Body* GetBody(int i) const;
    int GetBodyId(int i) const;
    const BodyEntry* GetEntry(int i) const;
    const JointEntry* GetJoint(int j) const;
    const wchar_t* GetBodyName(int i) const;
    const wchar_t* GetJointName(int j) const;
    int FindEntry(const Body* body) const;
    // The first entry whose body has the id, -1 when none has.
    int FindEntryById(int bodyId) const;
    // The ids of the pair (-1 for a missing body); nothing written outside the list.
    void GetNoContactPair(int k, int* idA, int* idB) const;
    bool IsJointEnabled(int j) const;

    // Posture. A walk stops at `stop` (negative: the starting index itself) when a chain comes back.
    Quaternion GetAbsoluteRotation(int i, int stop) const;
    Matrix4 GetBodyMatrix(int i) const;
    void UpdateJointPosition(int j, int stop);
    // Angles of joint j: (angle 0, angle 1, 0) of a two-axis joint, (angle, 0, 0) of a one-axis joint.
    Vector3 GetJointRotation(int j) const;
    void SetJointRotation(int j, const Vector3& angles);
    Quaternion GetBodyRotation(int i) const;
    void SetBodyRotation(int i, const Quaternion& q);
    // Current semi-axes; a target at or below 0 keeps that axis's current size.
    Vector3 GetBodySize(int i) const;
    void SetBodySize(int i, const Vector3& semiAxes);
    // Scale factors, each at least 1e-6.
    void SetBodyScale(int i, const Vector3& factors);
    // At least 1e-6 kg.
    double GetBodyMass(int i) const;
    void SetBodyMass(int i, double mass);
    double GetTotalMass() const;
    void SetTotalMass(double mass);
    // The stored height when the reference height is set, else the box's height.
    double GetHeight() const;
    // With rescale: the parts scaled to h / reference height (or the box's height scaled to h); a height
    // at or below 0 changes nothing.
    void SetHeight(double h, bool rescale);
    double GetRefHeight() const { return refHeight; }
    void SetRefHeight(double h) { refHeight = h; }

    // Rest: every enabled part at most 0.2 m/s and no angular component above 1.5 rad/s.
    bool IsAtRest() const;
    // Fills the keys of the body from `from` on as resting copies of the key before.
    void FillRestingKeys(Body& body, int from);
    // The same for the whole and every enabled part.
    void FillRestingKeys(int from);
    // At an evaluation start at t: when the key before t is resting, the rest goes on from t.
    void ExtendRest(double t);
    // The world box at t: of the parts from 0 on, of the whole's own box before.
    BoundingBox GetWorldBox(double t) const;
    // The mean position of the enabled parts at t.
    Vector3 GetPositionAt(double t) const;
    // Of the whole when both times are at or before 0, else the smallest among the parts; 0 without.
    double GetDisplacement(double t1, double t2) const;

    // Seat belts: springs from the parts to the leader car, built from the initial states.
    void SetLeader(Car* car);
    Car* GetLeader() const { return leader.Get(); }
    void SetBeltType(int type);
    int GetBeltType() const { return beltType; }
    int GetBeltCount() const { return belts.Count(); }
    const Spring* GetBelt(int i) const { return i >= 0 && i < belts.Count() ? belts[i].Get() : nullptr; }

private:
    friend class MultiBodyDefinitionReader;

    Simulation* Owner() const;
    bool IsEnabledEntry(int i) const;
    Vector3 ScaleOf(int i) const;
    void ApplyScale(int i, const Vector3& scale);
    bool ClosesCycle(const Body* a, const Body* b) const;
    // ClosesCycle, logged when it does.
    bool RefusesCycle(const Body* a, const Body* b, const wchar_t* name) const;
    RefPtr<Body> NewPart(int id, const Vector3& semiAxes, double exponent);
    void UpdateJointPosition(int j, int stop, int depth);
    void UpdateJointsOf(const Body* body);
    Body* AppendPart(RefPtr<Body> body, BodyEntry& entry);
    JointEntry* AppendJoint(JointEntry& entry, int childIndex, int parentIndex);
    bool IsBodyEnabled(const Body* body) const;
    void RemoveBelts();
    // Resting copies of the key before, from `from` on; `still` copies it without its velocities.
    void FillKeys(Body& body, int from, bool still);
    void FillStill(Body& body, int from);
    void PlacePart(Body& part, int i);
    // Every change of the structure or the posture first stops a running evaluation.
    void StopEvaluation();
    // The definition reader's failure: the parts, joints and pairs from `kept` on go, the posture,
    // heights and skin taken before the read come back.
    struct Snapshot;
    void RollBack(const Snapshot& kept);
    void ApplyPose(const PoseBlock& block);
    void DrawSkin(RefAPI* renderer, double time, int key);
    void DrawDirectionLine(RefAPI* renderer, double time, const Vector4& colour);
    template <class PartBox>
    void DrawBoxes(RefAPI* renderer, double time, PartBox partBox, bool oriented);

    Array<BodyEntry> bodies;
    Array<JointEntry> joints;
    Array<BodyPair> noContactPairs;
    Array<RefPtr<Spring>> belts;
    RefPtr<Car> leader;
    int32_t beltType = 3;
    double height = 0;
    double refHeight = 0;
    wchar_t skinPath[kPathCapacity] = {};
    RefPtr<SkinnedMesh> skin;
};
