/* Compiled as C99: the host header must be plain C. The test program calls this through the C ABI. */
#include "nxplatform.h"

#include <stddef.h>

static void CountPaint(NxWindow* window, void* user) {
    (void)window;
    ++*(int*)user;
}

/* Paints run for two invalidations pumped twice on a 4 × 3 window, or -1 when the window does not
 * behave as the header says. */
int CountPaintsFromC(void) {
    int paints = 0, width = 0, height = 0, stride = 0;
    NxWindow* window = nxwindow_Create(4, 3);
    if (window == NULL) return -1;
    if (nxwindow_GetPixels(window, &width, &height, &stride) == NULL || width != 4 || height != 3 ||
        stride != 16) {
        nxwindow_Destroy(window);
        return -1;
    }
    nxwindow_SetPaintHandler(window, CountPaint, &paints);
    nxwindow_Invalidate(window);
    nxwindow_Invalidate(window);
    if (!nxwindow_IsPaintQueued(window)) paints = -1;
    nxwindow_Pump(window);
    nxwindow_Pump(window);
    nxwindow_Destroy(window);
    return paints;
}

/* Width, height and stride of a 5 × 2 canvas at 300 dpi read back through the C interface packed as
 * width × 10000 + height × 100 + stride, or -1 when the canvas calls do not behave as the header says. */
int CanvasShapeFromC(void) {
    int width = 0, height = 0, stride = 0;
    const uint32_t* pixels;
    NxCanvas* canvas = nxcanvas_Create(5, 2, 300);
    if (canvas == NULL || nxcanvas_Create(5, 2, 0) != NULL || nxcanvas_GetPixels(NULL, &width, NULL, NULL))
        return -1;
    pixels = nxcanvas_GetPixels(canvas, &width, &height, &stride);
    if (pixels == NULL || pixels[0] != 0) width = -1;
    nxcanvas_Destroy(canvas);
    nxcanvas_Destroy(NULL);
    return width < 0 ? -1 : width * 10000 + height * 100 + stride;
}
