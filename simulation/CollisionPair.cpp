// CollisionPair: mesh overlap queries, the top-view contact of two boxes and the resting-contact search.
#include "simulation/CollisionPair.h"

#include <algorithm>
#include <cmath>

#include "geometry/Intersection.h"
#include "geometry/OrientedBox.h"
#include "geometry/Polygon2D.h"
#include "geometry/Surface.h"

namespace {

constexpr int kOverlapReserve = 100;
constexpr int kOutlineReserve = 200;
constexpr int kCrossingReserve = 300;
// Vertical rays start this far above a body.
constexpr double kRayHeight = 1000;
// Resting contacts closer than 0.1 m with normals within about 8 degrees are one contact.
constexpr double kMergeDistanceSquared = 0.01;
constexpr double kMergeNormalDot = 0.99;
constexpr int kMaxContactsPerCall = 30;

// Lists that one thread's contact searches reuse: the face pairs of the last overlap query, and the
// top-view outline and crossings of the contact point.
struct ContactScratch {
    Array<int32_t> overlaps;
    Array<Vector2> outline;
    Array<Vector2> crossings;
    Array<int32_t> planes;  // per record of the contact list: its plane group, -1 before it has one
    Array<int32_t> group;   // the records of one plane group
    Array<char> kept;       // per record: kept by the reduction
    Array<double> normalOverlaps;

    ContactScratch() {
        overlaps.Reserve(kOverlapReserve);
        outline.Reserve(kOutlineReserve);
        crossings.Reserve(kCrossingReserve);
    }
};

ContactScratch& Scratch() {
    thread_local ContactScratch scratch;
    return scratch;
}

bool IsFixed(const Body* body) {
    return body && body->IsFixed();
}

// A mesh's root box placed at its current state, seen from above.
struct PlacedBox {
    const BoundingBox* root = nullptr;
    Matrix4 transform;
    Matrix4 inverse;
    double z = 0;  // height of the mesh's origin
    Vector3 corners[8];

    explicit PlacedBox(const MeshBase& mesh)
        : root(&mesh.GetTree()->box),
          transform(mesh.GetTransform(kBodyUnset)),
          inverse(Matrix4::Inverse(transform)) {
        z = transform.m[14];
        OrientedBox(*root, transform).GetVertices(corners);
    }

    Vector3 ToLocal(const Vector3& p) const { return Matrix4::TransformPoint(p, inverse); }
    bool Contains(const Vector3& p) const { return PointInBox(ToLocal(p), *root); }

    // The vertical line through (x, y) meets the box: the downward ray from high above hits it.
    bool CoversFootprint(double x, double y) const {
        Vector3 origin = ToLocal(Vector3(x, y, z + kRayHeight));
        Vector3 down = Matrix4::TransformDirection(Vector3(0, 0, -1), inverse);
        return IntersectRayBox(origin, down, *root);
    }

