// SimulationDrawing: the bodies at a time, their snapshots and kinematic points, and the symbols of the
// detected contacts, drawn through the current renderer.
#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>

#include "geometry/OnceLoggedFailure.h"
#include "refapi.h"
#include "simulation/ContactId.h"
#include "simulation/KeyTime.h"
#include "simulation/MeshImpact.h"
#include "simulation/Simulation.h"
#include "views/Theme.h"

namespace {

// Snapshots spaced by distance compare the positions every 0.01 s.
constexpr double kSnapshotScanInterval = 0.01;
// Theme IPCriteria value of snapshots spaced by time; bit of IPType that draws every contact active
// once the evaluation has reached its end.
constexpr int kSpacingByTime = 1;
constexpr int kContactsActiveAtEnd = 1;
// Alpha of the filled faces of the contact plates and cones.
constexpr double kContactFillAlpha = 0.05;

bool IsDrawable(const Body& body) {
    return body.MovesOnItsOwn();
}

bool IsEnabled(const Body& body) {
    return body.IsEnabled();
}

Vector4 WithAlpha(const Vector4& c, double alpha) {
    return {c.x, c.y, c.z, alpha};
}

// A body at t in snapshot style: solid draws its mesh in the foreground colour, else its marker.
void DrawSnapshot(RefAPI* renderer, Body& body, double t, bool solid) {
    if (!solid) {
        body.DrawMarker(renderer, t);
        return;
    }
    renderer->SetLineColor(g_theme.GetForegroundColor());
    body.Draw(renderer, t, 0);
    renderer->FlushDrawList();
}

// The times of one snapshot pass.
struct SnapshotRange {
    double start, end, reference, step;
    // Time spacing: the snapshots that fit between the simulation's minimum and maximum time; no run
    // draws more, so a far-off reference cannot make one endless.
    double maxPerRun;
    // Distance spacing: the keys between two compared positions.
    int64_t stride;
    bool solid;
};

// At reference + i x spacing (i = 0, 1, ...) backwards while the time lies above start, then forwards
// while it lies below end. A spacing that is not positive draws none.
void DrawTimeSpacedSnapshots(RefAPI* renderer, Body& body, const SnapshotRange& r, double spacing) {
    if (!(spacing > 0) || !std::isfinite(r.reference)) return;
    for (int sign : {-1, 1}) {
        for (double i = 0; i < r.maxPerRun; ++i) {
            double t = r.reference + sign * i * spacing;
            if (sign < 0 ? !(t > r.start) : !(t < r.end)) break;
            DrawSnapshot(renderer, body, t, r.solid);
        }
    }
}

// From the reference key outwards each way, every stride keys, a snapshot whenever the body has moved
// `spacing` metres since the last one drawn. Keys are 64-bit so that a stride past the last int ends.
void DrawDistanceSpacedSnapshots(RefAPI* renderer, Body& body, const SnapshotRange& r, double spacing) {
    int64_t k0 = TimeToKey(r.start, r.step), k1 = TimeToKey(r.end, r.step),
            kr = TimeToKey(r.reference, r.step);
    for (int64_t sign : {-1, 1}) {
        Vector3 last = body.GetState(double(kr) * r.step).position;
        for (int64_t k = kr; sign < 0 ? k >= k0 : k <= k1; k += sign * r.stride) {
            double t = double(k) * r.step;
            Vector3 p = body.GetState(t).position;
            if (k != kr && !(Vector3::Distance(last, p) >= spacing)) continue;
            DrawSnapshot(renderer, body, t, r.solid);
            last = p;
        }
    }
}

// The key selections of the kinematic-point drawing.
struct PointKeys {
    int selected, hit;
    double step, minTime, now;
};

// Labels, boxes and paths of one body's kinematic points (the hit key's box, and the selected key's on
// a selected body, left out), its centre line at the hit key and the selected body's box.
void DrawBodyKinematicPoints(RefAPI* renderer, Body& body, bool hideLabels, const PointKeys& keys) {
    static const wchar_t* const kLabels[] = {nullptr, L"0", L"t", L"s"};
    Vector4 colour = body.GetColor();
    Vector4 faded = WithAlpha(colour, (g_theme.GetInactiveBodyIntensity() + 1) * colour.w / 2);
    renderer->SetLineColor(faded);
    renderer->SetFillColor(faded);
    int count = body.GetKinPointCount(true);
    for (int i = 0; i < count; ++i) {
        int type = 0;
        double ti = body.GetKinPointTime(i, &type);
        if (ti < keys.minTime || ti > keys.now) continue;
        if (!hideLabels && type >= 1 && type <= 3) {
            BodyKey state = body.GetState(ti);
            renderer->DrawText3D(state.position, Quaternion::ToEuler(state.orientation), colour,
                                 g_theme.GetFontSize(), kLabels[type], true, nullptr, false, false);
        }
        int k = TimeToKey(ti, keys.step);
        if (k != keys.hit && !(k == keys.selected && body.selected)) body.DrawOrientedBox(renderer, ti);
        double v = body.GetKinPointValue(i);
        if (v > 0) body.DrawPath(renderer, ti, v);
    }
    body.DrawCentreLine(renderer, keys.hit * keys.step);
    if (body.selected) {
        Vector4 selection = g_theme.GetSelectionColor();
        renderer->SetLineColor(selection);
        renderer->SetFillColor(selection);
        body.DrawOrientedBox(renderer, keys.selected * keys.step);
    }
}

// What the contact symbols need of one detected contact, copied under the contact lock so that the
// drawing runs without it.
struct ContactGlyph {
    Vector3 position, planeNormal, impulse, stickImpulse;
    double friction = 0;
    double time = 0;
    int64_t id = kNoContactId;
};

// Draws the symbols of the copied contacts with the theme's colours. A contact is active (drawn at full
// size and with its plate and arrows) at the hit or the selected key, and every contact once the
// evaluation has reached its end when the theme asks for it.
class ContactPainter {
public:
    ContactPainter(RefAPI* renderer_, MeshImpact& glyph_, double step_, int hitKey_, int selectedKey_,
                   bool ended)
        : renderer(renderer_),
          glyph(glyph_),
          step(step_),
          hitKey(hitKey_),
          selectedKey(selectedKey_),
          allActive(ended && (g_theme.GetIPType() & kContactsActiveAtEnd)) {}

