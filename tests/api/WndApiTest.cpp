// wnd_ exports: every export with no view, no simulation and null pointers returns its neutral value;
// a decoy libpelwick.so in the current folder and on LD_LIBRARY_PATH is never mapped; and, once the
// software renderer is built beside the library, the host loads it, draws with it and unloads it.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "nadrix.h"
#include "tests/support/ChildProcess.h"

namespace {

// Exercises the window exports at rising levels of setup: table rows called with no window, a
// child process started in a folder of decoy plug-ins, and a fixture that builds views on a real
// NxWindow. The loading tests judge by what the kernel lists as mapped into the process. Camera
// tests need no window, but the cameras they set outlive the test, so KeptCamera puts them back.
// Where both views are built, view 0 is created first, and view 1 is destroyed before the window.
struct NeutralCase {
    const char* name;
    double (*call)();
    double neutral;
};
// GoogleTest finds this operator by argument-dependent lookup and prints the text of the call for
// a failing row; without it the row would show as raw bytes.
std::ostream& operator<<(std::ostream& out, const NeutralCase& c) {
    return out << c.name;
}
class WndNeutral : public ::testing::TestWithParam<NeutralCase> {};

TEST_P(WndNeutral, WithoutViewsSimulationOrPointersReturnsTheNeutralValue) {
    // Drops a simulation that an earlier test in the same process may have left, since the neutral
    // values hold only without one.
    sim_Delete();
    EXPECT_EQ(GetParam().call(), GetParam().neutral);
    // Both start at 0, so the expected 1 can only come from the getter. The null arguments between
    // them also check that outputs nobody wants may be left out.
    int contours = 0, text = 0;
    theme_GetRenderState(&contours, nullptr, nullptr, &text);
    EXPECT_EQ(contours, 1) << "no toggle turns without a renderer";
    EXPECT_EQ(text, 1);
}

// A call that returns nothing counts as 0.
#define WND_VOID(expr) #expr, [] { expr; return 0.0; }
// Expands to two initialisers, the text of the call and a lambda, which fill name and call; the
// row then adds neutral itself. The lambda must capture nothing, or it would not convert to a
// plain function pointer. The cast to double lets results of different types share one signature,
// and -1, 0 and 1 stay exact in it.
#define WND_VALUE(expr) #expr, [] { return double(expr); }
// A new row needs the value of its kind: hit, nearest-key and trace-body queries expect -1,
// overlap and plane queries 0, and wnd_GetGridSize 1. Several exports appear with selector 0 and
// again with 1, and wnd_TurnText gets -1, which names neither view.
INSTANTIATE_TEST_SUITE_P(
    Exports, WndNeutral,
    ::testing::Values(
        NeutralCase{WND_VOID(wnd_Create(0, nullptr)), 0}, NeutralCase{WND_VOID(wnd_Destroy(0, nullptr)), 0},
        NeutralCase{WND_VOID(wnd_OnPaint(0, nullptr, 0, 0, 0, nullptr, 0, 0, 0, 0, 1)), 0},
        NeutralCase{WND_VOID(wnd_OnPaint(1, nullptr, 0, 0, 1, nullptr, 0, 0, 10, 10, 0)), 0},
        NeutralCase{WND_VOID(wnd_OnSize(0, nullptr)), 0}, NeutralCase{WND_VOID(wnd_OnSize(1, nullptr)), 0},
        NeutralCase{WND_VOID(wnd_CameraMove(0, 1, 2, 3, 4, 1)), 0},
        NeutralCase{WND_VOID(wnd_CameraRotate(1, 1, 2, 3, 4, 1, 1)), 0},
        NeutralCase{WND_VOID(wnd_CameraZoom(0, 1, 2, 3, 1)), 0},
        NeutralCase{WND_VOID(wnd_CameraZoomWindow(0, 1, 2, 3, 4)), 0},
        NeutralCase{WND_VOID(wnd_CameraZoomExtents(1, 1)), 0}, NeutralCase{WND_VOID(wnd_CameraScale(0, 2)), 0},
        NeutralCase{WND_VALUE(wnd_HitBody(0, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_NearestKey(1, 1, 2, nullptr, 1, 0)), -1},
        NeutralCase{WND_VALUE(wnd_HitCollision(0, 1, 2, 3, 4)), -1},
        NeutralCase{WND_VALUE(wnd_NearestCollisionKey(0, 1, 2, 0, nullptr)), -1},
        NeutralCase{WND_VALUE(wnd_GetPtAtPlaneXY(0, 1, 2, nullptr, nullptr, 0, 0)), 0},
        NeutralCase{WND_VALUE(wnd_GetPtAtPlaneXY(1, 1, 2, nullptr, nullptr, 1, 5)), 0},
        NeutralCase{WND_VOID(wnd_Invert(0, nullptr)), 0}, NeutralCase{WND_VOID(wnd_TurnContours(0, nullptr)), 0},
        NeutralCase{WND_VOID(wnd_TurnEdges(1, nullptr)), 0}, NeutralCase{WND_VOID(wnd_TurnShadows(0, nullptr)), 0},
        NeutralCase{WND_VOID(wnd_TurnText(-1, nullptr)), 0}, NeutralCase{WND_VALUE(wnd_GetGridSize(0)), 1},
        NeutralCase{WND_VALUE(wnd_GetGridSize(1)), 1}, NeutralCase{WND_VOID(wnd_CameraReset(0)), 0},
        NeutralCase{WND_VOID(wnd_SetCamera(0, 1, 2, 3, 4, 5, 6, 0, 0, 1)), 0},
        NeutralCase{WND_VALUE(wnd_HitRoad(0, 1, 2, 1)), -1}, NeutralCase{WND_VALUE(wnd_HitPoly(1, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitBmpPlane(0, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitHPoint(0, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitHLine(0, 1, 2, 1)), -1}, NeutralCase{WND_VALUE(wnd_HitHAxes(0, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitHSign(0, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitHTrack(0, 1, 2, 1, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitHText(1, 1, 2, 1, 1)), -1},
        NeutralCase{WND_VALUE(wnd_HitHCamera(0, 1, 2, 1)), -1},
        NeutralCase{WND_VALUE(wnd_TestOverlapPoly(0, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VALUE(wnd_TestOverlapHPoint(0, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VALUE(wnd_TestOverlapHLine(1, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VALUE(wnd_TestOverlapHAxes(0, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VALUE(wnd_TestOverlapHTrack(0, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VALUE(wnd_TestOverlapHText(0, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VALUE(wnd_TestOverlapHSign(0, 0, 0, 10, 10, 1)), 0},
        NeutralCase{WND_VOID(wnd_SetTraceBody(0, 5)), 0}, NeutralCase{WND_VALUE(wnd_GetTraceBody(0)), -1},
        NeutralCase{WND_VOID(wnd_SetDefaultFont(0, nullptr, 1, 1)), 0}));

// The folder of libnadrix.so, where the host takes its plug-ins from.
std::string LibraryFolder() {
    // dladdr reports which loaded object contains an address, so the address of any export leads
    // to the library file actually in use.
    Dl_info info{};
    // dladdr returns 0 on failure, not on success.
    if (dladdr(reinterpret_cast<const void*>(&wnd_Create), &info) == 0 || !info.dli_fname) return {};
    // The reported name may be relative or pass through symbolic links; resolving it gives the
    // form that /proc/self/maps uses. The slash added below lets callers append a file name
    // directly.
    std::filesystem::path path = std::filesystem::weakly_canonical(info.dli_fname);
    return path.parent_path().string() + "/";
}

// Takes the path from each line of the memory map. A library normally has several mapped segments,
// so its path can occur several times in the result.
std::vector<std::string> MappedFiles() {
    std::vector<std::string> files;
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        // The address, permission, offset, device and inode fields hold no slash, so the first one
        // starts the path. Anonymous memory and entries such as [heap] have none and are left out.
        size_t slash = line.find('/');
        if (slash != std::string::npos) files.push_back(line.substr(slash));
    }
    return files;
}

// rfind with position 0 can match only at the start, which makes this a prefix test. The folder
// must end in a slash, or /tmp/decoy would also match /tmp/decoy2/x.so.
bool IsMappedUnder(const std::string& folder) {
    for (const std::string& file : MappedFiles())
        if (file.rfind(folder, 0) == 0) return true;
    return false;
}

// Runs in the child process that DecoyPlugin starts in the decoy folder with LD_LIBRARY_PATH on it.
TEST(DecoyChild, CreatingBothViewsMapsNothingFromTheCurrentFolderOrTheSearchPath) {
    // The variable is both the folder to look for and the switch that enables the test; an
    // ordinary run of the whole program skips here.
    const char* decoy = std::getenv("NX_DECOY_FOLDER");
    if (!decoy) GTEST_SKIP() << "runs only inside the child process of DecoyPlugin";
    NxWindow* window = nxwindow_Create(64, 48);
    wnd_Create(0, window);
    wnd_Create(1, window);
    // Must come before wnd_Destroy, because destroying the top view can unload a plug-in and
    // remove the evidence from the map.
    EXPECT_FALSE(IsMappedUnder(decoy)) << "a plug-in from " << decoy << " was mapped";
    wnd_Destroy(1, window);
    nxwindow_Destroy(window);
}

// Puts the same decoy under both plug-in names, then lets a child create the views with that
// folder as its current one.
TEST(DecoyPlugin, InTheCurrentFolderAndOnTheSearchPathIsNeverMapped) {
    std::filesystem::path folder = FreshTemporaryFolder("decoy");
    for (const char* name : {"libpelwick.so", "libpelgrom.so"})
        std::filesystem::copy_file(NX_DECOY_PLUGIN, folder / name);
    // A separate process is needed because the dynamic loader reads LD_LIBRARY_PATH at program
    // start. The filter leaves out DecoyPlugin, so the child starts no child of its own.
    // NX_DECOY_FOLDER has to be passed: without it the child test skips, and a skipped test still
    // exits with 0.
    int exit = RunTestsInChild(CurrentProgram(), "DecoyChild.*", folder,
                               {"LD_LIBRARY_PATH=" + folder.string(), "NX_DECOY_FOLDER=" + folder.string() + "/"});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(exit, 0) << "the child found a decoy mapped (its output is above)";
}

// The software renderer beside the library, as a host finds it after an install.
class SoftwareRendererHost : public ::testing::Test {
protected:
    // After a skip GoogleTest leaves out the test body but still calls TearDown, with window still
    // null.
    void SetUp() override {
        folder = LibraryFolder();
        if (!std::filesystem::exists(folder + "libpelwick.so"))
            GTEST_SKIP() << "libpelwick.so is not built in " << folder << " yet";
        window = nxwindow_Create(320, 240);
    }
    // wnd_Destroy may run here for the second time, as a test may already have destroyed the top
    // view itself; the order stays view first, window last.
    void TearDown() override {
        if (window) {
            wnd_Destroy(1, window);
            nxwindow_Destroy(window);
        }
    }

    std::string folder;
    NxWindow* window = nullptr;
};

TEST_F(SoftwareRendererHost, IsLoadedOnceFromTheLibrarysFolderAndUnloadedWithTheTopView) {
    wnd_Create(0, window);
    wnd_Create(1, window);
    std::string pelwick = std::filesystem::weakly_canonical(folder + "libpelwick.so").string();
    // Counts map lines, not loads: one loaded library gives a line for each segment, hence the
    // test for more than 0.
    int mapped = 0;
    for (const std::string& file : MappedFiles()) mapped += file == pelwick;
    EXPECT_GT(mapped, 0) << pelwick << " is mapped";
    int contours = 0;
    // Contours start at 1, so one turn gives 0. The second turn below restores 1 for later tests,
    // as the setting is not tied to this window.
    wnd_TurnContours(0, window);
    theme_GetRenderState(&contours, nullptr, nullptr, nullptr);
    EXPECT_EQ(contours, 0) << "the toggle turns only with a ready renderer";
    wnd_TurnContours(0, window);
    EXPECT_EQ(nxwindow_IsPaintQueued(window), 1);
    wnd_Destroy(1, window);
    // The map is read afresh here, since the earlier list would still name the plug-in.
    for (const std::string& file : MappedFiles()) EXPECT_NE(file, pelwick) << "unloaded with the top view";
}

// Each selector's camera: eye, target and up stored as given (a top view's eye need not be above its
// target) and read back into the non-null pointers.
// Keeps the view's camera as it was before the test.
class KeptCamera {
public:
    explicit KeptCamera(int which_) : which(which_) {
        wnd_GetCamera(which, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
    }
    // Runs on every way out of a test, including an early return from a failed ASSERT.
    ~KeptCamera() { wnd_SetCamera(which, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]); }

private:
    int which;
    // Eye in 0 to 2, target in 3 to 5, up in 6 to 8, the argument order of both camera calls.
    double v[9] = {};
};

class WndCameraRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P(WndCameraRoundTrip, StoresTheNineValuesUnchangedAndSkipsNullPointers) {
    const int which = GetParam();
    KeptCamera kept(which);
    // Chosen so that any adjustment shows: the up vector has a length of about 2.06, so
    // normalising it would change it, and 0.3 and 0.4 would not survive a trip through float under
    // the exact comparison below.
    const double given[9] = {3, -4, 0.5, 10, 20, 0, 0.3, 0.4, 2};
    wnd_SetCamera(which, given[0], given[1], given[2], given[3], given[4], given[5], given[6], given[7],
                  given[8]);
    double got[9];
    // -99 is not among the given values, so an element that was never written is noticed.
    std::fill(std::begin(got), std::end(got), -99.0);
    EXPECT_EQ(wnd_GetCamera(which, &got[0], &got[1], &got[2], &got[3], &got[4], &got[5], &got[6], &got[7],
                            &got[8]),
              1);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(got[k], given[k]) << "value " << k;
    // Only the fifth pointer is set, which is the target's y, given[4] = 20.
    double targetY = -99;
    EXPECT_EQ(wnd_GetCamera(which, nullptr, nullptr, nullptr, nullptr, &targetY, nullptr, nullptr, nullptr,
                            nullptr),
              1);
    EXPECT_EQ(targetY, 20);
}

// 2 and -1 lie outside the two view numbers and must still store and return a camera.
INSTANTIATE_TEST_SUITE_P(Selectors, WndCameraRoundTrip, ::testing::Values(1, 0, 2, -1));

TEST(WndCamera, TheTopViewAndThe3DViewKeepCamerasOfTheirOwn) {
    KeptCamera keptTop(1), kept3D(0);
    wnd_SetCamera(1, 0, 0, 15, 0, 0, 0, 0, 1, 0);
    wnd_SetCamera(0, -5, -5, 5, 1, 1, 0, 0, 0, 1);
    double topEyeZ = 0, eyeX = 0;
    wnd_GetCamera(1, nullptr, nullptr, &topEyeZ, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Written through selector 0 and read through 2, so both must reach the same camera. With one
    // camera for all selectors, topEyeZ would read 5, the later value, instead of 15.
    wnd_GetCamera(2, &eyeX, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(topEyeZ, 15);
    EXPECT_EQ(eyeX, -5);
}

}  // namespace

// Declared by hand with C linkage; the linker matches the name alone, so a changed signature on
// the C side would not be reported here.
extern "C" int CheckWindowsWithoutViewsFromC(void);

TEST(WndFromC, AnswersWithTheNeutralValuesBeforeAnyView) {
    EXPECT_EQ(CheckWindowsWithoutViewsFromC(), 1);
}
