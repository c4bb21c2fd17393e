// BoxTree: the axis-aligned box tree over the triangles of a Surface, its build and its overlap, plane,
// ray and segment queries.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"
#include "geometry/Vector3.h"

class RefAPI;
class Surface;

// The bounds of one face as they were when the tree was built.
struct BoxTreeTriangle {
    int32_t face = 0;
    Vector3 centre;  // centre of the face's bounding box ((min + max) / 2), not its centroid
    Vector3 min;
    Vector3 max;
};

// One node of the tree: a box in the surface's own coordinates around a contiguous range of the records
// that every node of the tree shares. An inner node's range is child 1's range followed by child 2's.
// Destruction releases the members in reverse order: the records, then child 2, then child 1.
class BoxTreeNode : public RefCounted {
public:
    BoundingBox box;
    RefPtr<BoxTreeNode> child1;  // the records whose box centre lies above the split value
    RefPtr<BoxTreeNode> child2;  // the others
    RefPtr<Array<BoxTreeTriangle>> triangles;
    int32_t first = 0;
    int32_t count = 0;

    BoxTreeNode() = default;
    // The node's range [first, first + count) of the shared records.
    BoxTreeNode(const RefPtr<Array<BoxTreeTriangle>>& records, int32_t first_, int32_t count_);

    bool IsLeaf() const { return !child1 && !child2; }
    // Draws the box of every leaf moved by m (as an axis-aligned box around the moved box); a null
    // renderer draws nothing.
    void DrawLeaves(RefAPI* renderer, const Matrix4& m) const;
};

// The root node, with the queries over a tree. Every query takes nodes and surfaces that may be null and
// then gives its neutral result: false, 0 or -1. Only leaves' records are tested, against the surface's
// current vertex positions; a record whose face or vertices lie outside the surface's arrays is skipped.
// The boxes keep the faces' bounds from the build, so the answers are exact only while the surface keeps
// the geometry the tree was built from. Queries only read, so they may run on several threads at once.
class BoxTree : public BoxTreeNode {
public:
    // Some triangle of a overlaps some triangle of b. ma and mb place the two surfaces in the world;
    // mba = mb * Inverse(ma) maps b's coordinates into a's.
    static bool Overlaps(const BoxTreeNode* a, const BoxTreeNode* b, const Surface* surfaceA,
                         const Surface* surfaceB, const Matrix4& ma, const Matrix4& mb, const Matrix4& mba);
    // Appends every overlapping pair as two integers, face of a then face of b, and returns the number of
    // pairs appended; what the list held before stays. A null list gives 0.
    static int CollectOverlaps(const BoxTreeNode* a, const BoxTreeNode* b, const Surface* surfaceA,
                               const Surface* surfaceB, const Matrix4& ma, const Matrix4& mb,
                               const Matrix4& mba, Array<int32_t>* list);

    // Some triangle touches or crosses the plane through the three points (surface coordinates).
    static bool OverlapsPlane(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                              const BoxTreeNode* node, const Surface* surface);
    // Appends the face of every triangle that touches or crosses the plane; returns how many.
    static int CollectPlaneOverlaps(const Vector3& p0, const Vector3& p1, const Vector3& p2,
                                    const BoxTreeNode* node, const Surface* surface, Array<int32_t>* list);

    // The parameter t >= 0 of the nearest hit origin + t * direction, or -1. The face hit is written
    // through outFace (when not null) only when there is a hit; of equal parameters the first found in
    // tree order wins. With cull set, triangles seen from their back are not hit.
    static double RayCast(const Vector3& origin, const Vector3& direction, const BoxTreeNode* node,
                          const Surface* surface, bool cull, int32_t* outFace);
    // As RayCast for the segment start + t * delta, t in [0, 1].
    static double SegmentCast(const Vector3& start, const Vector3& delta, const BoxTreeNode* node,
                              const Surface* surface, bool cull, int32_t* outFace);
};

// Builds the tree over every face of the surface (no-contact faces included; a face with a corner outside
// the vertex array gets no record): a node is split on the axis of its largest extent at its box centre
// until that extent is at most `tolerance` or the node holds at most `leafSize` faces. A null or faceless
// surface gives a single empty leaf with a zero box. Returns null when the records cannot be allocated,
// rather than a tree that silently misses faces; when a later allocation fails, the nodes not yet split
// stay leaves, so the tree still covers every face.
RefPtr<BoxTree> BuildBoxTree(const Surface* surface, double tolerance, int32_t leafSize);
