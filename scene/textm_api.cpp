// textm_api: the textm_ family: texts of the current simulation by id, and the text editor.
#include <algorithm>
#include <cwchar>

#include "nadrix.h"
#include "scene/HTextManager.h"
#include "scene/MarkAccess.h"
#include "scene/TextEditor.h"
#include "views/RendererModule.h"
#include "views/SelectWindow.h"
#include "views/Theme.h"

namespace {

// textm_GetText's copy: at most 999 characters and the terminator.
constexpr int kCopyCapacity = 1000;
// One buffer serves every text, so each successful textm_GetText overwrites what an earlier call
// returned. Callers must copy the characters if they need them longer.
wchar_t g_textCopy[kCopyCapacity];

// Runs the operation on the text and reports 1 (0 when there is no such text); the editor's caret then
// shows the text as it now is.
template <class Operation>
int WithText(int id, Operation operation) {
    // The status is kept in a variable because the editor still has to be published after the
    // operation and before returning.
    int done = WithMark<HTextManager>(id, 0, [&](HText& text) {
        operation(text);
        return 1;
    });
    // Runs even when the text was not found, and also after calls that only read. It has its own
    // guard, apart from the operation, so the status already obtained is what gets returned.
    Guarded([] { g_textEditor.Publish(); });
    return done;
}

}  // namespace

NX_API int NX_CALL textm_AddText(int id, double x, double y, int useEditor) {
    return AddMark<HTextManager>(id, [&](HTextManager& m) {
        const TextEditor& e = g_textEditor;
        // With useEditor set, the new text takes over the editor's current angle, size, face,
        // style and colour.
        if (useEditor) return m.AddText(Vector2(x, y), e.angle, e.size, e.face, e.bold, e.italic, e.color);
        // Otherwise it starts unrotated in plain Courier at the default size, with the font colour
        // the theme has at this moment.
        return m.AddText(Vector2(x, y), 0, TextEditor::kDefaultSize, L"Courier", false, false,
                         g_theme.GetFontColor());
    });
}

NX_API int NX_CALL textm_SetHandlePosition(int id, int handle, double x, double y, int snap) {
    return WithText(id, [&](HText& text) { text.SetHandlePosition(handle, x, y, snap != 0); });
}

NX_API int NX_CALL textm_GetHandlePosition(int id, int handle, double* x, double* y) {
    return WithText(id, [&](HText& text) {
        Vector2 at = text.GetHandlePosition(handle);
        SetIfNotNull(x, at.x);
        SetIfNotNull(y, at.y);
    });
}

NX_API void NX_CALL textm_Select(int id) {
    SelectMark<HTextManager>(id, true);
}

NX_API void NX_CALL textm_Deselect(int id) {
    SelectMark<HTextManager>(id, false);
}

NX_API int NX_CALL textm_IsSelected(int id) {
    return IsMarkSelected<HTextManager>(id);
}

NX_API void NX_CALL textm_Enable(int id) {
    // Enabling does more than set the flag: the text is updated once it is on again. Disabling
    // needs no such step here and uses the shared EnableMark.
    WithText(id, [](HText& text) {
        text.enabled = 1;
        text.Update(nullptr);
    });
}

NX_API void NX_CALL textm_Disable(int id) {
    EnableMark<HTextManager>(id, false);
}

NX_API int NX_CALL textm_GetText(int id, const wchar_t** out) {
    // Cleared before the lookup, so the caller gets null and not an old pointer when the id is
    // unknown.
    SetIfNotNull(out, nullptr);
    return WithText(id, [&](HText& text) {
        const wchar_t* s = text.GetString();
        // Leaves room for the terminator: a text of 1200 characters is cut to 999 with the zero at
        // index 999, the last element, while one of 5 characters has its zero at index 5.
        int n = std::min(text.Length(), kCopyCapacity - 1);
        std::wmemcpy(g_textCopy, s, n);
        g_textCopy[n] = 0;
        SetIfNotNull(out, g_textCopy);
    });
}