    // Cones of every contact and the plates of the active ones, under every cube and arrow.
    void DrawCones(const Array<ContactGlyph>& glyphs) {
        for (const ContactGlyph& c : glyphs) {
            bool active = Place(c);
            double factor = SetConeLine(active);
            renderer->SetFillColor(WithAlpha(cone, kContactFillAlpha * factor));
            glyph.Draw(renderer, kImpactCones);
            if (!active) continue;
            renderer->SetLineColor(plane);
            renderer->SetFillColor(WithAlpha(plane, kContactFillAlpha));
            glyph.Draw(renderer, kImpactPlate);
        }
    }

    // The cube of every contact, and both arrows of the active ones.
    void DrawArrows(const Array<ContactGlyph>& glyphs) {
        for (const ContactGlyph& c : glyphs) {
            bool active = Place(c);
            SetConeLine(active);
            renderer->SetFillColor(Vector4(1, 1, 1, active ? 1 : inactive));
            glyph.Draw(renderer, active ? kImpactCube | kImpactArrow | kImpactArrowReverse : kImpactCube);
        }
    }

    // The first contact of the id once more at full size in the selection colour.
    void DrawSelected(const Array<ContactGlyph>& glyphs, int64_t selectedId) {
        if (selectedId < 0) return;
        for (const ContactGlyph& c : glyphs) {
            if (c.id != selectedId) continue;
            Vector4 selection = g_theme.GetSelectionColor();
            renderer->SetLineColor(selection);
            renderer->SetFillColor(WithAlpha(selection, kContactFillAlpha));
            Set(c, size);
            glyph.Draw(renderer, kImpactPlate | kImpactCones);
            renderer->SetFillColor(Vector4(1, 1, 1, 1));
            glyph.Draw(renderer, kImpactCube | kImpactArrow | kImpactArrowReverse);
            return;
        }
    }

private:
    // The arrow is the impulse as a fraction of the sticking impulse (never zero here).
    void Set(const ContactGlyph& c, double glyphSize) {
        glyph.Set(c.position, c.planeNormal, c.impulse / Vector3::Length(c.stickImpulse), c.friction,
                  glyphSize);
    }
    // Sets the glyph to the contact at its size; true when the contact is active.
    bool Place(const ContactGlyph& c) {
        int key = TimeToKey(c.time, step);
        bool active = key == hitKey || key == selectedKey || allActive;
        Set(c, active ? size : size / 2);
        return active;
    }
    // The cone's line colour, faded when inactive; the factor it was faded by.
    double SetConeLine(bool active) {
        double factor = active ? 1 : inactive;
        renderer->SetLineColor(WithAlpha(cone, cone.w * factor));
        return factor;
    }

