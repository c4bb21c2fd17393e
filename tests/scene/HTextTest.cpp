// Texts through textm_: the defaults, the clamps, the string copies, the handles, the box and picking.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "nadrix.h"
#include "scene/HTextManager.h"
#include "support/GeometryExpect.h"
#include "tests/scene/MarkScene.h"

namespace {

// Fixture for tests that create texts through the textm_ calls and compare the values read back
// with the HText behind the id.
class Texts : public MarkScene {
protected:
    // Dereferences the result of GetText without a check, so the id must belong to an existing
    // text.
    HText& Text(int id) { return *static_cast<HTextManager*>(Sim().Scene().texts.Get())->GetText(id); }
    std::wstring StringOf(int id) {
        const wchar_t* s = nullptr;
        EXPECT_EQ(textm_GetText(id, &s), 1);
        // Building a std::wstring from a null pointer is undefined, so null becomes a marker
        // string that also keeps it apart from an empty text.
        return s ? s : L"(null)";
    }
};

TEST_F(Texts, ANewTextWithoutTheEditorHasTheDefaults) {
    // The last argument, 0, adds the text without opening the editor.
    int id = textm_AddText(-1, 1, 2, 0);
    ASSERT_EQ(id, 1);
    // The angle, like the bold and italic flags below, starts at a value that is not the default,
    // so each default must really be written by its call.
    double height = 0, angle = 9;
    EXPECT_EQ(textm_GetSize(id, &height), 1);
    EXPECT_EQ(height, 0.5);
    EXPECT_EQ(textm_GetOrientation(id, &angle), 1);
    EXPECT_EQ(angle, 0);
    const wchar_t* face = nullptr;
    int bold = 7, italic = 7;
    EXPECT_EQ(textm_GetFont(id, &face, &bold, &italic), 1);
    EXPECT_EQ(std::wstring(face), L"Courier");
    EXPECT_EQ(bold, 0);
    EXPECT_EQ(italic, 0);
    Vector4 color;
    EXPECT_EQ(textm_GetColor(id, &color.x, &color.y, &color.z, &color.w), 1);
    ExpectVectorNear(color, g_theme.GetFontColor(), 0, "font colour");
    EXPECT_EQ(StringOf(id), L"");
    EXPECT_EQ(Text(id).Length(), 0);
}

TEST_F(Texts, HeightsAtOrBelowAHundredthAndNaNBecomeAHundredth) {
    int id = textm_AddText(-1, 0, 0, 0);
    // Covers zero, a negative, a positive value below the limit and NaN, which a plain "less than"
    // test would not catch.
    for (double set : {0.0, -3.0, 0.005, std::nan("")}) {
        textm_SetSize(id, set);
        double height = 0;
        textm_GetSize(id, &height);
        EXPECT_EQ(height, 0.01) << "set " << set;
    }
    textm_SetSize(id, 2.5);
    double height = 0;
    textm_GetSize(id, &height);
    EXPECT_EQ(height, 2.5);
}

TEST_F(Texts, GetTextCopiesAtMost999Characters) {
    int id = textm_AddText(-1, 0, 0, 0);
    std::wstring long1200(1200, L'q');
    // Marks the 999th character, the last one that fits, so the check on the copy's last character
    // proves where the cut falls and not just how long the copy is.
    long1200[998] = L'e';
    ASSERT_EQ(textm_SetText(id, long1200.c_str()), 1);
    std::wstring copy = StringOf(id);
    EXPECT_EQ(copy.size(), 999u);
    EXPECT_EQ(copy.back(), L'e');
    EXPECT_EQ(Text(id).Length(), 1200) << "the text itself keeps every character";
    textm_SetText(id, nullptr);
    EXPECT_EQ(StringOf(id), L"");
    // Starts non-null, so the null checked below must come from the failing call itself.
    const wchar_t* out = L"untouched";
    EXPECT_EQ(textm_GetText(99, &out), 0);
    EXPECT_EQ(out, nullptr) << "the out-pointer is cleared first";
}

TEST_F(Texts, FacesAreCutTo99CharactersAndNullEmptiesThem) {
    int id = textm_AddText(-1, 0, 0, 0);
    std::wstring longFace(150, L'f');
    // Any non-zero flag counts as bold: 5 goes in and 1 is read back.
    textm_SetFont(id, longFace.c_str(), 5, 0);
    const wchar_t* face = nullptr;
    int bold = 0;
    // Null may be passed for values the caller does not want, here the italic flag and below also
    // the bold one.
    textm_GetFont(id, &face, &bold, nullptr);
    EXPECT_EQ(std::wstring(face), longFace.substr(0, 99));
    EXPECT_EQ(bold, 1);
    textm_SetFont(id, nullptr, 0, 0);
    textm_GetFont(id, &face, nullptr, nullptr);
    EXPECT_EQ(std::wstring(face), L"");
}

TEST_F(Texts, TheHandlesSetTheHeightAndTheAngle) {
    int id = textm_AddText(-1, 0, 0, 0);
    // Handle 1 sets the height from the distance to the base line. At angle 0 that is y = 2, and
    // the cursor's x of 3 has no effect.
    ASSERT_EQ(textm_SetHandlePosition(id, 1, 3, 2, 0), 1);
    double height = 0;
    textm_GetSize(id, &height);
    EXPECT_DOUBLE_EQ(height, 2) << "the distance from the base line";
    // The limit of 0.01 applies to dragging too, and the height it leaves here is used by the end
    // handle check at the bottom of this test.
    textm_SetHandlePosition(id, 1, 3, 0.005, 0);
    textm_GetSize(id, &height);
    EXPECT_EQ(height, 0.01);
    textm_SetHandlePosition(id, 2, 1, 1, 0);
    double angle = 0;
    textm_GetOrientation(id, &angle);
    EXPECT_DOUBLE_EQ(angle, M_PI / 4);
    // 0.2 rad is about 11.5 degrees, nearer to 15 than to 0. The last argument switches snapping
    // on.
    textm_SetHandlePosition(id, 2, 10 * std::cos(0.2), 10 * std::sin(0.2), 1);
    textm_GetOrientation(id, &angle);
    EXPECT_NEAR(angle, M_PI / 12, 1e-12) << "snapped to 15 degrees";
    textm_SetText(id, L"ab");
    textm_SetHandlePosition(id, 0, 1, 1, 0);
    Vector2 end;
    textm_GetHandlePosition(id, 2, &end.x, &end.y);
    // Three characters with the terminator, 0.01 m each, along 15 degrees.
    ExpectVectorNear(end, Vector2(1 + 0.03 * std::cos(M_PI / 12), 1 + 0.03 * std::sin(M_PI / 12)), 1e-12, "end");
}

// Adds a camera and a measuring renderer, because the box of a text depends on the width of its
// letters and can only be measured with a renderer.
class TextBoxes : public Texts {
protected:
    // "abc", 1 m high at the origin: letters at x 0-0.6, 0.6-1.2 and 1.2-1.8, y 0-1.
    int MakeAbc() {
        int id = textm_AddText(-1, 0, 0, 0);
        textm_SetText(id, L"abc");
        textm_SetSize(id, 1);
        return id;
    }
    // With caretMode set, HitTest answers with a caret index in the string; without it, with a
    // handle number. Both use -1 for a miss, so 0, 1 and 2 mean different things in the two modes.
    int Hit(int id, Vector3 at, bool caretMode) {
        Vector2 px = PixelOf(camera, at);
        return Text(id).HitTest(&r, px.x, px.y, camera, caretMode);
    }
    ViewCamera camera = TopCamera(1, 0);
    MeasuringRenderer r;
};

TEST_F(TextBoxes, ClicksOnTheLettersGiveTheCaretBeforeThem) {
    int id = MakeAbc();
    EXPECT_EQ(Hit(id, {0.3, 0.5, 0}, true), 0);
    EXPECT_EQ(Hit(id, {0.9, 0.5, 0}, true), 1);
    // 1.5 / 0.6 = 2.5, so the click is on the third letter and the caret goes to index 2. The box
    // ends at 1.8, which makes 2.5 a miss.
    EXPECT_EQ(Hit(id, {1.5, 0.5, 0}, true), 2);
    EXPECT_EQ(Hit(id, {2.5, 0.5, 0}, true), -1);
}

TEST_F(TextBoxes, TheTopHandleTheAngleHandleAndTheText) {
    int id = MakeAbc();
    EXPECT_EQ(Hit(id, {0, 1, 0}, false), 1);
    EXPECT_EQ(Hit(id, {0.5, 0.5, 0}, false), 0);
    // The text is 1.8 m wide with its centre at 0.9, so the angle handle begins at 0.9 + 0.6 =
    // 1.5.
    EXPECT_EQ(Hit(id, {1.6, 0.5, 0}, false), 2) << "beyond a third of the width right of the centre";
    EXPECT_EQ(Hit(id, {1.0, 1.5, 0}, false), -1);
}

TEST_F(TextBoxes, TheExtentIsTheBoxInSpaceAndNeedsARenderer) {
    int id = MakeAbc();
    // The quarter turn sends the height of 1 m towards -x and the length of 1.8 m along +y. In z
    // the box is 0.001 thick around the ground height of 0.01, which gives 0.0095 and 0.0105.
    textm_SetOrientation(id, M_PI / 2);
    BoundingBox box = Sim().Scene().texts->GetExtents(&r, false);
    // Turned to +y: x from -1 to 0, y from 0 to 1.8, at the ground height.
    ExpectVectorNear(box.GetMinCorner(), Vector3(-1, 0, 0.0095), 1e-12, "min");
    ExpectVectorNear(box.GetMaxCorner(), Vector3(0, 1.8, 0.0105), 1e-12, "max");
    EXPECT_TRUE(Sim().Scene().texts->GetExtents(nullptr, false).IsEmpty());
    // The rectangle starts 0.02 m inside the box and is wide enough to cross its edge.
    Vector2 at = PixelOf(camera, {-0.02, 0.9, 0});
    EXPECT_TRUE(Text(id).TestOverlap(&r, at.x, at.y, 5, 5, camera)) << "the rectangle holds the box's edge x = 0";
    Vector2 off = PixelOf(camera, {2, 0.5, 0});
    EXPECT_FALSE(Text(id).TestOverlap(&r, off.x, off.y, 5, 5, camera));
}

TEST_F(TextBoxes, ASelectedTextDrawsItsBoxAndTopHandle) {
    int id = MakeAbc();
    textm_Select(id);
    Sim().Scene().texts->DrawAll(&r);
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_EQ(r.texts[0].text, L"abc");
    EXPECT_TRUE(r.texts[0].force) << "a selected text is drawn in every view";
    EXPECT_EQ(r.texts[0].face, L"Courier");
    EXPECT_EQ(r.boxes.size(), 1u);
    ASSERT_EQ(r.points.size(), 1u);
    // The handle is drawn at height 0, not at the ground height of the text.
    ExpectVectorNear(r.points[0].position, Vector3(0, 1, 0), 1e-12, "top handle");
    EXPECT_FALSE(Text(id).needsUpdate) << "the draw laid the text under its box";
}

TEST_F(TextBoxes, ATextOverASlopeFloatsAtTheHighestGroundUnderItsBox) {
    // The slope covers x from 1 to 3 and must exist before the text is made. The text starts at x
    // = 0, off the slope, and reaches 1.8, over it.
    AddFlatSlope(Sim(), {1, -1}, {3, 3}, 1);
    int id = MakeAbc();
    EXPECT_DOUBLE_EQ(Text(id).groundPoint.z, 0.01) << "without a renderer only the origin is laid";
    // The flag stays set until a draw supplies a renderer; then the box can be measured and the
    // height taken from all the ground under it.
    EXPECT_TRUE(Text(id).needsUpdate);
    Sim().Scene().texts->DrawAll(&r);
    EXPECT_DOUBLE_EQ(Text(id).groundPoint.z, 1.01) << "the end of the box lies over the slope";
    ASSERT_EQ(r.texts.size(), 1u);
    EXPECT_DOUBLE_EQ(r.texts[0].position.z, 1.01);
}

}  // namespace
