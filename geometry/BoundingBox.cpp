// BoundingBox: corners, union, transformed boxes and the top-view outline of a box.
#include "geometry/BoundingBox.h"

#include <cmath>

// Four edges of the lower face, four of the upper, then the four uprights. Pair k belongs to flag
// k of GetTopOutlineEdges, and the numbers rely on the corner order of GetVertices.
const int BoundingBox::kEdgeIndices[24] = {0, 1, 1, 2, 2, 3, 3, 0, 4, 5, 5, 6, 6, 7, 7, 4, 0, 4, 1, 5, 2, 6, 3, 7};

// Each triangle is counter-clockwise seen from outside: (b - a) x (c - a) points out of the box.
const int BoundingBox::kTriangleIndices[36] = {0, 2, 1, 0, 3, 2, 1, 6, 5, 1, 2, 6, 5, 7, 4, 5, 6, 7,
                                               4, 3, 0, 4, 7, 3, 2, 7, 6, 2, 3, 7, 0, 5, 4, 0, 1, 5};

void BoundingBox::GetVertices(Vector3* corners) const {
    Vector3 lo = GetMinCorner(), hi = GetMaxCorner();
    // Corners 0 to 3 go round the lower face and corner i + 4 lies above corner i. The caller
    // provides room for eight.
    corners[0] = {lo.x, lo.y, lo.z};
    corners[1] = {hi.x, lo.y, lo.z};
    corners[2] = {hi.x, hi.y, lo.z};
    corners[3] = {lo.x, hi.y, lo.z};
    corners[4] = {lo.x, lo.y, hi.z};
    corners[5] = {hi.x, lo.y, hi.z};
    corners[6] = {hi.x, hi.y, hi.z};
    corners[7] = {lo.x, hi.y, hi.z};
}

void BoundingBox::Union(const BoundingBox& other) {
    Vector3 lo = Vector3::Min(GetMinCorner(), other.GetMinCorner());
    Vector3 hi = Vector3::Max(GetMaxCorner(), other.GetMaxCorner());
    // Both corners are taken before this write, since they derive from centre and size. Spans 0..2
    // and 5..6 give lo 0 and hi 6, so centre 3 and size 6.
    centre = (lo + hi) * 0.5;
    size = hi - lo;
}

void BoundingBox::Transformed(const BoundingBox& box, const Matrix4& t) {
    const double* m = t.m;
    // Size and centre are read before either member is written, so `box` may be this box.
    Vector3 s = box.size;
    Vector3 c = Matrix4::TransformPoint(box.centre, t);
    // Absolute values add up the reach of each turned side along an axis. A quarter turn about z
    // makes size (4, 2, 1) into (2, 4, 1).
    size = {std::fabs(m[0] * s.x) + std::fabs(m[4] * s.y) + std::fabs(m[8] * s.z),
            std::fabs(m[1] * s.x) + std::fabs(m[5] * s.y) + std::fabs(m[9] * s.z),
            std::fabs(m[2] * s.x) + std::fabs(m[6] * s.y) + std::fabs(m[10] * s.z)};
    centre = c;
}

void BoundingBox::FromPoints(const Array<Vector3>& points) { FromPoints(points.Data(), points.Count()); }

void BoundingBox::FromPoints(const Vector3* points, int count) {
    if (count < 1) {
        centre = {};
        size = {};
        return;
    }
    // Starting from the first point rather than zero keeps the origin out of the box unless the
    // points surround it.
    Vector3 lo = points[0], hi = points[0];
    for (int i = 1; i < count; ++i) {
        lo = Vector3::Min(points[i], lo);
        hi = Vector3::Max(points[i], hi);
    }
    centre = (lo + hi) * 0.5;
    size = hi - lo;
}

void BoundingBox::GetTopOutlineEdges(const Vector3* corners, int* flags) {
    for (int k = 0; k < 12; ++k) {
        int a = kEdgeIndices[2 * k], b = kEdgeIndices[2 * k + 1];
        int sharing = 0, facingUp = 0;
        for (int t = 0; t < 12; ++t) {
            const int* tri = kTriangleIndices + 3 * t;
            bool hasA = tri[0] == a || tri[1] == a || tri[2] == a;
            bool hasB = tri[0] == b || tri[1] == b || tri[2] == b;
            if (!hasA || !hasB) continue;
            ++sharing;
            // Taken from the given corners, so a turned box works too. Unit length makes the
            // tolerance below independent of the box's size.
            Vector3 n = Vector3::Normalized(Vector3::Cross(corners[tri[1]] - corners[tri[0]],
                                                           corners[tri[2]] - corners[tri[0]]));
            // The tolerance counts upright faces as facing up. On an unturned box each lower edge
            // then joins one downward and one upward triangle and is flagged, while upper edges
            // and uprights have two upward ones and are not.
            if (n.z >= -1e-8) ++facingUp;
        }
        flags[k] = sharing > 0 && facingUp == 1 ? 1 : 0;
    }
}

int BoundingBox::IsInMiddleThird(const BoundingBox& box, const Vector3& point, int mode) {
    int k;
    if (mode == 2)
        k = box.size.x > box.size.y ? 0 : 1;
    else if (mode == 1)
        k = box.size.x > box.size.z ? 0 : 2;
    else
        k = box.size.y > box.size.z ? 1 : 2;
    // With a side of 9 centred on 0 the limit is 3: a point at 4 gives 1, while 2 or exactly 3
    // gives 0.
    return std::fabs(point[k] - box.centre[k]) > box.size[k] / 3 ? 1 : 0;
}
