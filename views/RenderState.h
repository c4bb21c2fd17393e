// RenderState: the display toggles that the views mirror into the renderer when they change.
#pragma once

// Each toggle is passed to its renderer operation only when a window operation turns it; the renderer
// keeps copies of its own with its own start values, so nothing is pushed to a renderer at load.
struct RenderState {
    bool contours = true;   // SetContours
    bool edges = false;     // SetShowAllEdges
    bool shadows = false;   // SetShadows
    bool text = true;       // SetTextAlways; also: scene objects are drawn while playing only when on
};

// The toggles of the process; they keep their values across new simulations and view destruction.
extern RenderState g_renderState;
