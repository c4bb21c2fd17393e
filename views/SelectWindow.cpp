// SelectWindow: the window objects, defined in one place so that the top view is constructed first.
#include "views/SelectWindow.h"

WndXY g_wndXY;
Wnd3D g_wnd3D;

WndHandling& SelectWindow(int which) {
    if (which == 1) return g_wndXY;
    return g_wnd3D;
}
