// BodyReadings: what the host reads of a body's recorded motion besides its state: accelerations, the
// direction of travel, and the overlap of the top-view outlines.
#include <cmath>
#include <new>

#include "geometry/Array.h"
#include "geometry/OrientedBox.h"
#include "geometry/Polygon2D.h"
#include "geometry/Vector2.h"
#include "simulation/Body.h"

namespace {

// The edges of the body's root box at time t that bound its outline seen from above, as (x, y) segments.
void TopOutline(const Body& body, double t, Array<Vector2>& segments) {
    OrientedBox box(body.GetTree()->box, body.GetTransform(t));
    Vector3 corners[8];
    box.GetVertices(corners);
    int outline[12];
    BoundingBox::GetTopOutlineEdges(corners, outline);
    const int* edges = box.GetEdgeIndices();
    for (int k = 0; k < 12; ++k) {
        if (!outline[k]) continue;
        for (int end : {edges[2 * k], edges[2 * k + 1]})
            if (!segments.Append(Vector2(corners[end].x, corners[end].y))) throw std::bad_alloc();
    }
}

}  // namespace

VelocityAngles DirectionAngles(const Vector3& v) {
    Vector3 d = Vector3::Normalized(v);
    return {std::atan2(d.y, d.x), std::atan2(d.z, std::sqrt(d.x * d.x + d.y * d.y))};
}

double Body::GetAcceleration(double t) const {
    double h = simulation ? simulation->GetIntegrationStep() : 0;
    if (!(h > 0)) return 0.0;
    double now = Vector3::Length(GetState(t).linearVelocity);
    double before = Vector3::Length(GetState(t - h).linearVelocity);
    return (now - before) / h;
}

Vector3 Body::GetBodyFrameAcceleration(double t) const {
    double h = simulation ? simulation->GetIntegrationStep() : 0;
    if (!(h > 0)) return {};
    BodyKey now = GetState(t);
    Vector3 change = (now.linearVelocity - GetState(t - h).linearVelocity) / h;
    return Quaternion::Rotate(Quaternion::Conjugate(now.orientation), change);
}

// The corners inside the other outline count next to the crossings.
bool Body::OutlineOverlaps2D(const Body& other, double t) const {
    if (!GetTree() || !other.GetTree()) return false;
    Array<Vector2> outlineA, outlineB, points, crossings;
    TopOutline(*this, t, outlineA);
    TopOutline(other, t, outlineB);
    return IntersectPolygons2D(outlineA.Data(), outlineA.Count(), outlineB.Data(), outlineB.Count(), 2, true,
                               points, Vector2(), crossings);
}
