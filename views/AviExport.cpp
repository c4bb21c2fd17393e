// AviExport: the frames drawn off-screen through the current renderer, read back, marked with the
// overlay text and written as AVI samples or BMP files.
#include "views/AviExport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "geometry/VectorMath.h"
#include "platform/Dc.h"
#include "platform/Files.h"
#include "platform/PixelSurface.h"
#include "platform/Screen.h"
#include "scene/RoadManager.h"
#include "simulation/Simulation.h"
#include "views/BackgroundImage.h"
#include "views/PaintLayers.h"
#include "views/RenderState.h"
#include "views/RendererModule.h"
#include "views/SelectWindow.h"
#include "views/Theme.h"
#include "views/ViewState.h"

// Records simulated motion one frame at a time. Start fixes the size, pixel format and rate and
// sizes the buffers; Frame then draws the scene at the time FrameTime gives, reads the picture
// into readBack, converts it into pixels, stamps the overlay text there and hands the bytes to the
// AVI writer or a BMP file. Frame works only between a successful Start and End, and only at the
// size given to Start, because the buffers are not resized in between. Exceptions inside Start and
// Frame are turned into a return of 0.
AviExport g_aviExport;

namespace {

constexpr double kMinTimeScale = 0.05, kMaxTimeScale = 1.0;
constexpr int kAviRate = 30, kMinFrameRate = 1, kMaxFrameRate = 100;
constexpr int kLineHeight = 16, kOverlayLeft = 10, kOverlayTop = 10;
constexpr int kBitmapHeaderBytes = 40, kFileHeaderBytes = 14;
// The frame buffer of a recording holds a header and a grey palette besides the rows.
constexpr int64_t kFrameBufferExtra = kBitmapHeaderBytes + 256 * 4;
constexpr int64_t kMaxFrameBuffer = INT32_MAX;
constexpr double kNear = 0.001, kFar = 10000;
const Vector4 kWhite(1, 1, 1, 1), kGridMinorGrey(0.9, 0.9, 0.9, 1), kGridMajorGrey(0.8, 0.8, 0.8, 1),
    kBlack(0, 0, 0, 1);
constexpr plat::Color kStripWhite = plat::Rgb(255, 255, 255);

// The negated test also catches NaN, which fails any comparison, so NaN, zero and negative scales
// become 0.05. Start divides by the result, so it must stay above zero.
double ClampTimeScale(double s) {
    if (!(s > kMinTimeScale)) return kMinTimeScale;
    return s >= kMaxTimeScale ? kMaxTimeScale : s;
}

// Rates of 1 or less give 1 and rates of 100 or more give 100, while 24 stays 24. The result is
// never zero, which FrameTime needs for its division.
int ClampFrameRate(int rate) {
    return rate < 2 ? kMinFrameRate : rate >= kMaxFrameRate ? kMaxFrameRate : rate;
}

// Stores the low byte first whatever the byte order of the machine: 0x4D42 becomes 0x42, 0x4D, the
// letters BM that open a bitmap file.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The bitmap information header of the format, as a BMP file stores it.
void PutBitmapHeader(std::vector<uint8_t>& out, const plat::AviFormat& f) {
    Put32(out, kBitmapHeaderBytes);
    Put32(out, uint32_t(f.width));
    // A positive height tells readers that the rows run bottom-up, which is how the pixels buffer
    // holds them.
    Put32(out, uint32_t(f.height));
    Put16(out, 1);
    Put16(out, uint16_t(f.bitCount));
    Put32(out, 0);
    Put32(out, uint32_t(f.ImageSize()));
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, uint32_t(f.palette.size()));
    Put32(out, 0);
}

void ForEachManager(std::initializer_list<SceneManagerBase*> managers, RefAPI& r) {
    for (SceneManagerBase* m : managers)
        if (m) m->DrawAll(&r, 0);
}

}  // namespace

double AviExport::FrameTime(int n) const {
    RefPtr<Simulation> sim = g_simulation;
    const double minTime = sim ? sim->GetMinTime() : 0;
    // Only mode 0 applies the time scale. Frame 60 of an AVI at scale 0.5 shows 60 / 30 * 0.5 = 1
    // s after the start, so playback runs at half speed; in a BMP sequence at 20 frames per second
    // it shows 3 s.
    return double(n) / double(streamRate) * (mode == 0 ? timeScale : 1.0) + minTime;
}

