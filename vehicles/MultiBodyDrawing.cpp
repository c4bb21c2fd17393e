// MultiBody drawing: the parts or the skin deformed by them, the markers, the direction line of the
// whole before time 0, and the boxes.
#include <cwchar>

#include "geometry/OnceLoggedFailure.h"
#include "geometry/OrientedBox.h"
#include "refapi.h"
#include "vehicles/MultiBody.h"
#include "views/Theme.h"

namespace {

// How much fainter a part's box is drawn once the time lies past its valid keys.
constexpr double kStaleMarkerFactor = 0.33;

Vector4 WithAlpha(const Vector4& c, double alpha) {
    return {c.x, c.y, c.z, alpha};
}

// The pose matrix of a state: its rotation, then its position.
Matrix4 StateMatrix(const BodyKey& state) {
    Matrix3 turn = Matrix3::Transposed(Quaternion::ToMatrix3(state.orientation));
    return Matrix4::FromRotation(turn, state.position.x, state.position.y, state.position.z);
}

}  // namespace

void MultiBody::Draw(RefAPI* renderer, double time, int key) {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... MultiBody::Draw failed");
    failure.Run([&] {
        if (skin) {
            DrawSkin(renderer, time, key);
            return;
        }
        for (int i = 0; i < bodies.Count(); ++i)
            if (IsEnabledEntry(i)) bodies[i].body->Draw(renderer, time, key);
    });
}

// Bone i takes the bind matrix of entry i followed by its part's world matrix. The skin is deformed
// and queued only when some part with a box tree is in view; the parts are queued simply either way.
void MultiBody::DrawSkin(RefAPI* renderer, double time, int key) {
    bool visible = false;
    for (int i = 0; i < bodies.Count(); ++i) {
        if (!IsEnabledEntry(i)) continue;
        const Body& part = *bodies[i].body;
        Matrix4 t = part.GetTransform(time);
        if (!visible && part.GetTree()) visible = !renderer->IsBoxOutside(OrientedBox(part.GetTree()->box, t));
        skin->SetBoneMatrix(i, bodies[i].offsetMatrix * t);
    }
    if (visible) {
        skin->ApplySkin();
        Vector4 whole = GetColor();
        if (skin->parts.Count() == 0) {
            renderer->SetLineColor(whole);
            renderer->SetFillColor(Vector4(1, 1, 1, 1));
            renderer->SetModelMatrix(Matrix4::Identity());
            renderer->DrawMesh(skin.Get(), key);
        } else {
            bool view3D = renderer->IsView3D();
            for (SurfacePart& part : skin->parts) {
                if (!view3D) {
                    part.colorA = part.colorB = whole;
                } else {
                    part.colorA = Vector4(0, 0, 0, 1);
                    part.colorB = std::wcsstr(part.name, L"colored") ? whole : Vector4(1, 1, 1, 1);
                }
                renderer->AddToDrawList(skin.Get(), Matrix4::Identity(), part);
            }
        }
    }
    for (int i = 0; i < bodies.Count(); ++i)
        if (IsEnabledEntry(i)) bodies[i].body->DrawSimple(renderer, time, key);
}

void MultiBody::DrawMarker(RefAPI* renderer, double time) {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... MultiBody::DrawMarker failed");
    failure.Run([&] {
        renderer->SetFillColor(Vector4(1, 1, 1, 1));
        double intensity = g_theme.GetInactiveBodyIntensity();
        if (time < 0) {
            Vector4 tyre = g_theme.GetTireColor();
            DrawDirectionLine(renderer, time, WithAlpha(tyre, intensity * tyre.w));
            return;
        }
        Vector4 whole = GetColor();
        for (int i = 0; i < bodies.Count(); ++i) {
            if (!IsEnabledEntry(i)) continue;
            Body& part = *bodies[i].body;
            double alpha = intensity * whole.w;
            if (!(part.validUntil > time)) alpha *= kStaleMarkerFactor;
            renderer->SetLineColor(WithAlpha(whole, alpha));
            part.DrawOrientedBox(renderer, time);
        }
    });
}

void MultiBody::DrawCentreLine(RefAPI* renderer, double time) {
    DrawDirectionLine(renderer, time);
}

void MultiBody::DrawDirectionLine(RefAPI* renderer, double time) {
    DrawDirectionLine(renderer, time, g_theme.GetTireColor());
}

// Before time 0 the whole moves as one: a one-metre line from the height of its box centre along its
// velocity (the x axis when it stands still).
void MultiBody::DrawDirectionLine(RefAPI* renderer, double time, const Vector4& colour) {
    if (!renderer || !(time < 0)) return;
    static OnceLoggedFailure failure(L"... MultiBody::DrawDirectionLine failed");
    failure.Run([&] {
        BodyKey state = GetState(time);
        Matrix4 m = StateMatrix(state);
        BoundingBox box = GetBoundingBox();
        if (renderer->IsBoxOutside(OrientedBox(box, m))) return;
        double z = Matrix4::TransformPoint(box.centre, modelMatrix).z;
        Vector3 p = Matrix4::TransformPoint(Vector3(0, 0, z), m);
        renderer->SetLineColor(colour);
        renderer->DrawLine(p, p + Vector3::Normalized(state.linearVelocity));
    });
}

// From time 0 on the parts draw their own boxes; before it the whole's box at its own pose.
template <class PartBox>
void MultiBody::DrawBoxes(RefAPI* renderer, double time, PartBox partBox, bool oriented) {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... MultiBody::DrawBoxes failed");
    failure.Run([&] {
        if (time >= 0) {
            for (int i = 0; i < bodies.Count(); ++i)
                if (IsEnabledEntry(i)) partBox(*bodies[i].body);
            return;
        }
        Matrix4 m = GetTransform(time);
        if (oriented) {
            OrientedBox box(GetBoundingBox(), m);
            if (!renderer->IsBoxOutside(box)) renderer->DrawBox(box, false);
        } else {
            BoundingBox box;
            box.Transformed(GetBoundingBox(), m);
            if (!renderer->IsBoxOutside(box)) renderer->DrawBox(box, false);
        }
    });
}

void MultiBody::DrawBoundingBox(RefAPI* renderer, double time) {
    DrawBoxes(renderer, time, [&](Body& part) { part.DrawBoundingBox(renderer, time); }, false);
}

void MultiBody::DrawOrientedBox(RefAPI* renderer, double time) {
    DrawBoxes(renderer, time, [&](Body& part) { part.DrawOrientedBox(renderer, time); }, true);
}
