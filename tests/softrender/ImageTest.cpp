// Images of the top view: a picture on a rotated ground parallelogram covers the pixels the camera
// predicts with its own colours; the brightness key, tinting and the silhouette; the 3D view draws none;
// the cache purges, and a missing file is looked for and logged once.
#include <algorithm>
#include <cmath>
#include <string>

#include "RendererFixture.h"
#include "geometry/Log.h"
#include "support/TestImages.h"

namespace {

using Images = RendererFixture;

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

// A file of the test's own making in the temporary folder, named after the test too, since CTest runs the
// tests of this program side by side.
std::wstring WriteImage(const std::string& name, const std::vector<unsigned char>& bytes) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string prefix = std::string(test->test_suite_name()) + "." + test->name() + ".";
    std::replace(prefix.begin(), prefix.end(), '/', '_');
    std::string path = ::testing::TempDir() + prefix + name;
    EXPECT_TRUE(WriteBytes(path, bytes)) << path;
    return Wide(path);
}

// A top view 5 m above the origin: 0.12 m per pixel.
ViewCamera LowTopCamera() {
    return RendererFixture::Camera(ViewCamera::kModeTopView, {0, 0, 5}, {0, 0, 0}, {0, 1, 0});
}

// The ground parallelogram of a 4 m × 3 m image turned by 30 degrees about (0.2, -0.1): its top-left,
// top-right and bottom-left corners.
struct GroundImage {
    Vector3 corners[3];

    GroundImage() {
        const double c = std::cos(kPi / 6), s = std::sin(kPi / 6);
        const Vector3 centre(0.2, -0.1, 0), along(2 * c, 2 * s, 0), down(1.5 * s, -1.5 * c, 0);
        corners[0] = centre - along - down;
        corners[1] = centre + along - down;
        corners[2] = centre - along + down;
    }
    static constexpr double kPi = 3.14159265358979323846;
};

// Where a window pixel centre falls in the image, (u, v) in [0, 1) inside, from the corners projected and
// truncated to whole pixels as the renderer places them; and the pixel's distance in window pixels from
// the parallelogram's edges.
struct Projected {
    Vector2 p0, a, b;
    double det;

    Projected(const GroundImage& g, const ViewCamera& camera) {
        Matrix4 t = camera.GetWindowTransform();
        auto at = [&](const Vector3& q) {
            Vector4 h = Matrix4::Transform(q, t);
            return Vector2(std::trunc(h.x / h.w), std::trunc(h.y / h.w));
        };
        p0 = at(g.corners[0]);
        Vector2 p1 = at(g.corners[1]), p2 = at(g.corners[2]);
        a = Vector2(p1.x - p0.x, p1.y - p0.y);
        b = Vector2(p2.x - p0.x, p2.y - p0.y);
        det = a.x * b.y - a.y * b.x;
    }
    Vector2 Uv(int x, int y) const {
        double rx = x + 0.5 - p0.x, ry = y + 0.5 - p0.y;
        return Vector2((rx * b.y - ry * b.x) / det, (a.x * ry - a.y * rx) / det);
    }
    // The signed distance in pixels from the nearest edge: positive inside.
    double Inside(int x, int y) const {
        Vector2 uv = Uv(x, y);
        double la = std::hypot(a.x, a.y), lb = std::hypot(b.x, b.y);
        double hu = std::fabs(det) / lb, hv = std::fabs(det) / la;  // heights over the two edge pairs
        return std::min({uv.x * hu, (1 - uv.x) * hu, uv.y * hv, (1 - uv.y) * hv});
    }
};

