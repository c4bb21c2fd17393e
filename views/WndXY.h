// WndXY: the 2D top view; it owns the screen-point and path buffers and the renderers' lifetime. It paints
// with the base operation WndHandling::OnPaint: the scene from above at the display time with the
// window's camera (never following), into the window through the current renderer, or into a caller's
// device context through pelwick on white, without tracks or the text caret.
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
