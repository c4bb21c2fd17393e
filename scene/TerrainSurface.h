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
class Body;
class DxfStore;
class Poly;
class RefAPI;
class Road;
class Simulation;

// One corner of an accepted triangle before the group's vertices are shared: corner j of the k-th
// triangle carries the index 3k + j.
struct TerrainCorner {
    Vector3 position;
    Vector3 normal;
    int32_t index = 0;
};

// The order in which a group's corners are walked to share vertices: z, then y, then x, ascending.
bool CompareTerrainCorners(const TerrainCorner& a, const TerrainCorner& b);

// The faces of the drawing appended to the target in runs of equal colour number, each run a part of the
// run's first colour when a name is given; vertices are never shared. With `faceUp` a face whose normal
// points down is stored turned over, so that the wheels' downward cast, which meets only faces seen from
// their front, finds the drawing's ground from above whichever way it was drawn. Nothing without a target
// or a face.
void BuildDxfFaceGroups(const DxfStore& drawing, Surface* target, const wchar_t* name, bool faceUp);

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

    // ---- The build ----

    // Rebuilds the drawn terrain and the ground body's collision mesh from the roads, junction areas,
    // polygons, bitmap planes and the imported drawing as they are now, sets the ground faces' friction,
    // lays the marks and tracks on the new ground and re-evaluates the kinematic sequences. A running
    // evaluation is stopped first: the worker reads the ground mesh that the build replaces.
    void Build();
    // The live, proper triangles as faces of the target, their corners at the slope heights of the
    // triangles' owners, vertices shared where position and normal agree; a part of the given name and
    // colour when a name is given and something was added. The part index, else -1.
    int BuildGroupMesh(Array<TerrainTriangle>& triangles, Surface* target, const wchar_t* name,
                       const Vector4& rgba);
    // Each live triangle's mark becomes 1 + the index of the last slope polygon whose part holds its
    // centroid, 0 where none does.
    void AssignSlopeOwners(Array<TerrainTriangle>& triangles, const Array<RefPtr<SceneObject>>& polygons);
    // Strips between the matching samples of the road's two edges; false for an outline of 3 points or
    // fewer.
    bool TriangulateRoad(Array<TerrainTriangle>& triangles, const Road& road);
    // A closed polygon's parts as grid triangles kept inside them, a strip's parts as strips; true when
    // any part was triangulated.
    bool TriangulatePolygon(Array<TerrainTriangle>& triangles, const Poly& polygon);
    // Cuts every buildable road from index `from` on out of the triangles.
    void CutOutRoads(Array<TerrainTriangle>& triangles, int from);
    // Cuts every junction area of more than two points out of the triangles.
    void CutOutJunctions(Array<TerrainTriangle>& triangles);
    // Plain polygons from plainFrom on are cut out (none for a negative index); friction polygons are
    // imprinted when asked; slope polygons from slopeFrom on are cut out or imprinted.
    void ImprintPolygons(Array<TerrainTriangle>& triangles, int plainFrom, int slopeFrom, bool cutSlopes,
                         bool imprintFriction);
    // Every plane outline becomes triangle edges; with keepInside only the triangles inside some plane
    // stay live.
    void ImprintBmpPlanes(Array<TerrainTriangle>& triangles, bool keepInside);
    // The vertical walls between slope polygon `index`'s plane and the ground below its outline; a
    // "slope" part in 0.75 of the road colour when a name is given. False when no wall segment is left.
    bool BuildSlopeWalls(Surface* target, int index, const wchar_t* name);
    // A textured "bmpplane" part for each plane: copies of the target's faces built so far whose
    // centroids lie in the plane, texture coordinates from the plane's image.
    void BuildBmpPlaneGroups(Array<TerrainTriangle>& triangles, Surface* target);
    // 0.75 of the theme's road colour, alpha 1: the slope groups and walls.
    static Vector4 SlopeColor();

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
    Array<TerrainCorner> corners;
    Array<int> cells[kCellCount];

private:
    // The steps of the build, in their order.
    void BuildMeshes();
    // Empties both meshes and the terrain rectangle and disables the ground body, which it returns (null
    // when the simulation has none).
    Body* ClearMeshes();
    // The flat ground under the bitmap planes that no road, junction area or polygon covers.
    void BuildBaseGroup();
    void BuildRoadGroups();
    void BuildJunctionGroups();
    // Plain polygons (their part index kept as their terrain part), slopes and their walls.
    void BuildPolygonGroups(Surface* groundMesh);
    int BuildPlainGroup(const Poly& polygon, int index);
    void BuildSlopeGroup(const Poly& polygon, int index);
    // The collision mesh of the ground body from the slope and friction polygons and the drawing's faces;
    // the body is enabled and the terrain rectangle set only when the mesh came out with faces.
    void BuildGroundMesh(Body& ground, Surface& mesh);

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
