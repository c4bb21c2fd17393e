// The text editor: starting it at a click, typing and moving the caret, new lines, and letting go of a
// text that leaves the scene; what the views' caret shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nadrix.h"
#include "scene/HTextManager.h"
#include "scene/TextEditor.h"
#include "support/GeometryExpect.h"
#include "tests/scene/MarkScene.h"
#include "views/RendererModule.h"
#include "views/TextCaret.h"

namespace {

// Drives the single global editor, both directly and through the textm exports, and checks the
// global caret state that the views read. A session starts with Init at a click or by selecting a
// text; typed keys then change that text and return the new caret index. A new line lets go of the
// text but keeps the editor active, while a missed click, the removal of the text or a new
// simulation ends the session. The editor's size and angle outlast the text they came from, so
// tests that depend on them set them first.
class Editor : public MarkScene {
protected:
    std::wstring StringOf(int id) {
        const wchar_t* s = nullptr;
        textm_GetText(id, &s);
        // A null pointer must not reach the wstring constructor, so a failed read becomes a
        // visible marker that differs from an empty text.
        return s ? s : L"(null)";
    }
    // A text, and the editor on it with the caret at 0.
    int EditNewText() {
        int id = textm_AddText(-1, 2, 3, 0);
        EXPECT_EQ(textm_SelectEditorObject(id), 1);
        return id;
    }
};

TEST_F(Editor, InitWithoutATextStartsANewOneAtTheClick) {
    ViewCamera camera = TopCamera();
    // With id -1 the last two arguments are used unchanged as the new text's origin, so no
    // renderer is needed. With the id of a text they are pixels, which is why the click tests
    // below go through PixelOf. The result is the caret index, or -1 for a miss.
    EXPECT_EQ(g_textEditor.Init(camera, nullptr, &Sim(), -1, 4, 5), 0);
    EXPECT_EQ(textm_IsEditorActive(), 1);
    EXPECT_EQ(g_textEditor.origin, Vector2(4, 5));
    EXPECT_EQ(g_textEditor.size, 0.5);
    EXPECT_NEAR(g_textEditor.angle, 0, 1e-12) << "a north-up top view writes along +x";
    EXPECT_TRUE(g_textCaret.active);
    EXPECT_FALSE(g_textCaret.editing);
    EXPECT_EQ(g_textCaret.newTextPosition, Vector2(4, 5));
    // Through the export, on the top view's camera.
    EXPECT_EQ(textm_Init(1, -1, 0, 0), 0);
    EXPECT_EQ(textm_IsEditorActive(), 1);
}

TEST_F(Editor, TheEditorsAngleFollowsTheScreenXAxis) {
    ViewCamera camera(ViewCamera::kModeTopView);
    camera.SetViewport(Viewport(0, 0, 800, 800, 0.001, 10000), 1.0);
    // Screen x is the view direction crossed with up: (0, 0, -1) x (-1, 0, 0) = (0, 1, 0). That is
    // +y, an angle of pi / 2.
    camera.SetEyeTargetUp(Vector3(0, 0, 20), Vector3(0, 0, 0), Vector3(-1, 0, 0));  // west up: screen x is north
    g_textEditor.Init(camera, nullptr, &Sim(), -1, 0, 0);
    EXPECT_NEAR(g_textEditor.angle, M_PI / 2, 1e-12);
}

TEST_F(Editor, AClickOnATextEditsItAtTheClickedCharacterAndAMissEndsTheEditor) {
    int id = textm_AddText(-1, 0, 0, 0);
    textm_SetText(id, L"abc");
    textm_SetSize(id, 1);
    textm_SetColor(id, 0.1, 0.2, 0.3, 1);
    ViewCamera camera = TopCamera(1, 0);
    MeasuringRenderer r;
    // The height of 0.5 is the middle of a text of size 1 at the origin. Along the text, 1.5 gives
    // caret index 2, and 0.3 further down gives index 0.
    Vector2 last = PixelOf(camera, {1.5, 0.5, 0});
    EXPECT_EQ(g_textEditor.Init(camera, &r, &Sim(), id, last.x, last.y), 2);
    EXPECT_EQ(g_textEditor.GetEdited(), static_cast<HTextManager*>(Sim().Scene().texts.Get())->GetText(id));
    EXPECT_EQ(g_textEditor.size, 1) << "the editor takes the text's settings";
    ExpectVectorNear(g_textEditor.color, Vector4(0.1, 0.2, 0.3, 1), 0, "colour");
    EXPECT_TRUE(g_textCaret.editing);
    EXPECT_EQ(g_textCaret.edited.text, L"abc");
    EXPECT_EQ(g_textCaret.caretIndex, 2);

    Vector2 first = PixelOf(camera, {0.3, 0.5, 0});
    EXPECT_EQ(g_textEditor.Init(camera, &r, &Sim(), id, first.x, first.y), 0);
    Vector2 miss = PixelOf(camera, {5, 5, 0});
    EXPECT_EQ(g_textEditor.Init(camera, &r, &Sim(), id, miss.x, miss.y), -1);
    EXPECT_FALSE(g_textEditor.IsActive());
    EXPECT_EQ(g_textEditor.GetEdited(), nullptr);
    EXPECT_EQ(g_textEditor.Init(camera, &r, &Sim(), 42, first.x, first.y), -1) << "no text of that id";
}

TEST_F(Editor, TypingMovingAndDeletingAtTheCaret) {
    int id = EditNewText();
    // The first argument is a key: 0 left, 1 right, 2 home, 3 end, 4 backspace, 5 delete, and 6
    // for a character alone. The result is the caret index after the call.
    EXPECT_EQ(textm_PushChar(6, 'a'), 1);
    EXPECT_EQ(textm_PushChar(6, 'b'), 2);
    EXPECT_EQ(StringOf(id), L"ab");
    EXPECT_EQ(textm_PushChar(0, 0), 1) << "left";
    EXPECT_EQ(textm_PushChar(4, 0), 0) << "backspace removes the a";
    EXPECT_EQ(StringOf(id), L"b");
    EXPECT_EQ(textm_PushChar(3, 0), 1) << "end";
    EXPECT_EQ(textm_PushChar(5, 0), 1) << "delete at the end";
    EXPECT_EQ(StringOf(id), L"b");
    EXPECT_EQ(textm_PushChar(2, 0), 0) << "home";
    EXPECT_EQ(textm_PushChar(5, 0), 0);
    EXPECT_EQ(StringOf(id), L"");
    EXPECT_EQ(textm_PushChar(1, 0), 0) << "right in an empty text";
    EXPECT_EQ(textm_PushChar(4, 0), 0) << "backspace at the start";
    EXPECT_EQ(textm_PushChar(6, 31), 0) << "control characters are not typed";
    EXPECT_EQ(StringOf(id), L"");
    // The key acts before the character: left stays at 0 in the empty text, then z moves the caret
    // to 1. The other way round the caret would end at 0.
    EXPECT_EQ(textm_PushChar(0, 'z'), 1) << "a key and a character in one call";
    EXPECT_EQ(g_textCaret.edited.text, L"z");
    EXPECT_EQ(g_textCaret.caretIndex, 1);
}

TEST_F(Editor, ACaretBeyondAShortenedTextIsBroughtBackBeforeTyping) {
    int id = EditNewText();
    for (wchar_t c : std::wstring(L"hello")) textm_PushChar(6, c);
    // The text shrinks from five characters to two behind the editor's back, leaving the caret at
    // 5. The next character must go in at 2, which gives index 3.
    textm_SetText(id, L"hi");
    EXPECT_EQ(textm_PushChar(6, '!'), 3);
    EXPECT_EQ(StringOf(id), L"hi!");
}

TEST_F(Editor, NewLineStartsOneTextHeightBelowAndLetsGoOfTheText) {
    int id = EditNewText();
    textm_SetSize(id, 2);
    textm_SetOrientation(id, M_PI / 2);
    Vector2 next{-7, -7};
    textm_NewLine(&next.x, &next.y);
    // Below the origin (2, 3) across a base line that runs north: 2 m east.
    ExpectVectorNear(next, Vector2(4, 3), 1e-12, "next line");
    EXPECT_EQ(g_textEditor.GetEdited(), nullptr);
    EXPECT_TRUE(g_textEditor.IsActive());
    // No text is being edited now, so the step starts from the line start that the first call left
    // behind: (4, 3) plus 2 m east is (6, 3).
    textm_NewLine(&next.x, &next.y);
    ExpectVectorNear(next, Vector2(6, 3), 1e-12, "one more below the last");
    // The last argument is 1 here, unlike the 0 in EditNewText, and the added text comes out with
    // the editor's size and angle.
    int added = textm_AddText(-1, next.x, next.y, 1);
    double height = 0, angle = 0;
    textm_GetSize(added, &height);
    textm_GetOrientation(added, &angle);
    EXPECT_EQ(height, 2) << "a text from the editor takes its size";
    EXPECT_DOUBLE_EQ(angle, M_PI / 2);
    textm_Done();
    // The outputs are filled with a value that no next line has here, so finding it unchanged
    // proves that nothing was written.
    next = {-7, -7};
    textm_NewLine(&next.x, &next.y);
    EXPECT_EQ(next, Vector2(-7, -7)) << "nothing while the editor is inactive";
}

TEST_F(Editor, LetsGoOfItsTextWhenTheTextIsRemoved) {
    int id = EditNewText();
    textm_PushChar(6, 'a');
    textm_RemoveText(id);
    EXPECT_EQ(textm_IsEditorActive(), 0);
    EXPECT_EQ(g_textEditor.GetEdited(), nullptr);
    EXPECT_FALSE(g_textCaret.active) << "no caret is drawn at a text that is in no scene";
    EXPECT_FALSE(g_textCaret.editing);
    EXPECT_EQ(textm_PushChar(6, 'b'), -1);
}

TEST_F(Editor, LetsGoOfItsTextOnANewSimulationAndKeepsItsSettings) {
    int id = EditNewText();
    textm_SetSize(id, 3);
    textm_SelectEditorObject(id);
    NewSimulation();
    EXPECT_EQ(textm_IsEditorActive(), 0);
    EXPECT_EQ(g_textEditor.GetEdited(), nullptr);
    EXPECT_FALSE(g_textCaret.active);
    EXPECT_EQ(textm_PushChar(6, 'b'), -1);
    EXPECT_EQ(g_textEditor.size, 3) << "the settings survive";
}

TEST_F(Editor, SelectEditorObjectTakesOnlyAnEnabledText) {
    int id = textm_AddText(-1, 0, 0, 0);
    // A disabled text is refused just like an id that does not exist, and enabling it is enough to
    // make it selectable again.
    textm_Disable(id);
    EXPECT_EQ(textm_SelectEditorObject(id), 0);
    EXPECT_EQ(textm_SelectEditorObject(77), 0);
    textm_Enable(id);
    EXPECT_EQ(textm_SelectEditorObject(id), 1);
    EXPECT_EQ(textm_IsEditorActive(), 1);
}

TEST_F(Editor, InitThroughTheExportWithoutARendererMissesEveryText) {
    int id = textm_AddText(-1, 0, 0, 0);
    textm_SetText(id, L"abc");
    ASSERT_EQ(g_renderer, nullptr) << "no renderer is loaded in these tests";
    EXPECT_EQ(textm_Init(1, id, 400, 400), -1) << "without a renderer a text has no box to hit";
    EXPECT_EQ(textm_IsEditorActive(), 0);
}

}  // namespace
