// HLine: a measuring line on the ground: a dimension line, an arrow either way or a plain line.
#pragma once

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/SceneManager.h"
#include "views/Picking.h"

class ViewCamera;

// Types: 0 a dimension line (offset by `offset` to the right of p0 -> p1, with extension lines, two
// arrowheads and a label at `ratio` along it), 1 an arrow with its head at p0, 2 an arrow with its head
// at p1, 3 a plain line. Handles: 0 (and any other number) p0, moving the whole line; 1 p0; 2 p1; 3 the
// label point. Lengths in metres, angles in radians.
class HLine : public SceneObject, public PickableObject {
public:
    static constexpr int kLabelCapacity = 262;  // 261 characters and the terminator
    static constexpr int kTypeCount = 4;

    HLine(SceneManagerBase& manager, int id, const Vector2& p0, const Vector2& p1);

    void Draw(RefAPI* renderer, double time) override;
    // Rebuilds the drawn segments and the derived points and lays them on the ground.
    void Update() override;
    // The rectangle spanned by p0, p1, the offset points and the label point.
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;

    void SetHandlePosition(int handle, double x, double y, bool snap);
    Vector2 GetHandlePosition(int handle) const;
    // The label's box in its own frame and its placement; the empty box without a renderer or label.
    BoundingBox GetLabelGeometry(RefAPI* renderer, Matrix4* placement) const;
    // The handle under the window point (3, 2, 1 for type 0; 2, 1 otherwise), 0 on the line, or -1.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the hit test above; no pick option applies.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return HitTest(renderer, x, y, camera);
    }
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override;

    void SetText(const wchar_t* text);
    const wchar_t* GetText() const { return label; }
    // The value's remainder modulo 4, in 0 to 3.
    void SetType(int value);
    // The plan distance between the drawn ends (that between p0 and p1).
    double GetLength() const;
    // Moves the free end along the line to the length; ends that coincide lay the line along +x.
    void SetLength(double length);
    // Turns the free end about the kept end to the angle, keeping the length.
    void SetOrientation(double angle);
    // The direction from the kept end to the free end.
    double GetOrientation() const;

    const Array<Vector3>& Segments() const { return polyline; }
    Vector3 GetA() const { return A; }
    Vector3 GetB() const { return B; }
    Vector3 GetC() const { return C; }
    Vector3 GetD() const { return D; }
    Vector3 GetL() const { return L; }

    int type = 0;
    Vector2 p0, p1;
    double ratio = 0.5;
    double offset = 0;

private:
    Vector2 Side() const;
    Vector2 LabelPoint() const;
    Vector2 OffsetEnd(const Vector2& p) const { return type == 0 ? p + Side() * offset : p; }
    bool KeepsStart() const { return type == 1 || (type == 0 && ratio > 0); }
    void BuildSegments();
    // The label text: the host's, else the measured distance of a dimension line; null for none.
    const wchar_t* LabelText(wchar_t (&distance)[64]) const;
    Vector3 LabelPosition(bool toPlane) const;
    void DrawLabel(RefAPI* renderer, bool playing) const;

    Array<Vector3> polyline;
    Vector3 A, B, C, D, L;
    wchar_t label[kLabelCapacity] = {};
};
