// Poly: a ground polygon, a closed area or a strip along an open polyline (solid or dashed), with its own
// slope plane, friction and colour in the terrain.
#pragma once

#include <cstdint>

#include "geometry/Array.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "scene/SceneObject.h"
#include "views/Picking.h"

class PolyManager;
class ViewCamera;

// The outline is what the user placed; the parts are derived from it by Update: one part for an area or
// a solid strip, one per dash of a dashed strip, stored from the last dash to the first.
class Poly : public SceneObject, public PickableObject {
public:
    static constexpr double kMinWidth = 0.01, kMaxWidth = 30;
    static constexpr double kMaxDash = 10;
    static constexpr double kMinGap = 0.1, kMaxGap = 10;
    // Floors of the dash and the gap as the parts use them.
    static constexpr double kDashFloor = 0.3, kGapFloor = 0.1;
    // The most dashes a strip is cut into: 40 km of the shortest period.
    static constexpr int kMaxParts = 100000;
    // The most outline points: a host's index beyond it would ask for gigabytes of points.
    static constexpr int kMaxPoints = 100000;

    // x and y of `count` points (none for an empty outline); with `closed` the last point is left out,
    // as it repeats the first. Runs Update.
    Poly(SceneManagerBase& manager, int id, const Vector3* points, int count, bool closed);

    void Draw(RefAPI* renderer, double time) override;
    void Update() override;
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;
    void OnRemoving() override { Update(); }

    // Closed with more than two points: one part, the outline itself.
    bool IsArea() const { return closed && outline.Count() > 2; }
    bool HasSlopeOrFriction() const { return slopeOn || frictionOn; }
    int GetPartCount() const;
    // The manager's part outline array filled with the stored part `index` (emptied when out of range).
    Array<Vector2>& GetPart(int index) const;
    // Where the stored part `index` starts in the part points; its size is partSizes[index].
    int PartStart(int index) const;
    // The slope plane's height at (x, y): z0 - (a x + b y) / c, z0 alone when c is 0.
    double HeightAt(double x, double y) const;

    // Clamped: width to [0.01, 30], dash to [0, 10], gap to [0.1, 10] (NaN takes the lower bound).
    void SetParams(bool closed, double width, double dash, double gap);
    void SetSlopeParams(bool on, double phi, double psi, double z);
    // Grows the outline with (0, 0) points up to the index; false, and nothing changed, for a negative
    // index, an index of kMaxPoints or more, or when it cannot grow.
    bool SetPoint(int index, double x, double y);

    // Handle 0 moves the polygon (its first point to (x, y)), handle i in 1..count is outline point i - 1;
    // other numbers change nothing. With snap a point's direction from the preceding one is snapped.
    void SetHandlePosition(int handle, double x, double y, bool snap);
    // Handle 0 reads the first point, i the outline point i - 1; nothing is written otherwise.
    void GetHandlePosition(int handle, double* x, double* y) const;
    // The handle number under the window point, 0 inside a part, -1 for no hit.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera) const;
    // The views' pick: the hit test above; no pick option applies.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return HitTest(renderer, x, y, camera);
    }
    // Whether any part crosses or lies in the window rectangle.
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override;

    Array<Vector2> outline;
    Array<Vector2> partPoints;  // the outlines of all parts one after another
    Array<int> partSizes;       // the number of points of each part
    double width = 0.2;         // metres
    double dash = 0;            // metres; 0 is a solid strip
    double gap = 1.0;           // metres
    Vector4 color{1, 1, 0, 1};
    uint8_t closed = 0;
    uint8_t slopeOn = 0;
    uint8_t frictionOn = 0;
    double phi = 0;  // radians: the heading in which the slope rises
    double psi = 0;  // radians: the slope angle
    double z = 0;    // metres: the height at the rearmost point along phi
    double mu = 0.78;
    Vector3 slopeNormal{0, 0, 1};
    Vector3 slopeOrigin;  // (0, 0, z0)
    Vector2 boundsMin, boundsMax;
    int terrainPart = -1;  // the terrain mesh part of the last build, -1 for none

private:
    PolyManager& Manager() const;
    bool IsDashed() const { return !IsArea() && dash > 0 && gap > 0; }
    double Period() const;
    // The polyline of part k (the whole outline, or one dash) into the manager's part line.
    void BuildPartLine(int k) const;
    // The part outline from the part line into the manager's part outline.
    void BuildPartOutline() const;
    // The label text for the slope and friction values; empty when both are off.
    int FormatLabel(wchar_t* text, int capacity) const;
    void DrawLabel(RefAPI& renderer, bool playing) const;
};
