// SelectWindow: the two view windows of the process and the selector rule of the wnd_ exports.
#pragma once

#include "views/Wnd3D.h"
#include "views/WndXY.h"

// Constructed when the library is loaded, the top view first.
extern WndXY g_wndXY;
extern Wnd3D g_wnd3D;

// The top view for 1, the 3D view for every other value.
WndHandling& SelectWindow(int which);
