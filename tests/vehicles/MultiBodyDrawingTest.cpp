// Multibody drawing on the recording renderer: the parts, the skin that follows them, the colour rules
// of the two views, a skin out of view, and the whole's own box and direction line before time 0.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <string>

#include "support/GeometryExpect.h"
#include "support/RecordingRenderer.h"
#include "vehicles/MultiBodyFiles.h"
#include "vehicles/MultiBodyScenes.h"
#include "views/Theme.h"

namespace {

// Everything within 10 m of the origin lies inside the view volume.
void SeeEverything(RecordingRenderer& r) {
    r.SetViewProjection(Matrix4::Scale(0.05, 0.05, 0.05) * Matrix4::Translation(0, 0, 0.5), Matrix4::Identity());
}

std::string FixtureText(const char* name) {
    std::ifstream in(std::string(NX_FIXTURE_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ten parts, so that the skin's bones 7, 8 and 9 each follow a part of their own.
std::string TenParts(const std::string& skinPath) {
    std::string text;
    for (int i = 0; i < 10; ++i)
        text += "*body {\n*name p" + std::to_string(i) + "\n*size 0.2 0.2 0.2\n*pos " + std::to_string(i) +
                " 0 1\n}\n";
    return text + "*surface \"" + skinPath + "\"\n";
}

struct Skinned {
    ScratchFolder folder;
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = nullptr;
    explicit Skinned(const std::string& skin = FixtureText("figure.ass")) {
        std::wstring skinPath = folder.Write("figure.ass", skin);
        m = s->AddMultiBody();
        m->SetDefinition(folder.Write("ten.def", TenParts(folder.root.string() + "/figure.ass")).c_str());
    }
};

// The bone id that carries a vertex (the skin records put each vertex wholly on one bone).
int BoneOf(const SkinnedMesh& skin, int vertex) {
    const SkinVertex& v = skin.skin[vertex];
    double w[4] = {v.w1, v.w2, v.w3, 1 - v.w1 - v.w2 - v.w3};
    int k = int(std::max_element(w, w + 4) - w);
    return skin.boneIds[v.bones[k]];
}

TEST(MultiBodyDrawing, WithoutASkinEveryEnabledPartIsDrawnAsItself) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->GetBody(2)->SetDisabled(true);
    RecordingRenderer r;
    SeeEverything(r);
    m->Draw(&r, 0, 0);
    EXPECT_EQ(r.QueuedCount(), m->GetBodyCount() - 1) << "one ellipsoid part queued per enabled part";
    m->Draw(nullptr, 0, 0);
}

// Bone 7's part moved 1 m along x, bone 8's turned a quarter about z around its centre, bone 9's left:
// every vertex moves rigidly with its bone's part.
TEST(MultiBodyDrawing, WithASkinEveryVertexFollowsItsBonesPart) {
    Skinned f;
    SkinnedMesh* skin = f.m->GetSkin();
    ASSERT_NE(skin, nullptr);
    ASSERT_EQ(skin->boneIds.Count(), 3);
    Body* moved = f.m->GetBody(7);
    Body* turned = f.m->GetBody(8);
    Vector3 centre = turned->GetInitialPosition();
    moved->SetInitialPosition(moved->GetInitialPosition() + Vector3(1, 0, 0));
    turned->SetInitialRotationQ(Quaternion::FromEuler({0, 0, M_PI / 2}));
    RecordingRenderer r;
    SeeEverything(r);
    f.m->Draw(&r, 0, 0);
    int onBone[10] = {};
    for (int i = 0; i < skin->vertices.Count(); ++i) {
        Vector3 rest = skin->skin[i].rest, expected = rest;
        int bone = BoneOf(*skin, i);
        ++onBone[bone];
        if (bone == 7) expected = rest + Vector3(1, 0, 0);
        if (bone == 8) {
            Vector3 d = rest - centre;
            expected = centre + Vector3(-d.y, d.x, d.z);
        }
        ExpectVectorNear(skin->vertices[i].position, expected, 1e-12);
    }
    for (int bone : {7, 8, 9}) EXPECT_GT(onBone[bone], 0) << "bone " << bone << " carries vertices";
    EXPECT_EQ(r.CountCalls("AddToDrawList"), skin->parts.Count() + f.m->GetBodyCount())
        << "the skin's parts, then every part drawn simply";
}

class SkinColours : public ::testing::TestWithParam<bool> {};

// In the top view every skin part takes the multibody colour; in 3D only a part named "colored" does,
// as its second colour.
TEST_P(SkinColours, FollowTheView) {
    std::string text = FixtureText("figure.ass");
    size_t legs = text.find("\"legs\"");
    ASSERT_NE(legs, std::string::npos);
    text.replace(legs, 6, "\"legs colored\"");
    Skinned f(text);
    ASSERT_NE(f.m->GetSkin(), nullptr);
    Vector4 red(0.9, 0.1, 0.1, 1);
    f.m->SetColor(red);
    for (int i = 0; i < f.m->GetBodyCount(); ++i) ExpectVectorNear(f.m->GetBody(i)->GetColor(), red, 0);
    bool view3D = GetParam();
    RecordingRenderer r;
    SeeEverything(r);
    r.SetView3D(view3D);
    f.m->Draw(&r, 0, 0);
    for (const SurfacePart& part : f.m->GetSkin()->parts) {
        bool colored = std::wstring(part.name).find(L"colored") != std::wstring::npos;
        if (!view3D) {
            ExpectVectorNear(part.colorA, red, 0);
            ExpectVectorNear(part.colorB, red, 0);
        } else {
            ExpectVectorNear(part.colorA, Vector4(0, 0, 0, 1), 0);
            ExpectVectorNear(part.colorB, colored ? red : Vector4(1, 1, 1, 1), 0);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Views, SkinColours, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "View3D" : "TopView"); });

TEST(MultiBodyDrawing, ASkinWithEveryPartOutOfViewIsNeitherDeformedNorDrawnButThePartsAreTried) {
    Skinned f;
    SkinnedMesh* skin = f.m->GetSkin();
    ASSERT_NE(skin, nullptr);
    f.m->GetBody(7)->SetInitialPosition({0, 0, 50});
    ASSERT_EQ(BoneOf(*skin, 0), 7) << "vertex 0 would follow the moved part";
    Vector3 before = skin->vertices[0].position;
    RecordingRenderer r;
    r.SetViewProjection(Matrix4::Translation(100, 0, 0), Matrix4::Identity());
    f.m->Draw(&r, 0, 0);
    ExpectVectorNear(skin->vertices[0].position, before, 0);
    EXPECT_EQ(r.QueuedCount(), 0);
    EXPECT_EQ(r.CountCalls("IsBoxOutside"), 2 * f.m->GetBodyCount())
        << "every part is tested for the skin, then drawn simply (and culled there)";
}

TEST(MultiBodyDrawing, BeforeTheFirstKeyTheBoxesAndMarkerAreThoseOfTheWhole) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->SetInitialPosition({2, 1, 0});
    m->SetInitialLinearVelocity({3, 4, 0});
    RecordingRenderer r;
    SeeEverything(r);
    m->DrawBoundingBox(&r, -0.5);
    m->DrawOrientedBox(&r, -0.5);
    ASSERT_EQ(r.boxes.size(), 2u) << "one box of the whole for each, not one per part";
    BoundingBox local = m->GetBoundingBox();
    BoundingBox expected;
    expected.Transformed(local, m->GetTransform(-0.5));
    ExpectVectorNear(r.boxes[0].corners[0], expected.GetMinCorner(), 1e-12);

    g_theme.SetTireColor({0.2, 0.3, 0.4, 1});
    m->DrawCentreLine(&r, -0.5);
    ASSERT_EQ(r.lines.size(), 1u);
    BodyKey state = m->GetState(-0.5);
    Vector3 start = state.position + Quaternion::Rotate(state.orientation, Vector3(0, 0, local.centre.z));
    ExpectVectorNear(r.lines[0].a, start, 1e-12);
    // One metre along the travel.
    ExpectVectorNear(r.lines[0].b - r.lines[0].a, Vector3(0.6, 0.8, 0), 1e-12);
    ExpectVectorNear(r.lines[0].color, Vector4(0.2, 0.3, 0.4, 1), 0);

    m->DrawMarker(&r, -0.5);
    ASSERT_EQ(r.lines.size(), 2u);
    double faded = g_theme.GetInactiveBodyIntensity();
    ExpectVectorNear(r.lines[1].color, Vector4(0.2, 0.3, 0.4, faded), 1e-15);
    m->DrawCentreLine(&r, 0.5);
    EXPECT_EQ(r.lines.size(), 2u) << "from time 0 on the parts move on their own: no line";
    g_theme.SetTireColor({0, 0, 0, 1});
}

TEST(MultiBodyDrawing, FromTimeZeroOnEveryEnabledPartDrawsItsOwnBoxInTheFadedColour) {
    RefPtr<Simulation> s = NewSimulation(0.005, 1);
    MultiBody* m = AddFigure(*s);
    m->GetBody(0)->SetDisabled(true);
    m->SetColor({0.5, 0.6, 0.7, 0.8});
    RecordingRenderer r;
    SeeEverything(r);
    m->DrawOrientedBox(&r, 0);
    EXPECT_EQ(int(r.boxes.size()), m->GetBodyCount() - 1);
    r.boxes.clear();
    m->DrawMarker(&r, 0);
    EXPECT_EQ(int(r.boxes.size()), m->GetBodyCount() - 1);
    // No key is valid yet, so the boxes are fainter still.
    double alpha = g_theme.GetInactiveBodyIntensity() * 0.8 * 0.33;
    ExpectVectorNear(r.lineColor, Vector4(0.5, 0.6, 0.7, alpha), 1e-15);
}

}  // namespace
