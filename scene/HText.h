// HText: a free inscription lying in the scene, drawn as 3D outline text.
#pragma once

#include "geometry/Array.h"
#include "geometry/BoundingBox.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector2.h"
#include "geometry/Vector3.h"
#include "geometry/Vector4.h"
#include "scene/SceneManager.h"
#include "views/Picking.h"

class ViewCamera;

// The string of one face and style, `height` metres high along the base line through `position` at
// `angle` (radians). Handles: 0 the origin, 1 the top (sets the height), 2 the end (sets the angle). The
// text floats at the highest ground under its box, which only a renderer can measure: a change without
// one sets `needsUpdate`, and the next draw lays the text again.
class HText : public SceneObject, public PickableObject {
public:
    static constexpr int kFaceCapacity = 100;  // 99 characters and the terminator
    static constexpr double kMinHeight = 0.01;  // m

    HText(SceneManagerBase& manager, int id, const Vector2& position, double angle, double height,
          const wchar_t* face, bool bold, bool italic, const Vector4& color);

    void Draw(RefAPI* renderer, double time) override;
    // Without a renderer: the origin laid on the ground, needsUpdate set.
    void Update() override { Update(nullptr); }
    // The origin laid on the ground, then, with a renderer, raised to the highest ground under the box.
    void Update(RefAPI* renderer);
    // The box of the whole text moved by its placement (a box in space); false without a renderer.
    bool GetExtentBox(RefAPI* renderer, double time, BoundingBox& box) const override;
    // Lets the text editor go of the text.
    void OnRemoving() override;

    void SetHandlePosition(int handle, double x, double y, bool snap);
    Vector2 GetHandlePosition(int handle) const;
    // The box of the first n characters (n < 0: all) in the text's own frame, and its placement.
    BoundingBox GetLabelBox(RefAPI* renderer, Matrix4* placement, int n) const;
    // Without caretMode: 1 on the top handle, 2 on the last third of the text, 0 on the rest, -1 off
    // it. With caretMode: the index of the character clicked (0 on the box beyond them), -1 off it.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera, bool caretMode) const;
    // The views' pick: the hit test above, in caret mode when the pick asks for the caret.
    int HitTest(RefAPI* renderer, double x, double y, const ViewCamera& camera,
                const PickOptions& options) const override {
        return HitTest(renderer, x, y, camera, options.caret);
    }
    bool TestOverlap(RefAPI* renderer, double x, double y, double w, double h,
                     const ViewCamera& camera) const override;

    // The string (null: empty); false, and no change, when it cannot be stored.
    bool SetText(const wchar_t* text);
    const wchar_t* GetString() const { return characters.Data(); }
    // Characters without the terminator.
    int Length() const { return characters.Count() - 1; }
    // Inserts the character before index i (0 to Length()); false when the string cannot grow.
    bool InsertChar(int i, wchar_t ch);
    // Removes the character at index i (0 to Length() - 1).
    void RemoveChar(int i);
    // Height at least 0.01 m; NaN gives 0.01.
    void SetHeight(double value);
    // Face cut to 99 characters; null empties it.
    void SetFace(const wchar_t* name);
    const wchar_t* GetFace() const { return face; }
    // The face as the renderer takes it: null (its default font) for an empty one.
    const wchar_t* RendererFace() const { return face[0] ? face : nullptr; }

    bool needsUpdate = true;
    Vector2 position;
    Vector3 groundPoint;
    double angle;
    double height;
    Vector4 color;
    bool bold, italic;

private:
    void RaiseToGroundUnderBox(RefAPI* renderer);

    Array<wchar_t> characters;  // with the terminator
    wchar_t face[kFaceCapacity] = {};
};
