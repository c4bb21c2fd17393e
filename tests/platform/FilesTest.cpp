// Files by wide name: backslashes, case-insensitive lookup in a scratch folder, writing, deleting, and
// the program's own path.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include <sys/stat.h>

#include "platform/CodePages.h"
#include "platform/Files.h"

namespace {

namespace fs = std::filesystem;
using namespace plat;

// Checks how wide names with backslashes lead to real files. After a test of the plain conversion,
// the tests with a fixture put files on disk under exact UTF-8 names with Write, ask for them
// through Name in another spelling, and tell which file was reached by its content, its path or
// what is left in the folder. They need a file system that distinguishes case, because some keep
// two names differing only in case side by side. The last test looks up the running program
// itself.
TEST(NativePath, TurnsBackslashesIntoSlashesAndWideTextIntoUtf8) {
    EXPECT_EQ(NativePath(L"data\\shaders\\default.shd"), "data/shaders/default.shd");
    EXPECT_EQ(NativePath(L"/tmp/M\u00FCller\\Stra\u00DFe.dxf"),
              "/tmp/M\xC3\xBCller/Stra\xC3\x9F"
              "e.dxf");
    EXPECT_EQ(NativePath(nullptr), "");
}

// A fresh folder under the system's temporary folder for each test, removed afterwards.
class FilesInFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The random number keeps two runs of the same test at one time, or a folder left by an
        // aborted run, from sharing files.
        std::random_device random;
        root =
            fs::temp_directory_path() /
            ("nadrix-files-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             "-" + std::to_string(random()));
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void Write(const std::string& relative, const std::string& content) {
        fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement and can be read at once.
        std::ofstream(p, std::ios::binary) << content;
    }
    // The wide name of a file under the folder, written with backslashes as the libraries write names.
    std::wstring Name(const std::string& relative) const {
        // The whole path is converted, the folder's own part included, so lookups start from an
        // absolute name.
        std::wstring name = Utf8ToWide((root / relative).string());
        for (wchar_t& c : name) {
            if (c == L'/') c = L'\\';
        }
        return name;
    }
    static std::string ReadAll(FILE* file) {
        std::string content;
        // c is an int so that a byte 0xFF stays distinct from EOF. The file is closed here, and
        // callers must not use it again.
        for (int c; (c = std::fgetc(file)) != EOF;) content += char(c);
        std::fclose(file);
        return content;
    }

    fs::path root;
};

TEST_F(FilesInFolder, ReadingFallsBackToAMatchIgnoringCaseInEveryComponent) {
    Write("Data/Models/Car.TQN", "car");
    std::wstring name = Name("data/MODELS/car.tqn");
    // The result carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(ResolveExistingPath(name.c_str()), (root / "Data/Models/Car.TQN").string());
    EXPECT_TRUE(FileExists(name.c_str()));
    FILE* file = OpenFile(name.c_str(), "rt");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "car");
}

TEST_F(FilesInFolder, NonAsciiNamesMatchIgnoringCase) {
    Write("\xC3\x84RGER/\xD0\x9C\xD0\x90\xD0\xA8\xD0\x98\xD0\x9D\xD0\x90.txt", "x");  // ÄRGER/МАШИНА.txt
    std::wstring name =
        Name("\xC3\xA4rger/\xD0\xBC\xD0\xB0\xD1\x88\xD0\xB8\xD0\xBD\xD0\xB0.TXT");  // ärger/машина.TXT
    EXPECT_TRUE(FileExists(name.c_str()));
}

