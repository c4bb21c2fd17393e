// MultiBody pose file: the name, position and relative rotation of every part, written and applied by
// part name.
#include <charconv>
#include <cstdio>
#include <string>
#include <strings.h>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "platform/Files.h"
#include "vehicles/MultiBody.h"
#include "vehicles/MultiBodyFileReader.h"

namespace {

constexpr double kRadianInDegrees = 57.29577951308232;

// The "%f" form (six decimals) in the C locale, whatever locale the host set: the file is read in it.
// A zero is written without its sign.
std::string Fixed(double value) {
    char text[400];
    auto [end, error] = std::to_chars(text, text + sizeof text, value + 0.0, std::chars_format::fixed, 6);
    return error == std::errc() ? std::string(text, end) : std::string("0.000000");
}

std::string Triple(const char* keyword, const Vector3& v) {
    return std::string("\t") + keyword + " " + Fixed(v.x) + " " + Fixed(v.y) + " " + Fixed(v.z) + ";\n";
}

struct PoseBlock {
    std::string name;
    Vector3 position{0, 0, 1};
    Vector3 rotation;  // degrees
};

}  // namespace

// Applies the body blocks of a pose file to the entries of the same name.
class MultiBodyPoseReader {
public:
    MultiBodyPoseReader(MultiBody& m, MultiBodyFileReader& in) : m(m), in(in) {}

    void Read() {
        while (in.Next()) {
            if (in.Is("*body")) {
                if (in.OpensBlock()) ReadBody();
            } else {
                in.SkipStatement();
            }
        }
        for (int j = 0; j < m.joints.Count(); ++j) m.UpdateJointPosition(j, -1);
    }

private:
    void ReadBody() {
        PoseBlock b;
        for (;;) {
            if (!in.Next()) return;
            if (in.token == "}") break;
            if (in.Is("*name")) in.Name(b.name);
            else if (in.Is("*pos")) in.Decimals(b.position);
            else if (in.Is("*rot")) in.Decimals(b.rotation);
            in.SkipStatement();
        }
        Quaternion q = Quaternion::FromEuler(b.rotation * MultiBodyFileReader::kDegree);
        for (BodyEntry& entry : m.bodies) {
            std::string name;
            plat::WideToMultiByte(entry.name, plat::kCodePageAnsi, name);
            if (strcasecmp(name.c_str(), b.name.c_str()) != 0) continue;
            entry.position = b.position;
            entry.relRotation = q;
        }
    }

    MultiBody& m;
    MultiBodyFileReader& in;
};

bool MultiBody::LoadPose(const wchar_t* path) {
    MultiBodyFileReader in(path);
    if (!in.IsOpen()) return false;
    try {
        StopEvaluation();
        MultiBodyPoseReader(*this, in).Read();
        return true;
    } catch (...) {
        Log(L"... MultiBody::LoadPose failed");
        return false;
    }
}

void MultiBody::SavePose(const wchar_t* path) const {
    FILE* file = path ? plat::OpenFile(path, "wt") : nullptr;
    if (!file) return;
    try {
        std::string text = "*COMMENT \"definition file\";\n";
        for (int i = 0; i < bodies.Count(); ++i) {
            if (!IsEnabledEntry(i)) continue;
            const BodyEntry& entry = bodies[i];
            std::string name;
            plat::WideToMultiByte(entry.name, plat::kCodePageAnsi, name);
            text += "\n*BODY\n{\n\t*NAME \"" + name + "\";\n";
            text += Triple("*POS", entry.position);
            text += Triple("*ROT", Quaternion::ToEuler(entry.relRotation) * kRadianInDegrees);
            text += "}\n";
        }
        std::fwrite(text.data(), 1, text.size(), file);
    } catch (...) {
        Log(L"... MultiBody::SavePose failed");
    }
    std::fclose(file);
}
