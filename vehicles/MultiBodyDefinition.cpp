// MultiBody definition file: the body and joint blocks, no-contact pairs and skin read from it appended
// to the multibody's parts; a failed read takes back what it added.
#include <cwchar>
#include <new>
#include <string>
#include <vector>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "platform/Files.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"
#include "vehicles/MultiBodyFileRecords.h"

namespace {

std::wstring Wide(const std::string& ansi) {
    std::wstring wide;
    plat::MultiByteToWide(ansi, plat::kCodePageAnsi, wide);
    return wide;
}

// The folder part of a path, up to and including its last separator; empty without one.
std::wstring FolderOf(const wchar_t* path) {
    std::wstring p(path);
    size_t cut = p.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : p.substr(0, cut + 1);
}

}  // namespace

// The statements of one definition file applied to the multibody in file order. Every part, joint and
// pair is added through the multibody, so a failure thrown from here leaves the lists consistent for the
// roll-back.
class MultiBodyDefinitionReader {
public:
    MultiBodyDefinitionReader(MultiBody& m, const wchar_t* path) : m(m), path(path) {}

    void Apply(const DefinitionFile& file) {
        for (const DefinitionStatement& statement : file.order) {
            switch (statement.kind) {
                case DefinitionStatement::kBody: AddBody(file.bodies[statement.index]); break;
                case DefinitionStatement::kJoint: AddJoint(file.joints[statement.index]); break;
                case DefinitionStatement::kNoContact: AddNoContact(file.noContacts[statement.index]); break;
                case DefinitionStatement::kSurface: SetSkinPath(file.surfaces[statement.index]); break;
            }
        }
        for (int j = 0; j < m.joints.Count(); ++j) m.UpdateJointPosition(j, -1);
        m.height = m.refHeight = m.GetBoundingBox().size.z;
        if (skinSet) m.SetSurface(m.skinPath);
    }

private:
    void AddBody(const DefinitionBody& b) {
        Body* part = m.AddBody(Wide(b.name).c_str(), b.mass, b.semiAxes, b.exponent, b.position, b.rotation, b.sit,
                               b.beltCount, b.beltAnchor);
        if (!part) throw std::bad_alloc();
        part->SetStaticFriction(b.staticFriction);
        part->SetStaticRestitution(b.staticRestitution);
        part->SetDynamicFriction(b.dynamicFriction);
        part->SetDynamicRestitution(b.dynamicRestitution);
    }

    // A joint to nothing or one that closes a cycle is not added; any other refusal is a failure.
    void AddJoint(const DefinitionJoint& j) {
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
        if (j.body1 >= 0 && j.body1 < m.bodies.Count()) m.bodies[j.body1].relRotation = Quaternion::FromEuler(j.rotation);
    }

    void AddNoContact(const std::pair<int, int>& indices) {
        int n = m.bodies.Count();
        auto [i, k] = indices;
        if (i < 0 || i >= n || k < 0 || k >= n) return;
        BodyPair pair{m.bodies[i].body.Get(), m.bodies[k].body.Get()};
        if (!m.noContactPairs.Append(pair)) throw std::bad_alloc();
        if (Simulation* s = m.Owner()) s->AddNoCollisionPair(pair);
    }

    // The name as given when that file exists, else beside the definition file. A path that does not
    // fit the skin path's field is refused (the earlier one stays).
    void SetSkinPath(const std::string& written) {
        std::wstring name = Wide(written);
        std::wstring skin = plat::FileExists(name.c_str()) ? name : FolderOf(path) + name;
        if (skin.size() >= size_t(MultiBody::kPathCapacity)) {
            Log(L"... MultiBody::SetDefinition skin path too long <%.100ls...>", name.c_str());
            return;
        }
        std::wcsncpy(m.skinPath, skin.c_str(), MultiBody::kPathCapacity);
        skinSet = true;
    }

    MultiBody& m;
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
    Snapshot kept;
    bool taken = false;
    try {
        DefinitionFile file;
        if (!ReadDefinitionFile(path, file)) return false;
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
        MultiBodyDefinitionReader(*this, path).Apply(file);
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