TEST_F(FilesInFolder, TheExactNameWinsOverItsCaseVariants) {
    Write("a.txt", "lower");
    Write("A.txt", "upper");
    FILE* file = OpenFile(Name("a.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "lower");
    // Neither file is named a.TXT, so both are variants, and "A.txt" sorts first because A is 0x41
    // and a is 0x61.
    file = OpenFile(Name("a.TXT").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "upper") << "among variants the first in sorted order";
}

TEST_F(FilesInFolder, AVariantFolderThatLacksTheRestGivesWayToTheNext) {
    fs::create_directories(root / "X");
    Write("x/f.txt", "found");
    // Folder X matches exactly but is empty, so the lookup must not stop there: it goes on to x,
    // where F.txt matches f.txt.
    FILE* file = OpenFile(Name("X/F.txt").c_str(), "r");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(ReadAll(file), "found");
}

TEST_F(FilesInFolder, NothingMatchingMeansNoFile) {
    Write("one.txt", "1");
    std::wstring name = Name("two.txt");
    EXPECT_EQ(ResolveExistingPath(name.c_str()), "");
    EXPECT_FALSE(FileExists(name.c_str()));
    EXPECT_EQ(OpenFile(name.c_str(), "r"), nullptr);
    EXPECT_FALSE(FileExists(Name("one.txt/x").c_str())) << "a file is no folder";
    EXPECT_EQ(OpenFile(nullptr, "r"), nullptr);
}

TEST_F(FilesInFolder, AFolderIsNeitherAnExistingFileNorOpenable) {
    fs::create_directories(root / "sub");
    EXPECT_FALSE(FileExists(Name("SUB").c_str()));
    EXPECT_EQ(OpenFile(Name("sub").c_str(), "r"), nullptr);
    EXPECT_EQ(OpenFile(Name("sub").c_str(), "w"), nullptr);
    EXPECT_FALSE(DeleteFile(Name("sub").c_str()));
    EXPECT_TRUE(fs::is_directory(root / "sub"));
}

TEST_F(FilesInFolder, WritingCreatesTheNameInTheFolderFoundIgnoringCase) {
    fs::create_directories(root / "Logs");
    // The folder is matched ignoring case, while the new file keeps the spelling asked for. No
    // second folder LOGS may appear.
    FILE* file = OpenFile(Name("LOGS/New.log").c_str(), "wt");
    ASSERT_NE(file, nullptr);
    std::fputs("text", file);
    std::fclose(file);
    EXPECT_TRUE(fs::exists(root / "Logs/New.log"));
    EXPECT_FALSE(fs::exists(root / "LOGS"));
}

TEST_F(FilesInFolder, WritingOverAnExistingFileOfAnotherCaseReplacesIt) {
    Write("Report.TXT", "old");
    FILE* file = OpenFile(Name("report.txt").c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("new", file);
    std::fclose(file);
    // The old file is reused under its own spelling, so no second file differing only in case
    // appears.
    EXPECT_FALSE(fs::exists(root / "report.txt"));
    std::ifstream in(root / "Report.TXT");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "new");
}

TEST_F(FilesInFolder, WritingIntoAMissingFolderFails) {
    // Opening for writing creates a file but no folders.
    EXPECT_EQ(OpenFile(Name("missing/x.log").c_str(), "w"), nullptr);
    EXPECT_FALSE(fs::exists(root / "missing"));
}

TEST_F(FilesInFolder, DeleteRemovesTheFileFoundIgnoringCase) {
    Write("Old.Log", "x");
    EXPECT_TRUE(DeleteFile(Name("old.log").c_str()));
    EXPECT_FALSE(fs::exists(root / "Old.Log"));
    EXPECT_FALSE(DeleteFile(Name("old.log").c_str())) << "nothing left to delete";
    EXPECT_FALSE(DeleteFile(nullptr));
}

TEST_F(FilesInFolder, DeleteLeavesSpecialFilesAlone) {
    // A writer that fails on a device or pipe deletes its "partial file"; that must not unlink the node.
    fs::path fifo = root / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(DeleteFile(Name("pipe").c_str()));
    // symlink_status looks only at the entry itself; opening a pipe without a writer could block.
    EXPECT_TRUE(fs::exists(fs::symlink_status(fifo)));
}

TEST(ProgramPath, IsThisTestProgramAndItsFolderEndsWithASlash) {
    std::wstring path = ProgramPath();
    std::wstring folder = ProgramDirectory();
    // An assertion, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), L'/');
    // The folder ends with a slash, so the name follows directly. The test fails if the executable
    // is renamed.
    EXPECT_EQ(path, folder + L"platform_tests");
    EXPECT_TRUE(FileExists(path.c_str()));
}

}  // namespace