    RefAPI* renderer;
    MeshImpact& glyph;
    double step;
    int hitKey, selectedKey;
    bool allActive;
    double size = g_theme.GetContactSize();
    double inactive = g_theme.GetInactiveContactIntensity();
    Vector4 cone = g_theme.GetFrictionConeColor();
    Vector4 plane = g_theme.GetContactPlaneColor();
};

// Draws each body of the list that passes the filter: one body that cannot be drawn is counted and
// does not end the paint of the others.
template <class Filter, class DrawOne>
void DrawEach(const Array<RefPtr<Body>>& list, Filter filter, OnceLoggedFailure& failure, DrawOne draw) {
    for (const RefPtr<Body>& body : list)
        if (body && filter(*body)) failure.Run([&] { draw(*body); });
}

}  // namespace

void Simulation::DrawBodies(RefAPI* renderer, double t, int flag) const {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... Simulation::DrawBodies failed");
    auto draw = [&](Body& body) { body.Draw(renderer, t, flag); };
    DrawEach(bodies, IsDrawable, failure, draw);
    DrawEach(multiBodies, IsEnabled, failure, draw);
}

void Simulation::DrawBodyExtras(RefAPI* renderer, double t) const {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... Simulation::DrawBodyExtras failed");
    DrawEach(bodies, IsEnabled, failure, [&](Body& body) { body.DrawExtras(renderer, t); });
}

void Simulation::DrawSnapshots(RefAPI* renderer, double from, double to, double reference, bool solid) const {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... Simulation::DrawSnapshots failed");
    failure.Run([&] {
        SnapshotRange r{};
        r.step = integrationStep;
        r.start = from > kBodyUnset && from > minTime ? from : minTime;
        r.end = (to > kBodyUnset && to < maxTime ? to : maxTime) - integrationStep;
        if (refreshStop) r.end = 0;
        r.reference = reference;
        r.solid = solid;
        bool byTime = g_theme.GetIPCriteria() == kSpacingByTime;
        double spacing = byTime ? g_theme.GetIPtime() : g_theme.GetIPdistance();
        r.maxPerRun = byTime ? std::ceil((maxTime - minTime) / spacing) + 2 : 0;
        r.stride = KeyStride(kSnapshotScanInterval);
        for (const RefPtr<Body>& body : bodies) {
            if (!body || !IsDrawable(*body)) continue;
            if (byTime)
                DrawTimeSpacedSnapshots(renderer, *body, r, spacing);
            else
                DrawDistanceSpacedSnapshots(renderer, *body, r, spacing);
        }
        if (byTime)
            for (const RefPtr<Body>& multiBody : multiBodies)
                if (multiBody && IsEnabled(*multiBody))
                    DrawTimeSpacedSnapshots(renderer, *multiBody, r, spacing);
        for (const RefPtr<Body>& body : bodies) {
            if (!body || !IsDrawable(*body)) continue;
            DrawSnapshot(renderer, *body, r.start, solid);
            DrawSnapshot(renderer, *body, r.end, solid);
        }
        for (const RefPtr<Body>& multiBody : multiBodies) {
            if (!multiBody || !IsEnabled(*multiBody)) continue;
            DrawSnapshot(renderer, *multiBody, r.start, solid);
            DrawSnapshot(renderer, *multiBody, r.end, solid);
        }
    });
}

