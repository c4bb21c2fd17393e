// MultiBody definition file: body and joint blocks, no-contact pairs and the skin, appended to the
// multibody's parts; a failed read takes back what it added.
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "platform/Files.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"
#include "vehicles/MultiBodyFileReader.h"

namespace {

constexpr double kOpenLimit = 1.7e308;

// A body block's statements with their defaults. Lengths in metres, angles in degrees as written.
struct BodyBlock {
    std::string name;
    double mass = 8.0;
    double size[4] = {0.2, 0.2, 0.2, 2.0};  // semi-axes a, b, c and the exponent
    Vector3 position{0, 0, 1};
    Vector3 rotation;
    double friction[4] = {0.8, 0.1, 0.2, 0.1};  // static friction, restitution, dynamic friction, restitution
    bool sit = false;
    int beltCount = 0;
    Vector3 beltAnchor;
};

// A joint block; limits in radians once read, open until then.
struct JointBlock {
    std::string name;
    int type = int(kConstraintPointJoint);
    int body0 = -1, body1 = -1;
    Vector3 position, rotation, axis0, axis1;
    double limit0[2] = {-kOpenLimit, kOpenLimit};
    double limit1[2] = {-kOpenLimit, kOpenLimit};
};

std::wstring Wide(const std::string& ansi) {
    std::wstring wide;
    plat::MultiByteToWide(ansi, plat::kCodePageAnsi, wide);
    return wide;
}

void ReadLimits(MultiBodyFileReader& in, double (&limits)[2]) {
    double degrees[2] = {limits[0] / MultiBodyFileReader::kDegree, limits[1] / MultiBodyFileReader::kDegree};
    bool present[2] = {false, false};
    for (int i = 0; i < 2 && in.Value(); ++i) {
        degrees[i] = Parser::ToDouble(in.token.c_str());
        present[i] = true;
    }
    for (int i = 0; i < 2; ++i)
        if (present[i]) limits[i] = degrees[i] * MultiBodyFileReader::kDegree;
}

// The folder part of a path, up to and including its last separator; empty without one.
std::wstring FolderOf(const wchar_t* path) {
    std::wstring p(path);
    size_t cut = p.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : p.substr(0, cut + 1);
}

}  // namespace

// The statements of one definition file read into the multibody. Every part, joint and pair is added
// through the multibody, so a failure thrown from here leaves the lists consistent for the roll-back.
class MultiBodyDefinitionReader {
public:
    MultiBodyDefinitionReader(MultiBody& m, MultiBodyFileReader& in, const wchar_t* path)
        : m(m), in(in), path(path) {}

    void Read() {
        while (in.Next()) {
            if (in.Is("*body")) {
                if (in.OpensBlock()) ReadBody();
            } else if (in.Is("*joint")) {
                if (in.OpensBlock()) ReadJoint();
            } else if (in.Is("*nocontact")) {
                ReadNoContact();
            } else if (in.Is("*surface")) {
                ReadSurface();
            } else {
                in.SkipStatement();
            }
        }
        for (int j = 0; j < m.joints.Count(); ++j) m.UpdateJointPosition(j, -1);
        m.height = m.refHeight = m.GetBoundingBox().size.z;
        if (skinSet) m.SetSurface(m.skinPath);
    }

private:
    // False when the file ends inside the block: the block is dropped.
    template <class Statement>
    bool ReadBlock(Statement statement) {
        while (in.Next()) {
            if (in.token == "}") return true;
            statement();
            in.SkipStatement();
        }
        return false;
    }

    void ReadBody() {
        BodyBlock b;
        bool closed = ReadBlock([&] {
            if (in.Is("*name")) in.Name(b.name);
            else if (in.Is("*mass")) in.Decimals(&b.mass, 1);
            else if (in.Is("*size")) in.Decimals(b.size, 4);
            else if (in.Is("*pos")) in.Decimals(b.position);
            else if (in.Is("*rot")) in.Decimals(b.rotation);
            else if (in.Is("*sf")) in.Decimals(&b.friction[0], 1);
            else if (in.Is("*sr")) in.Decimals(&b.friction[1], 1);
            else if (in.Is("*df")) in.Decimals(&b.friction[2], 1);
            else if (in.Is("*dr")) in.Decimals(&b.friction[3], 1);
            else if (in.Is("*sit")) b.sit = true;
            else if (in.Is("*belt")) {
                in.LeadingInteger(b.beltCount);
                in.Decimals(b.beltAnchor);
            }
        });
        if (!closed) return;
        Body* part = m.AddBody(Wide(b.name).c_str(), b.mass, {b.size[0], b.size[1], b.size[2]}, b.size[3],
                               b.position, b.rotation * MultiBodyFileReader::kDegree, b.sit, b.beltCount,
                               b.beltAnchor);
        if (!part) throw std::bad_alloc();
        part->SetStaticFriction(b.friction[0]);
        part->SetStaticRestitution(b.friction[1]);
        part->SetDynamicFriction(b.friction[2]);
        part->SetDynamicRestitution(b.friction[3]);
    }

