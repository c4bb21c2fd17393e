// TerrainSurface: the drawn terrain of a simulation, a surface whose parts are the ground groups, with the
// working state of the ground triangulation (a grid of cells over a triangle array) and the friction pass
// over the ground body's collision mesh.
#pragma once

#include "geometry/Array.h"
#include "geometry/RefPtr.h"
#include "geometry/Surface.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "scene/GroundHeights.h"
#include "scene/TerrainTriangle.h"

class BmpPlane;
class RefAPI;
class Simulation;

class TerrainSurface : public Surface {
public:
    static constexpr int kMaxCellsPerAxis = 25;
    static constexpr int kCellCount = kMaxCellsPerAxis * kMaxCellsPerAxis;
    static constexpr int kMaxQuadsPerAxis = 20;

    explicit TerrainSurface(Simulation* simulation);
    ~TerrainSurface() override;

    // ---- Drawing, colours and friction ----

    // Queues every part with the identity matrix: "road" parts in the theme's grid minor colour while a
    // road is selected and the simulation is not playing, else in the road colour; "slope" parts in 0.75 of
    // the road colour; the others in the colours they were built with. Nothing without a renderer.
    void Draw(RefAPI* renderer);
    // A bitmap-plane part, called back by the renderer: the plane's image in the top view, the textured
    // part in 3D. The plane is the one recorded for the part when it was built.
    void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) override;
    // Both colours of the part; nothing for an index outside the parts.
    void SetPartColor(const Vector4& rgba, int index);
    // Records the plane whose image part `index` shows and makes the part draw itself; the part keeps
    // that plane (held by a counted reference) whatever planes are added or removed until the next build.
    // False for an index outside the parts.
    bool SetBmpPlanePart(int index, BmpPlane& plane);
    // Forgets every recorded plane (a build starts over).
    void ClearBmpPlaneParts();
    // Every face of the ground body's collision mesh: the mu of the last enabled friction polygon whose
    // part holds the face's centroid, unset elsewhere.
    void UpdateFriction();

    // ---- The triangle network ----

    // The cell of a point, false (0, 0) outside the closed grid rectangle.
    bool CellOfPoint(const Vector2& p, int* column, int* row) const;
    // The range of cells under the rectangle of the segment or triangle, false (all 0) when the rectangle
    // misses the grid rectangle.
    bool CellsOfSegment(const Vector2& a, const Vector2& b, int* c0, int* r0, int* c1, int* r1) const;
    bool CellsOfTriangle(const TerrainTriangle& t, int* c0, int* r0, int* c1, int* r1) const;
    void GridInsert(const TerrainTriangle& t, int index);
    // Overwrites the first entry of the index in every cell of the triangle's range with -1.
    void GridRemove(const TerrainTriangle& t, int index);
    // The grid over the rectangle (grown by 1 mm), cells of about 2 m, at most 25 per axis; an empty array
    // first gets base quads of about quadSize (at most 20 per axis), two counter-clockwise triangles each.
    // Every triangle of the array is then inserted.
    void SetupGrid(Array<TerrainTriangle>& triangles, const Vector2& min, const Vector2& max, double quadSize);
    // Splits the triangles so that every outline point is a corner and every outline edge a chain of
    // triangle edges. The outline is a closed polygon with the given rectangle.
    void ImprintPolygon(Array<TerrainTriangle>& triangles, const Array<Vector2>& outline, const Vector2& rectMin,
                        const Vector2& rectMax);
    // The imprint, then only the proper triangles inside the outline stay live; an outline that misses the
    // grid removes every triangle.
    void ImprintKeepInside(Array<TerrainTriangle>& triangles, const Array<Vector2>& outline,
                           const Vector2& rectMin, const Vector2& rectMax);
    // The imprint, then only the proper triangles outside the outline stay live; nothing for an outline
    // that misses the grid.
    void ImprintCutOut(Array<TerrainTriangle>& triangles, const Array<Vector2>& outline, const Vector2& rectMin,
                       const Vector2& rectMax);

    const Array<int>& Cell(int column, int row) const { return cells[row * columns + column]; }

    Simulation* simulation;  // the owner; never counted
    Vector2 gridMin, gridMax;
    int columns = 1, rows = 1;
    double cellWidth = 1.0, cellHeight = 1.0;
    Array<int> candidates;
    Array<TerrainTriangle> triangles;
    Array<TerrainTriangle> scratchTriangles;
    Array<Vector3> lineList;
    Array<int> cells[kCellCount];

private:
    // A cell of a point clamped into the grid.
    void ClampedCell(const Vector2& p, int* column, int* row) const;
    bool CellsOfRect(const Vector2& min, const Vector2& max, int* c0, int* r0, int* c1, int* r1) const;
    // Appends a triangle and inserts it into the grid; dropped when the array cannot grow.
    void AppendTriangle(Array<TerrainTriangle>& triangles, const Vector2& a, const Vector2& b, const Vector2& c);
    // Takes triangle i out of the grid, gives it new corners and puts it back.
    void Reshape(Array<TerrainTriangle>& triangles, int i, const Vector2& a, const Vector2& b, const Vector2& c);
    void ImprintVertices(Array<TerrainTriangle>& triangles, const Array<Vector2>& outline, int& step);
    void ImprintEdges(Array<TerrainTriangle>& triangles, const Array<Vector2>& outline, int& step);
    // The split table of a triangle crossed by an outline edge.
    void SplitCrossed(Array<TerrainTriangle>& triangles, int i, const Vector2 (&I)[3], const bool (&f)[3]);
    // Removes the live triangles that are degenerate or whose centroid lies inside the outline (keepInside
    // false) or outside it (keepInside true).
    void RemoveBySide(Array<TerrainTriangle>& triangles, const Array<Vector2>& outline, bool keepInside);

    // The plane each bitmap-plane part shows, by part index; null for other parts.
    Array<RefPtr<BmpPlane>> partPlanes;
};
