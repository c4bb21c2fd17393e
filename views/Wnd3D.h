// Wnd3D: the 3D view; it paints in 3D and picks along the pick ray itself.
#pragma once

#include "views/WndHandling.h"

class Wnd3D : public WndHandling {
public:
    Wnd3D() : WndHandling(ViewCamera::kMode3D) {}
    ~Wnd3D() = default;
};
