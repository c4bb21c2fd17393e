// BoxTree: the nodes, the build by in-place partition of the shared records, the tree queries and the
// drawing of the leaves.
#include "geometry/BoxTree.h"

#include <utility>

#include "geometry/Intersection.h"
#include "geometry/OrientedBox.h"
#include "geometry/Surface.h"
#include "include/refapi.h"

BoxTreeNode::BoxTreeNode(const RefPtr<Array<BoxTreeTriangle>>& records, int32_t first_, int32_t count_)
    : triangles(records), first(first_), count(count_) {}

void BoxTreeNode::DrawLeaves(RefAPI* renderer, const Matrix4& m) const {
    const BoxTreeNode* node = this;
    while (!node->IsLeaf()) {
        if (node->child1) node->child1->DrawLeaves(renderer, m);
        node = node->child2.Get();
        if (!node) return;
    }
    if (!renderer) return;
    BoundingBox moved;
    moved.Transformed(node->box, m);
    renderer->DrawBox(moved, false);
}

namespace {

// The three corner positions of a face; false when the face or one of its vertices lies outside the
// surface's arrays (a surface changed after its tree was built, or faces never checked by a reader).
bool GetFaceCorners(const Surface& surface, int32_t face, Vector3* p) {
    if (face < 0 || face >= surface.faces.Count()) return false;
    const SurfaceFace& f = surface.faces[face];
    int32_t vertexCount = surface.vertices.Count();
    if (f.a < 0 || f.a >= vertexCount || f.b < 0 || f.b >= vertexCount || f.c < 0 || f.c >= vertexCount) {
        return false;
    }
    p[0] = surface.vertices[f.a].position;
    p[1] = surface.vertices[f.b].position;
    p[2] = surface.vertices[f.c].position;
    return true;
}

// The box around the node's records; a range that does not lie inside the records leaves it unchanged.
void ComputeBounds(BoxTreeNode& node) {
    const Array<BoxTreeTriangle>& records = *node.triangles;
    if (node.count <= 0 || node.first < 0 || int64_t(node.first) + node.count > records.Count()) return;
    Vector3 lo = records[node.first].min, hi = records[node.first].max;
    for (int32_t i = node.first + 1; i < node.first + node.count; ++i) {
        lo = Vector3::Min(records[i].min, lo);
        hi = Vector3::Max(records[i].max, hi);
    }
    node.box = BoundingBox((lo + hi) * 0.5, hi - lo);
}

// The axis of the largest extent; ties keep the earlier axis.
int LargestAxis(const Vector3& size) {
    int axis = size.y > size.x ? 1 : 0;
    return size.z > size[axis] ? 2 : axis;
}

// Moves the records whose centre lies strictly above `split` on the axis to the front of the node's
// range by pairwise exchanges and returns the end of that group. When every record falls on one side the
// range is cut in half by position instead, so that every split makes progress.
int32_t Partition(BoxTreeNode& node, int axis, double split) {
    BoxTreeTriangle* records = node.triangles->Data();
    int32_t end = node.first + node.count;
    int32_t m = node.first;
    for (int32_t i = node.first; i < end; ++i) {
        if (split < records[i].centre[axis]) std::swap(records[i], records[m++]);
    }
    if (m == node.first || m == end) m = node.first + node.count / 2;
    return m;
}

// Splits the node and its descendants. Both children are made before either is attached, so a failed
// allocation leaves the node a whole leaf rather than covering only part of its range.
void Split(BoxTreeNode& node, double tolerance, int32_t leafSize) {
    int axis = LargestAxis(node.box.size);
    if (!(node.box.size[axis] > tolerance) || node.count <= leafSize) return;
    int32_t m = Partition(node, axis, node.box.centre[axis]);
    int32_t end = node.first + node.count;
    if (m <= node.first || m >= end) return;
    RefPtr<BoxTreeNode> above = new BoxTreeNode(node.triangles, node.first, m - node.first);
    RefPtr<BoxTreeNode> below = new BoxTreeNode(node.triangles, m, end - m);
    ComputeBounds(*above);
    ComputeBounds(*below);
    node.child1 = std::move(above);
    node.child2 = std::move(below);
    Split(*node.child1, tolerance, leafSize);
    Split(*node.child2, tolerance, leafSize);
}

// One record per face whose corners lie inside the vertex array, in face order; false when the records
// cannot be allocated.
bool AppendFaceRecords(const Surface& surface, Array<BoxTreeTriangle>& records) {
    int32_t faceCount = surface.faces.Count();
    if (!records.Reserve(faceCount)) return false;
    Vector3 p[3];
    for (int32_t i = 0; i < faceCount; ++i) {
        if (!GetFaceCorners(surface, i, p)) continue;
        BoxTreeTriangle record;
        record.face = i;
        record.min = Vector3::Min(Vector3::Min(p[0], p[1]), p[2]);
        record.max = Vector3::Max(Vector3::Max(p[0], p[1]), p[2]);
        record.centre = (record.min + record.max) * 0.5;
        records.Append(record);
    }
    return true;
}

}  // namespace