bool AviExport::MakeOverlayStrip(int width) {
    std::unique_ptr<plat::Dc> screen = plat::GetScreenDc();
    overlayDc = plat::Dc::CreateCompatible(screen.get());
    overlayBitmap = overlayDc ? overlayDc->CreateCompatibleBitmap(width, kLineHeight) : nullptr;
    // On failure the half-made strip stays in the members, and the caller has to call Release to
    // drop it.
    if (!overlayDc || !overlayBitmap) return false;
    overlayDc->SelectBitmap(overlayBitmap.get());
    overlayDc->SelectFont(nullptr);
    overlayDc->SelectPen(plat::Pen::Solid(0, plat::Rgb(0, 0, 0)));
    return true;
}

void AviExport::Release() {
    if (writer) writer->Close();
    writer.reset();
    recording = false;
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity
    // of a full frame.
    std::vector<uint8_t>().swap(readBack);
    std::vector<uint8_t>().swap(pixels);
    // The context goes before the bitmap because the bitmap is still selected into it.
    overlayDc.reset();
    overlayBitmap.reset();
}

void AviExport::End() {
    Release();
}

int AviExport::Start(NxWindow*, const wchar_t* path, int mode_, int width, int height, double scale) {
    try {
        Release();  // an open recording gets its index before a new one starts
        mode = mode_;
        timeScale = ClampTimeScale(scale);
        RefPtr<Simulation> sim = g_simulation;
        if (!IsRendererReady(g_renderer) || !sim || !path || width < 1 || height < 1) return 0;
        // No picture is larger than a pixel surface, which also keeps every size below in range.
        if (width > plat::PixelSurface::kMaxSide || height > plat::PixelSurface::kMaxSide) return 0;
        format = plat::AviFormat{width, height, 24, {}};
        // The test uses the 24-bit size even though the format may drop to 8 bits below; that only
        // makes the picture smaller, so the limit still holds.
        if (format.ImageSize() + kFrameBufferExtra > kMaxFrameBuffer) return 0;
        if (!MakeOverlayStrip(width)) return Release(), 0;
        basePath = path;
        streamRate = mode == 0 ? kAviRate : ClampFrameRate(frameRate);
        if (mode == 0) {
            const int choice = plat::GetVideoCompression();
            // Colour is tried first, and 8-bit grey is used only when the chosen compression
            // refuses 24 bits.
            if (!plat::CompressionAccepts(choice, 24)) {
                format.bitCount = 8;
                // Entry i has i in all three components, for example 128 gives 0x808080, so a
                // pixel's index is also its grey level.
                for (uint32_t i = 0; i < 256; ++i) format.palette.push_back(i << 16 | i << 8 | i);
                if (!plat::CompressionAccepts(choice, 8)) return Release(), 0;  // a cancelled choice
            }
            const std::wstring file = basePath + L".avi";
            plat::DeleteFile(file.c_str());
            writer = std::make_unique<plat::AviWriter>();
            if (!writer->Open(file.c_str()) || !writer->SetFormat(format, uint32_t(streamRate), 1)) {
                // Release closes the writer first, so that the delete does not meet a file that is
                // still open.
                Release();
                plat::DeleteFile(file.c_str());
                return 0;
            }
        }
        // The two buffers differ in row length: at a width of 5 pixels in 24 bits a row takes 15
        // bytes here and 16 in pixels, where it is padded.
        readBack.assign(size_t(width) * size_t(height) * 3, 0);
        pixels.assign(size_t(format.ImageSize()), 0);
        recording = true;
        const double span = sim->GetMaxTime() - sim->GetMinTime();
        // Ten simulated seconds give 10 / 0.5 * 30 = 600 AVI frames at scale 0.5, or 200 BMP
        // frames at rate 20. A partial last frame is dropped, and the cap keeps the conversion to
        // int in range.
        const double frames = mode == 0 ? span / timeScale * kAviRate : span * streamRate;
        return int(std::min(std::trunc(frames), double(INT32_MAX)));
    } catch (...) {
        Release();
        return 0;
    }
}

