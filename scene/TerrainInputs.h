// TerrainInputs: which scene objects the terrain build takes, and the appending of group meshes that all
// its group builders share.
#pragma once

#include "geometry/Array.h"
#include "geometry/Surface.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"

class BmpPlane;
class Poly;
class Road;
class RoadJunction;

// Whether the build takes the object: present, enabled, and every number the build reads of it finite.
// An object with a NaN or infinite point, slope plane or friction is left out of the ground altogether,
// since such a value would reach the integer conversions of the grid and the strips, or the faces.
bool IsBuildableRoad(const Road* road);
bool IsBuildablePolygon(const Poly* polygon);
bool IsBuildableSlope(const Poly* polygon);  // buildable, with slope on
bool IsBuildablePlane(const BmpPlane* plane);
// A junction area of more than two finite points.
bool IsBuildableJunctionArea(const RoadJunction* junction);
bool AllFinite(const Array<Vector2>& points);

// What a group builder appended to a surface since `vertexBase` and `faceBase` were its counts.
struct GroupStart {
    int vertexBase = 0;
    int faceBase = 0;

    explicit GroupStart(const Surface& target)
        : vertexBase(target.vertices.Count()), faceBase(target.faces.Count()) {}
};

// One vertex; false when the surface cannot grow.
bool AppendGroupVertex(Surface& target, const Vector3& position, const Vector3& normal);
// One face with flags 0, smoothing key 0, the given face normal and unset friction; false as above.
bool AppendGroupFace(Surface& target, int a, int b, int c, const Vector3& normal);
// Texture coordinate (0, 0) for every vertex and a texture face equal to the vertex indices for every face
// appended since the start; false as above.
bool AppendGroupTexturing(Surface& target, const GroupStart& start);
// Takes back everything appended since the start (an append failed: the group is dropped).
void DropGroup(Surface& target, const GroupStart& start);
// A part over what was appended since the start (first vertex and face, counts, the name, drawn once per
// frame, not skipped, both colours), when a name is given and more than two vertices and a face were
// added. The part index, else -1.
int AppendGroupPart(Surface& target, const GroupStart& start, const wchar_t* name, const Vector4& rgba);