// Drawing the picture file on the rotated parallelogram: pixels more than 1 px inside show the source
// pixel under them (up to one source pixel either way for the truncation of the corners), pixels more
// than 1 px outside keep the background.
void ExpectImageOnGround(Images& t, const std::wstring& file) {
    std::unique_ptr<plat::Image> source = plat::Image::FromFile(file.c_str());
    ASSERT_TRUE(source && source->Lock()) << "the test must be able to read its own file";
    const int w = source->Width(), h = source->Height();
    ViewCamera camera = LowTopCamera();
    GroundImage ground;
    t.BeginFrame(camera);
    t.renderer->DrawImage(ground.corners, file.c_str(), nullptr);
    Projected projected(ground, camera);
    ASSERT_GT(std::fabs(projected.det), 400) << "the image must cover a fair area";
    const double reachU = 1.5 * w / std::hypot(projected.a.x, projected.a.y) + 1;
    const double reachV = 1.5 * h / std::hypot(projected.b.x, projected.b.y) + 1;
    int checked = 0;
    for (int y = 0; y < RendererFixture::kHeight; ++y)
        for (int x = 0; x < RendererFixture::kWidth; ++x) {
            double d = projected.Inside(x, y);
            plat::Color got = t.Pixel(x, y);
            if (d < -1) {
                EXPECT_EQ(got, kBlue) << "(" << x << ", " << y << ") lies outside by " << -d;
            } else if (d > 1) {
                Vector2 uv = projected.Uv(x, y);
                int sx = int(uv.x * w), sy = int(uv.y * h);
                bool match = false;
                for (int yy = std::max(0, sy - int(reachV)); yy <= std::min(h - 1, sy + int(reachV)) && !match; ++yy)
                    for (int xx = std::max(0, sx - int(reachU)); xx <= std::min(w - 1, sx + int(reachU)) && !match; ++xx)
                        match = (source->Lock()->Row(yy)[xx] & 0xFFFFFFu) == got;
                EXPECT_TRUE(match) << "(" << x << ", " << y << ") shows " << std::hex << got << " not found near source ("
                                   << std::dec << sx << ", " << sy << ")";
                ++checked;
            }
        }
    EXPECT_GT(checked, 300);
}

TEST_F(Images, APngCoversItsGroundParallelogram) {
    ExpectImageOnGround(*this, WriteImage("ground.png", EncodePng(TestPicture::Quadrants(8, 6))));
}

TEST_F(Images, ABmpCoversItsGroundParallelogram) {
    ExpectImageOnGround(*this, WriteImage("ground.bmp", EncodeBmp(TestPicture::Quadrants(8, 6), 24, false)));
}

TEST_F(Images, AJpegPhotographCoversItsGroundParallelogram) {
    ExpectImageOnGround(*this, Wide(std::string(NX_INTEROP_DIR) + "/models/jeep1.jpg"));
}

TEST_F(Images, TheQuadrantsLieWhereTheCornersPutThem) {
    std::wstring file = WriteImage("quadrants.bmp", EncodeBmp(TestPicture::Quadrants(8, 6), 24, true));
    ViewCamera camera = LowTopCamera();
    GroundImage ground;
    BeginFrame(camera);
    renderer->DrawImage(ground.corners, file.c_str(), nullptr);
    Matrix4 t = camera.GetWindowTransform();
    auto pixelAt = [&](double u, double v) {
        Vector3 q = ground.corners[0] + (ground.corners[1] - ground.corners[0]) * u + (ground.corners[2] - ground.corners[0]) * v;
        Vector4 h = Matrix4::Transform(q, t);
        return Pixel(int(h.x / h.w), int(h.y / h.w));
    };
    EXPECT_EQ(pixelAt(0.25, 0.25), plat::Rgb(255, 0, 0));
    EXPECT_EQ(pixelAt(0.75, 0.25), plat::Rgb(0, 255, 0));
    EXPECT_EQ(pixelAt(0.25, 0.75), plat::Rgb(0, 0, 255));
    EXPECT_EQ(pixelAt(0.75, 0.75), plat::Rgb(255, 255, 255));
}

