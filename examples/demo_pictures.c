/* demo_pictures: the views painted by the library's software renderer into an in-memory window of the
 * platform layer, written as PNG files, and the 3D view recorded as an AVI video. */
#include "demo_pictures.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "nadrix.h"
#include "nxplatform.h"

enum { kWidth = 640, kHeight = 480, kView3D = 0, kTopView = 1, kVideoWidth = 240, kVideoHeight = 180 };

typedef struct {
    const char* name;
    int view;
    double eye[3], up[3]; /* the eye relative to the point looked at, m */
} Viewpoint;

static const Viewpoint kViewpoints[] = {
    {"3d", kView3D, {-10, -14, 8}, {0, 0, 1}},
    {"top", kTopView, {0, 0, 24}, {0, 1, 0}},
};

/* One paint as a host's paint handler makes it, with the motion played back at time t. */
static void PaintAt(int view, NxWindow* window, double t, double x, double y) {
    sim_SetAnimationTime(t);
    wnd_OnPaint(view, window, x, y, 1, NULL, 0, 0, 0, 0, 0);
}

int WriteViewPictures(const char* folder, const double* times, int count, double x, double y) {
    NxWindow* window = nxwindow_Create(kWidth, kHeight);
    if (!window) return 0;
    wnd_Create(kView3D, window);
    wnd_Create(kTopView, window);
    /* A light sky, so that the white faces of the bodies stand out. */
    theme_SetBackgroundColor(0.84, 0.89, 0.95, 1);
    int written = 0;
    for (size_t v = 0; v < sizeof kViewpoints / sizeof kViewpoints[0]; ++v) {
        const Viewpoint* p = &kViewpoints[v];
        wnd_SetCamera(p->view, x + p->eye[0], y + p->eye[1], p->eye[2], x, y, 0, p->up[0], p->up[1],
                      p->up[2]);
        for (int k = 0; k < count; ++k) {
            char path[4096];
            if (snprintf(path, sizeof path, "%s/crash_%s_%d.png", folder, p->name, k + 1) >= (int)sizeof path)
                continue;
            PaintAt(p->view, window, times[k], x, y);
            written += nxwindow_SavePng(window, path);
        }
    }
    wnd_Destroy(kTopView, window); /* the renderer is shut down with the top view */
    nxwindow_Destroy(window);
    return written;
}

int WriteFollowVideo(const char* folder, int bodyId) {
    size_t room = strlen(folder) + 16;
    wchar_t* path = malloc(room * sizeof *path);
    NxWindow* window = nxwindow_Create(kVideoWidth, kVideoHeight);
    int written = 0;
    if (path && window && swprintf(path, room, L"%s/crash", folder) > 0) {
        wnd_Create(kView3D, window);
        wnd_SetCamera(kView3D, -12, -16, 9, 0, 0, 0, 0, 0, 1);
        wnd_SetTraceBody(kView3D, bodyId);
        body_SetAnimInfo(bodyId, L"car B", 1, 1, 0, 0);
        int frames = helpers_AVI_start(window, path, 0, kVideoWidth, kVideoHeight, 1.0);
        for (int n = 0; n < frames; ++n) written += helpers_AVI_frame(window, n, kVideoWidth, kVideoHeight);
        helpers_AVI_end();
        wnd_SetTraceBody(kView3D, -1);
        wnd_Destroy(kTopView, window);
    }
    nxwindow_Destroy(window);
    free(path);
    return written;
}
