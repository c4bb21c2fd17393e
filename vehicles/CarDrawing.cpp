// CarDrawing: a car's model, wheels, hitch, top-view marker, direction line, box, paths, tyre tracks and
// the tyre marks of its braking before the first impact.
#include <algorithm>
#include <cmath>

#include "geometry/Matrix3.h"
#include "geometry/OrientedBox.h"
#include "geometry/Quaternion.h"
#include "geometry/SurfacePart.h"
#include "refapi.h"
#include "simulation/Simulation.h"
#include "vehicles/Car.h"
#include "vehicles/CarTypes.h"
#include "vehicles/TrackStrip.h"
#include "views/Theme.h"

namespace {

// The car types that are drawn with a hitch.
constexpr int32_t kTwoAxisTrailer = 2;
constexpr int32_t kPointTrailer = 3;
constexpr int32_t kSteeredTrailer = 4;
// Length of the stubs that mark a two-axis hitch and its coupling point.
constexpr double kStubLength = 0.1;
// The marker's arrow at axle 1: half its width and its length, m.
constexpr double kArrowHalfWidth = 0.2;
constexpr double kArrowLength = 0.3;
// How much fainter the marker's direction line is once its time lies past the valid keys.
constexpr double kStaleFactor = 0.33;
// Pre-impact marks: their height above the tyre's contact point, the path length between two samples at
// the segment's mean speed, the shortest sample step and the most samples per segment.
constexpr double kMarkLift = 0.05;
constexpr double kMarkSpacing = 0.2;
constexpr double kMinSampleStep = 0.01;
constexpr int kMaxSamples = 1000;
const Vector4 kWhite{1, 1, 1, 1};

// Body frame to world at a state: rotation, then position (row vectors).
Matrix4 BodyFrame(const BodyKey& b) {
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(b.orientation));
    return Matrix4::FromRotation(turn, 0, 0, 0) * Matrix4::TranslationV(b.position);
}

Vector3 ToWorld(const BodyKey& b, const Vector3& p) {
    return Quaternion::Rotate(b.orientation, p) + b.position;
}

// The x of axle 1 from the reference point (the type's when the car has no wheels).
double FrontAxleX(const Car& car) {
    const DampedWheel* wheel = car.GetWheel(0);
    return wheel ? wheel->mountPoint.x : CarTypeRow(car.GetCarType()).axle1;
}

// The z of the model's top in the car frame.
double ModelTop(const Car& car) {
    if (const BoxTreeNode* tree = car.GetTree())
        return Matrix4::TransformPoint(tree->box.GetMaxCorner(), car.modelMatrix).z;
    return car.GetSize().z - car.GetCOGheight() - car.massProperties.centreOffset.z;
}

// A line of 1 m from the top of the model along the direction of travel at the state.
void DrawTravelLine(RefAPI* renderer, const Car& car, const BodyKey& b) {
    Vector3 top = ToWorld(b, {0, 0, ModelTop(car)});
    renderer->DrawLine(top, top + Vector3::Normalized(b.linearVelocity));
}

bool OutsideView(RefAPI* renderer, const Car& car, double t) {
    const BoxTreeNode* tree = car.GetTree();
    return tree && renderer->IsBoxOutside(OrientedBox(tree->box, car.GetTransform(t)));
}

// The car's up axis in the world under a frame.
Vector3 UpAxis(const Matrix4& frame) {
    return Vector3::Normalized(Matrix4::TransformDirection(Vector3::UnitZ(), frame));
}

// The sampling of one braking segment's marks: samples at from + i x step for i = 1 .. count.
struct MarkSpan {
    double from, to, step;
    int count;
};

}  // namespace

void Car::Draw(RefAPI* renderer, double time, int key) {
    if (!renderer) return;
    Body::Draw(renderer, time, key);
    if (time < 0) {
        // Before the impact the car follows its kinematic path: its front wheels point along it.
        BodyKey b = GetState(time);
        Vector3 v = Matrix3::TransformTransposed(Quaternion::ToMatrix3(b.orientation), b.linearVelocity);
        Steer(std::atan2(v.y, v.x), -1, true);
    }
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->Draw(renderer, time);
    DrawHitch(renderer, time);
}

