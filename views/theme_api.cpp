// theme_api: the theme_ family: the colours, sizes, snapshot rules and flags that every picture is drawn
// with, and the view toggles as they stand.
#include "geometry/ExportGuard.h"
#include "nadrix.h"
#include "views/RenderState.h"
#include "views/Theme.h"

namespace {

using ColorSetter = void (Theme::*)(const Vector4&);
using ColorGetter = Vector4 (Theme::*)() const;

// The colour exports made by NX_THEME_COLOR share this body and differ only in the member pointer.
// The setter must take a const Vector4& and return void, or the macro line does not compile.
void SetColor(ColorSetter set, double r, double g, double b, double a) {
    // The brackets around g_theme.*set are needed, because a call binds tighter than .* does.
    Guarded([&] { (g_theme.*set)(Vector4(r, g, b, a)); });
}

void GetColor(ColorGetter get, double* r, double* g, double* b, double* a) {
    Guarded([&] {
        // Takes one copy of the colour, then hands it out in the order SetColor packs it: x is r,
        // y is g, z is b and w is a.
        Vector4 c = (g_theme.*get)();
        SetIfNotNull(r, c.x);
        SetIfNotNull(g, c.y);
        SetIfNotNull(b, c.z);
        SetIfNotNull(a, c.w);
    });
}

// Gives exactly 0 or 1. A number passed in turns into bool first, so 5 comes out as 1.
int AsFlag(bool on) {
    return on ? 1 : 0;
}

}  // namespace

// Pastes Name into both the exported name and the Theme member: NX_THEME_COLOR(RoadColor) defines
// theme_SetRoadColor, which calls Theme::SetRoadColor, and the matching getter. Renaming an entry
// therefore renames two exports. Keep // comments out of the macro bodies, since the backslash
// joins the lines and the rest would become part of the comment.
#define NX_THEME_COLOR(Name)                                                                            \
    NX_API void NX_CALL theme_Set##Name(double r, double g, double b, double a) {                       \
        SetColor(&Theme::Set##Name, r, g, b, a);                                                        \
    }                                                                                                   \
    NX_API void NX_CALL theme_Get##Name(double* r, double* g, double* b, double* a) {                   \
        GetColor(&Theme::Get##Name, r, g, b, a);                                                        \
    }

// Type sets the exported signature: NX_THEME_VALUE(IPtime, double) gives theme_SetIPtime(double)
// and theme_GetIPtime(double*). Changing it changes what callers must pass, even if Theme would
// convert the number.
#define NX_THEME_VALUE(Name, Type)                                                                      \
    NX_API void NX_CALL theme_Set##Name(Type value) {                                                   \
        Guarded([&] { g_theme.Set##Name(value); });                                                     \
    }                                                                                                   \
    NX_API void NX_CALL theme_Get##Name(Type* value) {                                                  \
        Guarded([&] { SetIfNotNull(value, g_theme.Get##Name()); });                                     \
    }

// The setter forwards the int as it came, without the != 0 test used for snap and show elsewhere.
// The getter goes through AsFlag, so callers read only 0 or 1.
#define NX_THEME_FLAG(Name)                                                                             \
    NX_API void NX_CALL theme_Set##Name(int on) {                                                       \
        Guarded([&] { g_theme.Set##Name(on); });                                                        \
    }                                                                                                   \
    NX_API void NX_CALL theme_Get##Name(int* on) {                                                      \
        Guarded([&] { SetIfNotNull(on, AsFlag(g_theme.Get##Name())); });                                \
    }

// Each entry expands to two complete function definitions, so it takes no semicolon. A new entry
// needs a Set and a Get member in Theme with the same ending.
NX_THEME_FLAG(DrawGrid)
NX_THEME_VALUE(IPType, int)
NX_THEME_VALUE(IPCriteria, int)
NX_THEME_VALUE(IPtime, double)
NX_THEME_VALUE(IPdistance, double)
NX_THEME_VALUE(InactiveBodyIntensity, double)
NX_THEME_VALUE(InactiveContactIntensity, double)
NX_THEME_VALUE(VisibleTrack, double)
NX_THEME_VALUE(ContactOffset, double)
NX_THEME_VALUE(ContactSize, double)
NX_THEME_FLAG(HelpersToPlane)

NX_THEME_COLOR(BackgroundColor)
NX_THEME_COLOR(ForegroundColor)
NX_THEME_COLOR(GridMinorColor)
NX_THEME_COLOR(GridMajorColor)
NX_THEME_COLOR(SelectionColor)
NX_THEME_COLOR(TraceColor)
NX_THEME_COLOR(TireColor)
NX_THEME_COLOR(ContactPlaneColor)
NX_THEME_COLOR(FrictionConeColor)
NX_THEME_COLOR(RoadColor)
NX_THEME_COLOR(FontColor)

NX_API void NX_CALL theme_GetRenderState(int* contours, int* edges, int* shadows, int* text) {
    Guarded([&] {
        // These four flags come from g_renderState, not g_theme, and this function only reads
        // them.
        SetIfNotNull(contours, AsFlag(g_renderState.contours));
        SetIfNotNull(edges, AsFlag(g_renderState.edges));
        SetIfNotNull(shadows, AsFlag(g_renderState.shadows));
        SetIfNotNull(text, AsFlag(g_renderState.text));
    });
}

NX_API void NX_CALL theme_SetFontSize(double metres) {
    Guarded([&] { g_theme.SetFontSize(metres); });
}

NX_API double NX_CALL theme_GetFontSize(void) {
    return Guarded(0.0, [] { return g_theme.GetFontSize(); });
}

NX_API void NX_CALL theme_SetSnapAngle(double degrees) {
    // The angle stays in degrees both ways; no conversion happens here, so 15 is passed on as 15.
    Guarded([&] { g_theme.SetSnapAngleDegrees(degrees); });
}

NX_API double NX_CALL theme_GetSnapAngle(void) {
    return Guarded(0.0, [] { return g_theme.GetSnapAngleDegrees(); });
}
