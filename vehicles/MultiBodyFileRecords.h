// MultiBodyFileRecords: the multibody definition and pose files read into records, before anything of
// a multibody changes: body and joint blocks with their defaults, no-contact pairs, skin names and pose
// blocks, in file order.
#pragma once

#include <string>
#include <vector>

#include "geometry/Vector3.h"
#include "simulation/Constraint.h"

// A body block. Lengths in metres, masses in kilograms, angles in radians (read in degrees).
struct DefinitionBody {
    std::string name;
    double mass = 8.0;
    Vector3 semiAxes{0.2, 0.2, 0.2};
    double exponent = 2.0;
    Vector3 position{0, 0, 1};
    Vector3 rotation;
    double staticFriction = 0.8, staticRestitution = 0.1;
    double dynamicFriction = 0.2, dynamicRestitution = 0.1;
    bool sit = false;
    int beltCount = 0;
    Vector3 beltAnchor;
};

// A joint block: bodies by body index (outside the parts: the world), the joint point and axes in the
// world frame, the child's rotation relative to its parent; limits open unless given.
struct DefinitionJoint {
    std::string name;
    int type = int(kConstraintPointJoint);
    int body0 = -1, body1 = -1;
    Vector3 position, rotation, axis0, axis1;
    double limit0[2] = {-kConstraintUnbounded, kConstraintUnbounded};
    double limit1[2] = {-kConstraintUnbounded, kConstraintUnbounded};
};

// One top-level statement that changes the multibody; `index` points into the list of its kind.
struct DefinitionStatement {
    enum Kind { kBody, kJoint, kNoContact, kSurface } kind;
    int index;
};

struct DefinitionFile {
    std::vector<DefinitionBody> bodies;
    std::vector<DefinitionJoint> joints;
    std::vector<std::pair<int, int>> noContacts;  // body indices
    std::vector<std::string> surfaces;            // skin names as written
    std::vector<DefinitionStatement> order;
};

// A pose block: the part name, its position in the multibody frame and its rotation (radians).
struct PoseBlock {
    std::string name;
    Vector3 position{0, 0, 1};
    Vector3 rotation;
};

// False when the file cannot be opened (the Parser logs it); a block cut off by the end of the file is
// dropped. Failures to allocate are thrown.
bool ReadDefinitionFile(const wchar_t* path, DefinitionFile& out);
bool ReadPoseFile(const wchar_t* path, std::vector<PoseBlock>& out);
