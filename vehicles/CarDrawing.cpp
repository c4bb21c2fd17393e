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
// The wheels that leave the marks: those of axle 1.
constexpr int kMarkedWheels = 2;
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

// From the end of the brake lag to the segment's end (or the display time, when earlier), a sample for
// every 0.2 m at the segment's mean speed, at least 0.01 s apart and at most 1000; false for none.
bool SpanOf(const KinematicSegment& segment, double until, MarkSpan* span) {
    span->from = segment.startTime + segment.lagTime;
    span->to = std::min(segment.endTime, until);
    span->step = std::max(
        kMarkSpacing * (segment.endTime - segment.startTime) / (segment.endDistance - segment.startDistance),
        kMinSampleStep);
    double length = std::fabs(span->to - span->from);
    if (length / span->step > kMaxSamples) span->step = length / kMaxSamples;
    if (!(span->step > 0) || !std::isfinite(span->from) || !std::isfinite(span->to)) return false;
    // The rounding allowance keeps the sample that falls on the end of the span.
    span->count = int(std::min(std::floor((span->to - span->from) / span->step + 1e-9), double(kMaxSamples)));
    return span->count > 0;
}

// The mark of the wheel at t: 5 cm above the tyre's contact point under the mount, in the world.
Vector3 MarkPoint(const DampedWheel& wheel, double t, const Matrix4& frame) {
    WheelState s = wheel.GetState(t);
    Vector3 p = wheel.mountPoint + s.mountOffset;
    p.z -= s.travel + wheel.restDistance - kMarkLift;
    return Matrix4::TransformPoint(p, frame);
}

// The marks of the first `wheels` wheels over the span, as lines or as strips that fade in at the first
// sample and out at the last. Each piece starts where the previous one ended.
void DrawMarks(RefAPI* renderer, const Car& car, int wheels, const MarkSpan& span, bool lines) {
    Matrix4 frame = BodyFrame(car.GetState(span.from));
    Vector3 up = UpAxis(frame);
    Vector3 last[kMarkedWheels];
    for (int w = 0; w < wheels; ++w) last[w] = MarkPoint(*car.GetWheel(w), span.from, frame);
    double alpha = 0;
    for (int i = 1; i <= span.count; ++i) {
        double t = span.from + i * span.step;
        double nextAlpha = i == span.count ? 0 : 1;
        frame = BodyFrame(car.GetState(t));
        Vector3 nextUp = UpAxis(frame);
        for (int w = 0; w < wheels; ++w) {
            const DampedWheel& wheel = *car.GetWheel(w);
            Vector3 from = last[w], to = MarkPoint(wheel, t, frame);
            last[w] = to;
            if (lines) {
                renderer->DrawLine(from, to);
                continue;
            }
            Vector3 e = to - from;
            Vector3 sFrom = HalfAcross(e, up) * wheel.width, sTo = HalfAcross(e, nextUp) * wheel.width;
            const Vector3 corners[4] = {from - sFrom, from + sFrom, to - sTo, to + sTo};
            DrawStripQuad(renderer, corners, up, nextUp, alpha, nextAlpha);
        }
        up = nextUp;
        alpha = 1;
    }
}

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
    const Car* l = GetLeader();
    if (type == kPointTrailer || type == kSteeredTrailer) {
        const Vector3& c = massProperties.centreOffset;
        Matrix4 f = Matrix4::Translation(FrontAxleX(*this) + c.x, 0, hitch[2] - cogHeight) *
                    BodyFrame(GetState(time));
        if (type == kSteeredTrailer) f = Matrix4::RotationZ(GetAxleSteering(1, time)) * f;
        double w = GetAxleWidth(1);
        Vector3 a = Matrix4::TransformPoint({0, w / 2, 0}, f);
        Vector3 b = Matrix4::TransformPoint({0, -w / 2, 0}, f);
        Vector3 tip = GetHitchPoint(time);
        if (type == kSteeredTrailer) {
            // The drawbar of length h0 points from the axle's hitch towards where it is coupled.
            Vector3 centre = Matrix4::TransformPoint({0, hitch[3], 0}, f);
            Vector3 target = IsHitchReleased() ? GetHitchPoint(time) : GetCouplingPoint(time);
            Vector3 d = a - b;
            Vector3 across = Vector3::Cross(d, Vector3::Cross(target - centre, d));
            tip = centre + Vector3::Normalized(across) * hitch[0];
        }
        renderer->DrawLine(tip, a);
        renderer->DrawLine(tip, b);
        renderer->DrawLine(a, b);
        if (l) {
            // From the coupling point to the leader's rear end at hitch height.
            double rear = FrontAxleX(*l) + l->massProperties.centreOffset.x + l->overhang - l->size.x;
            Vector3 q = ToWorld(l->GetState(time), {rear, hitch[4], hitch[2] - l->cogHeight});
            renderer->DrawLine(GetCouplingPoint(time), q);
        }
    } else if (type == kTwoAxisTrailer) {
        Vector3 h = GetHitchPoint(time);
        Quaternion q = GetState(time).orientation;
        renderer->DrawLine(h, h - Quaternion::Rotate(q, {kStubLength, 0, 0}));
        renderer->DrawLine(h, h - Quaternion::Rotate(q, {0, 0, kStubLength}));
        if (l) {
            Vector3 coupling = GetCouplingPoint(time);
            Quaternion ql = l->GetState(time).orientation;
            renderer->DrawLine(coupling, coupling + Quaternion::Rotate(ql, {kStubLength, 0, 0}));
            renderer->DrawLine(coupling, coupling + Quaternion::Rotate(ql, {0, 0, kStubLength}));
        }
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
    double shown = KeyToTime(-n, 0, simulation->GetIntegrationStep());
    double threshold = simulation->GetGravity() * GetAdhesion() * g_theme.GetVisibleTrack();
    bool lines = !renderer->IsView3D() || renderer->IsSoftware();
    for (const KinematicSegment& segment : segments) {
        if (playing && shown < segment.startTime) break;
        // A segment at constant speed has no deceleration, whatever its acceleration field holds.
        if (segment.HasConstantSpeed() || !(std::fabs(segment.acceleration) >= threshold) ||
            segment.endDistance == segment.startDistance)
            continue;
        MarkSpan span;
        if (SpanOf(segment, playing ? shown : segment.endTime, &span))
            DrawMarks(renderer, *this, std::min(wheels.Count(), kMarkedWheels), span, lines);
    }
}
