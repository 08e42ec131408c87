/*
 * Follows the frames tool's session mode from its arguments to the files it writes.
 * split_session_options takes out the session flags and leaves the rest for parse_frame_options;
 * run_session gets both results and returns 0, 1 when an output cannot be written, or 2 when it
 * refuses the request. SessionRun chains these calls, gives each test a folder of its own and puts
 * back the current folder, which belongs to the whole process.
 */
#include "tools/frames/frame_options.h"
#include "tools/frames/movie_writer.h"
#include "tools/frames/png_writer.h"
#include "tools/frames/session.h"
#include "tools/frames/session_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace zembrik {
namespace {

namespace fs = std::filesystem;

TEST(SessionOptions, SplitsSessionFlagsFromTheRest) {
    const std::vector<std::string_view> args = {"--desktop", "#101010", "--screen", "1920x1080",
                                                "--auto",    "--ticks", "12",       "out.png",
                                                "--grab",    "zoom",    "--cursor", "-40,900",
                                                "--out-dir", "d",       "--movie",  "m.gif"};
    SessionOptions s;
    std::vector<std::string_view> rest;
    std::string error;
    ASSERT_TRUE(split_session_options(args, s, rest, error)) << error;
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
    // --desktop is no session flag, so it stays in the rest with its value, in the order given.
    EXPECT_EQ(rest, (std::vector<std::string_view>{"--desktop", "#101010", "out.png"}));

    // s and rest are used again on purpose: active must fall back to false, and rest must hold the
    // 3 new arguments, not 6.
    ASSERT_TRUE(split_session_options(std::vector<std::string_view>{"--spin", "1", "o.png"}, s,
                                      rest, error));
    EXPECT_FALSE(s.active);
    EXPECT_EQ(rest.size(), 3u);
}

TEST(SessionOptions, RejectsBadValues) {
    // Values of the wrong form, values out of range such as -1 ticks, and flags with nothing after
    // them.
    const std::vector<std::vector<std::string_view>> cases = {
        {"--screen", "1024"}, {"--screen", "0x768"}, {"--screen", "1024x99999"},
        {"--ticks", "-1"},    {"--ticks", "100001"}, {"--ticks", "ten"},
        {"--grab", "spin"},   {"--cursor", "10"},    {"--cursor", "10,y"},
        {"--out-dir", ""},    {"--movie"},           {"out.png", "--ticks"},
    };
    for (const auto& args : cases) {
        SessionOptions s;
        std::vector<std::string_view> rest;
        std::string error;
        EXPECT_FALSE(split_session_options(args, s, rest, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
}

class SessionRun : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("zembrik-session-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The test's name keeps the tests of one run apart; this clears what an earlier run with
        // the same seed left.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        previous_ = fs::current_path();
    }
    void TearDown() override {
        // The clip test ends with dir_ as the current folder, and some systems refuse to remove a
        // folder that a process stands in.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }
    int run(std::vector<std::string> args) {
        // The views point into args, which is a copy that lives until run returns.
        std::vector<std::string_view> views(args.begin(), args.end());
        SessionOptions s;
        std::vector<std::string_view> rest;
        FrameOptions f;
        std::string error;
        if (!split_session_options(views, s, rest, error) || !parse_frame_options(rest, f, error)) {
            ADD_FAILURE() << error;
            // No test expects -1, so a parsing error cannot pass for run_session's own refusal, 2.
            return -1;
        }
        return run_session(s, f);
    }
    DrawSurface png(const fs::path& p) {
        DrawSurface s;
        std::string error;
        EXPECT_TRUE(read_png(p.string(), s, error)) << error;
        return s;
    }
    static bool same(const DrawSurface& a, const DrawSurface& b) {
        // The sizes are compared first because std::equal takes b's length on trust and would read
        // past a smaller surface.
        return a.width == b.width && a.height == b.height &&
               std::equal(a.span().begin(), a.span().end(), b.span().begin());
    }
    fs::path dir_, previous_;
};

TEST_F(SessionRun, WritesEveryTickTheLastFrameAndAMovie) {
    const fs::path frames = dir_ / "frames";
    for (const char* movie : {"m.gif", "m.mp4"}) {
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
    // Without movies the loop above wrote nothing, so a run without --movie makes the files that
    // the checks below read.
    if (!movie_output_available()) {
        ASSERT_EQ(run({"--auto", "--ticks", "3", "--out-dir", frames.string(),
                       (dir_ / "last.png").string()}),
                  0);
    }
    EXPECT_TRUE(fs::exists(frames / "frame-0001.png"));
    EXPECT_TRUE(fs::exists(frames / "frame-0002.png"));
    // Frame numbers start at 1, so 3 ticks end with frame-0003.
    EXPECT_FALSE(fs::exists(frames / "frame-0004.png"));
    const DrawSurface last = png(dir_ / "last.png");
    EXPECT_EQ(last.width, 1024);
    EXPECT_EQ(last.height, 768);
    EXPECT_TRUE(same(last, png(frames / "frame-0003.png")));
    // The automatic spin moves the sheet from tick to tick.
    EXPECT_FALSE(same(png(frames / "frame-0001.png"), png(frames / "frame-0003.png")));
}

TEST_F(SessionRun, ViewOptionsAndBadMoviesAreRefused) {
    // Both parsers accept --spin, else run would give -1; it is run_session that refuses a view
    // option in a session.
    EXPECT_EQ(run({"--ticks", "2", "--spin", "1", (dir_ / "o.png").string()}), 2);
    // With movies available the .avi name fails as an output; without them any movie is refused
    // first.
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
    // (412, 384) is 100 pixels left of (512, 384), the centre of the 1024 x 768 screen.
    ASSERT_EQ(run({"--ticks", "2", "--grab", "zoom", "--cursor", "412,384", "--desktop", "#102030",
                   (dir_ / "zoom.png").string()}),
              0);
    const DrawSurface start = png(dir_ / "start.png");
    const DrawSurface zoom = png(dir_ / "zoom.png");
    auto at = [](const DrawSurface& s, int32_t x, int32_t y) {
        return s.pixels[storage_index(s.width, s.height, x, y)];
    };
    EXPECT_NE(at(start, 230, 175), 0x102030u);
    EXPECT_EQ(at(zoom, 230, 175), 0x102030u);
}

#ifdef ZEMBRIK_GLOBE_CLIP
TEST_F(SessionRun, TheClipInTheCurrentFolderPlaysOnThePage) {
    auto inset_changes = [&](const fs::path& folder) {
        fs::current_path(folder);
        const fs::path frames = dir_ / "f";
        // Frames from the first call would otherwise be there for the second call to compare.
        fs::remove_all(frames);
        // Without --auto or --grab the sheet stands still, so a pixel that changes inside the
        // inset comes from the clip.
        EXPECT_EQ(run({"--ticks", "4", "--out-dir", frames.string(), (dir_ / "o.png").string()}),
                  0);
        const DrawSurface first = png(frames / "frame-0001.png");
        const DrawSurface later = png(frames / "frame-0004.png");
        // Inside the video inset, which covers (258, 189)..(512, 384) of the start view.
        bool changed = false;
        // Every fifth pixel each way gives 36 x 46 samples, all at least 9 pixels inside the
        // inset's edges.
        for (int32_t y = 200; y < 380; y += 5) {
            for (int32_t x = 270; x < 500; x += 5) {
                const std::size_t i = storage_index(first.width, first.height, x, y);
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