RefPtr<BoxTree> BuildBoxTree(const Surface* surface, double tolerance, int32_t leafSize) {
    RefPtr<BoxTree> root;
    try {
        root = new BoxTree();
        root->triangles = new Array<BoxTreeTriangle>();
    } catch (...) {
        return nullptr;
    }
    if (surface && !AppendFaceRecords(*surface, *root->triangles)) return nullptr;
    root->count = root->triangles->Count();
    ComputeBounds(*root);
    try {
        Split(*root, tolerance, leafSize);
    } catch (...) {
        // The node whose split failed stays a leaf over its whole range: the tree still covers every face.
    }
    return root;
}

namespace {

// The records of a leaf, or an empty range when the node holds no record array or its range does not lie
// inside it.
struct LeafRange {
    const BoxTreeTriangle* begin = nullptr;
    const BoxTreeTriangle* end = nullptr;
};

LeafRange LeafRecords(const BoxTreeNode& node) {
    if (!node.triangles || node.count <= 0 || node.first < 0 ||
        int64_t(node.first) + node.count > node.triangles->Count()) {
        return {};
    }
    const BoxTreeTriangle* begin = node.triangles->Data() + node.first;
    return {begin, begin + node.count};
}

// The cheap test in a's frame first, then the exact test of the two oriented boxes in the world.
bool NodeBoxesOverlap(const BoxTreeNode& a, const BoxTreeNode& b, const Matrix4& ma, const Matrix4& mb,
                      const Matrix4& mba) {
    BoundingBox bInA;
    bInA.Transformed(b.box, mba);
    if (!OverlapBoxesAxisAligned(a.box, bInA)) return false;
    return OverlapBoxes(OrientedBox(a.box, ma), OrientedBox(b.box, mb));
}

// The pairs of two overlapping trees. `found` is called with (face of a, face of b) for every
// overlapping triangle pair, in descent order, and returns false to stop the search; the result is false
// when the search was stopped.
struct TreePairSearch {
    const Surface& surfaceA;
    const Surface& surfaceB;
    const Matrix4& ma;
    const Matrix4& mb;
    const Matrix4& mba;

    template <class Found>
    bool Leaves(const BoxTreeNode& a, const BoxTreeNode& b, Found& found) const {
        LeafRange ra = LeafRecords(a), rb = LeafRecords(b);
        Vector3 t[3], p[3];
        for (const BoxTreeTriangle* recordB = rb.begin; recordB != rb.end; ++recordB) {
            if (!GetFaceCorners(surfaceB, recordB->face, t)) continue;
            for (Vector3& corner : t) corner = Matrix4::TransformPoint(corner, mba);
            if (!OverlapTriangleBox(t[0], t[1], t[2], a.box)) continue;
            for (const BoxTreeTriangle* recordA = ra.begin; recordA != ra.end; ++recordA) {
                if (!GetFaceCorners(surfaceA, recordA->face, p)) continue;
                if (OverlapTriangles(t[0], t[1], t[2], p[0], p[1], p[2]) &&
                    !found(recordA->face, recordB->face)) {
                    return false;
                }
            }
        }
        return true;
    }

