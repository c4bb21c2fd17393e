// FakePluginTargets: where the test plug-ins find the renderer that a test lets them forward to.
#pragma once

#include "refapi.h"

#define NX_FAKE_TARGETS_API extern "C" __attribute__((visibility("default")))

// The renderer that the fake plug-in of that role ("pelwick" or "pelgrom") forwards every call to; null
// makes the fake answer as a renderer that is not ready. Lives in a library of its own, so it outlasts
// the plug-ins that the host loads and unloads.
NX_FAKE_TARGETS_API void nxfake_SetTarget(const char* role, RefAPI* target);
NX_FAKE_TARGETS_API RefAPI* nxfake_GetTarget(const char* role);