void AviExport::DrawFrame(NxWindow* window, int n, int width, int height) {
    RefAPI& r = *g_renderer;
    RefPtr<Simulation> sim = g_simulation;
    sim->SetPlaying(true);
    const double t = FrameTime(n);
    // This is a copy, so the export's viewport and the body tracking below leave the camera of the
    // 3D view unchanged.
    ViewCamera c = g_wnd3D.camera;
    c.SetViewport(Viewport(0, 0, width, height, kNear, kFar), kPi / 3);
    if (TraceBodyId >= 0) c = Wnd3D::FollowCamera(c, *sim, t);
    r.SetCamera(c);
    r.SetBackgroundTime(g_backgroundImage.BackgroundTime(t));
    if (r.IsSoftware()) {
        r.BeginFrame(window, g_theme.GetBackgroundColor());
    } else {
        r.BeginFrame(window, kWhite);
        r.DrawSky(L"sky");
        r.DrawGrid(L"grid", Vector2(0, 0), kGridMinorGrey, kGridMajorGrey, kBlack);
        if (g_backgroundImage.show && g_backgroundImage.GetFileName()[0]) {
            r.FlushDrawList();
            r.DrawBackground(g_backgroundImage.GetFileName(), g_backgroundImage.size, g_backgroundImage.position);
        }
    }
    r.FlushDrawList();
    r.SetLineColor(g_theme.GetForegroundColor());
    r.BeginScene(0);
    DrawTerrain(*sim, r);
    sim->DrawBodies(&r, t, 0);
    sim->DrawBodyExtras(&r, t);
    r.FlushDrawList();
    const SceneManagers& scene = sim->Scene();
    // Signs are drawn whatever the text switch says; junctions, polygons, points, lines, axes,
    // tracks and texts below depend on it.
    ForEachManager({scene.signs.Get()}, r);
    r.FlushDrawList();
    if (g_renderState.text) {
        RoadManager::DrawJunctionsIn(scene.roads.Get(), &r);
        ForEachManager({scene.polys.Get()}, r);
        r.FlushDrawList();
        ForEachManager({scene.points.Get(), scene.lines.Get(), scene.axes.Get(), scene.tracks.Get(),
                        scene.texts.Get()},
                       r);
        r.FlushDrawList();
    }
    // The read comes after the last flush so that the queued drawing is in the picture. The
    // overlay must follow the conversion, which overwrites the pixels of each row.
    r.ReadPixels(readBack.data(), width, height);
    ConvertReadPixels();
    WriteOverlay(width, height, t);
}

// Red, green, blue rows into padded rows of blue, green, red, or of grey levels.
void AviExport::ConvertReadPixels() {
    // Both buffers run bottom-up, so rows keep their order and only the padding and the component
    // layout change.
    const size_t w = size_t(format.width), stride = size_t(format.Stride());
    for (int y = 0; y < format.height; ++y) {
        const uint8_t* in = readBack.data() + size_t(y) * w * 3;
        uint8_t* out = pixels.data() + size_t(y) * stride;
        for (size_t x = 0; x < w; ++x, in += 3) {
            if (format.bitCount == 24) {
                out[3 * x] = in[2];
                out[3 * x + 1] = in[1];
                out[3 * x + 2] = in[0];
            } else {
                // The weights add up to 256, so the shift by 8 maps white to exactly 255; pure red
                // gives 77 * 255 >> 8 = 76.
                out[x] = uint8_t((77 * in[0] + 151 * in[1] + 28 * in[2]) >> 8);
            }
        }
    }
}

