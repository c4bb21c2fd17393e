// Ray and segment casts against triangles, planes and spheres.
#include "geometry/RayTests.h"

#include <cmath>

namespace {

// The determinant grows with the length of the direction and the area of the triangle, so this
// limit is not a pure angle: legs of 0.0005 at a right angle, hit head-on by a unit direction,
// give 2.5e-7 and count as parallel.
constexpr double kDeterminantEpsilon = 1e-6;

// Culling keeps only positive determinants (front faces); otherwise both signs pass.
bool DeterminantPasses(double det, bool cull) {
    if (cull) return det >= kDeterminantEpsilon;
    // A NaN determinant fails both comparisons and so counts as a miss.
    return det <= -kDeterminantEpsilon || det >= kDeterminantEpsilon;
}

void WriteIfGiven(double* out, double value) {
    if (out) *out = value;
}

// The barycentric hit of the line through the ray, when it passes the determinant test and lies
// inside the triangle; the sign of t is left to the caller.
bool LineTriangleHit(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& v1,
                     const Vector3& v2, bool cull, double& t, double& u, double& v) {
    Vector3 e1 = v1 - v0, e2 = v2 - v0;
    Vector3 p = Vector3::Cross(direction, e2);
    // Equals -direction . (e1 x e2), hence positive when the ray runs against the normal. For V0 =
    // (0, 0, 0), V1 = (1, 0, 0), V2 = (0, 1, 0) and direction (0, 0, -1), p is (1, 0, 0) and det
    // 1.
    double det = Vector3::Dot(e1, p);
    if (!DeterminantPasses(det, cull)) return false;
    Vector3 toOrigin = origin - v0;
    // Serves both v and t. From origin (0.25, 0.25, 2) onto that triangle q is (0, 2, -0.25),
    // which gives u = 0.25, v = 0.25 and t = 2.
    Vector3 q = Vector3::Cross(toOrigin, e1);
    double inverse;
    if (cull) {
        // The bounds are tested before dividing, against the positive determinant.
        double uScaled = Vector3::Dot(toOrigin, p);
        // The bounds are inclusive, so a hit exactly on an edge or corner counts.
        if (uScaled < 0 || uScaled > det) return false;
        double vScaled = Vector3::Dot(direction, q);
        if (vScaled < 0 || uScaled + vScaled > det) return false;
        inverse = 1 / det;
        u = uScaled * inverse;
        v = vScaled * inverse;
    } else {
        // Without culling det may be negative, which would reverse the scaled comparisons;
        // dividing first gives u and v their true sign.
        inverse = 1 / det;
        u = Vector3::Dot(toOrigin, p) * inverse;
        if (u < 0 || u > 1) return false;
        v = Vector3::Dot(direction, q) * inverse;
        // v <= 1 needs no test of its own, since u >= 0 and u + v <= 1 imply it.
        if (v < 0 || u + v > 1) return false;
    }
    t = Vector3::Dot(e2, q) * inverse;
    return true;
}

// The parameter where the line through the ray meets the plane, when the determinant passes.
bool LinePlaneHit(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& v1,
                  const Vector3& v2, bool cull, double& t) {
    Vector3 e1 = v1 - v0, e2 = v2 - v0;
    double det = Vector3::Dot(e1, Vector3::Cross(direction, e2));
    if (!DeterminantPasses(det, cull)) return false;
    // The same quotient as t in LineTriangleHit, without u and v, so a point outside the triangle
    // is accepted too.
    t = Vector3::Dot(Vector3::Cross(origin - v0, e1), e2) / det;
    return true;
}

}  // namespace

bool IntersectRayTriangleBarycentric(const Vector3& origin, const Vector3& direction, const Vector3& v0,
                                     const Vector3& v1, const Vector3& v2, bool cull, double* t, double* u,
                                     double* v) {
    double hitT, hitU, hitV;
    // On a miss the locals may be unset or half filled, so the caller's outputs stay untouched.
    if (!LineTriangleHit(origin, direction, v0, v1, v2, cull, hitT, hitU, hitV)) return false;
    WriteIfGiven(t, hitT);
    WriteIfGiven(u, hitU);
    WriteIfGiven(v, hitV);
    return hitT >= 0;
}

bool IntersectSegmentTriangleBarycentric(const Vector3& start, const Vector3& delta, const Vector3& v0,
                                         const Vector3& v1, const Vector3& v2, bool cull, double* t,
                                         double* u, double* v) {
    double hitT, hitU, hitV;
    if (!LineTriangleHit(start, delta, v0, v1, v2, cull, hitT, hitU, hitV)) return false;
    WriteIfGiven(t, hitT);
    WriteIfGiven(u, hitU);
    WriteIfGiven(v, hitV);
    // Both ends of the segment count. A plane crossing at t = 2 inside the triangle returns false,
    // yet t, u and v have been written.
    return hitT >= 0 && hitT <= 1;
}

bool IntersectRayPlane(const Vector3& origin, const Vector3& direction, const Vector3& v0, const Vector3& v1,
                       const Vector3& v2, bool cull, double* t) {
    double hitT;
    // A ray parallel to the plane is a miss even when it lies in it, and t keeps its old value.
    if (!LinePlaneHit(origin, direction, v0, v1, v2, cull, hitT)) return false;
    WriteIfGiven(t, hitT);
    return hitT >= 0;
}

bool IntersectSegmentPlane(const Vector3& start, const Vector3& delta, const Vector3& v0, const Vector3& v1,
                           const Vector3& v2, bool cull, double* t) {
    double hitT;
    if (!LinePlaneHit(start, delta, v0, v1, v2, cull, hitT)) return false;
    WriteIfGiven(t, hitT);
    // The range is tested after t is written, so the caller can read where the extended line meets
    // the plane.
    return hitT >= 0 && hitT <= 1;
}

int IntersectSegmentSphere(const Vector3& centre, double radius, const Vector3& start, const Vector3& delta,
                           Vector3* point0, Vector3* point1) {
    Vector3 m = start - centre;
    double a = Vector3::LengthSquared(delta);
    double b = Vector3::Dot(m, delta);
    // From a t t + 2 b t + (m . m - radius radius) = 0; with b as half the linear factor, the
    // usual 4 drops out.
    double disc = b * b - (Vector3::LengthSquared(m) - radius * radius) * a;
    // A zero delta makes b and disc 0 as well, so without the test on a the tangent case would
    // divide 0 by 0.
    if (disc < 0 || a == 0) return 0;
    double t1, t2;
    if (disc == 0) {
        t1 = -b / a;
        // -1 lies outside 0 .. 1 and marks that there is no second point.
        t2 = -1;
    } else {
        double root = std::sqrt(disc);
        t1 = (-b - root) / a;
        t2 = (root - b) / a;
    }
    // The entry lies behind the start, so the exit takes its place and lands in point0. From the
    // centre of a unit sphere with delta (2, 0, 0), t1 = -0.5 and t2 = 0.5 become t1 = 0.5 and t2
    // = -1.
    if (t1 < 0) {
        t1 = t2;
        t2 = -1;
    }
    int count = 0;
    if (t1 >= 0 && t1 <= 1) {
        if (point0) *point0 = start + delta * t1;
        count = 1;
    }
    // A t2 in range implies 0 <= t1 <= t2, so the count returned here is 2.
    if (t2 >= 0 && t2 <= 1) {
        if (point1) *point1 = start + delta * t2;
        return count + 1;
    }
    return count;
}
