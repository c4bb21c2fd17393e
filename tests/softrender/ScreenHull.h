// ScreenHull: the convex hull of projected points and the distance of a pixel from its boundary, the
// independent truth of what a filled shape must cover.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

class ScreenHull {
public:
    // The hull of the points projected by the window transform (all in front of the camera).
    ScreenHull(const std::vector<Vector3>& points, const Matrix4& windowTransform) {
        std::vector<Vector2> p;
        for (const Vector3& q : points) {
            Vector4 h = Matrix4::Transform(q, windowTransform);
            p.emplace_back(h.x / h.w, h.y / h.w);
        }
        std::sort(p.begin(), p.end(), [](const Vector2& a, const Vector2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
        // Andrew's monotone chain.
        std::vector<Vector2> hull(2 * p.size());
        size_t k = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
            hull[k++] = p[i];
        }
        for (size_t i = p.size() - 1, t = k + 1; i > 0; --i) {
            while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
            hull[k++] = p[i - 1];
        }
        hull.resize(k - 1);
        corners = hull;
    }

    // Positive inside, negative outside: the distance of (x, y) from the nearest boundary edge.
    double SignedDistance(double x, double y) const {
        bool inside = true;
        double nearest = 1e300;
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vector2& a = corners[i];
            const Vector2& b = corners[(i + 1) % corners.size()];
            if (Cross(a, b, Vector2(x, y)) < 0) inside = false;
            nearest = std::min(nearest, SegmentDistance(a, b, x, y));
        }
        return inside ? nearest : -nearest;
    }

private:
    static double Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    }
    static double SegmentDistance(const Vector2& a, const Vector2& b, double x, double y) {
        double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
        double t = len2 > 0 ? std::clamp(((x - a.x) * dx + (y - a.y) * dy) / len2, 0.0, 1.0) : 0;
        double ex = a.x + t * dx - x, ey = a.y + t * dy - y;
        return std::sqrt(ex * ex + ey * ey);
    }

    std::vector<Vector2> corners;
};