    template <class Found>
    bool Nodes(const BoxTreeNode& a, const BoxTreeNode& b, Found& found) const {
        if (!NodeBoxesOverlap(a, b, ma, mb, mba)) return true;
        bool leafA = a.IsLeaf(), leafB = b.IsLeaf();
        if (leafA && leafB) return Leaves(a, b, found);
        if (leafA) return Pair(&a, b.child1.Get(), found) && Pair(&a, b.child2.Get(), found);
        if (leafB) return Pair(a.child1.Get(), &b, found) && Pair(a.child2.Get(), &b, found);
        return Pair(a.child1.Get(), b.child1.Get(), found) && Pair(a.child1.Get(), b.child2.Get(), found) &&
               Pair(a.child2.Get(), b.child1.Get(), found) && Pair(a.child2.Get(), b.child2.Get(), found);
    }

    template <class Found>
    bool Pair(const BoxTreeNode* a, const BoxTreeNode* b, Found& found) const {
        return !a || !b || Nodes(*a, *b, found);
    }
};

// Appends the two integers as one entry, or nothing when the list cannot hold both.
bool AppendPair(Array<int32_t>& list, int32_t first, int32_t second) {
    int32_t old = list.Count();
    if (list.Append(first) && list.Append(second)) return true;
    list.SetSize(old, false);
    return false;
}

// Calls `found` with the face of every triangle of the node's leaves that touches or crosses the plane,
// until it returns false; the result is false when the search was stopped.
template <class Found>
bool SearchPlane(const Vector3& p0, const Vector3& p1, const Vector3& p2, const BoxTreeNode& node,
                 const Surface& surface, Found& found) {
    if (!OverlapPlaneBox(p0, p1, p2, node.box)) return true;
    if (node.IsLeaf()) {
        LeafRange range = LeafRecords(node);
        Vector3 q[3];
        for (const BoxTreeTriangle* record = range.begin; record != range.end; ++record) {
            if (!GetFaceCorners(surface, record->face, q)) continue;
            if (IntersectTrianglePlane(p0, p1, p2, q[0], q[1], q[2]) && !found(record->face)) return false;
        }
        return true;
    }
    if (node.child1 && !SearchPlane(p0, p1, p2, *node.child1, surface, found)) return false;
    return !node.child2 || SearchPlane(p0, p1, p2, *node.child2, surface, found);
}

// The box and triangle tests of a ray cast (t >= 0) and of a segment cast (0 <= t <= 1).
struct RayTests {
    static bool Box(const Vector3& origin, const Vector3& direction, const BoundingBox& box) {
        return IntersectRayBox(origin, direction, box);
    }
    static bool Triangle(const Vector3& origin, const Vector3& direction, const Vector3* p, bool cull,
                         double* t) {
        return IntersectRayTriangleBarycentric(origin, direction, p[0], p[1], p[2], cull, t, nullptr,
                                               nullptr);
    }
};

struct SegmentTests {
    static bool Box(const Vector3& start, const Vector3& delta, const BoundingBox& box) {
        return IntersectSegmentBox(start, delta, box);
    }
    static bool Triangle(const Vector3& start, const Vector3& delta, const Vector3* p, bool cull, double* t) {
        return IntersectSegmentTriangleBarycentric(start, delta, p[0], p[1], p[2], cull, t, nullptr, nullptr);
    }
};

// The nearest hit below the node, -1 when none; its face goes to `face` only when there is a hit. A
// later hit replaces an earlier one only when strictly nearer, so ties keep child 1 and array order.
template <class Tests>
double Cast(const Vector3& origin, const Vector3& direction, const BoxTreeNode& node, const Surface& surface,
            bool cull, int32_t& face) {
    if (!Tests::Box(origin, direction, node.box)) return -1;
    double best = -1;
    if (!node.IsLeaf()) {
        for (const BoxTreeNode* child : {node.child1.Get(), node.child2.Get()}) {
            if (!child) continue;
            int32_t childFace = 0;
            double t = Cast<Tests>(origin, direction, *child, surface, cull, childFace);
            if (t >= 0 && (best < 0 || t < best)) {
                best = t;
                face = childFace;
            }
        }
        return best;
    }
    LeafRange range = LeafRecords(node);
    Vector3 p[3];
    for (const BoxTreeTriangle* record = range.begin; record != range.end; ++record) {
        if (!GetFaceCorners(surface, record->face, p)) continue;
        double t = -1;
        if (Tests::Triangle(origin, direction, p, cull, &t) && (best < 0 || t < best)) {
            best = t;
            face = record->face;
        }
    }
    return best;
}

template <class Tests>
double CastFromRoot(const Vector3& origin, const Vector3& direction, const BoxTreeNode* node,
                    const Surface* surface, bool cull, int32_t* outFace) {
    if (!node || !surface) return -1;
    int32_t face = 0;
    double t = Cast<Tests>(origin, direction, *node, *surface, cull, face);
    if (t >= 0 && outFace) *outFace = face;
    return t;
}

}  // namespace