void Simulation::DrawBodiesAtKinematicPoints(RefAPI* renderer) const {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... Simulation::DrawBodiesAtKinematicPoints failed");
    failure.Run([&] {
        double now = GetTime();
        for (const Array<RefPtr<Body>>* list : {&bodies, &multiBodies}) {
            for (const RefPtr<Body>& body : *list) {
                if (!body || !IsDrawable(*body)) continue;
                int count = body->GetKinPointCount(true);
                for (int i = 0; i < count; ++i) {
                    double ti = body->GetKinPointTime(i);
                    if (ti < minTime || ti > now) continue;
                    DrawSnapshot(renderer, *body, ti, true);
                    double te = std::min(body->validUntil - integrationStep, ti + body->GetKinPointValue(i));
                    if (te > ti) DrawSnapshot(renderer, *body, te, true);
                }
                DrawSnapshot(renderer, *body, maxTime - integrationStep, true);
            }
        }
    });
}

void Simulation::DrawBodiesAtKeys(RefAPI* renderer) const {
    DrawBodiesAtKinematicPoints(renderer);
}

void Simulation::DrawKinematicPoints(RefAPI* renderer, bool hideLabels) const {
    if (!renderer) return;
    static OnceLoggedFailure failure(L"... Simulation::DrawKinematicPoints failed");
    failure.Run([&] {
        int nLast = numKeys;
        if (GetTime() < maxTime) nLast = std::min(KeyFromTime(GetTime()) - 1, numKeys);
        int last = nLast - 1;
        PointKeys keys{};
        keys.selected = std::max(std::min(selectedKey, last), numKeysKinematics);
        keys.hit =
            std::max(std::min(hitKey < numKeysKinematics ? selectedKey : hitKey, last), numKeysKinematics);
        keys.step = integrationStep;
        keys.minTime = minTime;
        keys.now = GetTime();
        for (const Array<RefPtr<Body>>* list : {&bodies, &multiBodies})
            for (const RefPtr<Body>& body : *list)
                if (body && IsDrawable(*body)) DrawBodyKinematicPoints(renderer, *body, hideLabels, keys);
    });
}

void Simulation::DrawStepMarkers(RefAPI* renderer, bool hideLabels) const {
    DrawKinematicPoints(renderer, hideLabels);
}

// Two passes so that every cone and plate lies under every cube and arrow, then the selected contact
// once more on top in the selection colour.
void Simulation::DrawImpulseArrows(RefAPI* renderer) const {
    if (!renderer || !impactArrow) return;
    static OnceLoggedFailure failure(L"... Simulation::DrawImpulseArrows failed");
    failure.Run([&] {
        Array<ContactGlyph> glyphs;
        {
            std::shared_lock lock(contacts.Lock());
            if (!glyphs.Reserve(contacts.Detected().Count())) return;
            for (const EEScontact& c : contacts.Detected()) {
                if (c.stickImpulse == Vector3()) continue;
                glyphs.Append({c.position, c.planeNormal, c.impulse, c.stickImpulse, c.friction, c.time,
                               GetContactId(c)});
            }
        }
        ContactPainter painter(renderer, *impactArrow, integrationStep, hitKey, selectedKey,
                               GetTime() >= maxTime);
        painter.DrawCones(glyphs);
        painter.DrawArrows(glyphs);
        painter.DrawSelected(glyphs, selectedContactId);
    });
}
