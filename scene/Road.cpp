// Road: the nodes and their headings, reshaping segments, sampling the outline and centre line, and the
// distances along the centre line.
#include "scene/Road.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "geometry/PlaneGeometry.h"
#include "geometry/Polyline2D.h"
#include "geometry/VectorMath.h"
#include "scene/RoadManager.h"
#include "scene/RoadSampling.h"

namespace {

// Keeps a road's shape in relative node points and derives everything else from them. An edit
// changes relative points, UpdateNodes carries a heading along the chain to place the absolute
// points, and Update samples the edges and centre line from those before telling the network. That
// order matters, because sampling reads only absolute points. The distance queries use the sampled
// centre line and the nodes' centreIndex, so they describe the road as of the last Update.
constexpr int kNodeReserve = 10, kLineReserve = 50;

bool IsFinite(const Vector2& p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The heading after a chord: the incoming heading reflected about the chord's direction.
Vector2 Reflected(const Vector2& heading, const Vector2& from, const Vector2& to) {
    Vector2 c = Vector2::Normalized(to - from);
    // With heading (1, 0) and a chord at 45 degrees, this gives (0, 1): the arc turns by twice the
    // angle between heading and chord.
    return Vector2::Normalized(2 * Vector2::Dot(c, heading) * c - heading);
}

double Angle(const Vector2& v) {
    return std::atan2(v.y, v.x);
}

// 2R sin(L / 2R), the chord of an arc of length L and radius R, without overflow for huge radii.
double ArcChord(double length, double radius) {
    double half = 0.5 * length / radius;
    // An arc of length pi and radius 1 has half = pi / 2 and chord 2, its diameter. When half is
    // 0, the length itself is returned, which avoids 0 / 0.
    return half > 0 ? length * std::sin(half) / half : length;
}

}  // namespace

Road::Road(SceneManagerBase& manager, int id, double x, double y) : SceneObject(manager, id) {
    if (!nodes.Reserve(kNodeReserve) || !centreLine.Reserve(kLineReserve) || !outline.Reserve(kLineReserve) ||
        !nodes.SetSize(2))
        throw std::bad_alloc();
    nodes[0].relative = nodes[0].absolute = Vector2(x, y);
    nodes[1].relative = nodes[1].absolute = Vector2(1, 0);
    // Places the nodes only; outline and centre line stay empty until Update runs.
    UpdateNodes();
}

// Dereferences the manager without a check, so callers must know that it is set, as Update does.
RoadManager& Road::Network() const {
    return *static_cast<RoadManager*>(manager);
}

void Road::UpdateNodes() {
    int n = nodes.Count();
    if (n == 0) return;
    nodes[0].absolute = nodes[0].relative;
    Vector2 heading;
    for (int k = 1; k < n; ++k) {
        if (k == 1) {
            nodes[1].absolute = nodes[0].absolute + nodes[1].relative;
            heading = Vector2::Normalized(nodes[1].absolute - nodes[0].absolute);
            continue;
        }
        // The relative point is turned from the heading's frame into world axes and then moved to
        // the previous node: heading (0, 1), previous node (10, 0) and relative (5, 0) give (10,
        // 5).
        nodes[k].absolute =
            Rotate2D(nodes[k].relative, Angle(heading), nodes[k - 1].absolute.x, nodes[k - 1].absolute.y);
        // Needs the absolute point just computed, so it must come after it.
        heading = Reflected(heading, nodes[k - 1].absolute, nodes[k].absolute);
    }
}

// Reads nodes 0 and 1 unconditionally, so the road must have at least two nodes.
Vector2 Road::HeadingAfter(int j) const {
    Vector2 heading = Vector2::Normalized(nodes[1].absolute - nodes[0].absolute);
    for (int i = 2; i <= j; ++i) heading = Reflected(heading, nodes[i - 1].absolute, nodes[i].absolute);
    return heading;
}

void Road::MakeRelative(int k) {
    int n = nodes.Count();
    if (n == 0 || k < 1 || k > n) return;
    if (k == 1) nodes[0].relative = nodes[0].absolute;
    Vector2 heading;
    for (int j = 1; j <= k - 1; ++j) {
        RoadNode& node = nodes[j];
        // The inverse of the step in UpdateNodes. For j = 1 the heading is still zero and its
        // angle 0, so the offset stays in world axes.
        if (j == k - 1)
            node.relative = Rotate2D(node.absolute - nodes[j - 1].absolute, -Angle(heading), 0, 0);
        if (Vector2::Length(node.relative) < 1.0) {
            node.relative = Vector2(1, 0);  // a one-metre straight piece; the heading goes on unchanged
            continue;
        }
        heading = j == 1 ? Vector2::Normalized(node.absolute - nodes[0].absolute)
                         : Reflected(heading, nodes[j - 1].absolute, node.absolute);
    }
}

Vector2 Road::GetStartHeading(int k) const {
    int n = nodes.Count();
    if (n < 2 || k < 1 || k > n) return Vector2();
    // For k = 1 and k = 2 the result is the same, since segment 1 is straight.
    return HeadingAfter(k - 1);
}

void Road::GetLengthAndRadius(int k, double* length, double* radius) const {
    double l = 0, r = 0;
    if (k >= 1 && k <= nodes.Count() - 1) {
        ArcFromTangent2D(GetStartHeading(k), nodes[k - 1].absolute, nodes[k].absolute, kRoadStraightRadius,
                         &l, &r);
        // Segment 1 is its own tangent, so its radius is fixed at 0 whatever the arc fit reports.
        if (k == 1) r = 0;
    }
    if (length) *length = l;
    if (radius) *radius = r;
}

void Road::SetLength(int k, double length) {
    if (k < 1 || k > nodes.Count() - 1) return;
    double r = 0;
    GetLengthAndRadius(k, nullptr, &r);
    double big = std::fabs(r);
    double wanted = std::isfinite(length) ? length : kMinSegmentLength;
    // Keeps the arc short of a full circle: with R = 5 a wanted 40 becomes 31.416 - 1.01 = 30.406.
    // The lower bound is applied afterwards, so it wins for very small radii.
    if (big > 0 && wanted > 2 * kPi * big - kMinSegmentLength) wanted = 2 * kPi * big - kMinSegmentLength;
    if (wanted <= kMinSegmentLength) wanted = kMinSegmentLength;
    Vector2& relative = nodes[k].relative;
    if (k == 1) {
        relative = wanted * Vector2::Normalized(relative);
    } else if (r == 0) {
        relative = Vector2(wanted, 0);
    } else {
        double chord = std::max(kMinSegmentLength, ArcChord(wanted, big));
        // The chord leaves the incoming heading by half the arc's angle, negative for a right
        // turn. Length 10 at radius 10 gives a chord of about 9.589 turned by -0.5 rad.
        relative = Rotate2D(Vector2(chord, 0), -wanted / (2 * r), 0, 0);
    }
    UpdateNodes();
    Update();
}

void Road::SetRadius(int k, double radius) {
    if (k < 2 || k > nodes.Count() - 1) return;
    double length = 0;
    GetLengthAndRadius(k, &length, nullptr);
    double wanted = std::isfinite(radius) ? radius : 0.0;
    // The radius must be large enough for the kept length to fit within one turn: a length of 10
    // needs at least 11.01 / (2 pi), about 1.752.
    double big = std::max(std::fabs(wanted), (length + kMinSegmentLength) / (2 * kPi));
    double signedRadius = wanted >= 0 ? big : -big;
    double chord = std::max(kMinSegmentLength, ArcChord(length, big));
    nodes[k].relative = Rotate2D(Vector2(chord, 0), -length / (2 * signedRadius), 0, 0);
    UpdateNodes();
    Update();
}

bool Road::SetOrientation(double angle, const Vector2& pivot) {
    if (nodes.Count() < 2 || !std::isfinite(angle) || !IsFinite(pivot)) return false;
    // Taken before node 1 is overwritten below. Only nodes 0 and 1 are stored in world axes; later
    // nodes are relative to headings and follow without being touched.
    double turn = angle - Angle(nodes[1].relative);
    nodes[0].relative = Rotate2D(nodes[0].relative - pivot, turn, pivot.x, pivot.y);
    nodes[1].relative = Vector2::Length(nodes[1].relative) * Vector2(std::cos(angle), std::sin(angle));
    UpdateNodes();
    Update();
    return true;
}

bool Road::GetOrientation(double* angle) const {
    if (nodes.Count() < 2) return false;
    if (angle) *angle = Angle(nodes[1].relative);
    return true;
}

bool Road::SetPoint(int node, const Vector2& relative) {
    if (node < 0 || node >= kMaxNodes || !IsFinite(relative)) return false;
    if (node >= nodes.Count() && !nodes.SetSize(node + 1, false)) throw std::bad_alloc();
    nodes[node].relative = relative;
    UpdateNodes();
    Update();
    return true;
}

void Road::SetLaneWidth(double left, double right) {
    auto clamped = [](double w) { return std::isfinite(w) && w > kMinLaneWidth ? w : kMinLaneWidth; };
    leftWidth = clamped(left);
    rightWidth = clamped(right);
    Update();
}

bool Road::SampleEdge(Array<Vector2>& out, double offset) {
    int n = nodes.Count();
    if (n < 2) return false;
    bool centre = offset == 0.0;
    Vector2 heading = nodes[1].absolute - nodes[0].absolute;
    // The indices count from the start of the array, so the centre line must be sampled into an
    // empty one, as Update does.
    if (centre) nodes[0].centreIndex = 0;
    for (int k = 1; k < n; ++k) {
        heading =
            SampleRoadSegment(out, heading, nodes[k - 1].absolute, nodes[k].absolute, offset, k == n - 1);
        if (centre) nodes[k].centreIndex = out.Count();
    }
    return true;
}

void Road::Update() {
    centreLine.SetSize(0, false);
    outline.SetSize(0, false);
    SampleEdge(outline, -leftWidth);
    // Must happen while only the left edge is in the array. The right edge then continues from the
    // start of the road, and the outline runs round without crossing over.
    std::reverse(outline.begin(), outline.end());
    SampleEdge(outline, rightWidth);
    if (outline.Count() > 0 && !outline.Append(outline[0])) throw std::bad_alloc();
    SampleEdge(centreLine, 0.0);
    BoundingRect2D(outline.Data(), 0, outline.Count(), &rectMin, &rectMax);
    // Comes last so that the network is rebuilt after this road's new outline, centre line and
    // rectangle are in place.
    if (manager) Network().UpdateNetwork();
}

double Road::GetDistanceAlong(int i, const Vector2& point, bool fromSegmentStart) const {
    const Array<Vector2>& c = centreLine;
    if (c.Count() < 2) return 0;
    int start = 0;
    if (fromSegmentStart) {
        for (int k = 0; k <= nodes.Count() - 2; ++k) {
            // An index equal to i means the piece ends at that node, so it still belongs to the
            // segment before it.
            if (nodes[k].centreIndex >= i) break;
            start = nodes[k].centreIndex;
        }
    }
    i = std::min(i, c.Count() - 1);
    double along = 0;
    // Adds the whole pieces before i, then the part up to the point: from start 0 with i = 3 that
    // is c0 to c1, c1 to c2 and c2 to the point.
    for (int j = start + 1; j <= i - 1; ++j) along += Vector2::Distance(c[j], c[j - 1]);
    if (i >= 1) along += Vector2::Distance(point, c[i - 1]);
    return along;
}

int Road::GetSegmentOfPoint(int i) const {
    int n = nodes.Count();
    if (n < 3) return 1;
    int k = 1;
    // With node indices 0, 4, 9 and 14, i = 4 gives segment 1 and i = 5 gives segment 2. For i =
    // 12 the loop runs out and leaves k at n - 1, the last segment.
    for (; k <= n - 2; ++k)
        if (nodes[k].centreIndex >= i) break;
    return k;
}

bool Road::DistanceToCenter(const Vector2& p, double* distance, int* segment) const {
    int index = 0;
    double signedDistance = 0;
    if (!NearestPointOnPolyline2D(p, centreLine.Data(), 0, centreLine.Count(), nullptr, nullptr, &index,
                                  &signedDistance))
        return false;
    if (distance) *distance = signedDistance;
    if (segment) *segment = GetSegmentOfPoint(index);
    return true;
}

// A single nearest-point search feeds the four outputs, so they refer to the same spot; when it
// fails, none of them is written.
bool Road::GetSegmentInfo(const Vector2& p, int* segment, double* offset, double* alongSegment,
                          double* alongRoad) const {
    Vector2 nearest;
    int index = 0;
    double signedDistance = 0;
    if (!NearestPointOnPolyline2D(p, centreLine.Data(), 0, centreLine.Count(), &nearest, nullptr, &index,
                                  &signedDistance))
        return false;
    if (segment) *segment = GetSegmentOfPoint(index);
    if (offset) *offset = signedDistance;
    if (alongSegment) *alongSegment = GetDistanceAlong(index, nearest, true);
    if (alongRoad) *alongRoad = GetDistanceAlong(index, nearest, false);
    return true;
}

// Uses the rectangle stored by the last Update, so it needs neither renderer nor time.
bool Road::GetExtentBox(RefAPI*, double, BoundingBox& box) const {
    return GroundRectBox(rectMin, rectMax, box);
}
