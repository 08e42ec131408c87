/*
 * Checks the search order for the video clip against real folders. The fixture lays out a current
 * folder and an installed tree, and find_clip is handed both folders as arguments, so the
 * process's own current folder plays no part. Each table row puts files in place, asks for the
 * clip and compares the answer. The last test needs no files: it checks that the help text tells
 * the same order.
 */
#include "shell/clip_lookup.h"

#include "shell/utf8_path.h"

#include <gtest/gtest.h>

#include <fstream>

namespace zembrik {
namespace {

namespace fs = std::filesystem;

// A current folder and an installed tree side by side in a fresh temporary folder whose
// name has a letter outside the ANSI code pages (ř):
//   <root>/here/               the current folder
//   <root>/prefix/bin/         the executable's folder
//   <root>/prefix/bin/INSTALLED_CLIP_FROM_EXECUTABLE   the installed clip
class ClipLookup : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            fs::temp_directory_path() /
            utf8_path("zembrik-clip-P\u0159\u00edklad-" +
                      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A run that stopped half-way may have left this folder behind, and its files would decide
        // the lookups.
        fs::remove_all(root_);
        fs::create_directories(here());
        fs::create_directories(bin());
        // touch makes no folders, and a stream that cannot open its file reports nothing here, so
        // the clip's parent must exist beforehand.
        fs::create_directories(installed().parent_path());
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path here() const { return root_ / "here"; }
    fs::path bin() const { return root_ / "prefix/bin"; }
    fs::path installed() const {
        return (bin() / utf8_path(INSTALLED_CLIP_FROM_EXECUTABLE)).lexically_normal();
    }
    static void touch(const fs::path& p) { std::ofstream(p) << "RIFF"; }
    fs::path root_;
};

TEST_F(ClipLookup, FollowsTheOptionThenTheCurrentFolderThenTheInstalledClip) {
    enum class Place { none, file, folder };
    const struct {
        const char* what;
        std::string option;
        Place in_current;
        bool installed;
        bool exe_known;
        std::string expect; // "INSTALLED" for the installed clip's path
    } cases[] = {
        {"the option wins over both files", "my.avi", Place::file, true, true, "my.avi"},
        {"the option is taken even when missing", "none.avi", Place::none, false, true, "none.avi"},
        {"the current folder wins over the installed clip", "", Place::file, true, true,
         "globe.avi"},
        {"installed clip when the current folder has none", "", Place::none, true, true,
         "INSTALLED"},
        {"a folder named globe.avi is no clip", "", Place::folder, true, true, "INSTALLED"},
        {"nothing anywhere: the bare name, the inset stays black", "", Place::none, false, true,
         "globe.avi"},
        {"executable folder unknown", "", Place::none, true, false, "globe.avi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row starts with both places empty. remove_all accepts a missing path and also
        // clears the folder that an earlier row made under the clip's name.
        fs::remove_all(here() / "globe.avi");
        fs::remove_all(installed());
        if (c.in_current == Place::file) touch(here() / "globe.avi");
        if (c.in_current == Place::folder) fs::create_directory(here() / "globe.avi");
        if (c.installed) touch(installed());

        // An empty path means that the executable's folder is unknown, so the last row gets the
        // bare name although the installed clip exists.
        const std::string found = find_clip(c.option, c.exe_known ? bin() : fs::path(), here());
        // The two paths may be spelled differently, so the file itself is compared. exists comes
        // first because equivalent can throw for a missing file.
        if (c.expect == "INSTALLED")
            EXPECT_TRUE(fs::exists(utf8_path(found)) &&
                        fs::equivalent(utf8_path(found), installed()))
                << found;
        else
            EXPECT_EQ(found, c.expect);
    }
}

TEST_F(ClipLookup, InstalledPathIsPlainAndOpensFromAnywhere) {
    touch(installed());
    const fs::path found = utf8_path(find_clip("", bin(), here()));
    EXPECT_TRUE(found.is_absolute()) << found;
    // A path that still held .. steps would differ from its normal form.
    EXPECT_EQ(found, found.lexically_normal());
    EXPECT_EQ(found.filename(), "globe.avi");
}

TEST(ClipLookupHelp, NamesEveryPlaceInOrder) {
    const std::string help = clip_lookup_help();
    const std::size_t option = help.find("--clip");
    const std::size_t current = help.find("current folder");
    // The installed clip is named after the program's folder.
    const std::size_t installed =
        help.find(INSTALLED_CLIP_FROM_EXECUTABLE, help.find("<program folder>"));
    const std::size_t black = help.find("black");
    // npos is the largest size_t, so a missing part would pass as coming last in the comparisons
    // below; these checks must stop the test first.
    ASSERT_NE(option, std::string::npos) << help;
    ASSERT_NE(current, std::string::npos) << help;
    ASSERT_NE(installed, std::string::npos) << help;
    ASSERT_NE(black, std::string::npos) << help;
    EXPECT_LT(option, current);
    EXPECT_LT(current, installed);
    EXPECT_LT(installed, black);
}

} // namespace
} // namespace zembrik