void Car::DrawHitch(RefAPI* renderer, double time) {
    if (!renderer) return;
    int32_t type = carType;
    if (type == kPointTrailer || type == kSteeredTrailer) {
        const Vector3& c = massProperties.centreOffset;
        Matrix4 f = Matrix4::Translation(FrontAxleX(*this) + c.x, 0, hitch[2] - cogHeight) * BodyFrame(GetState(time));
        if (type == kSteeredTrailer) f = Matrix4::RotationZ(GetAxleSteering(1, time)) * f;
        double w = GetAxleWidth(1);
        Vector3 a = Matrix4::TransformPoint({0, w / 2, 0}, f);
        Vector3 b = Matrix4::TransformPoint({0, -w / 2, 0}, f);
        Vector3 tip = GetHitchPoint(time);
        if (type == kSteeredTrailer) {
            // The drawbar of length h0 points from the axle's hitch towards where it is coupled.
            Vector3 centre = Matrix4::TransformPoint({0, hitch[3], 0}, f);
            Vector3 target = GetCouplingPoint(time);
            Vector3 d = a - b;
            Vector3 across = Vector3::Cross(d, Vector3::Cross(target - centre, d));
            tip = centre + Vector3::Normalized(across) * hitch[0];
        }
        renderer->DrawLine(tip, a);
        renderer->DrawLine(tip, b);
        renderer->DrawLine(a, b);
    } else if (type == kTwoAxisTrailer) {
        Vector3 h = GetHitchPoint(time);
        Quaternion q = GetState(time).orientation;
        renderer->DrawLine(h, h - Quaternion::Rotate(q, {kStubLength, 0, 0}));
        renderer->DrawLine(h, h - Quaternion::Rotate(q, {0, 0, kStubLength}));
    }
}

void Car::DrawMarker(RefAPI* renderer, double time) {
    if (!renderer) return;
    Body::DrawMarker(renderer, time);
    if (OutsideView(renderer, *this, time)) return;
    BodyKey b = GetState(time);
    double xf = FrontAxleX(*this) + massProperties.centreOffset.x;
    double zu = height - cogHeight;
    Vector3 arrow[3] = {ToWorld(b, {xf, kArrowHalfWidth, zu}), ToWorld(b, {xf + kArrowLength, 0, zu}),
                        ToWorld(b, {xf, -kArrowHalfWidth, zu})};
    for (int i = 0; i < 3; ++i) renderer->DrawLine(arrow[i], arrow[(i + 1) % 3]);
    Vector4 tyre = g_theme.GetTireColor();
    double alpha = g_theme.GetInactiveBodyIntensity() * (time >= validUntil ? kStaleFactor : 1) * tyre.w;
    renderer->SetLineColor(Vector4(tyre.x, tyre.y, tyre.z, alpha));
    DrawTravelLine(renderer, *this, b);
    if (time >= 0)
        for (RefPtr<DampedWheel>& wheel : wheels) wheel->DrawPath(renderer, time);
}

void Car::DrawDirectionLine(RefAPI* renderer, double time) {
    if (!renderer || !tree || OutsideView(renderer, *this, time)) return;
    renderer->SetLineColor(g_theme.GetTireColor());
    DrawTravelLine(renderer, *this, GetState(time));
}

void Car::DrawOrientedBox(RefAPI* renderer, double time) {
    if (!renderer || !tree) return;
    const BoundingBox& root = tree->box;
    BoundingBox fitted(root.centre, {root.size.x, root.size.y - 2 * overlappedPart, root.size.z});
    OrientedBox box(fitted, GetTransform(time));
    if (renderer->IsBoxOutside(box)) return;
    renderer->DrawBox(box, time == 0);
}