NX_API int NX_CALL textm_SetText(int id, const wchar_t* value) {
    return WithText(id, [&](HText& text) {
        // A false result is turned into an exception, which skips the Update below it.
        if (!text.SetText(value)) throw std::bad_alloc();
        text.Update(nullptr);
    });
}

NX_API void NX_CALL textm_SetColor(int id, double r, double g, double b, double a) {
    // Only the colour field changes, without the Update that follows a new height, font or angle.
    WithText(id, [&](HText& text) { text.color = Vector4(r, g, b, a); });
}

NX_API int NX_CALL textm_GetColor(int id, double* r, double* g, double* b, double* a) {
    return WithText(id, [&](HText& text) {
        SetIfNotNull(r, text.color.x);
        SetIfNotNull(g, text.color.y);
        SetIfNotNull(b, text.color.z);
        SetIfNotNull(a, text.color.w);
    });
}

NX_API void NX_CALL textm_SetSize(int id, double height) {
    WithText(id, [&](HText& text) {
        text.SetHeight(height);
        text.Update(nullptr);
    });
}

NX_API int NX_CALL textm_GetSize(int id, double* height) {
    return WithText(id, [&](HText& text) { SetIfNotNull(height, text.height); });
}

NX_API void NX_CALL textm_SetFont(int id, const wchar_t* face, int bold, int italic) {
    WithText(id, [&](HText& text) {
        // Face, bold and italic are all set before the single Update, so it works from the
        // complete new font.
        text.SetFace(face);
        text.bold = bold != 0;
        text.italic = italic != 0;
        text.Update(nullptr);
    });
}

NX_API int NX_CALL textm_GetFont(int id, const wchar_t** face, int* bold, int* italic) {
    return WithText(id, [&](HText& text) {
        // The face pointer is passed on uncopied, unlike the string in textm_GetText.
        SetIfNotNull(face, text.GetFace());
        SetIfNotNull(bold, text.bold ? 1 : 0);
        SetIfNotNull(italic, text.italic ? 1 : 0);
    });
}

NX_API void NX_CALL textm_SetOrientation(int id, double angle) {
    WithText(id, [&](HText& text) {
        text.angle = angle;
        text.Update(nullptr);
    });
}

NX_API int NX_CALL textm_GetOrientation(int id, double* angle) {
    return WithText(id, [&](HText& text) { SetIfNotNull(angle, text.angle); });
}

NX_API void NX_CALL textm_RemoveText(int id) {
    RemoveMark<HTextManager>(id);
}

NX_API int NX_CALL textm_IsEditorActive(void) {
    return g_textEditor.IsActive() ? 1 : 0;
}

NX_API int NX_CALL textm_Init(int window, int textId, double x, double y) {
    return Guarded(0, [&] {
        // Holds a reference so the simulation outlives the call. With no current simulation Get()
        // yields null, and Init is still called with it.
        RefPtr<Simulation> simulation = g_simulation;
        return g_textEditor.Init(SelectWindow(window).camera, g_renderer, simulation.Get(), textId, x, y);
    });
}

NX_API int NX_CALL textm_SelectEditorObject(int textId) {
    return WithSimulation(0, [&](Simulation& s) { return g_textEditor.SelectObject(&s, textId) ? 1 : 0; });
}

NX_API void NX_CALL textm_NewLine(double* x, double* y) {
    Guarded([&] { g_textEditor.NewLine(x, y); });
}

NX_API void NX_CALL textm_Done(void) {
    Guarded([] { g_textEditor.Done(); });
}

NX_API int NX_CALL textm_PushChar(int key, int character) {
    // PushChar's own result goes back to the caller, and the guard's fallback is -1 instead of the
    // 0 used by textm_Init.
    return Guarded(-1, [&] { return g_textEditor.PushChar(key, character); });
}
