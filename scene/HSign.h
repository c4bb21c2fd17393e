// HSign: a traffic sign standing on the ground: a pole and a plate that shows an image.
#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Surface.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"

class Simulation;
class SymbolMesh;
class ViewCamera;

// A Surface, so that the renderer draws its plate through DrawCustom when it flushes its draw list; its
// own vertex and face lists stay empty. The sign frame (GetMatrix) turns by `angle` about the vertical
// and stands on the pole axis at half the pole height; the sign's box in it is centred at 0 with size
// (width, height, poleHeight), metres. All signs share one pole mesh, made with the first and freed
// with the last. Host thread only.
class HSign : public Surface {
public:
    static constexpr double kMinSize = 0.2;         // m
    static constexpr int kImageNameCapacity = 260;  // 259 characters and the terminator

    HSign(Simulation* simulation, const Vector2& position, const wchar_t* imageName);
    ~HSign() override;

    // Draws the plate quad, textured with the image, under the matrix the renderer queued.
    void DrawCustom(RefAPI* renderer, int partId, const Matrix4& matrix) override;

    // groundPoint := the position laid on the ground.
    void Update();
    // In the 3D view the pole and the plate (queued), in the top view the image over the footprint; the
    // selection box around a selected sign.
    void Draw(RefAPI* renderer, bool isSelected);
    Matrix4 GetMatrix() const;
    BoundingBox GetBox() const;
    // The axis-aligned box around the sign's box moved by its matrix.
    BoundingBox GetWorldBox() const;
    // 0 on the middle third of the box's longer side as the ray sees it, 1 near its ends, -1 off it. The
    // top view picks straight down through the ground point under the cursor.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h, const ViewCamera& camera) const;

    // Handle 0 moves the sign; other handles do nothing.
    void SetHandlePosition(int handle, double x, double y);
    Vector2 GetHandlePosition(int) const { return position; }
    // The plate image file name, cut to 259 characters; null empties it.
    void SetShape(const wchar_t* imageName);
    const wchar_t* GetShape() const { return imageName; }
    // Each value at least 0.2 m; NaN gives 0.2.
    void SetSize(double width, double height, double poleHeight);

    // The shared pole mesh (null before the first sign, after the last, or when it could not be made)
    // and how many signs use it.
    static SymbolMesh* PoleMesh();
    static int PoleMeshUsers();

    Simulation* simulation;  // the owner's simulation; never counted
    Vector2 position;
    Vector3 groundPoint;
    double width = 1, height = 1, poleHeight = 3;
    double angle = 0;

private:
    void InitMesh();

    wchar_t imageName[kImageNameCapacity] = {};
};