    // The (x, y) of both ends of every edge on the top-view outline, two points per edge; returns the count.
    int TopOutline(Vector2* out) const {
        int flags[12];
        BoundingBox::GetTopOutlineEdges(corners, flags);
        int n = 0;
        for (int e = 0; e < 12; ++e) {
            if (!flags[e]) continue;
            const Vector3& a = corners[BoundingBox::kEdgeIndices[2 * e]];
            const Vector3& b = corners[BoundingBox::kEdgeIndices[2 * e + 1]];
            out[n++] = Vector2(a.x, a.y);
            out[n++] = Vector2(b.x, b.y);
        }
        return n;
    }
};

bool HasBox(const MeshBase* mesh) {
    return mesh && mesh->GetTree();
}

// Where the vertical line through c meets the plane of the mesh's bottom corners: `hit` is that point
// ((0, 0, 0) when the line misses the plane); the height is its z when it lies in the box, else the
// height of the mesh's origin.
double BottomHeight(const MeshBase& mesh, const PlacedBox& box, const Vector2& c, Vector3* hit) {
    Vector3 b0, b1, b2;
    mesh.GetBottomCorners(&b0, &b1, &b2, kBodyUnset);
    Vector3 origin(c.x, c.y, box.z + kRayHeight);
    Vector3 down(0, 0, -1);
    double t = 0;
    *hit = Vector3();
    if (!IntersectRayPlane(origin, down, b0, b1, b2, false, &t)) return box.z;
    *hit = origin + down * t;
    return box.Contains(*hit) ? hit->z : box.z;
}

double SquaredDistance(const Vector2& a, const Vector2& b) {
    return Vector2::Dot(a - b, a - b);
}

// The first of the farthest-apart pairs of crossings.
void LongestChord(const Array<Vector2>& c, Vector2* from, Vector2* to) {
    int bi = 0, bj = 1;
    double best = SquaredDistance(c[0], c[1]);
    for (int i = 0; i + 1 < c.Count(); ++i) {
        for (int j = i; j < c.Count(); ++j) {
            double d = SquaredDistance(c[i], c[j]);
            if (d > best) {
                best = d;
                bi = i;
                bj = j;
            }
        }
    }
    *from = c[bi];
    *to = c[bj];
}

// The outward normal of a face moved into the world by m (the inverse transpose keeps it perpendicular to
// the face under a non-uniform scale).
Vector3 WorldNormal(const Vector3& n, const Matrix4& normalTransform) {
    return Vector3::Normalized(Matrix4::TransformDirection(n, normalTransform));
}

void FaceCorners(const Surface& s, const SurfaceFace& f, const Matrix4& m, Vector3* out) {
    out[0] = Matrix4::TransformPoint(s.vertices[f.a].position, m);
    out[1] = Matrix4::TransformPoint(s.vertices[f.b].position, m);
    out[2] = Matrix4::TransformPoint(s.vertices[f.c].position, m);
}

bool IsFaceIndex(const Surface& s, int32_t face) {
    if (face < 0 || face >= s.faces.Count()) return false;
    const SurfaceFace& f = s.faces[face];
    int n = s.vertices.Count();
    return f.a >= 0 && f.a < n && f.b >= 0 && f.b < n && f.c >= 0 && f.c < n;
}

// Merges a new contact into a record from `first` on that lies at nearly the same point with nearly the
// same normal; returns the merged record or null.
Constraint* FindMergeTarget(Array<Constraint>& list, int first, const Vector3& p, const Vector3& n) {
    for (int i = std::max(first, 0); i < list.Count(); ++i) {
        Constraint& c = list[i];
        if (Vector3::LengthSquared(c.point - p) < kMergeDistanceSquared &&
            Vector3::Dot(c.normal, n) > kMergeNormalDot)
            return &c;
    }
    return nullptr;
}

// How far the triangle reaches behind the plane through `origin` with the unit normal n (0 when it does
// not): the penetration a contact along n has to close.
double DepthBehindPlane(const Vector3 (&triangle)[3], const Vector3& origin, const Vector3& n) {
    double depth = 0;
    for (const Vector3& corner : triangle) depth = std::max(depth, -Vector3::Dot(corner - origin, n));
    return depth;
}

// A body pair's contacts in one plane keep at most this many points: the corners of the polygon they
// span. More would only repeat rows the corners already give: a rank-deficient island matrix that is
// slow to solve and may fail to be.
constexpr int kContactsPerPlane = 4;
// Contacts whose depths differ less than this are equally deep.
constexpr double kDepthTolerance = 1e-4;  // m

bool SamePlane(const Constraint& a, const Constraint& b) {
    if (a.bodyA != b.bodyA || a.bodyB != b.bodyB || Vector3::Dot(a.normal, b.normal) <= kMergeNormalDot)
        return false;
    double offset = Vector3::Dot(b.point - a.point, a.normal);
    return offset * offset < kMergeDistanceSquared;
}

// Twice the area of the triangle (a, b, c) seen along n, signed.
double TwiceArea(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& n) {
    return Vector3::Dot(Vector3::Cross(b - a, c - a), n);
}

// The contacts of `group` that span their polygon, at most kContactsPerPlane: the deepest first (of the
// equally deep the one farthest from the middle of all, a corner of a face lying flat), then the contact
// farthest from it, then the one that spans the largest triangle with both, then the one that adds the
// most area outside that triangle. Marks them in `kept`.
void ChooseSpanningContacts(const Array<Constraint>& list, const Array<int32_t>& group, Array<char>& kept) {
    int count = group.Count();
    if (count <= kContactsPerPlane) {
        for (int32_t k : group) kept[k] = 1;
        return;
    }
    const Vector3& n = list[group[0]].normal;
    Vector3 middle;
    double deepest = list[group[0]].distance;
    for (int32_t k : group) {
        middle += list[k].point;
        deepest = std::max(deepest, list[k].distance);
    }
    middle = middle / count;
    int chosen[kContactsPerPlane];
    int first = -1;
    double farthest = -1;
    for (int32_t k : group) {
        if (list[k].distance < deepest - kDepthTolerance) continue;
        double d = Vector3::LengthSquared(list[k].point - middle);
        if (d > farthest) farthest = d, first = k;
    }
    chosen[0] = first;
    int found = 1;
    auto pick = [&](auto&& score) {
        int best = -1;
        double bestScore = 0;
        for (int32_t k : group) {
            if (kept[k]) continue;
            double value = score(list[k].point);
            if (value > bestScore) bestScore = value, best = k;
        }
        if (best >= 0) {
            kept[best] = 1;
            chosen[found++] = best;
        }
        return best >= 0;
    };
    kept[first] = 1;
    const Vector3& p0 = list[first].point;
    if (!pick([&](const Vector3& q) { return Vector3::LengthSquared(q - p0); })) return;
    const Vector3& p1 = list[chosen[1]].point;
    if (!pick([&](const Vector3& q) { return std::abs(TwiceArea(p0, p1, q, n)); })) return;
    const Vector3& p2 = list[chosen[2]].point;
    double turn = TwiceArea(p0, p1, p2, n) > 0 ? 1 : -1;
    pick([&](const Vector3& q) {
        // The area q adds beyond the edge of the triangle it lies farthest outside.
        double outside = -turn * TwiceArea(p0, p1, q, n);
        outside = std::max(outside, -turn * TwiceArea(p1, p2, q, n));
        return std::max(outside, -turn * TwiceArea(p2, p0, q, n));
    });
}

// Cuts the contacts from `first` on to the spanning ones of each body pair and plane, keeping their order.
void KeepSpanningContacts(Array<Constraint>& list, int first) {
    first = std::max(first, 0);
    int count = list.Count();
    if (count - first <= kContactsPerPlane) return;
    ContactScratch& scratch = Scratch();
    if (!scratch.planes.SetSize(count, false) || !scratch.kept.SetSize(count, false)) return;
    std::fill(scratch.planes.begin(), scratch.planes.end(), -1);
    std::fill(scratch.kept.begin(), scratch.kept.end(), char(0));
    for (int i = first; i < count; ++i) {
        if (scratch.planes[i] >= 0) continue;
        scratch.group.SetSize(0, false);
        for (int k = i; k < count; ++k) {
            if (scratch.planes[k] >= 0 || !SamePlane(list[i], list[k])) continue;
            scratch.planes[k] = i;
            if (!scratch.group.Append(k)) return;
        }
        ChooseSpanningContacts(list, scratch.group, scratch.kept);
    }
    int next = first;
    for (int i = first; i < count; ++i) {
        if (!scratch.kept[i]) continue;
        if (next != i) list[next] = list[i];
        ++next;
    }
    list.SetSize(next, false);
}

// How far two triangles overlap along the unit normal n of a contact that pushes the first triangle's
// body along n away from the second's: how far the second reaches past the first's nearest corner (0
// when it does not). This is the penetration the push-out has to close. The depth of one triangle behind
// the other's plane is not: a side face of a box standing on another reaches the whole box height behind
// the plane of its bottom face, which would push a resting stack apart at full speed every step.
double Overlap(const Vector3 (&first)[3], const Vector3 (&second)[3], const Vector3& n) {
    double low = Vector3::Dot(first[0], n), reach = Vector3::Dot(second[0], n);
    for (int k = 1; k < 3; ++k) {
        low = std::min(low, Vector3::Dot(first[k], n));
        reach = std::max(reach, Vector3::Dot(second[k], n));
    }
    return std::max(reach - low, 0.0);
}

// How far the meshes of two bodies overlap along the unit normal n of a contact that pushes A along n
// away from B: how far B's farthest vertex along n reaches past A's nearest one.
double MeshOverlap(const Surface& a, const Matrix4& ma, const Surface& b, const Matrix4& mb,
                   const Vector3& n) {
    double low = 1e300, reach = -1e300;
    for (const SurfaceVertex& v : a.vertices)
        low = std::min(low, Vector3::Dot(Matrix4::TransformPoint(v.position, ma), n));
    for (const SurfaceVertex& v : b.vertices)
        reach = std::max(reach, Vector3::Dot(Matrix4::TransformPoint(v.position, mb), n));
    return reach - low;
}

// Two movable bodies touch along the normal of their least overlap; a face pair along another normal
// is not where they press on each other. The side faces of a box standing on an equal one meet the
// side faces of the box below at its top edges: their normals point sideways, across a whole box width
// of overlap, and would push the boxes apart sideways. The contacts from `first` on keep only the
// normals along which the meshes overlap no more than the least overlap and a tolerance.
constexpr double kNormalOverlapTolerance = 0.01;  // m

void KeepLeastOverlapNormals(Array<Constraint>& list, int first, const Surface& a, const Matrix4& ma,
                             const Surface& b, const Matrix4& mb) {
    first = std::max(first, 0);
    int count = list.Count();
    if (count - first < 2) return;
    // normals: one record of each distinct normal; overlaps: the meshes' overlap along it; planes[k]:
    // the distinct normal of record k.
    ContactScratch& scratch = Scratch();
    Array<int32_t>& normals = scratch.group;
    Array<double>& overlaps = scratch.normalOverlaps;
    if (!scratch.planes.SetSize(count, false)) return;
    normals.SetSize(0, false);
    overlaps.SetSize(0, false);
    double least = 1e300;
    for (int k = first; k < count; ++k) {
        int g = 0;
        while (g < normals.Count() &&
               Vector3::Dot(list[normals[g]].normal, list[k].normal) <= kMergeNormalDot)
            ++g;
        if (g == normals.Count()) {
            if (!normals.Append(k) || !overlaps.Append(MeshOverlap(a, ma, b, mb, list[k].normal))) return;
            least = std::min(least, overlaps[g]);
        }
        scratch.planes[k] = g;
    }
    int next = first;
    for (int k = first; k < count; ++k) {
        if (overlaps[scratch.planes[k]] > least + kNormalOverlapTolerance) continue;
        if (next != k) list[next] = list[k];
        ++next;
    }
    list.SetSize(next, false);
}

// A corner of a face that lies this close in front of a facing face, or at most this deep behind it, and
// over it, touches it. Faces face each other when their normals are opposed to within about 60 degrees.
constexpr double kTouchingGap = 0.001;   // m
constexpr double kMaxCornerDepth = 0.1;  // m
constexpr double kFacingDot = 0.5;

// The point p seen along n lies over the triangle (its edges included).
bool IsOverTriangle(const Vector3& p, const Vector3 (&t)[3], const Vector3& n) {
    double sides[3];
    for (int k = 0; k < 3; ++k) sides[k] = TwiceArea(t[k], t[(k + 1) % 3], p, n);
    double scale = std::abs(TwiceArea(t[0], t[1], t[2], n));
    if (!(scale > 0)) return false;
    double slack = -1e-9 * scale;
    return (sides[0] >= slack && sides[1] >= slack && sides[2] >= slack) ||
           (sides[0] <= -slack && sides[1] <= -slack && sides[2] <= -slack);
}

// Holds the point p of `contact` (its bodies, normal and friction set): merged into a record from
// `first` on at nearly the same point with nearly the same normal (the faster approach and the deeper
// penetration kept, and with mergeFriction the smaller friction), else appended.
void HoldContact(Array<Constraint>& list, int first, Constraint& contact, const Vector3& p, double speed,
                 double depth, bool mergeFriction) {
    if (Constraint* merged = FindMergeTarget(list, first, p, contact.normal)) {
        if (mergeFriction) merged->friction = std::min(merged->friction, contact.friction);
        merged->approachSpeed = std::max(merged->approachSpeed, speed);
        merged->distance = std::max(merged->distance, depth);
        return;
    }
    contact.point = p;
    contact.approachSpeed = speed;
    contact.distance = depth;
    list.Append(contact);
}

void KeepFastest(Array<Constraint>& list, int first) {
    first = std::max(first, 0);
    if (list.Count() - first <= kMaxContactsPerCall) return;
    std::sort(list.begin() + first, list.end(),
              [](const Constraint& a, const Constraint& b) { return CompareConstraintSpeed(a, b) < 0; });
    list.SetSize(first + kMaxContactsPerCall, false);
}

}  // namespace