// Corners a thousand million kilometres away land on points held to the int range: the image still covers
// the view, and only the view's pixels are walked.
TEST_F(Images, FarCornersSaturateAndCoverTheView) {
    std::wstring file = WriteImage("far.png", EncodePng(TestPicture(4, 4, 0xFF00FF00u)));
    Vector3 corners[3] = {{-1e15, 1e15, 0}, {1e15, 1e15, 0}, {-1e15, -1e15, 0}};
    BeginFrame(LowTopCamera());
    renderer->DrawImage(corners, file.c_str(), nullptr);
    EXPECT_EQ(CountColor(plat::Rgb(0, 255, 0)), kWidth * kHeight);
}

// Pixels of brightness 10, 50, 51 and a bright-green one, under the key (1, 0.2, 1): L = 51.
TEST_F(Images, TheBrightnessKeyClearsWhatIsDarkerThanLowInEveryChannel) {
    TestPicture picture(4, 1);
    picture.At(0, 0) = 0xFF0A0A0Au;
    picture.At(1, 0) = 0xFF323232u;
    picture.At(2, 0) = 0xFF333333u;
    picture.At(3, 0) = 0xFF32C832u;
    std::wstring file = WriteImage("key.bmp", EncodeBmp(picture, 24, false));
    renderer->SetImageTransparency(file.c_str(), 1, 0.2, 1);
    Image* image = renderer->Images().Add(file.c_str());
    ASSERT_TRUE(image && image->Bitmap());
    const uint32_t* row = image->Bitmap()->Lock()->Row(0);
    EXPECT_EQ(row[0] >> 24, 0u);
    EXPECT_EQ(row[1] >> 24, 0u) << "50 is below 51 in every channel";
    EXPECT_EQ(row[2] >> 24, 255u) << "51 is not below 51";
    EXPECT_EQ(row[3] >> 24, 255u) << "one bright channel keeps the pixel";

    // The same key again changes nothing: a mark put into the pixels survives it.
    const_cast<uint32_t*>(row)[2] = (row[2] & 0xFFFFFFu) | 0x80000000u;
    renderer->SetImageTransparency(file.c_str(), 1, 0.2, 1);
    EXPECT_EQ(row[2] >> 24, 0x80u);
    // A new key is applied: alpha 0.5 everywhere, high 0.1 clears whatever is brighter than 25.
    renderer->SetImageTransparency(file.c_str(), 0.5, 0, 0.1);
    EXPECT_EQ(row[0] >> 24, 127u) << "10 is neither below 0 nor above 25";
    EXPECT_EQ(row[1] >> 24, 0u) << "50 is above 25 in every channel";
    EXPECT_EQ(row[3] >> 24, 0u) << "the darkest channel, 50, is above 25 too";
}

struct LookCase {
    const char* name;
    Vector4 fill;
    bool normalsDown;
    int r, g, b;  // expected on a white image over the blue background
};

