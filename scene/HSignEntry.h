// HSignEntry: a sign as its manager lists it: the common fields of a scene object and the sign itself.
#pragma once

#include "geometry/RefPtr.h"
#include "scene/HSign.h"
#include "scene/SceneManager.h"
#include "views/Picking.h"

class ViewCamera;

// The renderer calls a sign back as a Surface, so the sign cannot also be a SceneObject: its entry in the
// list carries the id, enabled and selected, holds the one counted reference to the sign and hands every
// pass and pick on to it.
class HSignEntry : public SceneObject, public PickableObject {
public:
    HSignEntry(SceneManagerBase& manager, int id, const Vector2& position, const wchar_t* imageName);

    void Draw(RefAPI* renderer, double) override { sign->Draw(renderer, selected != 0); }
    void Update() override { sign->Update(); }
    bool GetExtentBox(RefAPI*, double, BoundingBox& box) const override {
        box = sign->GetWorldBox();
        return true;
    }

    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions&) const override {
        return sign->HitTest(renderer, x, y, camera);
    }
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override {
        return sign->TestOverlap(renderer, x, y, w, h, camera);
    }

    HSign& Sign() const { return *sign; }

private:
    RefPtr<HSign> sign;
};