PlacedSurface PlaceAtCurrentState(const MeshBase* mesh) {
    if (!mesh) return {};
    return {mesh->surface.Get(), mesh->GetTree(), mesh->GetTransform(kBodyUnset)};
}

int CompareConstraintSpeed(const Constraint& a, const Constraint& b) {
    if (a.approachSpeed > b.approachSpeed) return -1;
    if (a.approachSpeed < b.approachSpeed) return 1;
    return 0;
}

bool CollisionPair::Overlaps() const {
    if (!meshA) return false;
    PlacedSurface a = PlaceAtCurrentState(meshA);
    if (!meshB) return SurfaceOverlapsPlane(planeP0, planeP1, planeP2, a);
    return SurfacesOverlap(a, PlaceAtCurrentState(meshB));
}

int CollisionPair::CollectOverlaps() const {
    if (!Overlaps()) return 0;
    Array<int32_t>& list = Scratch().overlaps;
    list.SetSize(0, false);
    PlacedSurface a = PlaceAtCurrentState(meshA);
    if (!meshB) return CollectSurfacePlaneOverlaps(planeP0, planeP1, planeP2, a, &list);
    return CollectSurfaceOverlaps(a, PlaceAtCurrentState(meshB), &list);
}

bool CollisionPair::IsInBothFootprints(const Vector3& point) const {
    if (!HasBox(meshA) || !HasBox(meshB)) return false;
    PlacedBox a(*meshA), b(*meshB);
    return b.CoversFootprint(point.x, point.y) && a.CoversFootprint(point.x, point.y);
}

