// Renderer host: which plug-ins the first view loads and which becomes current, attaching the second
// view, the log lines of a missing file or entry, and the plug-in file names.
#include "tests/views/PluginCases.h"

#include "platform/Files.h"
#include "platform/Module.h"

namespace {

// The plug-in expected to be current once both views exist; None stands for no renderer at all.
enum class Current { None, Pelwick, Pelgrom };

// One plug-in folder with the outcome expected from it. The outcome must not depend on the order
// in which the views are created.
struct LoadingCase {
    const char* folder;
    Current current;
    bool pelwickLoads;
    const char* pelgromFile;  // the file of the pelgrom fake in the folder, null when there is none
    // Whether the library is still in the process after loading. It differs from being current: a
    // pelgrom without entry stays mapped although pelwick is used.
    bool pelgromStaysMapped;
    const char* logLine;      // the line the loading logs, null for none
    int logCount;             // how often: a missing pelwick is tried again by the second view
};
std::ostream& operator<<(std::ostream& out, const LoadingCase& c) {
    return out << c.folder;
}

struct LoadingOrder {
    int first, second;  // window selectors
};

class RendererLoading : public PluginHostTest,
                        public ::testing::WithParamInterface<std::tuple<LoadingCase, LoadingOrder>> {
protected:
    // Any selector other than 1 gets the 3D window, so the order {2, 2} creates twice on the same
    // window.
    NxWindow* WindowOf(int which) { return which == 1 ? WXY() : W3D(); }
    // Gives the recorder a fake forwards to. The current renderer is the plug-in's own interface,
    // so g_renderer is compared with the module's api and the calls are counted here.
    RecordingRenderer* TargetOf(Current c) {
        return c == Current::Pelwick ? &pelwick : c == Current::Pelgrom ? &pelgrom : nullptr;
    }
};

TEST_P(RendererLoading, LoadsOnceChoosesTheCurrentRendererAndAttachesTheSecondView) {
    const auto& [c, order] = GetParam();
    UseCase(c.folder);
    // The first Create loads and initialises the plug-ins. The second finds a current renderer, if
    // there is one, and just attaches its window to it.
    SelectWindow(order.first).Create(WindowOf(order.first));
    SelectWindow(order.second).Create(WindowOf(order.second));

    EXPECT_EQ(pelwick.CountCalls("Init"), c.pelwickLoads ? 1 : 0) << "pelwick is initialised by the first view only";
    EXPECT_EQ(g_swRendererModule.api != nullptr, c.pelwickLoads);
    switch (c.current) {
    case Current::None:
        EXPECT_EQ(g_renderer, nullptr);
        break;
    case Current::Pelwick:
        ASSERT_NE(g_renderer, nullptr);
        EXPECT_EQ(g_renderer, g_swRendererModule.api);
        EXPECT_TRUE(g_renderer->IsSoftware());
        break;
    case Current::Pelgrom:
        ASSERT_NE(g_renderer, nullptr);
        // Pelwick may be loaded as well, so pelgrom being current shows in g_renderer differing
        // from pelwick's interface and not being software.
        EXPECT_NE(g_renderer, g_swRendererModule.api);
        EXPECT_FALSE(g_renderer->IsSoftware());
        EXPECT_EQ(pelgrom.CountCalls("Init"), 1);
        break;
    }
    if (RecordingRenderer* current = TargetOf(c.current)) {
        EXPECT_EQ(current->CountCalls("AttachWindow"), 1) << "the second view is only attached";
        EXPECT_TRUE(IsRendererReady(g_renderer));
    }
    if (c.pelgromFile) {
        // The link is resolved first because the process map lists the real file, not the link in
        // the case folder.
        EXPECT_EQ(IsMapped(ResolvedPlugin(c.folder, c.pelgromFile)), c.pelgromStaysMapped);
    }
    // Counts every line that mentions a DLL, so an additional, unexpected failure is noticed too;
    // the check below then pins the exact text.
    EXPECT_EQ(CountLogLines("DLL"), c.logCount);
    if (c.logLine) {
        EXPECT_EQ(CountLogLines(c.logLine), c.logCount) << "expected the line: " << c.logLine;
    }
}

// Five folders times three orders give fifteen tests. A missing pelgrom is logged once when
// pelwick is there, since the second view then has a renderer to attach to. A missing pelwick is
// logged twice even though pelgrom is current.
INSTANTIATE_TEST_SUITE_P(
    Plugins, RendererLoading,
    ::testing::Combine(
        ::testing::Values(
            LoadingCase{"pelwick-only", Current::Pelwick, true, nullptr, false,
                        "... DLL loading failed: pelgrom.dll", 1},
            LoadingCase{"pelgrom-ready", Current::Pelgrom, true, "libpelgrom.so", true, nullptr, 0},
            LoadingCase{"pelgrom-not-ready", Current::Pelwick, true, "libpelgrom.so", false, nullptr, 0},
            LoadingCase{"pelgrom-no-entry", Current::Pelwick, true, "libpelgrom.so", true,
                        "... DLL GetRefAPI failed: pelgrom.dll", 1},
            LoadingCase{"pelgrom-alone", Current::Pelgrom, false, "libpelgrom.so", true,
                        "... DLL loading failed: pelwick.dll", 2}),
        ::testing::Values(LoadingOrder{0, 1}, LoadingOrder{1, 0}, LoadingOrder{2, 2})));

TEST_F(PluginHostTest, WithoutEitherPluginNothingIsCurrentAndBothFilesAreNamed) {
    UseCase("empty");
    g_wnd3D.Create(W3D());
    g_wndXY.Create(WXY());
    EXPECT_EQ(g_renderer, nullptr);
    EXPECT_EQ(CountLogLines("... DLL loading failed: pelwick.dll"), 2) << "each view tries pelwick again";
    // With no renderer found by the first view, the second one repeats the whole search, so
    // pelgrom is reported twice here, unlike in the pelwick-only case.
    EXPECT_EQ(CountLogLines("... DLL loading failed: pelgrom.dll"), 2);
    // The grid size has to be answerable without a renderer.
    EXPECT_EQ(g_wndXY.GetGridSize(), 1.0);
}

// The folder holds working plug-ins, so nothing but the null window can be the reason that none is
// loaded.
TEST_F(PluginHostTest, ANullWindowLoadsNothingAndLogsTheFailedCreate) {
    UseCase("pelgrom-ready");
    g_wnd3D.Create(nullptr);
    EXPECT_EQ(g_swRendererModule.module, nullptr);
    EXPECT_EQ(g_renderer, nullptr);
    EXPECT_EQ(CountLogLines("... WndHandling::Create failed"), 1);
}

TEST_F(PluginHostTest, TheNotReadyPelgromIsUnloadedAfterItsInit) {
    UseCase("pelgrom-not-ready");
    g_wnd3D.Create(W3D());
    // Being not ready shows only after Init, so pelgrom is called once before it is dropped. Its
    // recorder belongs to the test and can still be read after the unload.
    EXPECT_EQ(pelgrom.CountCalls("Init"), 1);
    EXPECT_EQ(g_glRendererModule.module, nullptr);
    EXPECT_FALSE(IsMapped(ResolvedPlugin("pelgrom-not-ready", "libpelgrom.so")));
    EXPECT_TRUE(IsMapped(ResolvedPlugin("pelgrom-not-ready", "libpelwick.so")));
}

TEST_F(PluginHostTest, APelgromWithoutEntryStaysLoadedWithoutInterfaceAndNothingIsCalledThroughIt) {
    UseCase("pelgrom-no-entry");
    g_wnd3D.Create(W3D());
    EXPECT_NE(g_glRendererModule.module, nullptr);
    EXPECT_EQ(g_renderer, g_swRendererModule.api) << "pelwick is current";
    EXPECT_EQ(pelgrom.calls.size(), 0u);
    // Loading null releases the module, after which its file must be gone from the process map.
    g_glRendererModule.Load(nullptr);
    EXPECT_FALSE(IsMapped(ResolvedPlugin("pelgrom-no-entry", "libpelgrom.so")));
}

// The path leads back into the same folder, where the plug-in does exist, so the refusal comes
// from the folder in the name and not from a missing file.
TEST(RendererModule, ANameWithAFolderLoadsNothingAndIsLogged) {
    ClearLog();
    SetPluginDirectory(plat::Utf8ToWide(PluginCaseFolder("pelgrom-ready")));
    RendererModule module;
    EXPECT_EQ(module.Load(L"../pelgrom-ready/pelgrom.dll"), nullptr);
    EXPECT_EQ(module.module, nullptr);
    EXPECT_EQ(CountLogLines("... DLL loading failed: ../pelgrom-ready/pelgrom.dll"), 1);
    // This test has no fixture to restore the plug-in folder and the log, so it does so itself.
    SetPluginDirectory(L"");
    ClearLog();
}

struct FileNameCase {
    const wchar_t* name;
    const wchar_t* file;
};
class PluginFileNames : public ::testing::TestWithParam<FileNameCase> {};

TEST_P(PluginFileNames, MapTheWindowsNameToTheSharedLibraryInTheSameFolder) {
    EXPECT_EQ(plat::PluginFileName(GetParam().name), GetParam().file);
}
// A .dll ending is dropped in either case, then lib and .so are put around the name; a name
// without ending is treated alike. Names with a slash or backslash give an empty result, as does
// the empty name.
INSTANTIATE_TEST_SUITE_P(
    Names, PluginFileNames,
    ::testing::Values(FileNameCase{L"pelwick.dll", L"libpelwick.so"}, FileNameCase{L"pelgrom.DLL", L"libpelgrom.so"},
                      FileNameCase{L"other", L"libother.so"}, FileNameCase{L"", L""},
                      FileNameCase{L"..\\pelwick.dll", L""}, FileNameCase{L"/tmp/pelwick.dll", L""}));

// A bare name handed to the system loader would be looked up in the library search path.
// LoadModule has to refuse it and say why in error.
TEST(PluginModules, ARelativePathIsRefusedWithoutSearching) {
    std::string error;
    EXPECT_EQ(plat::LoadModule(L"libpelwick.so", &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(PluginModules, TheFolderOfTheModuleHoldingAnAddressIsThatOfItsFile) {
    // PluginCaseFolder is compiled into the test program, whereas nxfake_SetTarget lives in a
    // library of its own in another folder, so the two addresses must give different folders.
    std::wstring programFolder = plat::ModuleDirectoryOf(reinterpret_cast<const void*>(&PluginCaseFolder));
    EXPECT_EQ(programFolder, plat::ProgramDirectory()) << "the engine is linked into this program";
    std::wstring targets = plat::ModuleDirectoryOf(reinterpret_cast<const void*>(&nxfake_SetTarget));
    EXPECT_NE(targets, programFolder);
    EXPECT_EQ(targets.back(), L'/');
    EXPECT_EQ(plat::ModuleDirectoryOf(nullptr), L"");
}

// An empty setting means the default folder, not an empty path. A folder given without a closing
// slash gets one, so file names can be appended directly.
TEST(PluginModules, TheDefaultPluginFolderIsThatOfTheHostCode) {
    SetPluginDirectory(L"");
    EXPECT_EQ(PluginDirectory(), plat::ProgramDirectory());
    SetPluginDirectory(L"/some/folder");
    EXPECT_EQ(PluginDirectory(), L"/some/folder/");
    SetPluginDirectory(L"");
}

}  // namespace
