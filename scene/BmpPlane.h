// BmpPlane: an image laid on the ground to scale, turned about its centre, calibrated by two measuring
// handles on image points of known distance.
#pragma once

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "scene/SceneObject.h"
#include "views/Picking.h"

class BmpPlaneManager;
class ViewCamera;

// Image coordinates (u, v) span [-0.5, 0.5] across the width and the height, (0, 0) the centre, v = 0.5 the
// top edge. The handles are stored in them, so they stay on their image points when the plane moves.
class BmpPlane : public SceneObject, public PickableObject {
public:
    static constexpr int kFileCapacity = 260;  // 259 characters and the terminator
    static constexpr double kMinScale = 0.001, kMaxScale = 300;  // metres per pixel
    static constexpr double kMinHandleDistance = 0.01;            // metres on the ground

    // An image of widthPx x heightPx pixels (each at least 1, NaN taking 1) centred on the position; a
    // null file leaves the name empty, a longer one is cut to 259 characters.
    BmpPlane(SceneManagerBase& manager, int id, const Vector2& position, double widthPx, double heightPx,
             const wchar_t* imageFile);

    // The outline and dimension of a selected plane (the selection pass draws it so).
    void Draw(RefAPI* renderer, double) override { DrawPlane(renderer, true); }
    // Image mode (outlineOnly false): the image on the ground in the top view. Outline mode: the outline,
    // the dimension line and its label, only when selected.
    void DrawPlane(RefAPI* renderer, bool outlineOnly) const;
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;

    Vector2 ImageToGround(double u, double v) const;
    Vector2 ImageToGround(const Vector2& uv) const { return ImageToGround(uv.x, uv.y); }
    Vector2 GroundToImage(double x, double y) const;
    // The manager's working array filled with the ground points of the corners, top-left, top-right,
    // bottom-right, bottom-left.
    Array<Vector2>& GetOutline() const;
    // The rectangle around the four corners and the two handles on the ground.
    void GetBounds(Vector2* min, Vector2* max) const;

    // The ground distance between the two handles.
    double GetLength() const;
    // Scales the plane about handle 1 so that the handles lie `length` apart; nothing when the handles are
    // equal. The scale is clamped to [0.001, 300] (NaN takes 0.001).
    void SetLength(double length);
    void SetOrientation(double angle, bool snap);
    // Position, scale (clamped as in SetLength) and the two handles from ground points; equal handles get
    // handle 2 a hundredth of the image width further along u.
    void SetParams(double x, double y, double h1x, double h1y, double h2x, double h2y, double scale);

    // 0 the centre, 1 and 2 the handles, 3 the label point (setting it scales), 4 both handles together;
    // other numbers read the centre and set nothing.
    void SetHandlePosition(int handle, double x, double y, bool snap);
    void GetHandlePosition(int handle, double* x, double* y) const;
    // Handles 3, 2, 1, the label (3), the dimension (4), the image near its centre (0) or towards its
    // edge (5); -1 for no hit.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the hit test above; no pick option applies.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return HitTest(renderer, x, y, camera);
    }
    // A bitmap plane has no overlap test: a drag rectangle never takes it.
    bool TestOverlap(RefAPI*, double, double, double, double, const ViewCamera&) const override {
        return false;
    }
    // The box of the length label in its own frame and the matrix of that frame; the zero box without a
    // renderer.
    BoundingBox MeasureLabel(RefAPI* renderer, Matrix4* placement) const;

    wchar_t imageFile[kFileCapacity] = {};
    Vector2 position;
    double width = 1, height = 1;  // pixels
    Vector2 handle1{-0.25, 0};
    Vector2 handle2{0.25, 0};
    double angle = 0;    // radians, counter-clockwise
    double scale = 0.01;  // metres per pixel
    double alpha = 1, low = 0, high = 1;  // the image's brightness key

private:
    // Moves the plane so that handle 1 keeps its ground point under the new scale.
    void ScaleAboutHandle1(double newScale);
    // Stores the ground point as one handle, then keeps it 0.01 m from the other.
    void PlaceHandle(Vector2& moved, const Vector2& other, double x, double y, bool snap);
    Vector2 LabelPoint() const;
    // The length text and where it stands.
    void LabelPlacement(wchar_t* text, int capacity, Vector3* at, Vector3* rotation) const;
};