bool BoxTree::Overlaps(const BoxTreeNode* a, const BoxTreeNode* b, const Surface* surfaceA,
                       const Surface* surfaceB, const Matrix4& ma, const Matrix4& mb, const Matrix4& mba) {
    if (!a || !b || !surfaceA || !surfaceB) return false;
    auto stopAtFirst = [](int32_t, int32_t) { return false; };
    return !TreePairSearch{*surfaceA, *surfaceB, ma, mb, mba}.Nodes(*a, *b, stopAtFirst);
}

int BoxTree::CollectOverlaps(const BoxTreeNode* a, const BoxTreeNode* b, const Surface* surfaceA,
                             const Surface* surfaceB, const Matrix4& ma, const Matrix4& mb,
                             const Matrix4& mba, Array<int32_t>* list) {
    if (!a || !b || !surfaceA || !surfaceB || !list) return 0;
    int pairs = 0;
    auto append = [&](int32_t faceA, int32_t faceB) {
        if (AppendPair(*list, faceA, faceB)) ++pairs;
        return true;
    };
    TreePairSearch{*surfaceA, *surfaceB, ma, mb, mba}.Nodes(*a, *b, append);
    return pairs;
}

bool BoxTree::OverlapsPlane(const Vector3& p0, const Vector3& p1, const Vector3& p2, const BoxTreeNode* node,
                            const Surface* surface) {
    if (!node || !surface) return false;
    auto stopAtFirst = [](int32_t) { return false; };
    return !SearchPlane(p0, p1, p2, *node, *surface, stopAtFirst);
}

int BoxTree::CollectPlaneOverlaps(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                  const BoxTreeNode* node, const Surface* surface, Array<int32_t>* list) {
    if (!node || !surface || !list) return 0;
    int faces = 0;
    auto append = [&](int32_t face) {
        if (list->Append(face)) ++faces;
        return true;
    };
    SearchPlane(p0, p1, p2, *node, *surface, append);
    return faces;
}

double BoxTree::RayCast(const Vector3& origin, const Vector3& direction, const BoxTreeNode* node,
                        const Surface* surface, bool cull, int32_t* outFace) {
    return CastFromRoot<RayTests>(origin, direction, node, surface, cull, outFace);
}

double BoxTree::SegmentCast(const Vector3& start, const Vector3& delta, const BoxTreeNode* node,
                            const Surface* surface, bool cull, int32_t* outFace) {
    return CastFromRoot<SegmentTests>(start, delta, node, surface, cull, outFace);
}
