// OrientedBox: a box rotated into the world by the rotation rows of a matrix.
#include "geometry/OrientedBox.h"

// Splits the rows of a matrix into lengths, which scale the box's size, and unit directions, which
// GetVertices later applies to the corner offsets from the centre. SetFromMatrix overwrites the
// centre and size it starts from, so a second call transforms the already placed box again.
OrientedBox::OrientedBox(const BoundingBox& local, const Matrix4& m) : BoundingBox(local) {
    rotation = Matrix3::Zero();
    SetFromMatrix(m);
}

void OrientedBox::SetFromMatrix(const Matrix4& t) {
    const double* m = t.m;
    Vector3 rows[3] = {{m[0], m[1], m[2]}, {m[4], m[5], m[6]}, {m[8], m[9], m[10]}};
    for (int i = 0; i < 3; ++i) {
        // The length must be taken before the row is normalised: row (0, 2, 0) doubles size[1] and
        // leaves direction (0, 1, 0).
        size[i] *= Vector3::Length(rows[i]);
        rows[i] = Vector3::Normalized(rows[i]);
        rotation.m[3 * i] = rows[i].x;
        rotation.m[3 * i + 1] = rows[i].y;
        rotation.m[3 * i + 2] = rows[i].z;
    }
    centre = Matrix4::TransformPoint(centre, t);
}

void OrientedBox::GetVertices(Vector3* corners) const {
    BoundingBox::GetVertices(corners);
    Vector3 row0(rotation.m[0], rotation.m[1], rotation.m[2]);
    Vector3 row1(rotation.m[3], rotation.m[4], rotation.m[5]);
    Vector3 row2(rotation.m[6], rotation.m[7], rotation.m[8]);
    for (int i = 0; i < 8; ++i) {
        Vector3 d = corners[i] - centre;
        corners[i] = centre + row0 * d.x + row1 * d.y + row2 * d.z;
    }
}
