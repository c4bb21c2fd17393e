// TestMarks: a small scene-object kind of the tests' own, a ground rectangle drawn as its diagonal.
#pragma once

#include <functional>
#include <stdexcept>

#include "refapi.h"
#include "scene/SceneManager.h"

// A mark on the ground from min to max. Its draw draws the diagonal in the line colour, or throws when
// told to; its destruction is reported to the test.
class TestMark : public SceneObject {
public:
    TestMark(SceneManagerBase& manager, int id, Vector2 min_, Vector2 max_)
        : SceneObject(manager, id), min(min_), max(max_) {}
    ~TestMark() override {
        if (onDestroyed) onDestroyed(id);
    }

    void Draw(RefAPI* renderer, double) override {
        if (throwsOnDraw) throw std::runtime_error("a mark that cannot be drawn");
        renderer->DrawLine(Vector3(min.x, min.y, 0), Vector3(max.x, max.y, 0));
    }
    void Update() override {
        if (throwsOnDraw) throw std::runtime_error("a mark that cannot be updated");
        ++updates;
    }
    bool GetExtentBox(RefAPI*, double, BoundingBox& box) const override {
        if (throwsOnDraw) throw std::runtime_error("a mark that cannot be measured");
        return GroundRectBox(min, max, box);
    }

    Vector2 min, max;
    bool throwsOnDraw = false;
    int updates = 0;
    std::function<void(int)> onDestroyed;
};

class TestMarkManager : public SceneManager<TestMark> {
public:
    explicit TestMarkManager(Simulation* simulation, PlayingRules rules = {})
        : SceneManager(simulation, L"TestMarkManager", rules) {}

    TestMark* AddMark(Vector2 min = {0, 0}, Vector2 max = {1, 1}) { return AddObject(L"AddMark", min, max); }
    // As an adding export does it: the wanted id applied, the id or -1 returned.
    int AddMarkForHost(int wantedId, Vector2 min = {0, 0}, Vector2 max = {1, 1}) {
        return GiveWantedId(AddMark(min, max), wantedId);
    }
};
