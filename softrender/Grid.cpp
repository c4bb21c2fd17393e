// SoftwareRenderer: the adaptive ground grid, spaced by powers of ten so that lines stay about five pixels
// apart at the view centre, over the ground the view covers.
#include <algorithm>
#include <cmath>
#include <optional>

#include "geometry/RayTests.h"
#include "softrender/RendererGuard.h"
#include "softrender/SoftwareRenderer.h"

namespace {

constexpr double kMaxReach = 20000;  // metres from the grid centre that the index range may span
constexpr double kMinSpacing = 0.1;

// Where the camera's pick ray through the pixel meets the ground z = 0, from the eye.
std::optional<Vector3> GroundHit(const ViewCamera& camera, double x, double y) {
    Vector3 direction = camera.ScreenToRay(x, y);
    double t = 0;
    if (!IntersectRayTriangle(camera.eye, direction, Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0), false,
                              &t))
        return std::nullopt;
    return camera.eye + direction * t;
}

Vector3 GroundOrOrigin(const ViewCamera& camera, double x, double y) {
    return GroundHit(camera, x, y).value_or(Vector3(0, 0, 0));
}

// Not-a-number (a degenerate camera) counts as no distance.
double Clamped(double distance) { return distance == distance ? std::clamp(distance, -kMaxReach, kMaxReach) : 0; }

// The index range of the lines on one axis: floor and ceil of the covered interval over the spacing.
struct IndexRange {
    int first, last;
};

IndexRange RangeOf(double centre, double radius, double gridCentre, double spacing) {
    return {int(std::floor(Clamped(centre - radius - gridCentre) / spacing)),
            int(std::ceil(Clamped(centre + radius - gridCentre) / spacing))};
}

}  // namespace

void SoftwareRenderer::DrawGrid(const wchar_t*, const Vector2& centre, const Vector4& minorColor,
                                const Vector4& majorColor, const Vector4& axisColor) {
    RendererGuard(L"DrawGrid", [&] {
        const Viewport& v = camera.viewport;
        const Vector3 g0 = GroundOrOrigin(camera, v.x, v.y);
        const Vector3 g1 = GroundOrOrigin(camera, v.x + v.width, v.y);
        const Vector3 g2 = GroundOrOrigin(camera, v.x + v.width, v.y + v.height);
        const Vector3 g3 = GroundOrOrigin(camera, v.x, v.y + v.height);
        const double d02 = Vector3::Distance(g2, g0), d13 = Vector3::Distance(g3, g1);
        const double radius = (d02 > d13 ? d02 : d13) / 2;

        gridSize = 1;
        const double cx = v.x + v.width / 2, cy = v.y + v.height / 2;
        std::optional<Vector3> hit = GroundHit(camera, cx, cy);
        Vector3 covered = (g0 + g1 + g2 + g3) * 0.25;
        if (hit) {
            covered = *hit;
            if (std::optional<Vector3> step = GroundHit(camera, cx + 5, cy + 5)) {
                double m = std::max(std::fabs(step->x - hit->x), std::fabs(step->y - hit->y));
                if (!(m > kMinSpacing)) m = kMinSpacing;
                gridSize = std::pow(10.0, std::ceil(std::log10(m)));
            }
        }
        const double s = gridSize;
        const IndexRange is = RangeOf(covered.x, radius, centre.x, s);
        const IndexRange js = RangeOf(covered.y, radius, centre.y, s);

        // Lines of one kind (major: every tenth index, the remainder of a negative index being negative),
        // their coordinate accumulated step by step from the first index.
        auto lines = [&](bool major) {
            double x = centre.x + is.first * s;
            for (int i = is.first; i <= is.last; ++i, x += s)
                if ((i % 10 == 0) == major)
                    DrawLine(Vector3(x, centre.y + js.first * s, 0), Vector3(x, centre.y + js.last * s, 0));
            double y = centre.y + js.first * s;
            for (int j = js.first; j <= js.last; ++j, y += s)
                if ((j % 10 == 0) == major)
                    DrawLine(Vector3(centre.x + is.first * s, y, 0), Vector3(centre.x + is.last * s, y, 0));
        };
        SetLineColor(minorColor);
        lines(false);
        SetLineColor(majorColor);
        lines(true);
        SetLineColor(axisColor);
        if (is.first <= 0 && 0 <= is.last)
            DrawLine(Vector3(centre.x, centre.y + js.first * s, 0), Vector3(centre.x, centre.y + js.last * s, 0));
        if (js.first <= 0 && 0 <= js.last)
            DrawLine(Vector3(centre.x + is.first * s, centre.y, 0), Vector3(centre.x + is.last * s, centre.y, 0));
    });
}