    void ReadJoint() {
        JointBlock j;
        bool closed = ReadBlock([&] {
            if (in.Is("*name")) in.Name(j.name);
            else if (in.Is("*type")) in.Integer(j.type);
            else if (in.Is("*body0")) in.Integer(j.body0);
            else if (in.Is("*body1")) in.Integer(j.body1);
            else if (in.Is("*pos")) in.Decimals(j.position);
            else if (in.Is("*rot")) in.Decimals(j.rotation);
            else if (in.Is("*axis0")) in.Decimals(j.axis0);
            else if (in.Is("*axis1")) in.Decimals(j.axis1);
            else if (in.Is("*limit0")) ReadLimits(in, j.limit0);
            else if (in.Is("*limit1")) ReadLimits(in, j.limit1);
        });
        if (!closed) return;
        // A joint to nothing or one that closes a cycle is not added; any other refusal is a failure.
        std::wstring name = Wide(j.name);
        Body* a = m.GetBody(j.body0);
        Body* b = m.GetBody(j.body1);
        if ((!a && !b) || m.RefusesCycle(a, b, name.c_str())) return;
        JointEntry* joint = m.AddJoint(name.c_str(), uint32_t(j.type), j.body0, j.body1, j.position, false);
        if (!joint) throw std::bad_alloc();
        Constraint& c = joint->constraint;
        if (c.type == kConstraintTwoAxisJoint) {
            c.SetTwoAxisAngles(j.axis0, j.axis1);
            c.SetLimits(j.limit0[0], j.limit0[1], j.limit1[0], j.limit1[1]);
        } else if (c.type == kConstraintOneAxisJoint) {
            c.SetOneAxisAngle(j.axis0);
            c.SetSymmetricLimits(j.limit0[0], j.limit0[1]);
        }
        if (j.body1 >= 0 && j.body1 < m.bodies.Count())
            m.bodies[j.body1].relRotation = Quaternion::FromEuler(j.rotation * MultiBodyFileReader::kDegree);
    }

    void ReadNoContact() {
        int i = -1, k = -1;
        in.Integer(i);
        in.Integer(k);
        int n = m.bodies.Count();
        if (i < 0 || i >= n || k < 0 || k >= n) return;
        BodyPair pair{m.bodies[i].body.Get(), m.bodies[k].body.Get()};
        if (!m.noContactPairs.Append(pair)) throw std::bad_alloc();
        if (Simulation* s = m.Owner()) s->AddNoCollisionPair(pair);
    }

    // The name as given when that file exists, else beside the definition file. A path that does not
    // fit the skin path's field is refused (the earlier one stays).
    void ReadSurface() {
        if (!in.Value()) return;
        std::wstring name = Wide(in.token);
        std::wstring skin = plat::FileExists(name.c_str()) ? name : FolderOf(path) + name;
        if (skin.size() >= size_t(MultiBody::kPathCapacity)) {
            Log(L"... MultiBody::SetDefinition skin path too long <%ls>", name.c_str());
            return;
        }
        std::wcsncpy(m.skinPath, skin.c_str(), MultiBody::kPathCapacity);
        skinSet = true;
    }

    MultiBody& m;
    MultiBodyFileReader& in;
    const wchar_t* path;
    bool skinSet = false;
};

// What a definition read may change of the multibody as it was: the list lengths (it only appends),
// the posture of the parts it had (its joints may name them), the heights and the skin.
struct MultiBody::Snapshot {
    struct Posture {
        Quaternion relRotation;
        Vector3 position;
        int32_t parent = -1;
    };
    int bodies = 0, joints = 0, pairs = 0;
    std::vector<Posture> postures;
    double height = 0, refHeight = 0;
    RefPtr<SkinnedMesh> skin;
    std::wstring skinPath;
};

bool MultiBody::SetDefinition(const wchar_t* path) {
    MultiBodyFileReader in(path);
    if (!in.IsOpen()) return false;
    Snapshot kept;
    bool taken = false;
    try {
        StopEvaluation();
        kept.bodies = bodies.Count();
        kept.joints = joints.Count();
        kept.pairs = noContactPairs.Count();
        for (const BodyEntry& entry : bodies) kept.postures.push_back({entry.relRotation, entry.position, entry.parent});
        kept.height = height;
        kept.refHeight = refHeight;
        kept.skin = skin;
        kept.skinPath = skinPath;
        taken = true;
        MultiBodyDefinitionReader(*this, in, path).Read();
        return true;
    } catch (...) {
        Log(L"... MultiBody::SetDefinition failed");
        if (taken) RollBack(kept);
        return false;
    }
}

void MultiBody::RollBack(const Snapshot& kept) {
    try {
        Simulation* s = Owner();
        for (int i = kept.bodies; i < bodies.Count(); ++i) {
            Body* part = bodies[i].body.Get();
            if (!part) continue;
            if (s) s->RemoveBody(part);
            part->parent = nullptr;
        }
        for (int k = kept.pairs; k < noContactPairs.Count(); ++k)
            if (s) s->RemoveNoCollisionPair(noContactPairs[k]);
        noContactPairs.SetSize(kept.pairs, false);
        joints.SetSize(kept.joints, false);
        bodies.SetSize(kept.bodies, false);
        for (int i = 0; i < kept.bodies; ++i) {
            bodies[i].relRotation = kept.postures[i].relRotation;
            bodies[i].position = kept.postures[i].position;
            bodies[i].parent = kept.postures[i].parent;
        }
        height = kept.height;
        refHeight = kept.refHeight;
        skin = kept.skin;
        std::wcsncpy(skinPath, kept.skinPath.c_str(), kPathCapacity - 1);
        skinPath[kPathCapacity - 1] = L'\0';
    } catch (...) {
        Log(L"... MultiBody::SetDefinition could not take back the parts it read");
    }
}
