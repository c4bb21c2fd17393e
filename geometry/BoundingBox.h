// BoundingBox: an axis-aligned box stored as centre and full size; read by drawing code through its
// corners and two fixed index tables.
#pragma once

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"

class BoundingBox {
public:
    Vector3 centre;
    Vector3 size;  // full extent along x, y and z; all zero means empty

    BoundingBox() = default;
    BoundingBox(const Vector3& centre_, const Vector3& size_) : centre(centre_), size(size_) {}
    // A copy is always a plain BoundingBox of the other's centre and size.
    BoundingBox(const BoundingBox& other) : centre(other.centre), size(other.size) {}
    // Copies centre and size only; the class of the target does not change.
    BoundingBox& operator=(const BoundingBox& other) {
        centre = other.centre;
        size = other.size;
        return *this;
    }

    // The six operations through which renderers and drawing code read any box.
    virtual int GetVertexCount() const { return 8; }
    virtual int GetEdgeIndexCount() const { return 24; }
    virtual int GetTriangleIndexCount() const { return 36; }
    // Writes the eight corners in the order of the edge and triangle tables.
    virtual void GetVertices(Vector3* corners) const;
    virtual const int* GetEdgeIndices() const { return kEdgeIndices; }
    virtual const int* GetTriangleIndices() const { return kTriangleIndices; }

    Vector3 GetMinCorner() const { return centre - size * 0.5; }
    Vector3 GetMaxCorner() const { return centre + size * 0.5; }
    bool IsEmpty() const { return size.x == 0 && size.y == 0 && size.z == 0; }

    // Grows this box to the smallest box containing both; an empty box counts as a point, so callers
    // skip empty boxes.
    void Union(const BoundingBox& other);
    // Becomes the axis-aligned box around `box` moved by the affine matrix.
    void Transformed(const BoundingBox& box, const Matrix4& m);
    // Becomes the box around the points; no points give the empty box.
    void FromPoints(const Array<Vector3>& points);
    void FromPoints(const Vector3* points, int count);
    // Flags (0 or 1) each of the twelve edges that bounds the outline of the box seen from above.
    static void GetTopOutlineEdges(const Vector3* corners, int* flags);
    // 1 when the point lies more than a third of the side's size from the centre along the side chosen
    // by the mode (2: x or y, 1: x or z, otherwise y or z; the longer one, the second on a tie), that is
    // outside the middle two thirds, near one end; else 0.
    static int IsInMiddleThird(const BoundingBox& box, const Vector3& point, int mode);

    friend bool operator==(const BoundingBox& a, const BoundingBox& b) {
        return a.centre == b.centre && a.size == b.size;
    }

    static const int kEdgeIndices[24];
    static const int kTriangleIndices[36];
};