bool CollisionPair::ComputeContact(const Body* bodyA, const Body* bodyB, Vector3* point,
                                   Vector3* normal) const {
    if (point) *point = Vector3();
    if (normal) *normal = Vector3();
    if (!HasBox(meshA) || !HasBox(meshB)) return false;
    PlacedBox a(*meshA), b(*meshB);
    Vector2 outlineA[24], outlineB[24];
    int countA = a.TopOutline(outlineA), countB = b.TopOutline(outlineB);

    // The corners of each box that lie over or under the other box.
    ContactScratch& scratch = Scratch();
    Array<Vector2>& inside = scratch.outline;
    inside.SetSize(0, false);
    bool allOfAInside = true;
    for (int k = 0; k < 8; ++k) {
        const Vector3& ca = a.corners[k];
        if (b.CoversFootprint(ca.x, ca.y)) {
            if (!inside.Append(Vector2(ca.x, ca.y))) return false;
        } else {
            allOfAInside = false;
        }
        const Vector3& cb = b.corners[k];
        if (a.CoversFootprint(cb.x, cb.y) && !inside.Append(Vector2(cb.x, cb.y))) return false;
    }

    // A box wholly inside the other is pushed out along the bodies' common horizontal motion.
    Vector2 push;
    if (bodyA && bodyB) {
        double r = std::max(meshA->GetRadius(), meshB->GetRadius());
        Vector2 s(bodyA->linearVelocity.x + bodyB->linearVelocity.x,
                  bodyA->linearVelocity.y + bodyB->linearVelocity.y);
        push = Vector2::Normalized(s) * (2 * r);
    }
    const Vector2* outer = allOfAInside ? outlineB : outlineA;
    const Vector2* inner = allOfAInside ? outlineA : outlineB;
    int outerCount = allOfAInside ? countB : countA;
    int innerCount = allOfAInside ? countA : countB;
    Array<Vector2>& crossings = scratch.crossings;
    if (!IntersectPolygons2D(outer, outerCount, inner, innerCount, 2, false, inside, push, crossings))
        return false;

    Vector2 c;
    if (!PolygonCentroid2D(inside.Data(), inside.Count(), &c) || crossings.Count() < 2) return false;
    Vector2 from, to;
    LongestChord(crossings, &from, &to);

    if (point) {
        Vector3 hitA, hitB;
        double heightA = BottomHeight(*meshA, a, c, &hitA);
        double heightB = BottomHeight(*meshB, b, c, &hitB);
        Vector3 p(c.x, c.y, (heightA + heightB) / 2);
        if (!(a.Contains(p) && b.Contains(p))) {
            if (a.Contains(hitA) && b.Contains(hitA)) {
                p.z = hitA.z;
            } else if (a.Contains(hitB) && b.Contains(hitB)) {
                p.z = hitB.z;
            } else {
                p.z = (a.z + b.z) / 2;
            }
        }
        *point = p;
    }
    if (normal) {
        Vector2 d = from - to;
        *normal = Vector3::Normalized(Vector3(d.y, -d.x, 0));
    }
    return true;
}

