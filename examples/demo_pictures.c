/* demo_pictures: the 3D view painted by the library's software renderer into an in-memory window of the
 * platform layer, and written as PNG files. */
#include "demo_pictures.h"

#include <stdio.h>

#include "nadrix.h"
#include "nxplatform.h"

enum { kWidth = 640, kHeight = 480, kView3D = 0, kTopView = 1 };

typedef struct {
    const char* name;
    double eye[3], up[3]; /* the eye relative to the point looked at, m */
} Viewpoint;

static const Viewpoint kViewpoints[] = {
    {"3d", {-10, -14, 8}, {0, 0, 1}},
    {"top", {0, 0, 24}, {0, 1, 0}},
};

/* One paint as a host's paint handler makes it, with the motion played back at time t. */
static void PaintAt(NxWindow* window, double t, double x, double y) {
    sim_SetAnimationTime(t);
    wnd_OnPaint(kView3D, window, x, y, 1, NULL, 0, 0, 0, 0, 0);
}

int WriteViewPictures(const char* folder, const double* times, int count, double x, double y) {
    NxWindow* window = nxwindow_Create(kWidth, kHeight);
    if (!window) return 0;
    wnd_Create(kView3D, window);
    /* A light sky, so that the white faces of the bodies stand out. */
    theme_SetBackgroundColor(0.84, 0.89, 0.95, 1);
    int written = 0;
    for (size_t v = 0; v < sizeof kViewpoints / sizeof kViewpoints[0]; ++v) {
        const Viewpoint* p = &kViewpoints[v];
        wnd_SetCamera(kView3D, x + p->eye[0], y + p->eye[1], p->eye[2], x, y, 0, p->up[0], p->up[1],
                      p->up[2]);
        for (int k = 0; k < count; ++k) {
            char path[4096];
            if (snprintf(path, sizeof path, "%s/crash_%s_%d.png", folder, p->name, k + 1) >= (int)sizeof path)
                continue;
            PaintAt(window, times[k], x, y);
            written += nxwindow_SavePng(window, path);
        }
    }
    wnd_Destroy(kTopView, window); /* the renderer is shut down with the top view */
    nxwindow_Destroy(window);
    return written;
}
