// OrientedBox: a box with its own rotation, placed in the world by a matrix.
#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/Matrix3.h"

class OrientedBox : public BoundingBox {
public:
    // Rows are the unit world directions of the box's own x, y and z axes.
    Matrix3 rotation;

    OrientedBox() = default;
    // The local box placed by the matrix (see SetFromMatrix).
    OrientedBox(const BoundingBox& local, const Matrix4& m);
    // Assigning a plain box copies its centre and size and keeps this box's rotation.
    using BoundingBox::operator=;

    // Takes the box's own centre and size as local and turns them into the world box placed by m: the
    // rotation rows come from the matrix rows, sizes are scaled by the row lengths.
    void SetFromMatrix(const Matrix4& m);
    void GetVertices(Vector3* corners) const override;
};
