// polym_api: the polym_ family: the ground polygons of the current simulation, by id.
#include "nadrix.h"
#include "scene/GroundAccess.h"
#include "views/ScreenPoints.h"

namespace {

// Returns a borrowed pointer: the scene keeps the ownership. It is null when the scene has no
// terrain, so test it before use.
TerrainSurface* TerrainOf(Simulation& s) {
    return s.Scene().terrain.Get();
}

}  // namespace

NX_API int NX_CALL polym_AddPoly(int id, int fromScreenPoints, int closed) {
    return AddGroundObject<Poly>(id, [&](PolyManager& m) {
        // Points come from the shared g_screenPoints, so they have to be in place before this
        // call. With fromScreenPoints = 0 they are ignored and the polygon starts from an empty
        // list.
        const Array<Vector3>& points = g_screenPoints.points;
        return fromScreenPoints ? m.AddPoly(points.Data(), points.Count(), closed != 0)
                                : m.AddPoly(nullptr, 0, closed != 0);
    });
}

NX_API int NX_CALL polym_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    // The second template argument is true here and in polym_SetPoint, the two calls that move the
    // outline by handle or point; the reading calls leave it out.
    return WithGroundObject<Poly, true>(id, 0, [&](Poly& p) {
        p.SetHandlePosition(handle, x, y, snap != 0);
        return 1;
    });
}

NX_API int NX_CALL polym_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithGroundObject<Poly>(id, 0, [&](Poly& p) {
        p.GetHandlePosition(handle, x, y);
        return 1;
    });
}

NX_API void NX_CALL polym_Select(int id) {
    SelectGroundObject<Poly>(id, true);
}

NX_API void NX_CALL polym_Deselect(int id) {
    SelectGroundObject<Poly>(id, false);
}

NX_API int NX_CALL polym_IsSelected(int id) {
    return IsGroundObjectSelected<Poly>(id);
}

NX_API void NX_CALL polym_Enable(int id) {
    EnableGroundObject<Poly>(id, true);
}

NX_API void NX_CALL polym_Disable(int id) {
    EnableGroundObject<Poly>(id, false);
}

NX_API int NX_CALL polym_GetPointCount(int id) {
    return WithGroundObject<Poly>(id, 0, [](Poly& p) { return p.outline.Count(); });
}

NX_API int NX_CALL polym_GetPoint(int id, int index, double* x, double* y) {
    return WithGroundObject<Poly>(id, 0, [&](Poly& p) {
        // Indices start at 0: an outline of 4 points accepts 0 to 3. For -1 or 4 the result is 0
        // and x and y stay unwritten.
        if (index < 0 || index >= p.outline.Count()) return 0;
        SetIfNotNull(x, p.outline[index].x);
        SetIfNotNull(y, p.outline[index].y);
        return 1;
    });
}

NX_API int NX_CALL polym_SetPoint(int id, int index, double x, double y) {
    // A result of 0 covers both a missing polygon and a point that SetPoint refused.
    return WithGroundObject<Poly, true>(id, 0, [&](Poly& p) { return p.SetPoint(index, x, y) ? 1 : 0; });
}

NX_API void NX_CALL polym_SetColor(int id, double r, double g, double b, double a) {
    EditGroundObject<Poly>(id, [&](Simulation& s, Poly& p) {
        // The colour is stored in the polygon first, so it is kept even when there is no terrain.
        // If there is one, only the part numbered terrainPart is recoloured and no Build is called
        // here.
        p.color = Vector4(r, g, b, a);
        if (TerrainSurface* terrain = TerrainOf(s)) terrain->SetPartColor(p.color, p.terrainPart);
    });
}

NX_API int NX_CALL polym_GetColor(int id, double* r, double* g, double* b, double* a) {
    return WithGroundObject<Poly>(id, 0, [&](Poly& p) {
        // Red, green, blue and alpha live in x, y, z and w, in the same order as polym_SetColor
        // stores them.
        SetIfNotNull(r, p.color.x);
        SetIfNotNull(g, p.color.y);
        SetIfNotNull(b, p.color.z);
        SetIfNotNull(a, p.color.w);
        return 1;
    });
}

NX_API void NX_CALL polym_SetParams(int id, int closed, double width, double dash, double gap) {
    EditGroundObject<Poly>(id, [&](Poly& p) { p.SetParams(closed != 0, width, dash, gap); });
}

NX_API int NX_CALL polym_GetParams(int id, int* closed, double* width, double* dash, double* gap) {
    return WithGroundObject<Poly>(id, 0, [&](Poly& p) {
        // Whether the polygon is closed is asked of IsArea() and not read from a field; the answer
        // is reduced to 1 or 0.
        SetIfNotNull(closed, p.IsArea() ? 1 : 0);
        SetIfNotNull(width, p.width);
        SetIfNotNull(dash, p.dash);
        SetIfNotNull(gap, p.gap);
        return 1;
    });
}

NX_API void NX_CALL polym_SetSlopeParams(int id, int on, double phi, double psi, double z) {
    EditGroundObject<Poly>(id, [&](Poly& p) { p.SetSlopeParams(on != 0, phi, psi, z); });
}

NX_API int NX_CALL polym_GetSlopeParams(int id, int* on, double* phi, double* psi, double* z) {
    return WithGroundObject<Poly>(id, 0, [&](Poly& p) {
        SetIfNotNull(on, int(p.slopeOn));
        SetIfNotNull(phi, p.phi);
        SetIfNotNull(psi, p.psi);
        SetIfNotNull(z, p.z);
        return 1;
    });
}

NX_API void NX_CALL polym_SetFrictionParams(int id, int on, double mu) {
    EditGroundObject<Poly>(id, [&](Simulation& s, Poly& p) {
        // Both fields must be set before UpdateFriction, which receives no values and so cannot be
        // told of a later change. mu is stored even with on = 0, and polym_GetFrictionParams then
        // returns it along with the 0.
        p.frictionOn = on ? 1 : 0;
        p.mu = mu;
        if (TerrainSurface* terrain = TerrainOf(s)) terrain->UpdateFriction();
    });
}

NX_API int NX_CALL polym_GetFrictionParams(int id, int* on, double* mu) {
    return WithGroundObject<Poly>(id, 0, [&](Poly& p) {
        SetIfNotNull(on, int(p.frictionOn));
        SetIfNotNull(mu, p.mu);
        return 1;
    });
}

NX_API void NX_CALL polym_RemovePoly(int id) {
    RemoveGroundObject<Poly>(id);
}
