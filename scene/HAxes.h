// HAxes: a measuring cross on the ground: two perpendicular axes through an origin, with ticks.
#pragma once

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "scene/SceneManager.h"
#include "views/Picking.h"

class ViewCamera;

// The origin O and the direction point P fix the positive x arm (arm 0, O to P); a, b and c are the
// lengths of the negative x arm (arm 1), the negative y arm (arm 3) and the positive y arm (arm 2), in
// metres. Ticks every 0.1 m, longer ones every metre, labels every 5 m. Handles: 1 P, 2 the end of the
// negative x arm, 3 of the negative y arm, 4 of the positive y arm; 0 and any other number the origin.
class HAxes : public SceneObject, public PickableObject {
public:
    static constexpr double kTickSpacing = 0.1;  // m
    // At most this many ticks on one arm (1 km); the axis lines still run the arm's full length.
    static constexpr int kMaxTicksPerArm = 10000;

    HAxes(SceneManagerBase& manager, int id, const Vector2& origin, const Vector2& direction);

    void Draw(RefAPI* renderer, double time) override;
    // Rebuilds the tick points and the axis segments and lays them on the ground.
    void Update() override;
    // The rectangle around handles 1 to 4.
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;

    void SetHandlePosition(int handle, double x, double y, bool snap);
    Vector2 GetHandlePosition(int handle) const;
    // The handle (4, 3, 2, 1) under the window point, 0 on an axis line, else -1.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the hit test above; no pick option applies.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return HitTest(renderer, x, y, camera);
    }
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override;

    // Every tick of the four arms in order, then the four handles.
    const Array<Vector3>& TickPoints() const { return ticks; }
    // Pairs of points: the x axis, then the y axis, split where the ground changes.
    const Array<Vector3>& AxisSegments() const { return axisLines; }
    // For arm k, the index in the tick points just past its last tick.
    int ArmEnd(int arm) const { return armEnds[arm]; }

    Vector2 origin;
    Vector2 direction;
    double a = 1, b = 1, c = 1;

private:
    struct Arm {
        double length;
        Vector2 direction;
        Vector2 tickDirection;
        int labelSign;  // +1 for the positive arms, -1 for the negative ones
        Vector2 labelOffset;
    };
    Arm GetArm(int k) const;
    void DrawTicks(RefAPI* renderer, bool playing) const;

    Array<Vector3> ticks;
    Array<Vector3> axisLines;
    int armEnds[4] = {0, 0, 0, 0};
};