bool AviExport::WriteBmp(int n) const {
    wchar_t number[16];
    // Frame numbers start at 0 and file numbers at 1, so frame 0 goes to "0001.bmp". Four digits
    // is a minimum: frame 9999 gets "10000.bmp".
    std::swprintf(number, 16, L"%04d.bmp", n + 1);
    const std::wstring name = basePath + number;
    std::vector<uint8_t> head;
    // This is also the offset of the pixel data: 14 + 40 = 54 bytes when the palette is empty.
    const uint32_t headers = kFileHeaderBytes + kBitmapHeaderBytes + 4 * uint32_t(format.palette.size());
    Put16(head, 0x4D42);
    Put32(head, uint32_t(format.ImageSize()) + headers);
    Put32(head, 0);
    Put32(head, headers);
    PutBitmapHeader(head, format);
    for (uint32_t entry : format.palette) Put32(head, entry);
    FILE* f = plat::OpenFile(name.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size() &&
              std::fwrite(pixels.data(), 1, pixels.size(), f) == pixels.size();
    // fclose stands first so that the file is closed even after a short write, and a failure to
    // flush on closing also counts as a failed frame.
    return std::fclose(f) == 0 && ok;
}

int AviExport::Frame(NxWindow* window, int n, int width, int height) {
    try {
        if (!IsRendererReady(g_renderer) || !g_simulation || !recording) return 0;
        // Another size would not fit the buffers and row length that Start set up.
        if (width != format.width || height != format.height) return 0;
        DrawFrame(window, n, width, height);
        if (mode == 0) return writer && writer->WriteFrame(pixels.data(), int64_t(pixels.size())) ? 1 : 0;
        return WriteBmp(n) ? 1 : 0;
    } catch (...) {
        // A failed frame leaves the recording open, so End is still needed to close it.
        return 0;
    }
}

void AviExport::DrawOverlayText(int x, int y, int width, int height, const wchar_t* text) {
    if (x < 0 || x >= width || y < 0 || y >= height || !overlayDc || !overlayBitmap) return;
    // The strip is shared by all lines, so it is wiped to white first. White then acts as the
    // transparent colour: any other pixel is stamped in full text colour, without blending.
    overlayDc->FillRect({0, 0, width, kLineHeight}, plat::Brush::Solid(kStripWhite));
    overlayDc->TextOut(0, 0, text);
    // Clips the line to the frame: with a height of 50 and y = 42, only 8 of the 16 rows are
    // copied.
    const int rows = std::min(kLineHeight, height - y), columns = std::min(width - x, overlayDc->Width());
    const size_t stride = size_t(format.Stride());
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (overlayDc->GetPixel(c, r) == kStripWhite) continue;
            // y counts from the top but the rows are stored bottom-up: at height 480 and y = 10,
            // the first text row lands in row 469.
            uint8_t* row = pixels.data() + size_t(height - y - 1 - r) * stride;
            if (format.bitCount == 24) {
                uint8_t* p = row + 3 * size_t(x + c);
                p[0] = textColor.b;
                p[1] = textColor.g;
                p[2] = textColor.r;
            } else {
                // Index 0 is black in the grey palette; the chosen text colour has no effect in
                // 8-bit frames.
                row[x + c] = 0;
            }
        }
}

void AviExport::WriteOverlay(int width, int height, double t) {
    if (!recording || width != format.width || height != format.height) return;
    RefPtr<Simulation> sim = g_simulation;
    if (!sim) return;
    wchar_t line[512];
    std::swprintf(line, 512, L"t = %.3f s", t);
    DrawOverlayText(kOverlayLeft, kOverlayTop, width, height, line);
    int y = kOverlayTop + kLineHeight;
    const double step = sim->GetIntegrationStep();
    for (const RefPtr<Body>& body : sim->Bodies()) {
        // Fixed, disabled and parent-following bodies get no lines, nor do bodies with no value
        // switched on, so no name stands alone.
        if (!body || body->IsFixed() || body->FollowsParent() || body->IsDisabled()) continue;
        if (!body->showSpeed && !body->showDistance && !body->showAcceleration) continue;
        DrawOverlayText(kOverlayLeft, y, width, height, body->GetName());
        y += kLineHeight;
        const BodyKey state = body->GetState(t);
        const double v = Vector3::Length(state.linearVelocity);
        if (body->showSpeed) {
            // The factor 3.6 turns m/s into km/h: 10 m/s prints as 36.00.
            std::swprintf(line, 512, L"     v = %.2f km/h", v * 3.6);
            DrawOverlayText(kOverlayLeft, y, width, height, line);
            y += kLineHeight;
        }
        if (body->showDistance) {
            std::swprintf(line, 512, L"     s = %.2f m", state.distance);
            DrawOverlayText(kOverlayLeft, y, width, height, line);
            y += kLineHeight;
        }
        if (body->showAcceleration) {
            // This is the change of speed over the last integration step, not the length of the
            // acceleration vector: 20 m/s after 19.95 m/s with a step of 0.01 s gives 5, braking
            // gives a negative value, and a turn at constant speed gives 0. A step of zero prints
            // 0 instead of dividing.
            const double a = step > 0 ? (v - Vector3::Length(body->GetState(t - step).linearVelocity)) / step : 0;
            std::swprintf(line, 512, L"     a = %.2f m/s2", a);
            DrawOverlayText(kOverlayLeft, y, width, height, line);
            y += kLineHeight;
        }
    }
}