void CollisionPair::AddContactConstraints(Body* bodyA, Body* bodyB, Array<Constraint>& list, int first,
                                          double restitution, double frictionA, double frictionB,
                                          bool useFaceFriction) const {
    if (!meshA || !meshB || !meshA->surface || !meshB->surface || !bodyB) return;
    const Array<int32_t>& overlaps = Scratch().overlaps;
    if (overlaps.Count() < 2) return;
    const Surface& sa = *meshA->surface;
    const Surface& sb = *meshB->surface;
    bool fixedA = IsFixed(bodyA), fixedB = IsFixed(bodyB);
    Matrix4 ma = meshA->GetTransform(kBodyUnset), mb = meshB->GetTransform(kBodyUnset);
    Matrix4 normalsA = Matrix4::Transposed(Matrix4::Inverse(ma));
    Matrix4 normalsB = Matrix4::Transposed(Matrix4::Inverse(mb));
    Constraint contact(kConstraintContact, frictionA);
    contact.restitution = restitution;
    contact.bodyA = bodyA;
    contact.bodyB = bodyB;

    for (int i = 0; i + 1 < overlaps.Count(); i += 2) {
        int32_t fa = overlaps[i], fb = overlaps[i + 1];
        if (!IsFaceIndex(sa, fa) || !IsFaceIndex(sb, fb)) continue;
        const SurfaceFace& faceA = sa.faces[fa];
        const SurfaceFace& faceB = sb.faces[fb];
        if ((fixedA && faceB.IsNoContact()) || (fixedB && faceA.IsNoContact())) continue;
        Vector3 ta[3], tb[3], s0, s1;
        FaceCorners(sa, faceA, ma, ta);
        FaceCorners(sb, faceB, mb, tb);
        bool crossing =
            IntersectTriangles(tb[0], tb[1], tb[2], ta[0], ta[1], ta[2], &s0, &s1, nullptr, nullptr);

        Vector3 nA = WorldNormal(faceA.normal, normalsA), nB = WorldNormal(faceB.normal, normalsB);
        // Of two movable bodies the normal of the shallower penetration is the one that separates them:
        // for faces lying flat on each other the normal along which they approach least is the sideways
        // normal of a side face, which would leave a box resting on another with no contact at all.
        double depthAlongB = Overlap(ta, tb, nB), depthAlongA = Overlap(ta, tb, -nA);
        bool alongB = fixedB || (!fixedA && depthAlongB <= depthAlongA);
        Vector3 n = alongB ? nB : -nA;
        double depth = alongB ? depthAlongB : depthAlongA;
        double mu = contact.friction;
        if (useFaceFriction) {
            double muA = faceA.friction >= 0 ? faceA.friction : frictionA;
            double muB = faceB.friction >= 0 ? faceB.friction : frictionB;
            mu = std::min(muA, muB);
        }
        contact.friction = mu;
        contact.normal = n;
        auto hold = [&](const Vector3& p, double pointDepth) {
            Vector3 vrel = -bodyB->GetPointVelocity(p);
            if (bodyA) vrel += bodyA->GetPointVelocity(p);
            HoldContact(list, first, contact, p, Vector3::Length(vrel), pointDepth, useFaceFriction);
        };
        // Every overlapping point is held, not only the approaching ones: a contact dropped while its
        // bodies move apart lets them sink into each other in the next step. The points are the ends of
        // the crossing, which lie on the rim of the region where the faces overlap (its middle, on a
        // crossing along a whole edge, is no corner), and the corners of a facing face that touch this
        // face: where two faces lie flat on each other their crossings miss corners that the
        // triangulation leaves without one, and a support without them can be as narrow as a diagonal.
        if (crossing) {
            hold(s0, depth);
            hold(s1, depth);
        }
        if (Vector3::Dot(nA, nB) < -kFacingDot) {
            const Vector3(&face)[3] = alongB ? tb : ta;
            const Vector3(&facing)[3] = alongB ? ta : tb;
            double level = Vector3::Dot(face[0], n);
            for (const Vector3& corner : facing) {
                double gap = alongB ? Vector3::Dot(corner, n) - level : level - Vector3::Dot(corner, n);
                if (gap > kTouchingGap || gap < -kMaxCornerDepth || !IsOverTriangle(corner, face, n))
                    continue;
                hold(corner, std::max(-gap, 0.0));
            }
        }
    }
    if (!fixedA && !fixedB) KeepLeastOverlapNormals(list, first, sa, ma, sb, mb);
    KeepSpanningContacts(list, first);
    KeepFastest(list, first);
}

