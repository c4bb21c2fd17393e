// fuzz_mbody: libFuzzer entry for the multibody definition and pose readers. Each input is read as a
// definition file and as a pose file into their records, which must point inside their lists. One input
// in 32 (by a hash of its bytes, so a run repeats) of at most two parts is also applied: read as a
// definition into a new multibody and as a pose, the
// pose saved and read back; the multibody's lists must then hang together: every part in the
// simulation, parents inside the list and without cycles, joints naming parts of the multibody or the
// world. (Every part builds a mesh and its tree, which costs milliseconds under the sanitizers.)
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/FuzzChecks.h"
#include "simulation/Simulation.h"
#include "vehicles/MultiBody.h"
#include "vehicles/MultiBodyFileRecords.h"

namespace {

constexpr size_t kAppliedParts = 2;
constexpr uint32_t kAppliedShare = 32;

// FNV-1a.
uint32_t Hash(const uint8_t* data, size_t size) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < size; ++i) h = (h ^ data[i]) * 16777619u;
    return h;
}

void CheckRecords(const DefinitionFile& file) {
    for (const DefinitionStatement& statement : file.order) {
        size_t count = statement.kind == DefinitionStatement::kBody        ? file.bodies.size()
                       : statement.kind == DefinitionStatement::kJoint     ? file.joints.size()
                       : statement.kind == DefinitionStatement::kNoContact ? file.noContacts.size()
                                                                           : file.surfaces.size();
        fuzz::Expect(statement.index >= 0 && size_t(statement.index) < count);
    }
    fuzz::Expect(file.order.size() ==
                 file.bodies.size() + file.joints.size() + file.noContacts.size() + file.surfaces.size());
}

// The process's two scratch files, removed when the fuzzer exits so that runs leave nothing behind.
struct ScratchFiles {
    std::string paths[2];
    ScratchFiles() {
        std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string stem = folder + "/nadrix-fuzz-mbody-" + std::to_string(::getpid());
        paths[0] = stem + ".def";
        paths[1] = stem + ".pose";
    }
    ~ScratchFiles() {
        for (const std::string& path : paths) ::unlink(path.c_str());
    }
};

// In memory when the system has a memory file system: the file is rewritten for every input.
const std::string& ScratchPath(const char* kind) {
    static const ScratchFiles files;
    return files.paths[kind[0] == 'p'];
}

std::wstring Wide(const std::string& narrow) {
    return std::wstring(narrow.begin(), narrow.end());
}

void CheckLists(const Simulation& s, const MultiBody& m) {
    int n = m.GetBodyCount();
    for (int i = 0; i < n; ++i) {
        const BodyEntry* entry = m.GetEntry(i);
        fuzz::Expect(entry->body && entry->body->parent == &m);
        fuzz::Expect(s.GetBody(entry->body->id) != nullptr);
        fuzz::Expect(entry->parent >= -1 && entry->parent < n);
        int p = entry->parent, steps = 0;
        while (p >= 0 && steps <= n) {
            p = m.GetEntry(p)->parent;
            ++steps;
        }
        fuzz::Expect(steps <= n);
        fuzz::Expect(std::wcslen(m.GetBodyName(i)) < size_t(BodyEntry::kNameCapacity));
    }
    for (int j = 0; j < m.GetJointCount(); ++j) {
        const Constraint& c = m.GetJoint(j)->constraint;
        fuzz::Expect(c.bodyA || c.bodyB);
        fuzz::Expect(!c.bodyA || m.FindEntry(c.bodyA.Get()) >= 0);
        fuzz::Expect(!c.bodyB || m.FindEntry(c.bodyB.Get()) >= 0);
    }
    fuzz::Expect(std::wcslen(m.GetSurfacePath()) < size_t(MultiBody::kPathCapacity));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static RefPtr<Simulation> s(new Simulation());
    const std::string& path = ScratchPath("definition");
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    std::wstring definition = Wide(path), pose = Wide(ScratchPath("pose"));
    DefinitionFile file;
    std::vector<PoseBlock> blocks;
    fuzz::Expect(ReadDefinitionFile(definition.c_str(), file));
    fuzz::Expect(ReadPoseFile(definition.c_str(), blocks));
    CheckRecords(file);
    if (file.bodies.size() > kAppliedParts || Hash(data, size) % kAppliedShare != 0) {
        fuzz::ForgetLog();
        return 0;
    }

    MultiBody* m = s->AddMultiBody();
    fuzz::Expect(m != nullptr);
    fuzz::Expect(m->SetDefinition(definition.c_str()));
    CheckLists(*s, *m);
    fuzz::Expect(m->LoadPose(definition.c_str()));
    m->SavePose(pose.c_str());
    fuzz::Expect(m->LoadPose(pose.c_str()));
    CheckLists(*s, *m);
    s->RemoveMultiBody(m);
    fuzz::Expect(s->Bodies().Count() == 0);
    fuzz::ForgetLog();
    return 0;
}
