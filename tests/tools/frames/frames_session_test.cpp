/*
 * Checks sessions of the frame tool, in which the application runs for a number of ticks and its
 * frames are written as pictures or a movie. The first tests only parse options; those of the
 * SessionRun fixture call run_session in a temporary folder and read the written PNG files back to
 * compare pixels. The return value is checked as well: 0 for success, 1 or 2 for the failures
 * tested here. One test also starts the built tool as a separate process.
 */
#include "tools/frames/frames_command_line.h"
#include "tools/frames/movie_writer.h"
#include "tools/frames/png_writer.h"
#include "tools/frames/session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zembrik {
namespace {

namespace fs = std::filesystem;

// Fills the caller's object, which may still hold an earlier parse, and returns true only when the
// tool would run.
bool parse(std::vector<std::string_view> args, FramesCommandLine& out, std::string& error) {
    const CommandLineResult result = parse_frames_command_line(args, out);
    error = result.text;
    return result.action == CommandLineAction::run;
}

TEST(SessionOptions, ReadsSessionOptionsBesideTheOthers) {
    const std::vector<std::string_view> args = {"--desktop", "#101010", "--screen", "1920x1080",
                                                "--auto",    "--ticks", "12",       "out.png",
                                                "--grab",    "zoom",    "--cursor", "-40,900",
                                                "--out-dir", "d",       "--movie",  "m.gif"};
    FramesCommandLine command_line;
    std::string error;
    ASSERT_TRUE(parse(args, command_line, error)) << error;
    const SessionOptions& s = command_line.session;
    EXPECT_TRUE(s.active);
    EXPECT_EQ(s.screen.width, 1920);
    EXPECT_EQ(s.screen.height, 1080);
    EXPECT_TRUE(s.automatic);
    EXPECT_EQ(s.ticks, 12);
    EXPECT_EQ(s.grab, GrabChoice::zoom);
    ASSERT_TRUE(s.cursor.has_value());
    EXPECT_EQ(*s.cursor, (ScreenPoint{-40, 900}));
    EXPECT_EQ(s.out_dir, "d");
    EXPECT_EQ(s.movie, "m.gif");
    EXPECT_EQ(command_line.frame.desktop.pixel, 0x101010u);
    EXPECT_EQ(command_line.frame.out_path, "out.png");

    // Which options make a session: any session option, or a clip to play.
    const struct {
        std::vector<std::string_view> args;
        bool active;
    } cases[] = {
        {{"--spin", "1", "o.png"}, false},
        {{"--publication", "p.txt", "--page", "2", "o.png"}, false},
        {{"--ticks", "1", "o.png"}, true},
        {{"--auto", "o.png"}, true},
        {{"--clip", "c.avi", "o.png"}, true},
    };
    // command_line still holds the active session parsed above. The rows expecting false therefore
    // also show that a parse does not keep the old state.
    for (const auto& c : cases) {
        ASSERT_TRUE(parse(c.args, command_line, error)) << error;
        EXPECT_EQ(command_line.session.active, c.active) << c.args[0];
    }
}

TEST(SessionOptions, RejectsBadValues) {
    // Each with an output file, so only the value is wrong.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--screen", "1024", "o.png"},
        {"--screen", "0x768", "o.png"},
        {"--screen", "1024x99999", "o.png"},
        {"--ticks", "-1", "o.png"},
        {"--ticks", "100001", "o.png"},
        {"--ticks", "ten", "o.png"},
        {"--grab", "spin", "o.png"},
        {"--cursor", "10", "o.png"},
        {"--cursor", "10,y", "o.png"},
        {"--out-dir", "", "o.png"},
        {"o.png", "--movie"},
        {"out.png", "--ticks"},
    };
    for (const auto& args : cases) {
        FramesCommandLine command_line;
        std::string error;
        // Each row has at least two arguments, which makes args[1] valid here.
        EXPECT_FALSE(parse(args, command_line, error)) << args[0] << " " << args[1];
        EXPECT_FALSE(error.empty());
    }
}

