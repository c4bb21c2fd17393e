// SceneManager: the form every scene manager shares: the object list, ids, finding, removing, and the
// draw, update and extent passes over the enabled objects.
#pragma once

#include <climits>
#include <new>
#include <stdexcept>
#include <utility>

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Log.h"
#include "geometry/RefCounted.h"
#include "geometry/RefPtr.h"
#include "scene/SceneObject.h"

class RefAPI;
class Simulation;

// What a manager's passes may leave out while the host plays the recorded motion.
struct PlayingRules {
    bool drawAllHidden = false;       // DrawAll draws nothing while playing
    bool drawSelectedHidden = false;  // DrawSelected draws nothing while playing
};

// The union of the extent boxes of a pass: the first box as it is, each later one united with it (so that
// no empty start box counts as a point at the origin).
struct ExtentUnion {
    BoundingBox all;
    bool found = false;
    void Add(const BoundingBox& box) {
        if (found)
            all.Union(box);
        else
            all = box;
        found = true;
    }
};

// The part of the form that does not depend on the kind of object. The list is in order of creation
// (removal closes gaps). Host thread only; the managers take no locks.
class SceneManagerBase : public RefCounted {
public:
    // `className` names the manager in its log lines ("HPointManager").
    SceneManagerBase(Simulation* owner, const wchar_t* className, PlayingRules rules = {});
    ~SceneManagerBase() override;
    SceneManagerBase(const SceneManagerBase&) = delete;
    SceneManagerBase& operator=(const SceneManagerBase&) = delete;

    Simulation* GetSimulation() const { return simulation; }
    const wchar_t* ClassName() const { return className; }
    const Array<RefPtr<SceneObject>>& Objects() const { return objects; }

    // The largest id in use + 1 over every object, enabled or not; 1 for an empty list. Ids freed below
    // the largest are not given again. -1 when INT_MAX is in use, so that no id is left above it.
    int NextId() const;
    // The first object with the id, or null.
    SceneObject* FindObject(int id) const;
    // Disables the object, lets it run its removal update, and drops it from the list; it is destroyed
    // after the list no longer holds it (unless someone else holds it). False when there is no such id.
    bool RemoveObject(int id);

    // The enabled objects, or the enabled and selected ones, through the renderer; nothing without one,
    // and nothing while playing where the manager's rules say so. The first failure of an object ends
    // the pass for the objects behind it; the failure is counted and logged once.
    void DrawAll(RefAPI* renderer, double time = 0);
    void DrawSelected(RefAPI* renderer, double time = 0);
    // The update of every enabled object, ended likewise by the first failure.
    void UpdateAll();
    // The union of the extent boxes of the enabled objects (only the selected ones when asked); the
    // empty box when there is none.
    BoundingBox GetExtents(RefAPI* renderer, bool onlySelected, double time = 0) const;

    // How many passes a failing object ended since the manager was made.
    int GetPassFailureCount() const { return passFailures; }

protected:
    // Appends the new object with the list's reference; throws when the list cannot grow.
    void AppendObject(SceneObject* object);
    // Logs "... <class>::<operation> failed".
    void LogFailure(const wchar_t* operation) const;

private:
    template <class Visit>
    void Walk(const wchar_t* operation, bool onlySelected, Visit visit) const;

    Simulation* simulation;  // the owner; never counted
    const wchar_t* className;
    PlayingRules playingRules;
    Array<RefPtr<SceneObject>> objects;
    mutable int passFailures = 0;
};

// One manager of one object kind. `Base` is SceneManagerBase, or a base that adds the virtual
// operations through which the views reach a kind's own passes (SceneCameraManagerBase).
template <class Object, class Base = SceneManagerBase>
class SceneManager : public Base {
public:
    using Base::Base;

    // The adding operation: constructs Object(manager, next id, args...) and appends it; the list keeps
    // it alive. Null after any failure (no id left, no memory, a failing constructor), with the log line
    // "... <class>::<operation> failed" and nothing in the list.
    template <class... Args>
    Object* AddObject(const wchar_t* operation, Args&&... args) {
        try {
            int id = this->NextId();
            if (id < 0) throw std::overflow_error("no id is left above the largest");
            RefPtr<Object> added(new Object(*this, id, std::forward<Args>(args)...));
            this->AppendObject(added.Get());
            return added.Get();
        } catch (...) {
            this->LogFailure(operation);
            return nullptr;
        }
    }

    // The finding operation.
    Object* Find(int id) const { return static_cast<Object*>(this->FindObject(id)); }
};

// What an adding export returns: the wanted id replaces the one the manager gave when it is 0 or more
// (it is not compared with the ids in use); the object's id, or -1 when nothing was added.
int GiveWantedId(SceneObject* added, int wantedId);
