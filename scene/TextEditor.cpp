// TextEditor: starting, moving the caret, typing, new lines and ending the edit of a text.
#include "scene/TextEditor.h"

#include <algorithm>
#include <cmath>

#include "geometry/Matrix4.h"
#include "geometry/ViewCamera.h"
#include "scene/HTextManager.h"
#include "scene/MarkAccess.h"
#include "scene/MarkStrings.h"
#include "views/TextCaret.h"
#include "views/Theme.h"

TextEditor g_textEditor;

namespace {

// The world heading of the camera's screen x axis.
double ScreenXHeading(const ViewCamera& camera) {
    Matrix4 toWorld = Matrix4::Inverse(Matrix4::FromLookAt(camera.eye, camera.target, camera.up));
    Vector3 x = Vector3::Normalized(Matrix4::TransformDirection(Vector3::UnitX(), toWorld));
    return std::atan2(x.y, x.x);
}

// One text height below p across the base line of the angle.
Vector2 LineBelow(const Vector2& p, double angle, double size) {
    return p + Vector2(size * std::sin(angle), -size * std::cos(angle));
}

HTextManager* TextsOf(Simulation* simulation) {
    return simulation ? ExistingMarks<HTextManager>(*simulation) : nullptr;
}

}  // namespace

void TextEditor::Release() {
    edited.Release();
}

void TextEditor::TakeSettings(const HText& text) {
    size = text.height;
    origin = text.position;
    angle = text.angle;
    bold = text.bold;
    italic = text.italic;
    color = text.color;
    CopyCut(face, text.GetFace());
}

int TextEditor::Init(const ViewCamera& camera, RefAPI* renderer, Simulation* simulation, int textId, double x,
                     double y) {
    angle = ScreenXHeading(camera);
    Release();
    active = true;
    size = kDefaultSize;
    origin = Vector2(x, y);
    caret = 0;
    bold = italic = false;
    color = g_theme.GetFontColor();
    CopyCut(face, L"Courier");
    int result = 0;
    if (textId >= 0 && simulation) {
        HTextManager* texts = TextsOf(simulation);
        HText* text = texts ? texts->GetText(textId) : nullptr;
        int hit = text ? text->HitTest(renderer, x, y, camera, true) : -1;
        if (hit >= 0) {
            edited = text;
            TakeSettings(*text);
            caret = hit;
            result = hit;
        } else {
            active = false;
            result = -1;
        }
    }
    Publish();
    return result;
}

bool TextEditor::SelectObject(Simulation* simulation, int textId) {
    HTextManager* texts = TextsOf(simulation);
    if (!texts) return false;
    for (const RefPtr<SceneObject>& object : texts->Objects()) {
        if (!object || object->id != textId || !object->enabled) continue;
        edited = static_cast<HText*>(object.Get());
        active = true;
        TakeSettings(*edited);
        caret = 0;
        Publish();
        return true;
    }
    return false;
}

void TextEditor::NewLine(double* x, double* y) {
    if (!active) return;
    if (edited) {
        angle = edited->angle;
        size = edited->height;
        origin = LineBelow(edited->position, angle, size);
        Release();
    } else {
        origin = LineBelow(origin, angle, size);
    }
    caret = 0;
    if (x) *x = origin.x;
    if (y) *y = origin.y;
    Publish();
}

void TextEditor::Done() {
    active = false;
    Release();
    Publish();
}

// The caret is first brought into the text: a text changed by the host meanwhile may be shorter.
int TextEditor::PushChar(int key, int character) {
    if (!active || !edited) return -1;
    HText& text = *edited;
    const int length = text.Length();
    caret = std::clamp(caret, 0, length);
    switch (key) {
        case kLeft:
            caret = std::max(caret - 1, 0);
            break;
        case kRight:
            caret = std::min(caret + 1, length);
            break;
        case kHome:
            caret = 0;
            break;
        case kEnd:
            caret = length;
            break;
        case kBackspace:
            if (caret >= 1) text.RemoveChar(--caret);
            break;
        case kDelete:
            if (caret < length) text.RemoveChar(caret);
            break;
        default:
            break;
    }
    if (character >= 32 && text.InsertChar(caret, wchar_t(character))) ++caret;
    Publish();
    return caret;
}

void TextEditor::Forget(const HText* text) {
    if (!text || edited.Get() != text) return;
    active = false;
    Release();
    caret = 0;
    Publish();
}

void TextEditor::ForgetManager(const SceneManagerBase* manager) {
    if (edited && edited->manager == manager) Forget(edited.Get());
}

void TextEditor::Publish() const {
    TextCaret& out = g_textCaret;
    out.active = active;
    out.editing = edited.Get() != nullptr;
    if (edited) {
        out.edited.position = edited->position;
        out.edited.angle = edited->angle;
        out.edited.size = edited->height;
        out.edited.text = edited->GetString();
        out.edited.face = edited->GetFace();
        out.edited.bold = edited->bold;
        out.edited.italic = edited->italic;
    } else {
        out.edited = EditedText();
    }
    out.angle = angle;
    out.newTextPosition = origin;
    out.caretIndex = caret;
    out.size = size;
}