void Car::DrawPath(RefAPI* renderer, double time, double interval) {
    if (!renderer) return;
    if (simulation && time < validUntil) {
        double at = std::min(time + interval, validUntil - simulation->GetIntegrationStep());
        for (int i = 0; i < std::min(wheels.Count(), 2); ++i) wheels[i]->DrawPath(renderer, at);
    }
    Body::DrawPath(renderer, time, interval);
}

void Car::DrawTracks(RefAPI* renderer, double time) {
    if (!renderer) return;
    for (RefPtr<DampedWheel>& wheel : wheels) wheel->DrawTrack(renderer, time);
    Simulation* owner = Owner();
    if (time <= kBodyUnset) time = owner ? owner->GetAnimationTime() : 0;
    int k = simulation ? simulation->KeyFromTime(time) : 0;
    SurfacePart part(-k > 0 ? -k : 0, L"track", 0, g_theme.GetTraceColor(), kWhite);
    renderer->AddToDrawList(trackSurface.Get(), Matrix4::Identity(), part);
}

void Car::BuildTrackMarks(RefAPI* renderer, int n) {
    if (!renderer || !simulation) return;
    Simulation* owner = Owner();
    bool playing = owner && owner->IsPlaying();
    double step = simulation->GetIntegrationStep();
    double shown = KeyToTime(-n, 0, step);
    double threshold = simulation->GetGravity() * GetAdhesion() * g_theme.GetVisibleTrack();
    bool lines = !renderer->IsView3D() || renderer->IsSoftware();
    int axleWheels = std::min(wheels.Count(), 2);
    for (const KinematicSegment& segment : segments) {
        if (playing && shown < segment.startTime) break;
        // A segment at constant speed has no deceleration, whatever its acceleration field holds.
        if (segment.HasConstantSpeed() || !(std::fabs(segment.acceleration) >= threshold) ||
            segment.endDistance == segment.startDistance)
            continue;
        MarkSpan span{segment.startTime + segment.lagTime, segment.endTime, 0, 0};
        if (playing && shown < span.to) span.to = shown;
        span.step = std::max(kMarkSpacing * (segment.endTime - segment.startTime) /
                                 (segment.endDistance - segment.startDistance),
                             kMinSampleStep);
        if (std::fabs(span.to - span.from) / span.step > kMaxSamples)
            span.step = std::fabs(span.to - span.from) / kMaxSamples;
        if (!(span.step > 0) || !std::isfinite(span.from) || !std::isfinite(span.to)) continue;
        // The rounding allowance keeps the sample that falls on the end of the span.
        span.count = int(std::min(std::floor((span.to - span.from) / span.step + 1e-9), double(kMaxSamples)));

        Matrix4 previousFrame = BodyFrame(GetState(span.from));
        double previousAlpha = 0;
        for (int i = 1; i <= span.count; ++i) {
            double t = span.from + i * span.step;
            double alpha = i == span.count ? 0 : 1;
            Matrix4 frame = BodyFrame(GetState(t));
            Vector3 previousUp = UpAxis(previousFrame), up = UpAxis(frame);
            for (int w = 0; w < axleWheels; ++w) {
                const DampedWheel& wheel = *wheels[w];
                // 5 cm above the tyre's contact point under the mount.
                auto markPoint = [&](double at, const Matrix4& m) {
                    WheelState s = wheel.GetState(at);
                    Vector3 p = wheel.mountPoint + s.mountOffset;
                    p.z -= s.travel + wheel.restDistance - kMarkLift;
                    return Matrix4::TransformPoint(p, m);
                };
                Vector3 from = markPoint(t - span.step, previousFrame), to = markPoint(t, frame);
                if (lines) {
                    renderer->DrawLine(from, to);
                    continue;
                }
                Vector3 e = to - from;
                Vector3 sFrom = HalfAcross(e, previousUp) * wheel.width, sTo = HalfAcross(e, up) * wheel.width;
                const Vector3 corners[4] = {from - sFrom, from + sFrom, to - sTo, to + sTo};
                DrawStripQuad(renderer, corners, previousUp, up, previousAlpha, alpha);
            }
            previousFrame = frame;
            previousAlpha = 1;
        }
    }
}
