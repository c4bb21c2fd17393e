// The views draw the imported drawing's lines in their palette colours: the 3D view after the scene
// helpers, whenever it draws them; the top view last, always.
#include "scene/DxfParser.h"
#include "scene/DxfStore.h"
#include "tests/views/PaintScenes.h"

namespace {

class DxfPaint : public PaintTest {
public:
    void SetUp() override {
        PaintTest::SetUp();
        ASSERT_TRUE(ImportDxf((std::wstring(NX_INTEROP_DIR L"/dxf/lineTest.dxf")).c_str(), g_dxfStore));
    }
    void TearDown() override {
        g_dxfStore.Clear();
        PaintTest::TearDown();
    }
    // The lines drawn in the drawing's colour 1.
    int RedLines() const {
        int n = 0;
        for (const RecordingRenderer::Line& l : renderer.lines)
            n += l.color == Vector4(250 / 255.0, 0, 0, 1) && l.a == Vector3(0, 0.5, 0) && l.b == Vector3(0, -0.5, 1);
        return n;
    }
};

TEST_F(DxfPaint, DrawsTheLinesAfterTheTextsAndBeforeTheFrameEnds) {
    FillSlots();
    renderer.ClearRecords();
    Paint(false);
    EXPECT_EQ(RedLines(), 1);
    const std::string trace = Trace();
    EXPECT_NE(trace.find("texts line end"), std::string::npos) << trace;
}

TEST_F(DxfPaint, WhilePlayingDrawsThemOnlyWithTheTextFlag) {
    Paint(true);
    EXPECT_EQ(RedLines(), 1);
    renderer.ClearRecords();
    g_renderState.text = false;
    Paint(true);
    EXPECT_EQ(RedLines(), 0);
}

// The top view draws them last, playing or not, whatever the text flag.
TEST_F(DxfPaint, TheTopViewDrawsThemWhetherPlayingOrNot) {
    g_renderState.text = false;
    for (bool playing : {false, true}) {
        renderer.ClearRecords();
        g_wndXY.OnPaint(window.Handle(), 0, 0, playing, nullptr, 0, 0, 320, 240, false);
        EXPECT_EQ(RedLines(), 1) << (playing ? "playing" : "not playing");
    }
}

TEST_F(DxfPaint, WithoutASimulationDrawsNone) {
    g_simulation = nullptr;
    Paint(false);
    EXPECT_EQ(RedLines(), 0);
}

}  // namespace
