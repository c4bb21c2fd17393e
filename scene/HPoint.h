// HPoint: a marked place on the ground with a text label a quarter metre to the north-east of it.
#pragma once

#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/SceneManager.h"
#include "views/Picking.h"

class ViewCamera;

// The point's one handle (0) is its position; every other handle number reads the position and moves
// nothing. Heights in metres: the point floats 0.01 m above the ground it stands on.
class HPoint : public SceneObject, public PickableObject {
public:
    static constexpr int kLabelCapacity = 262;  // 261 characters and the terminator

    HPoint(SceneManagerBase& manager, int id, const Vector2& position);

    void Draw(RefAPI* renderer, double time) override;
    // groundPoint := the position laid on the ground; (x, y, 0) when laying it fails.
    void Update() override;
    // The rectangle from the position to the position + (0.001, 0.001).
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;

    void SetHandlePosition(int handle, double x, double y);
    Vector2 GetHandlePosition(int handle) const;
    // The label's box in its own frame and, through `placement`, the matrix that puts it in the world;
    // the empty box without a renderer or label.
    BoundingBox GetLabelBox(RefAPI* renderer, Matrix4* placement) const;
    // 0 when the marker or the label is under the window point, else -1.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the hit test above; no pick option applies.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return HitTest(renderer, x, y, camera);
    }
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override;

    // The label, cut to 261 characters; null empties it.
    void SetText(const wchar_t* text);
    const wchar_t* GetText() const { return label; }

    Vector2 position;
    Vector3 groundPoint;

private:
    Vector3 LabelPosition() const;

    wchar_t label[kLabelCapacity] = {};
};
