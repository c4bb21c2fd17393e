// TextCaret: the caret of the text editor, drawn as an underscore after the characters before it.
#include "views/TextCaret.h"

#include "refapi.h"
#include "views/Theme.h"

// Places an underscore at the end of the text before the caret. For an edited text the renderer
// measures the first caretIndex characters and supplies the placement; for a new text the
// placement is just a shift to its position.
TextCaret g_textCaret;

void DrawTextCaret(RefAPI* renderer, const TextCaret& caret) {
    if (!renderer) return;
    const EditedText* edited = caret.editing ? &caret.edited : nullptr;
    const Vector3 rotation(0, 0, edited ? edited->angle : caret.angle);
    Matrix4 placement = Matrix4::Translation(caret.newTextPosition.x, caret.newTextPosition.y, 0);
    BoundingBox before;
    const wchar_t* face = nullptr;
    if (edited) {
        face = edited->face.empty() ? nullptr : edited->face.c_str();
        before = renderer->MeasureText3D(Vector3(edited->position.x, edited->position.y, 0), rotation,
                                         edited->size, edited->text.c_str(), true, caret.caretIndex,
                                         &placement, face, edited->bold, edited->italic);
    }
    renderer->FlushDrawList();
    Vector3 min = before.GetMinCorner();
    // The right end of the measured box is a point in the text's own frame: from min.x = 0 and
    // width 3 it is x = 3, which the placement then carries to the world.
    Vector3 at = Matrix4::TransformPoint(Vector3(min.x + before.size.x, min.y, min.z), placement);
    renderer->DrawText3D(at, rotation, g_theme.GetSelectionColor(), caret.size, L"_", true, face,
                         edited && edited->bold, edited && edited->italic);
}