void CollisionPair::AddPlaneContactConstraints(Body* body, Array<Constraint>& list, int first,
                                               double restitution, double friction, const Vector2* excludeLow,
                                               const Vector2* excludeHigh) const {
    if (!meshA || !meshA->surface) return;
    const Array<int32_t>& overlaps = Scratch().overlaps;
    if (overlaps.Count() < 1) return;
    const Surface& s = *meshA->surface;
    Matrix4 m = meshA->GetTransform(kBodyUnset);
    Vector3 n = Vector3::Normalized(Vector3::Cross(planeP1 - planeP0, planeP2 - planeP0));
    bool exclude =
        excludeLow && excludeHigh && (excludeLow->x != excludeHigh->x || excludeLow->y != excludeHigh->y);
    Constraint contact(kConstraintContact, friction);
    contact.restitution = restitution;
    contact.bodyA = body;
    contact.normal = n;

    for (int32_t face : overlaps) {
        if (!IsFaceIndex(s, face) || s.faces[face].IsNoContact()) continue;
        Vector3 t[3], s0, s1;
        FaceCorners(s, s.faces[face], m, t);
        if (!IntersectTrianglesInterval(t[0], t[1], t[2], planeP0, planeP1, planeP2, &s0, &s1)) continue;
        double depth = DepthBehindPlane(t, planeP0, n);
        // Both ends of the crossing, as between bodies; held whether or not they approach the plane.
        for (const Vector3& p : {s0, s1}) {
            if (exclude && excludeLow->x <= p.x && p.x <= excludeHigh->x && excludeLow->y <= p.y &&
                p.y <= excludeHigh->y)
                continue;
            Vector3 vrel = body ? body->GetPointVelocity(p) : Vector3();
            HoldContact(list, first, contact, p, Vector3::Length(vrel), depth, false);
        }
    }
    KeepSpanningContacts(list, first);
    KeepFastest(list, first);
}
