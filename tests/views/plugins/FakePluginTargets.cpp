// FakePluginTargets: the two forwarding targets.
#include "tests/views/plugins/FakePluginTargets.h"

#include <cstring>

namespace {

// Two pointers, one for each role, are set and read through a lookup by role text; for a null or
// unknown role, setting does nothing and getting returns null.
RefAPI* pelwickTarget = nullptr;
RefAPI* pelgromTarget = nullptr;

RefAPI** Slot(const char* role) {
    if (!role) return nullptr;
    if (std::strcmp(role, "pelwick") == 0) return &pelwickTarget;
    if (std::strcmp(role, "pelgrom") == 0) return &pelgromTarget;
    return nullptr;
}

}  // namespace

void nxfake_SetTarget(const char* role, RefAPI* target) {
    if (RefAPI** slot = Slot(role)) *slot = target;
}

RefAPI* nxfake_GetTarget(const char* role) {
    RefAPI** slot = Slot(role);
    return slot ? *slot : nullptr;
}
