// MultiBody pose file: the name, position and relative rotation of every part, written and applied by
// part name.
#include <charconv>
#include <cstdio>
#include <string>
#include <strings.h>
#include <vector>

#include "geometry/Log.h"
#include "platform/CodePages.h"
#include "platform/Files.h"
#include "vehicles/MultiBody.h"
#include "vehicles/MultiBodyFileRecords.h"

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

}  // namespace

// Every entry whose name matches the block's without regard to case, enabled or not, takes its pose.
void MultiBody::ApplyPose(const PoseBlock& block) {
    Quaternion q = Quaternion::FromEuler(block.rotation);
    for (BodyEntry& entry : bodies) {
        std::string name;
        plat::WideToMultiByte(entry.name, plat::kCodePageAnsi, name);
        if (strcasecmp(name.c_str(), block.name.c_str()) != 0) continue;
        entry.position = block.position;
        entry.relRotation = q;
    }
}

bool MultiBody::LoadPose(const wchar_t* path) {
    try {
        std::vector<PoseBlock> blocks;
        if (!ReadPoseFile(path, blocks)) return false;
        StopEvaluation();
        for (const PoseBlock& block : blocks) ApplyPose(block);
        for (int j = 0; j < joints.Count(); ++j) UpdateJointPosition(j, -1);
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
