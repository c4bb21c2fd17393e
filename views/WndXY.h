// WndXY: the 2D top view; it owns the screen-point and path buffers and the renderers' lifetime.
#pragma once

#include "views/WndHandling.h"

class WndXY : public WndHandling {
public:
    WndXY() : WndHandling(ViewCamera::kModeTopView) {}
    ~WndXY() = default;

    // WndHandling::Create, then storage for at least 100 elements in each of the six buffers.
    void Create(NxWindow* window) override;
    // Shuts each ready renderer down once, unloads both plug-ins, frees the six buffers and writes
    // "nadrix.log" beside the host program.
    void Destroy(NxWindow* window) override;
};
