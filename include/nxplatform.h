/* nxplatform.h: the C interface of the platform layer for host programs: host windows with their
 * paint messages, canvases to draw pictures into, and the screen size.
 *
 * A window is an in-memory picture of the client size with a paint queue. The library paints into it
 * when the host's paint handler calls the library's paint export; the library's interface takes the
 * window as NxWindow*. Paints posted from any thread wait in the window until the host pumps them on
 * its own thread; a paint posted while one is already waiting joins the waiting one. Creating,
 * resizing, pumping and destroying a window belong to the host's thread. Nothing thrown inside reaches
 * the caller. */
#ifndef NXPLATFORM_H
#define NXPLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
#define NXPLAT_EXTERN_C extern "C"
#else
#define NXPLAT_EXTERN_C
#endif

#define NXPLAT_API NXPLAT_EXTERN_C __attribute__((visibility("default")))

typedef struct NxWindow NxWindow;
/* A device context: the library draws a picture into a canvas that the host passes (for printing or
 * copying a picture). The library's drawing maps one of its screen units onto dpi / 100 canvas pixels. */
typedef struct NxCanvas NxCanvas;

/* Called for each paint of the window, on the thread that pumps it (or that sends the paint), with
 * the user pointer given at registration. */
typedef void (*NxPaintHandler)(NxWindow* window, void* user);

/* A new window with a client area of width × height pixels (each from 0 to 16384), all pixels 0 and
 * no paint queued; null for a side outside that range or when there is no memory. */
NXPLAT_API NxWindow* nxwindow_Create(int width, int height);
/* Destroys the window; null is ignored. No thread may post to it any longer. */
NXPLAT_API void nxwindow_Destroy(NxWindow* window);
/* Changes the client size (each side from 0 to 16384); a new size starts with all pixels 0, the same
 * size keeps them. Returns 1, or 0 (window unchanged) for a null window, a side outside that range
 * or no memory. Queues no paint. */
NXPLAT_API int nxwindow_Resize(NxWindow* window, int width, int height);
/* Client size in pixels. Returns 1, or 0 for a null window; null out-pointers are skipped. */
NXPLAT_API int nxwindow_GetClientSize(const NxWindow* window, int* width, int* height);
/* The pixels of the client area, 32-bit BGRA (0xAARRGGBB words), rows top to bottom, stride bytes
 * apart; valid until the next resize or destruction. Null for a null or empty window; null
 * out-pointers are skipped. */
NXPLAT_API const uint32_t* nxwindow_GetPixels(const NxWindow* window, int* width, int* height, int* stride);
/* Registers the paint handler and its user pointer (null handler: paints do nothing). */
NXPLAT_API void nxwindow_SetPaintHandler(NxWindow* window, NxPaintHandler handler, void* user);
/* Queues a paint of the whole window, as the library does from its evaluation thread. */
NXPLAT_API void nxwindow_Invalidate(NxWindow* window);
/* Runs the paint handler for the queued paint, if any, on the calling thread. Returns the number of
 * paints run (0 or 1); a paint queued while the handler runs waits for the next pump. */
NXPLAT_API int nxwindow_Pump(NxWindow* window);
/* Returns 1 when a paint is queued, else 0. */
NXPLAT_API int nxwindow_IsPaintQueued(const NxWindow* window);
/* Waits up to the given milliseconds for a paint to be queued. Returns 1 when one is queued, 0 when
 * the time ran out or the window is null. */
NXPLAT_API int nxwindow_WaitForPaint(const NxWindow* window, uint32_t milliseconds);

/* Writes the window's client area to the file (a UTF-8 path) as an 8-bit RGB PNG, replacing the file.
 * Returns 1, or 0 for a null or empty window, a null path or a file that cannot be written (then no
 * file is left). */
NXPLAT_API int nxwindow_SavePng(const NxWindow* window, const char* path);

/* A new canvas of width × height pixels (each from 0 to 16384), all pixels 0, at dpi dots per inch in
 * both directions; null for a side outside that range, a dpi below 1 or no memory. */
NXPLAT_API NxCanvas* nxcanvas_Create(int width, int height, int dpi);
/* Destroys the canvas; null is ignored. */
NXPLAT_API void nxcanvas_Destroy(NxCanvas* canvas);
/* The pixels of the canvas as nxwindow_GetPixels gives a window's; valid until the canvas is destroyed.
 * Null for a null or empty canvas; null out-pointers are skipped. */
NXPLAT_API const uint32_t* nxcanvas_GetPixels(const NxCanvas* canvas, int* width, int* height, int* stride);

/* The screen size in pixels the library sizes its back buffers by (1024 × 768 until set). Values
 * below 1 are stored as 1. */
NXPLAT_API void nxscreen_SetSize(int width, int height);
/* Returns 1; null out-pointers are skipped. */
NXPLAT_API int nxscreen_GetSize(int* width, int* height);

/* The compression of the library's AVI videos, chosen by the host before a recording starts (in place of
 * a compression dialog): NX_VIDEO_RGB24 uncompressed 24-bit frames (the default), NX_VIDEO_GREY8 8-bit
 * grey frames with a palette, NX_VIDEO_CANCEL the user cancelled, so a recording does not start. Any
 * other value is taken as NX_VIDEO_RGB24. */
#define NX_VIDEO_RGB24 0
#define NX_VIDEO_GREY8 1
#define NX_VIDEO_CANCEL 2
NXPLAT_API void nxvideo_SetCompression(int choice);
/* Returns the choice in force. */
NXPLAT_API int nxvideo_GetCompression(void);

#endif
