// Live reload: the poll's decisions on scripted stamps, then the viewer on real files
// saved in place, renamed over, half-written and removed.
#include "app_harness.h"
#include "author_files.h"
#include "resources/fonts/carried_fonts.h"
#include "shell/live_reload.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <map>
#include <string>

namespace zembrik::test {
namespace {

// Stamps as a test sets them; reading is not part of the poll.
class ScriptedFiles final : public FileAccess {
  public:
    // operator[] answers an unknown path with a default stamp and also adds it to the map, so the
    // map shows which files were asked for. NothingWatchedAsksNothing depends on that.
    FileStamp file_stamp(const char* path) override { return stamps[path]; }
    bool read_file(const char*, uint64_t, std::vector<uint8_t>&) override { return false; }
    std::map<std::string, FileStamp> stamps;
};

// A stamp of a file that exists; a default FileStamp, like gone below, stands for a missing one.
FileStamp stamp(uint64_t size, int64_t time) {
    return {true, size, time};
}

// A changed stamp is noted at one poll and acted on at a later one, once two polls in a row have
// found it the same. With 400 ms between polls, a save noted at 400 is therefore loaded at 800.
TEST(LiveReloadPoll, TakesASaveOnceItHoldsStill) {
    struct Step {
        uint32_t at_ms;
        // The stamps both files have when this step's poll comes.
        FileStamp page, picture;
        ReloadStep expected;
        bool then_fail = false; // the reload this step asks for cannot read the page
    };
    // The page's stamps differ in size and time. pic2 has the size of pic, so its time alone must
    // be enough to tell a save.
    const FileStamp a = stamp(100, 1), b = stamp(120, 2), c = stamp(130, 3), d = stamp(140, 4);
    const FileStamp gone{};
    const FileStamp pic = stamp(50, 1), pic2 = stamp(50, 9);
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // In the case of close polls, those at 500 and 799 come less than 400 ms after the one at 400
    // and do not look at the files. b is thus first noted at 800 and loaded at 1200, not at 800.
    // When a file is still being written, each new stamp starts the wait again, but the notice
    // comes once.
    const Case cases[] = {
        {"a save",
         {{400, b, pic, ReloadStep::none},
          {800, b, pic, ReloadStep::reload},
          {1200, b, pic, ReloadStep::none}}},
        {"no save", {{400, a, pic, ReloadStep::none}, {800, a, pic, ReloadStep::none}}},
        {"polls closer than the interval ask nothing",
         {{400, a, pic, ReloadStep::none},
          {500, b, pic, ReloadStep::none},
          {799, b, pic, ReloadStep::none},
          {800, b, pic, ReloadStep::none},
          {1200, b, pic, ReloadStep::reload}}},
        {"still being written: said once",
         {{400, b, pic, ReloadStep::none},
          {800, c, pic, ReloadStep::still_writing},
          {1200, d, pic, ReloadStep::none},
          {1600, d, pic, ReloadStep::reload}}},
        {"a picture saved", {{400, a, pic2, ReloadStep::none}, {800, a, pic2, ReloadStep::reload}}},
        {"a save undone before it held still",
         {{400, b, pic, ReloadStep::none},
          {800, a, pic, ReloadStep::none},
          {1200, a, pic, ReloadStep::none}}},
        {"a failed reload waits for the next save",
         {{400, gone, pic, ReloadStep::none},
          {800, gone, pic, ReloadStep::reload, true},
          {1200, gone, pic, ReloadStep::none},
          {1600, c, pic, ReloadStep::none},
          {2000, c, pic, ReloadStep::reload}}},
        {"the millisecond counter wraps",
         {{UINT32_MAX - 100, b, pic, ReloadStep::none},
          {UINT32_MAX, b, pic, ReloadStep::none},
          {299, b, pic, ReloadStep::reload}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedFiles files;
        LiveReload reload;
        const StampedPath watched[] = {{"page", a}, {"pic", pic}};
        watch_files(reload, watched);
        // The first poll comes at the first tick, 0 here, or just before the first step.
        files.stamps = {{"page", a}, {"pic", pic}};
        // Unsigned subtraction keeps the interval right across the wrap: from UINT32_MAX - 100 to
        // 299 is 400 ms, so that poll is due, while the one at UINT32_MAX comes after just 100 ms
        // and is skipped.
        const uint32_t first = c.steps.front().at_ms - 400;
        EXPECT_EQ(poll_files(reload, files, first), ReloadStep::none);
        for (const Step& s : c.steps) {
            files.stamps = {{"page", s.page}, {"pic", s.picture}};
            EXPECT_EQ(poll_files(reload, files, s.at_ms), s.expected) << "at " << s.at_ms;
            // After the failure the missing page still has the stamp that was tried, so the poll
            // at 1200 asks for nothing. Stamp c at 1600 is a new change and is loaded at 2000.
            if (s.then_fail) {
                EXPECT_TRUE(reload_failed(reload));
            }
        }
    }
}

TEST(LiveReloadPoll, AFailureIsToldOnceUntilAGoodLoad) {
    LiveReload reload;
    const StampedPath watched[] = {{"page", stamp(1, 1)}};
    watch_files(reload, watched);
    // The result says whether to tell the user: true for the first failure, then false until
    // watch_files starts a new watch.
    EXPECT_TRUE(reload_failed(reload));
    EXPECT_FALSE(reload_failed(reload));
    watch_files(reload, watched);
    EXPECT_TRUE(reload_failed(reload));
}

TEST(LiveReloadPoll, NothingWatchedAsksNothing) {
    ScriptedFiles files;
    LiveReload reload;
    EXPECT_EQ(poll_files(reload, files, 0), ReloadStep::none);
    // A single question about any file would have left an entry in the map.
    EXPECT_TRUE(files.stamps.empty());
}

// --- The viewer on real files ----------------------------------------------------------

std::size_t lines_with(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search goes on one character after each hit, so this counts occurrences; they equal
    // lines as long as a message holds the part once.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// A box of fill colour `bgr` (as the mark-up writes it, 0xBBGGRR) covering page pixels
// (60, 45) to (180, 135), and an image of pic.png below it.
std::string box_page(const char* bgr) {
    // The digits are joined to the 0 before and the h after them, so 0000FF becomes 00000FFh.
    // Positions are thousandths of the page: 100 is 60 pixels of a width of 600 and 45 of a height
    // of 450.
    return std::string("<PAGES>1</PAGES>\n<PAPERCOLOR>0F3F3F3h</PAPERCOLOR>\n"
                       "<BOX>1,100,100,200,200,1,0") +
           bgr +
           "h,0h</BOX>\n<BITMAP pic>pic.png,16,8</BITMAP>\n"
           "<IMAGE pic>1,500,500,200,200,0,NO</IMAGE>\n";
}

// (100, 90) lies well inside the box. The surface holds 0xRRGGBB, so the mark-up's 0000FF reads
// back as 0xFF0000.
uint32_t box_pixel(const Application& app) {
    const DrawSurface& s = app.scene.page_surface;
    return s.pixels[storage_index(s.width, s.height, 100, 90)];
}

// Surface 0 belongs to the page's first image. The index is not checked, so the page must have
// one.
uint32_t picture_pixel(const Application& app) {
    const DrawSurface& s = app.scene.composition.image_surfaces[0];
    return s.pixels[storage_index(s.width, s.height, 5, 5)];
}

class LiveReloadRun : public ::testing::Test {
  protected:
    // Tests with several cases call this again between them, so it has to write over whatever the
    // last case left in both files.
    void SetUp() override {
        folder.write("page.txt", box_page("0000FF")); // red
        folder.write("pic.png",
                     encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER));
    }
    // Runs the viewer on page.txt with the script, then closes the panel.
    void run(const std::function<void(HeadlessPort&, Application&)>& script) {
        HeadlessPort port;
        LaunchOptions o;
        o.publication_path = folder.path("page.txt");
        // Each run loads the page into a new viewer. The messages belong to the fixture and keep
        // growing from run to run.
        auto app = std::make_unique<Application>(port, o, &messages);
        // A failed ASSERT returns from run, not from the test that called it.
        ASSERT_TRUE(app->open_page_file());
        port.script = [&](HeadlessPort& p) {
            // These tests look at the scene and the messages, not at the port's calls.
            p.set_recording(false);
            p.advance(200);
            script(p, *app);
            p.close_panel();
        };
        app->start_up();
        EXPECT_EQ(app->run(), 0);
    }
    AuthorFolder folder;
    ListMessages messages;
};

TEST_F(LiveReloadRun, ASaveShowsWithinASecond) {
    struct Case {
        const char* what;
        std::function<void(AuthorFolder&)> save;
        // These colours are 0xRRGGBB while box_page takes 0xBBGGRR: FF0000 in the mark-up is
        // expected as 0x0000FF, and green reads the same both ways.
        uint32_t box, picture;
    };
    const Case cases[] = {
        {"written in place", [](AuthorFolder& f) { f.write("page.txt", box_page("00FF00")); },
         0x00FF00, PICTURE_COLOUR},
        {"renamed over",
         [](AuthorFolder& f) { f.write_and_rename("page.txt", box_page("FF0000")); }, 0x0000FF,
         PICTURE_COLOUR},
        {"a picture saved",
         [](AuthorFolder& f) {
             f.write("pic.png", encode_picture(PictureKind::png, 16, 8, 0x102030, PICTURE_CORNER));
         },
         0xFF0000, 0x102030},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // The exact comparison below needs the text of this case alone.
        messages.text.clear();
        run([&](HeadlessPort& p, Application& app) {
            EXPECT_EQ(box_pixel(app), 0xFF0000u);
            EXPECT_EQ(picture_pixel(app), PICTURE_COLOUR);
            c.save(folder);
            // The save is noted at the next poll and loaded at the one after, so two intervals of
            // 400 ms are enough and 1000 ms leaves some over.
            p.advance(1000);
            EXPECT_EQ(box_pixel(app), c.box);
            EXPECT_EQ(picture_pixel(app), c.picture);
        });
        // The whole text is compared: one save gives one reload and no other message.
        EXPECT_EQ(messages.text, "zembrik: reloaded " + folder.path("page.txt") + "\n");
    }
}

TEST_F(LiveReloadRun, AReloadKeepsTheView) {
    // Two runs with the same input, one with a save half-way: the views end the same.
    ViewState views[2];
    int32_t auto_spin[2] = {};
    bool auto_timer[2] = {};
    uint32_t boxes[2] = {};
    for (int with_save = 0; with_save < 2; ++with_save) {
        // The second run needs the red page back, or its save would not change the box.
        SetUp();
        run([&](HeadlessPort& p, Application& app) {
            p.move_slider(SliderRole::distance, 1500);
            p.move_slider(SliderRole::turn, 9000);
            p.click_button(AUTO_BUTTON_ID);
            p.advance(600);
            if (with_save == 1) folder.write("page.txt", box_page("00FF00"));
            // Both runs advance by the same times, so Auto takes the same number of steps in each.
            // A reload that restarted or skipped the spin would leave a different angle.
            p.advance(1000);
            views[with_save] = app.scene.view;
            auto_spin[with_save] = app.shell.auto_spin;
            auto_timer[with_save] = p.timer_running(AUTO_TIMER_ID);
            // The sheet may show its back now: the record tells what the page holds.
            boxes[with_save] =
                app.scene.publication().table(BOX_TABLE).record<BoxRecord>(0).fill_colour;
        });
    }
    EXPECT_NE(boxes[0], boxes[1]); // the save did reload
    EXPECT_EQ(views[1].view_distance, views[0].view_distance);
    EXPECT_EQ(views[1].turn_angle, views[0].turn_angle);
    // Two views at zero would match as well, so this shows that the slider had an effect to lose.
    EXPECT_NE(views[1].turn_angle, 0);
    EXPECT_EQ(views[1].spin_angle, views[0].spin_angle);
    EXPECT_NE(views[1].spin_angle, 0.0); // Auto turned it
    EXPECT_EQ(views[1].tilt_angle, views[0].tilt_angle);
    EXPECT_EQ(views[1].roll_angle, views[0].roll_angle);
    EXPECT_EQ(auto_spin[1], 1);
    EXPECT_TRUE(auto_timer[1]);
}

// A save that changes the page size: the reloaded scene is made for the new size (its
// curl angles too), and the page still turns.
TEST_F(LiveReloadRun, AReloadRemakesWhatTheNewPageSizeNeeds) {
    run([&](HeadlessPort& p, Application& app) {
        p.move_slider(SliderRole::turn, 9000);
        // The curve fits the first page size here, so the same check after the reload shows that
        // it was made again for the new one.
        EXPECT_TRUE(app.scene.curl_curve().fits(app.scene.page_size()));
        // Positions are thousandths of the page, so the image shrinks with it, from 120 pixels
        // wide to 80.
        folder.write("page.txt", "<SIZE>400,300</SIZE>" + box_page("00FF00"));
        p.advance(1000);
        EXPECT_EQ(app.scene.page_size().width, 400);
        EXPECT_EQ(app.scene.page_size().half_width, 200);
        EXPECT_TRUE(app.scene.curl_curve().fits(app.scene.page_size()));
        EXPECT_EQ(app.scene.composition.image_surface_count, 1);
        EXPECT_EQ(app.scene.composition.image_surfaces[0].width, 80); // 200 units of 400
    });
    EXPECT_EQ(messages.text, "zembrik: reloaded " + folder.path("page.txt") + "\n");
}

TEST_F(LiveReloadRun, AHalfWrittenPageKeepsTheLastGoodOneAndSaysSoOnce) {
    const std::string next = box_page("00FF00");
    run([&](HeadlessPort& p, Application& app) {
        // A slow save: a third more each poll.
        for (std::size_t part = 1; part <= 3; ++part) {
            // Multiplying before dividing makes the third part exactly the whole page, with no
            // byte lost to rounding.
            folder.write("page.txt", next.substr(0, next.size() * part / 3));
            // One interval for each part, so every poll finds a stamp it has not seen. Even the
            // complete file is not shown at once, since its stamp has yet to hold still.
            p.advance(RELOAD_POLL_MS);
            EXPECT_EQ(box_pixel(app), 0xFF0000u) << "part " << part;
        }
        // The finished file needs one more poll with an unchanged stamp; two intervals cover it.
        p.advance(2 * RELOAD_POLL_MS);
        EXPECT_EQ(box_pixel(app), 0x00FF00u);
    });
    // Two polls in a row find the file changed again, but the notice comes once for the whole
    // save.
    EXPECT_EQ(lines_with(messages.text, "is still being written; keeping the last good page"), 1u)
        << messages.text;
    EXPECT_EQ(lines_with(messages.text, "reloaded"), 1u) << messages.text;
}

// A save that makes the page too large (and one that reloads the page with images
// past the budget) keeps the viewer running: the last good page, or the new one with
// those images undrawn, never an exception out of the reload.
TEST_F(LiveReloadRun, APageGrownTooLargeKeepsTheLastGoodOne) {
    run([&](HeadlessPort& p, Application& app) {
        folder.write("page.txt", box_page("00FF00"));
        // One byte past the limit. resize_file fills the added length with zeros, so the mark-up
        // in front is still good and the size alone is at fault.
        std::filesystem::resize_file(folder.path("page.txt"), MAX_PUBLICATION_BYTES + 1);
        // Several polls pass after the refusal, so a message repeated at each of them would show
        // in the count below.
        p.advance(3000);
        EXPECT_EQ(box_pixel(app), 0xFF0000u);
        // The page's picture, then 63 images of 4096 x 4096: as many as a page holds.
        std::string huge = box_page("FF0000");
        // On a 600 x 450 page, 6826 thousandths of the width are 4095.6 pixels and 9102 of the
        // height 4095.9, which round to 4096 each.
        for (int i = 0; i < 63; ++i)
            huge += "<IMAGE pic>1,0,0,6826,9102,0,NO</IMAGE>\n";
        folder.write("page.txt", huge);
        p.advance(1000);
        // The page is reloaded although its large images are refused, and the small picture before
        // them is still drawn.
        EXPECT_EQ(box_pixel(app), 0x0000FFu);
        EXPECT_EQ(picture_pixel(app), PICTURE_COLOUR);
    });
    EXPECT_EQ(lines_with(messages.text, " is larger than the largest publication, 4194304 bytes; "
                                        "keeping the last good page"),
              1u)
        << messages.text;
    // None of the 63 fits in what is left of the budget, and each gets a message of its own.
    EXPECT_EQ(lines_with(messages.text, "pixels, more than is left of the page's"), 63u)
        << messages.text;
    EXPECT_EQ(lines_with(messages.text, "reloaded"), 1u) << messages.text;
}

TEST_F(LiveReloadRun, APictureThatAppearsLaterIsShown) {
    folder.remove("pic.png");
    run([&](HeadlessPort& p, Application& app) {
        // An image whose file is missing still has its surface, filled with 0, and the missing
        // file is watched like the others.
        EXPECT_EQ(picture_pixel(app), 0u);
        // The bytes are a BMP under a .png name: the kind is told from the content, not from the
        // ending.
        folder.write("pic.png",
                     encode_picture(PictureKind::bmp, 16, 8, PICTURE_COLOUR, PICTURE_CORNER));
        p.advance(1000);
        EXPECT_EQ(picture_pixel(app), PICTURE_COLOUR);
    });
    // This message comes from the first load; the reload finds the file and does not repeat it.
    EXPECT_EQ(lines_with(messages.text, "cannot read picture file"), 1u) << messages.text;
    EXPECT_EQ(lines_with(messages.text, "reloaded"), 1u) << messages.text;
}

TEST_F(LiveReloadRun, AFontFileSavedBesideThePageIsShown) {
    folder.write("page.txt", "<PAGES>1</PAGES><FONT f>face.ttf,40</FONT><STRING s>Hg</STRING>"
                             "<TEXT s>1,100,100,600,1,f,300,0h,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>");
    const auto bytes = [](int face) {
        // The span points at the carried font's own bytes; they are copied into a string, which
        // folder.write takes.
        const std::span<const uint8_t> b = carried_faces()[static_cast<std::size_t>(face)].bytes;
        return std::string(b.begin(), b.end());
    };
    run([&](HeadlessPort& p, Application& app) {
        ASSERT_EQ(app.scene.texts.blocks.size(), 1u);
        // A size of 16 counted in 64ths, not the 40 the page asks for, because that belongs to the
        // missing file.
        EXPECT_EQ(app.scene.texts.blocks[0].size, 16 * 64) << "the default, for a missing file";
        folder.write("face.ttf", bytes(1)); // serif
        p.advance(1000);
        ASSERT_EQ(app.scene.texts.blocks.size(), 1u);
        // Compared as paths, so that either kind of separator matches on Windows.
        EXPECT_EQ(std::filesystem::path(app.scene.texts.blocks[0].face_source),
                  std::filesystem::path(folder.path("face.ttf")));
        // This has to be a copy, because the next reload replaces the text blocks.
        const std::vector<uint8_t> serif = app.scene.texts.blocks[0].layout.mask.alpha;
        folder.write("face.ttf", bytes(2)); // mono, saved over it
        p.advance(1000);
        ASSERT_EQ(app.scene.texts.blocks.size(), 1u);
        // The file's name is the same as before, so a different mask shows that the font was read
        // again and not kept by name.
        EXPECT_NE(app.scene.texts.blocks[0].layout.mask.alpha, serif);
    });
    EXPECT_EQ(lines_with(messages.text, "no font file beside the page"), 1u) << messages.text;
    EXPECT_EQ(lines_with(messages.text, "reloaded"), 2u) << messages.text;
}

TEST_F(LiveReloadRun, APictureThatTurnsBadKeepsTheLastGoodOneAndSaysSo) {
    const std::vector<uint8_t> good =
        encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
    struct Case {
        const char* what;
        std::function<void(AuthorFolder&)> spoil;
        const char* said;
    };
    const Case cases[] = {
        {"deleted", [](AuthorFolder& f) { f.remove("pic.png"); }, "cannot read picture file"},
        {"cut short",
         [&](AuthorFolder& f) {
             // In a PNG file the signature and the header chunk end at byte 33, so 40 bytes are
             // enough to be known as a PNG, and the failure comes later, in decoding.
             f.write("pic.png", std::vector<uint8_t>(good.begin(), good.begin() + 40));
         },
         "cannot be decoded"},
        {"not a picture", [](AuthorFolder& f) { f.write("pic.png", "hello"); },
         "is not a BMP, PNG or JPEG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        messages.text.clear();
        run([&](HeadlessPort& p, Application& app) {
            c.spoil(folder);
            p.advance(1000);
            EXPECT_EQ(picture_pixel(app), PICTURE_COLOUR);
            // A page saved while the picture is still bad keeps it as well.
            folder.write("page.txt", box_page("00FF00"));
            // This reload is caused by the page alone. It builds a new scene, and the last good
            // picture has to be carried over into it.
            p.advance(1000);
            EXPECT_EQ(box_pixel(app), 0x00FF00u);
            EXPECT_EQ(picture_pixel(app), PICTURE_COLOUR);
            folder.write("pic.png",
                         encode_picture(PictureKind::png, 16, 8, 0x102030, PICTURE_CORNER));
            p.advance(1000);
            EXPECT_EQ(picture_pixel(app), 0x102030u);
        });
        // Each case makes three saves and so three reloads. The picture is bad in the first two,
        // and each of those says so.
        EXPECT_EQ(lines_with(messages.text, c.said), 2u) << messages.text;
        EXPECT_EQ(lines_with(messages.text, "; keeping the last good picture\n"), 2u)
            << messages.text;
        EXPECT_EQ(lines_with(messages.text, "reloaded"), 3u) << messages.text;
    }
}

// A page that cannot be read, or that grew past the largest publication, leaves the
// last good page shown and is said once; the next good save shows again.
TEST_F(LiveReloadRun, APageThatCannotBeShownKeepsTheLastGoodOneAndSaysSoOnce) {
    struct Case {
        const char* what;
        std::function<void(AuthorFolder&)> spoil;
        const char* before_path;
        const char* after_path;
    };
    const Case cases[] = {
        {"missing", [](AuthorFolder& f) { f.remove("page.txt"); }, "zembrik: cannot read ",
         "; keeping the last good page\n"},
        {"past the size limit",
         [](AuthorFolder& f) {
             // The mark-up is good and spaces alone push it past the limit, so the refusal is
             // about size, not content.
             f.write("page.txt", box_page("00FF00") + std::string(MAX_PUBLICATION_BYTES, ' '));
         },
         "zembrik: ",
         " is larger than the largest publication, 4194304 bytes; keeping the last good page\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        messages.text.clear();
        run([&](HeadlessPort& p, Application& app) {
            c.spoil(folder);
            // Long enough for several polls, so a refusal told more than once would break the
            // exact comparison at the end.
            p.advance(3000);
            EXPECT_EQ(box_pixel(app), 0xFF0000u);
            // The old page keeps its image as well as its box; nothing of the scene is taken down
            // before the new page is known to be good.
            EXPECT_EQ(app.scene.composition.image_surface_count, 1);
            folder.write("page.txt", box_page("00FF00"));
            p.advance(1000);
            EXPECT_EQ(box_pixel(app), 0x00FF00u);
        });
        // One refusal, then one reload, and nothing before, between or after them.
        EXPECT_EQ(messages.text, c.before_path + folder.path("page.txt") + c.after_path +
                                     "zembrik: reloaded " + folder.path("page.txt") + "\n");
    }
}

TEST_F(LiveReloadRun, AnEmptyPageFileIsAWarning) {
    run([&](HeadlessPort& p, Application& app) {
        // Unlike a missing file, an empty one counts as a page that can be read: it replaces the
        // old page, and the author gets a warning.
        folder.write("page.txt", "");
        p.advance(1000);
        EXPECT_EQ(box_pixel(app), 0xFFFFFFu); // bare paper, white without a PAPERCOLOR
    });
    EXPECT_NE(
        messages.text.find(folder.path("page.txt") + ":1:1: warning: the publication is empty"),
        std::string::npos)
        << messages.text;
}

} // namespace
} // namespace zembrik::test
