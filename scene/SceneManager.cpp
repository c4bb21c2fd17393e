// SceneManager: ids, finding, removing and the passes of the common form.
#include "scene/SceneManager.h"

#include "simulation/Simulation.h"

bool SceneObject::GetExtentBox(RefAPI*, double, BoundingBox&) const {
    return false;
}

bool SceneObject::GroundRectBox(const Vector2& min, const Vector2& max, BoundingBox& box) {
    // Only a single point is refused: (0, 0) to (4, 0) still gives a box with centre (2, 0, 0) and
    // size (4, 0, 0).
    if (min.x == max.x && min.y == max.y) return false;
    box = BoundingBox(Vector3((min.x + max.x) / 2, (min.y + max.y) / 2, 0),
                      Vector3(max.x - min.x, max.y - min.y, 0));
    return true;
}

SceneManagerBase::SceneManagerBase(Simulation* owner, const wchar_t* name, PlayingRules rules)
    : simulation(owner), className(name), playingRules(rules) {}

SceneManagerBase::~SceneManagerBase() {
    objects.SetSize(0, true);
}

int SceneManagerBase::NextId() const {
    // One pass is enough because next stays one above the largest id met so far: ids 3, 7, 5 take
    // it to 4, then 8, and 5 is passed over.
    int next = 1;
    for (const RefPtr<SceneObject>& object : objects) {
        if (!object || object->id < next) continue;
        // Tested before the addition, which would overflow a signed int.
        if (object->id == INT_MAX) return -1;
        next = object->id + 1;
    }
    return next;
}

SceneObject* SceneManagerBase::FindObject(int id) const {
    // Ids can repeat, since GiveWantedId does not compare them; the object earlier in the list
    // then wins, here and in RemoveObject.
    for (const RefPtr<SceneObject>& object : objects)
        if (object && object->id == id) return object.Get();
    return nullptr;
}

bool SceneManagerBase::RemoveObject(int id) {
    // This reference keeps the object alive through OnRemoving and the removal from the list.
    RefPtr<SceneObject> held(FindObject(id));
    if (!held) return false;
    // Cleared before OnRemoving, so that a pass run from there already skips the object.
    held->enabled = 0;
    held->OnRemoving();
    objects.Remove(held.Get(), 0);
    return true;
}

void SceneManagerBase::AppendObject(SceneObject* object) {
    if (!objects.Append(RefPtr<SceneObject>(object))) throw std::bad_alloc();
}

void SceneManagerBase::LogFailure(const wchar_t* operation) const {
    Log(L"... %ls::%ls failed", className, operation);
}

// The walk over the enabled (and, when asked, selected) objects in list order, inside one guard: the
// first failure ends it for the objects behind, and is counted and logged once per manager.
template <class Visit>
void SceneManagerBase::Walk(const wchar_t* operation, bool onlySelected, Visit visit) const {
    try {
        for (int i = 0; i < objects.Count(); ++i) {
            SceneObject* object = objects[i].Get();
            if (!object || !object->enabled || (onlySelected && !object->selected)) continue;
            visit(*object);
        }
    } catch (...) {
        // Later failures only raise the count, so an object that fails on every redraw does not
        // flood the log.
        if (passFailures++ == 0) LogFailure(operation);
    }
}

void SceneManagerBase::DrawAll(RefAPI* renderer, double time) {
    if (!renderer || (playingRules.drawAllHidden && simulation && simulation->IsPlaying())) return;
    Walk(L"DrawAll", false, [&](SceneObject& object) { object.Draw(renderer, time); });
}

void SceneManagerBase::DrawSelected(RefAPI* renderer, double time) {
    if (!renderer || (playingRules.drawSelectedHidden && simulation && simulation->IsPlaying())) return;
    Walk(L"DrawSelected", true, [&](SceneObject& object) { object.Draw(renderer, time); });
}

void SceneManagerBase::UpdateAll() {
    Walk(L"UpdateAll", false, [](SceneObject& object) { object.Update(); });
}

BoundingBox SceneManagerBase::GetExtents(RefAPI* renderer, bool onlySelected, double time) const {
    ExtentUnion extents;
    // Walk swallows an exception, so after a failure the union holds the boxes of the objects
    // before it.
    Walk(L"GetExtents", onlySelected, [&](const SceneObject& object) {
        BoundingBox box;
        if (object.GetExtentBox(renderer, time, box)) extents.Add(box);
    });
    return extents.all;
}

int GiveWantedId(SceneObject* added, int wantedId) {
    if (!added) return -1;
    // The new id counts for NextId from then on: 50 given in a list that reached 4 makes the next
    // one 51.
    if (wantedId > -1) added->id = wantedId;
    return added->id;
}