class ImageLook : public RendererFixture, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ImageLook, FollowsTheFillColourAndTheFacing) {
    const LookCase& c = GetParam();
    std::wstring file = WriteImage("white.png", EncodePng(TestPicture(4, 4, 0xFFFFFFFFu)));
    Vector3 corners[3] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}};
    Vector3 down[4] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    BeginFrame(LowTopCamera());
    renderer->SetFillColor(c.fill);
    renderer->DrawImage(corners, file.c_str(), c.normalsDown ? down : nullptr);
    plat::Color got = Pixel(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(int((got >> 16) & 0xFF), c.r, 1);
    EXPECT_NEAR(int((got >> 8) & 0xFF), c.g, 1);
    EXPECT_NEAR(int(got & 0xFF), c.b, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, ImageLook,
    ::testing::Values(LookCase{"Plain", {1, 1, 1, 1}, false, 255, 255, 255},
                      LookCase{"Tinted", {1, 0.5, 0, 1}, false, 255, 128, 0},
                      LookCase{"HalfOpaqueOverBlue", {1, 1, 1, 0.5}, false, 128, 128, 255},
                      LookCase{"SilhouetteFromBelow", {1, 1, 1, 1}, true, 128, 128, 128},
                      LookCase{"TintedSilhouette", {1, 0, 0, 1}, true, 128, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Images, TheThreeDViewDrawsNoImages) {
    std::wstring file = WriteImage("white3d.png", EncodePng(TestPicture(4, 4, 0xFFFFFFFFu)));
    Vector3 corners[3] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}};
    BeginFrame(Camera(ViewCamera::kMode3D, {0, -0.1, 5}, {0, 0, 0}, {0, 0, 1}));
    renderer->DrawImage(corners, file.c_str(), nullptr);
    EXPECT_EQ(CountColor(kBlue), kWidth * kHeight);
    EXPECT_EQ(renderer->Images().Count(), 0) << "nothing is even loaded";
}

TEST_F(Images, PurgeDropsWhatOnlyTheCacheHolds) {
    std::wstring a = WriteImage("purge-a.png", EncodePng(TestPicture(2, 2))), b = WriteImage("purge-b.bmp", EncodeBmp(TestPicture(2, 2), 24, false));
    renderer->SetImageTransparency(a.c_str(), 1, 0.1, 1);
    RefPtr<Image> held(renderer->Images().Add(b.c_str()));
    ASSERT_EQ(renderer->Images().Count(), 2);
    renderer->PurgeImages();
    EXPECT_EQ(renderer->Images().Count(), 1);
    EXPECT_EQ(renderer->Images().Add(b.c_str()), held.Get()) << "the held image stays cached";
    held = nullptr;
    renderer->PurgeImages();
    EXPECT_EQ(renderer->Images().Count(), 0);
}

int NotFoundLines() {
    int n = 0;
    for (const std::string& line : KeptLogLines()) n += line.find("Image::Image file <") != std::string::npos && line.find("> not found") != std::string::npos;
    return n;
}

TEST_F(Images, AMissingFileIsLookedForAndLoggedOnceUntilAPurge) {
    ClearLog();
    const wchar_t* missing = L"no-such-folder/missing-plate.png";
    Vector3 corners[3] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}};
    for (int frame = 0; frame < 100; ++frame) {
        BeginFrame(LowTopCamera());
        renderer->DrawImage(corners, missing, nullptr);
        renderer->SetImageTransparency(missing, 1, 0.2, 1);
        renderer->EndFrame(window.Handle());
    }
    EXPECT_EQ(NotFoundLines(), 1);
    EXPECT_EQ(renderer->Images().Count(), 1);
    EXPECT_EQ(CountColor(kBlue), kWidth * kHeight);
    renderer->PurgeImages();
    EXPECT_EQ(renderer->Images().Count(), 0);
    renderer->SetImageTransparency(missing, 1, 0.2, 1);
    EXPECT_EQ(NotFoundLines(), 2) << "after a purge the file is looked for again";

    // A name longer than an image holds is cached under its cut form, and found again under it.
    std::wstring longName(300, L'x');
    renderer->SetImageTransparency(longName.c_str(), 1, 0.2, 1);
    renderer->SetImageTransparency(longName.c_str(), 1, 0.2, 1);
    EXPECT_EQ(renderer->Images().Count(), 2);
    EXPECT_EQ(NotFoundLines(), 3);
}

TEST_F(Images, ReloadingShadersAndShutdownDropTheImages) {
    std::wstring file = WriteImage("reload.png", EncodePng(TestPicture(2, 2)));
    renderer->SetImageTransparency(file.c_str(), 1, 0.1, 1);
    ASSERT_EQ(renderer->Images().Count(), 1);
    renderer->ReloadShaders(nullptr);
    EXPECT_EQ(renderer->Images().Count(), 0);
    renderer->SetImageTransparency(file.c_str(), 1, 0.1, 1);
    renderer->Shutdown(window.Handle());
    EXPECT_EQ(renderer->Images().Count(), 0);
}

}  // namespace
