// AviExport: the recording of the simulated motion as an AVI file or a sequence of numbered BMP files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/AviWriter.h"

struct NxWindow;
namespace plat {
class Bitmap;
class Dc;
}  // namespace plat

// One recording at a time, driven by the host frame by frame from its own thread: Start returns the
// number of frames, Frame draws frame n off-screen with the 3D view's camera at the frame's time, marks
// it with the overlay text and writes it, End closes the file. The time scale, the frame rate and the
// text colour persist between recordings.
class AviExport {
public:
    struct TextColor {
        uint8_t r = 0, g = 0, b = 0;
    };

    // Mode 0 writes "<path>.avi" at 30 frames per second with the compression the host chose
    // beforehand; any other mode writes "<path>0001.bmp" on at the frame rate clamped to [1, 100]. An
    // open recording is ended first. Returns the frame count over the evaluated interval, 0 on failure:
    // no ready renderer, no simulation, a null path, a side below 1, a frame too large to count, a
    // cancelled compression, a file that cannot be created. A failed start releases all it took.
    int Start(NxWindow* owner, const wchar_t* path, int mode, int width, int height, double timeScale);
    // 1 when frame n was drawn and written; 0 without a ready renderer, a simulation or an open
    // recording, for another size than the recording's, and when the frame cannot be written.
    int Frame(NxWindow* window, int n, int width, int height);
    // Ends the recording: the AVI gets its index; everything is released. A second call does nothing.
    void End();

    // The frame rate of BMP sequences, stored as given (clamped when a recording starts).
    void SetFrameRate(int rate) { frameRate = rate; }
    int GetFrameRate() const { return frameRate; }
    // The low 8 bits of each component.
    void SetTextColor(int r, int g, int b) { textColor = {uint8_t(r), uint8_t(g), uint8_t(b)}; }
    TextColor GetTextColor() const { return textColor; }

    bool IsRecording() const { return recording; }
    // The simulated time of frame n of the open recording, s.
    double FrameTime(int n) const;
    // The time and, per shown body, its name, speed, distance and acceleration, in lines of 16 pixels
    // from (10, 10) over the frame buffer of the recording; lines at or below the frame's bottom are
    // left out, the last one cut to the rows that remain.
    void WriteOverlay(int width, int height, double t);
    // The pixel rows of the last frame, bottom-up, each padded to 4 bytes: blue, green, red or grey.
    const std::vector<uint8_t>& FramePixels() const { return pixels; }
    int64_t Stride() const { return format.Stride(); }

private:
    void DrawOverlayText(int x, int y, int width, int height, const wchar_t* text);
    void DrawFrame(NxWindow* window, int n, int width, int height);
    void ConvertReadPixels();
    bool WriteBmp(int n) const;
    bool MakeOverlayStrip(int width);
    void Release();

    int mode = 0;
    double timeScale = 1.0;
    int frameRate = 20;
    int streamRate = 30;
    TextColor textColor;
    bool recording = false;
    std::wstring basePath;
    plat::AviFormat format;
    std::unique_ptr<plat::AviWriter> writer;
    std::vector<uint8_t> readBack;  // what the renderer reads: red, green, blue, unpadded, bottom-up
    std::vector<uint8_t> pixels;    // the frame as written
    std::unique_ptr<plat::Dc> overlayDc;
    std::unique_ptr<plat::Bitmap> overlayBitmap;
};

// The recording of the process; host thread only.
extern AviExport g_aviExport;
