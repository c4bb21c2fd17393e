// DampedWheelDrawing: a wheel's tyre track, its cylinder in the 3D view and its outline in the top view.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/Matrix3.h"
#include "geometry/OnceLoggedFailure.h"
#include "geometry/OrientedBox.h"
#include "geometry/Quaternion.h"
#include "geometry/SurfacePart.h"
#include "refapi.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"
#include "vehicles/DampedWheel.h"
#include "vehicles/SymbolMesh.h"
#include "vehicles/TrackStrip.h"
#include "views/Theme.h"

namespace {

// The track is drawn this far above the ground along the ground normal.
constexpr double kTrackLift = 0.05;
// The car type whose wheels have a shader of their own, and the two shaders.
constexpr int32_t kCarTypeWithOwnWheels = 6;
constexpr const wchar_t* kWheelShader = L"wheel1";
constexpr const wchar_t* kOwnWheelShader = L"wheel2";
// The box of the unit cylinder (radius 1 about z, height 1) that is tested against the view.
constexpr Vector3 kCylinderBoxSize{2, 2, 1};
// How much fainter the outline is once its time lies past the car's valid keys.
constexpr double kStaleFactor = 0.33;
const Vector4 kWhite{1, 1, 1, 1};

// The wheel centre's frame at t in the world: steer about the car's z axis, then the translation to the
// centre (r above the contact point under the mount), then the car's rotation and position.
Matrix4 WheelCentreFrame(const DampedWheel& wheel, const WheelState& s, const BodyKey& b) {
    const Vector3& m = wheel.mountPoint;
    const Vector3& o = s.mountOffset;
    Matrix4 toCentre =
        Matrix4::Translation(m.x + o.x, m.y + o.y, m.z + wheel.radius + o.z - s.travel - wheel.restDistance);
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(b.orientation));
    return Matrix4::RotationZ(s.steer) * toCentre * Matrix4::FromRotation(turn, 0, 0, 0) *
           Matrix4::TranslationV(b.position);
}

// Draws a track's runs as lines or as ribbons; the ribbon of a run starts and ends transparent.
class TrackPainter {
public:
    TrackPainter(RefAPI* renderer_, double width_)
        : renderer(renderer_), width(width_), lines(!renderer_->IsView3D() || renderer_->IsSoftware()) {}

    // The segment from prev to p; `first` opens a run, `last` says that the run ends at p.
    void Segment(const TracePoint& prev, const TracePoint& p, bool first, bool last) {
        Vector3 a = prev.point + prev.normal * kTrackLift;
        Vector3 b = p.point + p.normal * kTrackLift;
        if (lines) {
            renderer->DrawLine(a, b);
            return;
        }
        Vector3 d = p.point - prev.point;
        if (first) {
            Vector3 s = HalfAcross(d, prev.normal) * width;
            startMinus = a - s;
            startPlus = a + s;
            startAlpha = 0;
        }
        Vector3 e = HalfAcross(d, p.normal) * width;
        double endAlpha = last ? 0 : 1;
        const Vector3 corners[4] = {startMinus, startPlus, b - e, b + e};
        DrawStripQuad(renderer, corners, prev.normal, p.normal, startAlpha, endAlpha);
        startMinus = corners[2];
        startPlus = corners[3];
        startAlpha = endAlpha;
    }

private:
    RefAPI* renderer;
    double width;
    bool lines;
    Vector3 startMinus, startPlus;
    double startAlpha = 0;
};

}  // namespace

void DampedWheel::DrawTrack(RefAPI* renderer, double t) {
    if (!renderer) return;
    if (t <= kBodyUnset) t = simulation ? simulation->GetAnimationTime() : 0;
    int k = simulation ? simulation->KeyFromTime(t) : 0;
    SurfacePart part(k >= 1 ? k : 0, L"track", 0, g_theme.GetTraceColor(), kWhite);
    renderer->AddToDrawList(this, Matrix4::Identity(), part);
}

// The points are copied under the simulation's lock, so the worker may go on appending (or cutting back
// a re-evaluated wheel's track) while the copy is drawn. Called from inside the renderer's flush: a
// failure ends this track, not the rest of the draw list.
void DampedWheel::DrawCustom(RefAPI* renderer, int partId, const Matrix4&) {
    static OnceLoggedFailure failure(L"... DampedWheel::DrawCustom failed");
    if (renderer) failure.Run([&] { DrawTrackPoints(renderer, partId); });
}

void DampedWheel::DrawTrackPoints(RefAPI* renderer, int partId) const {
    Array<TracePoint> points;
    if (!CopyTrace(points) || points.Count() == 0) return;
    bool playing = simulation && simulation->IsPlaying();
    double end = 0;
    if (playing)
        end = std::min(simulation->TimeFromKey(partId),
                       simulation->GetTime() - simulation->GetIntegrationStep());
    TrackPainter painter(renderer, width);
    const TracePoint* prev = nullptr;
    bool first = false;
    for (int i = 0; i < points.Count(); ++i) {
        const TracePoint& p = points[i];
        if (playing && p.time >= end) break;
        if (p.brk) {
            prev = nullptr;
            continue;
        }
        if (!prev) {
            prev = &p;
            first = true;
            continue;
        }
        bool last = i + 1 < points.Count() && points[i + 1].brk;
        painter.Segment(*prev, p, first, last);
        first = false;
        prev = &p;
    }
}

void DampedWheel::Draw(RefAPI* renderer, double t) {
    if (!renderer || !car) return;
    SymbolMesh* mesh = SharedMesh();
    if (!mesh || !mesh->surface) return;
    WheelState s = GetState(t);
    BodyKey b = car->GetState(t);
    double spin = s.spinAngle;
    // Before time 0 the wheel rolls with the kinematic speed: the angle it has turned through since then.
    if (t < 0 && radius != 0) spin = Vector3::Length(b.linearVelocity) * t / radius;
    Matrix4 m = mesh->modelMatrix * Matrix4::RotationX(std::numbers::pi / 2) *
                Matrix4::Scale(radius, width, radius) * Matrix4::RotationY(spin) *
                WheelCentreFrame(*this, s, b);
    if (renderer->IsBoxOutside(OrientedBox(BoundingBox(Vector3(), kCylinderBoxSize), m))) return;
    bool own = car->GetType() == kBodyTypeCar && car->GetCarType() == kCarTypeWithOwnWheels;
    const Surface& cylinder = *mesh->surface;
    SurfacePart part(0, 0, cylinder.vertices.Count(), cylinder.faces.Count(),
                     own ? kOwnWheelShader : kWheelShader, 0, 0, g_theme.GetTireColor(), kWhite);
    renderer->AddToDrawList(mesh->surface.Get(), m, part);
}

void DampedWheel::DrawPath(RefAPI* renderer, double t) {
    if (!renderer || !car) return;
    double intensity = g_theme.GetInactiveBodyIntensity();
    if (t >= car->validUntil) intensity *= kStaleFactor;
    Vector4 tyre = g_theme.GetTireColor();
    renderer->SetLineColor(Vector4(tyre.x, tyre.y, tyre.z, tyre.w * intensity));
    renderer->SetFillColor(kWhite);
    Matrix4 m = WheelCentreFrame(*this, GetState(t), car->GetState(t));
    double r = radius, h = width / 2;
    Vector3 corners[4] = {{-r, -h, 0}, {r, -h, 0}, {r, h, 0}, {-r, h, 0}};
    for (Vector3& c : corners) c = Matrix4::TransformPoint(c, m);
    for (int i = 0; i < 4; ++i) renderer->DrawLine(corners[i], corners[(i + 1) % 4]);
}