// Gives each test an empty folder of its own and puts the current folder back afterwards.
class SessionRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests running at the same time do not
        // share files. Remains of an earlier run are deleted before the folder is made.
        dir_ = fs::temp_directory_path() /
               ("zembrik-session-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previous_ = fs::current_path();
    }
    void TearDown() override {
        // Leave the folder before deleting it: a test may have made it the current one, and
        // Windows does not delete a current folder.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    int run(std::vector<std::string> args) {
        // The views point into args, which is a copy owned by this function and lives until
        // run_session returns.
        std::vector<std::string_view> views(args.begin(), args.end());
        FramesCommandLine command_line;
        std::string error;
        // A command line that does not parse is a mistake in the test, so it is reported as a
        // failure; -1 is a value no test expects.
        if (!parse(views, command_line, error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        return run_session(command_line.session, command_line.frame);
    }
    DrawSurface png(const fs::path& p) {
        DrawSurface s;
        std::string error;
        // A file that cannot be read fails the test but does not stop it.
        EXPECT_TRUE(read_png(p.string(), s, error)) << error;
        return s;
    }
    static bool same(const DrawSurface& a, const DrawSurface& b) {
        // The sizes are compared first, because std::equal reads as many pixels from b as a has.
        return a.width == b.width && a.height == b.height &&
               std::equal(a.span().begin(), a.span().end(), b.span().begin());
    }
    fs::path dir_, previous_;
};

TEST_F(SessionRun, WritesEveryTickTheLastFrameAndAMovie) {
    const fs::path frames = dir_ / "frames";
    for (const char* movie : {"m.gif", "m.mp4"}) {
        // 2 is the answer of a build that cannot write movies; otherwise both file endings must
        // work.
        const int expected = movie_output_available() ? 0 : 2;
        ASSERT_EQ(run({"--auto", "--ticks", "3", "--out-dir", frames.string(), "--movie",
                       (dir_ / movie).string(), (dir_ / "last.png").string()}),
                  expected);
        if (expected == 0) {
            EXPECT_GT(fs::file_size(dir_ / movie), 0u) << movie;
        }
        // A build without movies refuses before it writes anything.
        if (expected == 2) {
            EXPECT_FALSE(fs::exists(dir_ / movie) || fs::exists(frames));
        }
    }
    // Without movies both runs above were refused and left no frames, so the session is run once
    // more without one to have files for the checks below.
    if (!movie_output_available()) {
        ASSERT_EQ(run({"--auto", "--ticks", "3", "--out-dir", frames.string(),
                       (dir_ / "last.png").string()}),
                  0);
    }
    EXPECT_TRUE(fs::exists(frames / "frame-0001.png"));
    EXPECT_TRUE(fs::exists(frames / "frame-0002.png"));
    // Numbers start at 1 and three ticks give three files, so a fourth would mean a tick too many.
    EXPECT_FALSE(fs::exists(frames / "frame-0004.png"));
    const DrawSurface last = png(dir_ / "last.png");
    EXPECT_EQ(last.width, 1024);
    EXPECT_EQ(last.height, 768);
    EXPECT_TRUE(same(last, png(frames / "frame-0003.png")));
    // The automatic spin moves the sheet from tick to tick.
    EXPECT_FALSE(same(png(frames / "frame-0001.png"), png(frames / "frame-0003.png")));
}

TEST_F(SessionRun, ViewOptionsAndBadMoviesAreRefused) {
    // A session takes its view from the running application, so a fixed spin beside --ticks is
    // refused with 2. An output folder that does not exist gives 1 below.
    EXPECT_EQ(run({"--ticks", "2", "--spin", "1", (dir_ / "o.png").string()}), 2);
    EXPECT_EQ(
        run({"--ticks", "2", "--movie", (dir_ / "m.avi").string(), (dir_ / "o.png").string()}),
        movie_output_available() ? 1 : 2);
    EXPECT_EQ(run({"--ticks", "1", (dir_ / "missing" / "o.png").string()}), 1);
}

TEST_F(SessionRun, GrabAndCursorSteerTheSheet) {
    // Zoom with the cursor straight left of the centre gives distance 1907: a smaller
    // sheet than the start distance 1024, so the start frame's top-left corner of the
    // sheet shows desktop instead.
    ASSERT_EQ(run({"--ticks", "2", "--desktop", "#102030", (dir_ / "start.png").string()}), 0);
    // The centre is 512, 384, so this cursor is 100 pixels to its left at the same height.
    ASSERT_EQ(run({"--ticks", "2", "--grab", "zoom", "--cursor", "412,384", "--desktop", "#102030",
                   (dir_ / "zoom.png").string()}),
              0);
    const DrawSurface start = png(dir_ / "start.png");
    const DrawSurface zoom = png(dir_ / "zoom.png");
    auto at = [](const DrawSurface& s, int32_t x, int32_t y) {
        return s.pixels[storage_index(s.width, s.height, x, y)];
    };
    // The desktop is one plain colour, so a pixel differing from it belongs to the sheet. The same
    // point must be covered at the start distance and bare after zooming.
    EXPECT_NE(at(start, 230, 175), 0x102030u);
    EXPECT_EQ(at(zoom, 230, 175), 0x102030u);
}

// A page file whose BITMAP names a picture beside it: a session and a one-frame run both
// show that picture on the page (the documented example, its picture at (360, 54)), and
// another page of it shows none.
TEST_F(SessionRun, APageFileShowsItsOwnPicture) {
    const std::string page = std::string(ZEMBRIK_SOURCE_DIR) + "/docs/example/page.txt";
    const DrawSurface hills =
        png(std::string(ZEMBRIK_SOURCE_DIR) + "/docs/example/pictures/hills.png");
    // Fixes the picture's size, so that a failed read or another picture cannot make the
    // comparison below pass with nothing to compare.
    ASSERT_EQ(hills.width, 180);
    auto shows_hills = [&](const fs::path& page_surface) {
        const DrawSurface s = png(page_surface);
        // Compares each pixel of the picture, moved by (360, 54), and stops at the first
        // difference.
        for (int32_t y = 0; y < hills.height; ++y)
            for (int32_t x = 0; x < hills.width; ++x)
                if (s.pixels[storage_index(s.width, s.height, 360 + x, 54 + y)] !=
                    hills.pixels[storage_index(hills.width, hills.height, x, y)])
                    return false;
        return true;
    };
    struct Case {
        std::vector<std::string> args;
        bool hills;
    };
    const fs::path out = dir_ / "page.png";
    // The first two rows expect the same, as page 1 is the default; the third shows that the
    // picture is not carried over to page 2.
    const Case cases[] = {
        {{"--ticks", "1"}, true},
        {{"--ticks", "1", "--page", "1"}, true},
        {{"--ticks", "1", "--page", "2"}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        for (const std::string& a :
             {std::string("--publication"), page, std::string("--page-surface"), out.string(),
              (dir_ / "o.png").string()})
            args.push_back(a);
        ASSERT_EQ(run(args), 0) << args[2];
        EXPECT_EQ(shows_hills(out), c.hills) << args[2];
    }
    // The one-frame run, through the tool itself.
    const std::string command = std::string(ZEMBRIK_FRAMES_TOOL) + " --publication " + page +
                                " --page-surface " + out.string() + " " + (dir_ / "o.png").string();
    // The session runs above wrote the same file. Removing it makes sure that the picture checked
    // next was written by the tool.
    fs::remove(out);
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(shows_hills(out));
}

// As the viewer and zembrik-inspect answer it: 2.
TEST_F(SessionRun, AnUnreadablePageFileFailsTheSession) {
    EXPECT_EQ(run({"--ticks", "1", "--publication", (dir_ / "none.txt").string(),
                   (dir_ / "o.png").string()}),
              2);
    // A failed session must not leave a picture that looks like a result.
    EXPECT_FALSE(fs::exists(dir_ / "o.png"));
}

#ifdef ZEMBRIK_GLOBE_CLIP
TEST_F(SessionRun, TheClipInTheCurrentFolderPlaysOnThePage) {
    auto inset_changes = [&](const fs::path& folder) {
        // No clip is named, so the default one is looked for in the current folder. TearDown
        // changes back to the previous folder.
        fs::current_path(folder);
        const fs::path frames = dir_ / "f";
        // Frames of the first call must not be read as the result of the second.
        fs::remove_all(frames);
        EXPECT_EQ(run({"--ticks", "4", "--out-dir", frames.string(), (dir_ / "o.png").string()}),
                  0);
        const DrawSurface first = png(frames / "frame-0001.png");
        const DrawSurface later = png(frames / "frame-0004.png");
        // Inside the video inset, which covers (258, 189)..(512, 384) of the start view.
        bool changed = false;
        // Every fifth pixel is enough to notice a new clip frame: 36 rows of 46 points. The
        // session has no --auto, so the sheet stays still and a difference comes from the clip.
        for (int32_t y = 200; y < 380; y += 5) {
            for (int32_t x = 270; x < 500; x += 5) {
                const std::size_t i = storage_index(first.width, first.height, x, y);
                // One index serves both pictures because they come from the same session and are
                // equally large.
                changed = changed || first.pixels[i] != later.pixels[i];
            }
        }
        return changed;
    };
    EXPECT_TRUE(inset_changes(fs::path(ZEMBRIK_GLOBE_CLIP).parent_path()));
    EXPECT_FALSE(inset_changes(dir_)); // no globe.avi here: the inset keeps its first pixels
}
#endif

} // namespace
} // namespace zembrik
