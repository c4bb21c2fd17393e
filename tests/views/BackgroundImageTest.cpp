// BackgroundImage and RenderState: the documented start values, the bounded name and the picture's time.
#include <gtest/gtest.h>

#include <string>

#include "views/BackgroundImage.h"
#include "views/RenderState.h"

namespace {

TEST(BackgroundImage, StartsEmptyShownAtUnitSizeAndScale) {
    BackgroundImage b;
    EXPECT_STREQ(b.GetFileName(), L"");
    EXPECT_EQ(b.size, 1.0);
    EXPECT_EQ(b.timeOffset, 0.0);
    EXPECT_EQ(b.timeScale, 1.0);
    EXPECT_TRUE(b.show);
    EXPECT_EQ(b.position, Vector2(0, 0));
}

struct NameCase {
    // `kept` is how many leading characters of a `length`-character name must survive storing.
    size_t length, kept;
};
class BackgroundImageName : public ::testing::TestWithParam<NameCase> {};

TEST_P(BackgroundImageName, KeepsAtMostTheRoomLessTheTerminator) {
    std::wstring name(GetParam().length, L'n');
    BackgroundImage b;
    // The longer first name makes leftovers visible: with length 0 the result must be empty, not
    // "old.png".
    b.SetFileName(L"old.png");
    b.SetFileName(name.c_str());
    EXPECT_EQ(std::wstring(b.GetFileName()), name.substr(0, GetParam().kept));
}
// 259 is the longest name kept whole. 258 and 259 stay as they are, while 260 and 300 are both cut
// to their first 259 characters, so the limit is tested on each side.
INSTANTIATE_TEST_SUITE_P(Lengths, BackgroundImageName,
                         ::testing::Values(NameCase{0, 0}, NameCase{1, 1}, NameCase{258, 258},
                                           NameCase{259, 259}, NameCase{260, 259}, NameCase{300, 259}));

TEST(BackgroundImage, ANullNameEmptiesTheStoredOne) {
    BackgroundImage b;
    b.SetFileName(L"sky.jpg");
    b.SetFileName(nullptr);
    EXPECT_STREQ(b.GetFileName(), L"");
}

// The scale is applied before the offset: 3 * 2 - 0.5 = 5.5, whereas (3 - 0.5) * 2 would give 5.
// With the start values the time passes through unchanged.
TEST(BackgroundImage, ShowsDisplayTimeTimesScaleLessOffset) {
    BackgroundImage b;
    b.timeScale = 2;
    b.timeOffset = 0.5;
    EXPECT_DOUBLE_EQ(b.BackgroundTime(3), 5.5);
    EXPECT_DOUBLE_EQ(BackgroundImage().BackgroundTime(1.25), 1.25);
}

TEST(RenderState, StartsWithContoursAndTextOnEdgesAndShadowsOff) {
    RenderState s;
    EXPECT_TRUE(s.contours);
    EXPECT_FALSE(s.edges);
    EXPECT_FALSE(s.shadows);
    EXPECT_TRUE(s.text);
}

}  // namespace
