/*
 * Runs the whole application against a headless port that records each request, then checks the
 * order of start-up, the controls, the surfaces and the first frames. Most tests hand run_app a
 * lambda: it sees the scene after start-up and before the first tick, and the clock moves only
 * when it asks the port to run a timer. What the port recorded is read inside the lambda or after
 * run_app returns. Tests that need launch options, messages or an exit code set a script on the
 * port instead, which runs inside the event loop and may close the panel to end it.
 */
#include "app_harness.h"
#include "author_files.h"
#include "fake_clip_decoder.h"
#include "render/frame.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"
#include "shell/app.h"
#include "shell/control_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <memory>
#include <vector>

namespace zembrik::test {
namespace {

// Arguments left out become zero, so an expected row names only the leading values:
// call(PortOp::present, 1024, 768) equals a recorded call whose other three values are 0.
PortCall call(PortOp op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
              int32_t e = 0) {
    return {op, a, b, c, d, e};
}

// Used for failure messages only: one call per line, so a wrong order can be read against the
// expected list.
std::string dump(const std::vector<PortCall>& calls) {
    std::string s;
    for (const PortCall& c : calls)
        s += to_string(c) + "\n";
    return s;
}

TEST(StartUp, CallsThePortInOrderAndDrawsNothingBeforeTheLoop) {
    HeadlessPort port;
    // The empty lambda runs no timer, so a frame drawn by start-up itself would show up as a
    // second present call.
    run_app(port, [](HeadlessPort&, Application&) {});
    const int32_t distance = static_cast<int32_t>(SliderRole::distance);
    const int32_t turn = static_cast<int32_t>(SliderRole::turn);
    // The comparison is exact, so a missing, extra or swapped call fails. The turn slider starts
    // at the middle of its range, 31416 / 2 = 15708; the distance slider starts at 1320.
    const std::vector<PortCall> expected = {
        call(PortOp::attach),
        call(PortOp::create_panel, 869, 293, 147, 142, 1900),
        call(PortOp::create_slider, distance, 1100, 3000, 1320),
        call(PortOp::create_slider, turn, 0, 31416, 15708),
        call(PortOp::create_button, 500, 39, 68, 63, 21),
        call(PortOp::create_overlay, 0, 0, 1024, 768),
        call(PortOp::snapshot_screen, 0, 0, 1024, 768),
        call(PortOp::present, 1024, 768), // the window shows the snapshot
        call(PortOp::create_edit_field, 700, 5, 225, 60, 20),
        call(PortOp::create_edit_field, 701, 5, 250, 60, 20),
        call(PortOp::create_edit_field, 700, 75, 225, 60, 20),
        call(PortOp::create_edit_field, 701, 75, 250, 60, 20),
        call(PortOp::show_panel),
        call(PortOp::start_timer, 100, 40),
        call(PortOp::run_event_loop),
    };
    // effects() leaves out the requests for resources, which is why the list above has none of
    // them; calls() below still holds them.
    EXPECT_EQ(port.effects(), expected) << dump(port.effects());

    // The resources are asked for between the edit fields and showing the panel:
    // publication, then the clip, then the bitmaps.
    std::vector<PortOp> resources;
    // Only requests made after the first edit field and before show_panel are collected. The exact
    // comparison below then asks for each of the three once in that stretch, in this order.
    bool after_fields = false;
    for (const PortCall& c : port.calls()) {
        if (c.op == PortOp::create_edit_field) after_fields = true;
        if (c.op == PortOp::show_panel) break;
        if (after_fields && (c.op == PortOp::publication_resource || c.op == PortOp::clip_decoder ||
                             c.op == PortOp::bitmaps)) {
            resources.push_back(c.op);
        }
    }
    EXPECT_EQ(resources, (std::vector<PortOp>{PortOp::publication_resource, PortOp::clip_decoder,
                                              PortOp::bitmaps}));
}

TEST(StartUp, PanelTextsAndControls) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort&, Application&) {});
    // These texts are C strings, so EXPECT_STREQ compares their characters; EXPECT_EQ would
    // compare pointers.
    EXPECT_STREQ(port.panel().caption, "3D Publication");
    EXPECT_STREQ(port.panel().menu_title, "&About");
    EXPECT_STREQ(port.panel().menu_item, "&About");
    // An ASSERT, because the next line reads element 0 and must not run on an empty list.
    ASSERT_EQ(port.buttons().size(), 1u);
    EXPECT_EQ(port.buttons()[0].text, "Auto");
    EXPECT_EQ(port.slider(SliderRole::distance).client, rect_at(3, 10, 135, 23));
    // The first slider ends at 10 + 23 = 33, so starting the second at 34 leaves one pixel between
    // them.
    EXPECT_EQ(port.slider(SliderRole::turn).client, rect_at(3, 34, 135, 23));
    EXPECT_TRUE(port.panel_shown());
    // The tick timer is already running when start-up is over, while the one for the automatic
    // spin stays off until it is asked for.
    EXPECT_TRUE(port.timer_running(TICK_TIMER_ID));
    EXPECT_FALSE(port.timer_running(AUTO_TIMER_ID));
}

TEST(StartUp, PanelPlacementAndOverlayOnEveryScreen) {
    // The panel, 147 x 142, keeps 8 pixels from the right edge and 333 from the bottom. For 1920 x
    // 1080: 1920 - 147 - 8 = 1765 and 1080 - 142 - 333 = 605; the other two rows follow the same
    // sum.
    struct Case {
        ScreenSize screen;
        int32_t panel_x, panel_y;
    } cases[] = {{{1024, 768}, 869, 293}, {{1920, 1080}, 1765, 605}, {{800, 600}, 645, 125}};
    for (const Case& c : cases) {
        HeadlessPort port(screen_config(c.screen));
        run_app(port, [&](HeadlessPort&, Application& app) {
            // The overlay keeps its size on each screen, even on 800 x 600, which is smaller than
            // the overlay, and the view centre is half of it: 512, 384.
            EXPECT_EQ(app.scene.overlay_width, 1024);
            EXPECT_EQ(app.scene.overlay_height, 768);
            EXPECT_EQ(app.scene.view.centre_x, 512);
            EXPECT_EQ(app.scene.view.centre_y, 384);
            EXPECT_EQ(app.scene.back_buffer.width, 1024);
            EXPECT_EQ(app.scene.desktop_snapshot.height, 768);
        });
        EXPECT_EQ(port.panel().outer, rect_at(c.panel_x, c.panel_y, 147, 142))
            << c.screen.width << "x" << c.screen.height;
        const auto& calls = port.calls();
        // Searched for instead of compared as a list, since the panel's place differs from screen
        // to screen. The last 0 is the unused fifth argument.
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            PortCall{PortOp::create_overlay, 0, 0, 1024, 768, 0}),
                  calls.end());
    }
}

TEST(StartUp, SurfacesFollowTheOverlayActuallyCreated) {
    HeadlessConfig config;
    // The port answers the request for an overlay with a smaller one. Sizes taken from the request
    // would give surfaces of 1024 x 768 and a centre of 512, 384 instead of 400, 300.
    config.created_overlay = rect_at(0, 0, 800, 600);
    HeadlessPort port(config);
    run_app(port, [](HeadlessPort& p, Application& app) {
        EXPECT_EQ(app.scene.overlay_width, 800);
        EXPECT_EQ(app.scene.overlay_height, 600);
        EXPECT_EQ(app.scene.back_buffer.width, 800);
        EXPECT_EQ(app.scene.back_buffer.height, 600);
        EXPECT_EQ(app.scene.desktop_snapshot.width, 800);
        EXPECT_EQ(app.scene.view.centre_x, 400);
        EXPECT_EQ(app.scene.view.centre_y, 300);
        p.run_next_timer();
        EXPECT_EQ(p.last_frame().width, 800);
        // Once the tick is over, back_buffer holds the bare desktop again. The drawn frame
        // therefore has to be read from last_frame, not from the back buffer.
        EXPECT_TRUE(same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot));
    });
}

// Storage of the test's own, as an adapter gives it (Win32: DIB sections).
class RecordingStorage final : public SurfaceStorage {
  public:
    struct Made {
        int32_t width, height;
        std::vector<uint32_t> pixels;
    };
    void make(DrawSurface& surface, int32_t width, int32_t height) override {
        // The entry goes into the deque first and gets its pixels there, so the surface wraps
        // memory that this object owns. The surface is valid only as long as the storage lives.
        Made& m = made.emplace_back(Made{width, height, {}});
        // Both sides are widened before multiplying, so the pixel count is not computed in 32
        // bits. New pixels start at 0.
        m.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
        wrap_surface(surface, m.pixels.data(), width, height);
    }
    // Finds the entry by the address of its pixels, so a surface of the same size made elsewhere
    // does not match. Empty entries are skipped because their data() may be null and would match a
    // surface without pixels. Returns null when nothing matches.
    const Made* holding(const DrawSurface& s) const {
        for (const Made& m : made)
            if (!m.pixels.empty() && m.pixels.data() == s.pixels) return &m;
        return nullptr;
    }
    std::deque<Made> made; // a deque: wrapped pixels stay where they are
};

TEST(StartUp, SurfacesTakeTheirPixelsFromThePortsStorage) {
    // Declared before the port, so it is destroyed after it: the application's surfaces point into
    // these pixels for the whole run.
    RecordingStorage storage;
    HeadlessConfig config;
    config.storage = &storage;
    config.created_overlay = {0, 0, 800, 600};
    HeadlessPort port(config);
    run_app(port, [&](HeadlessPort& p, Application& app) {
        // The rows refer to the application's own surfaces, not to copies; a copy with its own
        // pixels would not be found in the storage.
        const struct {
            const char* name;
            const DrawSurface& surface;
            int32_t width, height;
        } cases[] = {
            {"desktop_snapshot", app.scene.desktop_snapshot, 800, 600},
            {"back_buffer", app.scene.back_buffer, 800, 600},
            {"page_surface", app.scene.page_surface, PAGE_SURFACE_WIDTH, PAGE_SURFACE_HEIGHT},
            {"video_surface", app.scene.video_surface, VIDEO_WIDTH, VIDEO_HEIGHT},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const RecordingStorage::Made* m = storage.holding(c.surface);
            // Guards the two reads through m below. A failed ASSERT leaves only the lambda, so the
            // count after run_app is still checked.
            ASSERT_NE(m, nullptr) << "not made by the port's storage";
            EXPECT_EQ(m->width, c.width);
            EXPECT_EQ(m->height, c.height);
        }
        // Frames are drawn in that storage like in any other.
        p.run_next_timer();
        EXPECT_EQ(p.last_frame().width, 800);
        EXPECT_TRUE(same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot));
    });
    // The four surfaces named above account for all entries. Making one again, at start-up or
    // during the tick, would add a fifth.
    EXPECT_EQ(storage.made.size(), 4u) << "each surface made once";
}

TEST(StartUp, SceneStateBeforeTheFirstTick) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        const ViewState& v = app.scene.view;
        // The sliders' start positions are not copied into the view.
        EXPECT_EQ(v.view_distance, 1024);
        EXPECT_EQ(v.turn_angle, 0);
        EXPECT_EQ(app.scene.page_surface.width, 600);
        EXPECT_EQ(app.scene.page_surface.height, 450);
        EXPECT_EQ(app.scene.video_surface.width, 224);
        EXPECT_EQ(app.scene.video_surface.height, 172);
        EXPECT_EQ(app.scene.publication.header.page_width, 600);
        EXPECT_GT(app.scene.publication.text_length, 0u);
        EXPECT_EQ(app.shell.auto_spin, 0);
        // The snapshot is the screen's top-left 1024 x 768, and back_buffer starts equal.
        const DrawSurface& d = p.desktop();
        const DrawSurface& s = app.scene.desktop_snapshot;
        // The first and last pixels of a 1024 x 768 area and one inside it.
        for (ScreenPoint q : {ScreenPoint{0, 0}, ScreenPoint{1023, 767}, ScreenPoint{300, 500}}) {
            // Each index is worked out from its own surface's size, because the desktop and the
            // snapshot need not be equally large and the same point may then lie at different
            // offsets.
            EXPECT_EQ(s.pixels[storage_index(s.width, s.height, q.x, q.y)],
                      d.pixels[storage_index(d.width, d.height, q.x, q.y)]);
        }
        EXPECT_TRUE(same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot));
        EXPECT_EQ(p.present_count(), 1u); // only the snapshot, no frame yet
    });
}

// Keeps a copy of the one frame it is given.
class KeepSink final : public FrameSink {
  public:
    void present(const DrawSurface& back_buffer, int32_t, int32_t) override {
        // Has to be a copy with its own pixels: the back buffer gets the desktop back after
        // presenting, so a mere reference would show no sheet later.
        frame = clone_surface(back_buffer);
    }
    DrawSurface frame;
};

// The frame tool and the tests prepare their scene with set_up_scene, the application
// with the same steps around its port calls: given the same overlay, publication,
// bitmaps and desktop, both must reach the same state and draw the same first frame.
TEST(StartUp, PreparesTheSceneThatSetUpSceneDoes) {
    for (const Rect created : {Rect{}, rect_at(0, 0, 800, 600)}) {
        SCOPED_TRACE(created.width());
        HeadlessConfig config;
        config.created_overlay = created;
        HeadlessPort port(config);
        run_app(port, [](HeadlessPort& p, Application& app) {
            EmbeddedBitmaps bitmaps;
            auto tool = std::make_unique<Scene>();
            // Overlay size and desktop come from the running application, so both scenes have
            // equal inputs and a difference found below can only come from the preparing steps.
            tool->overlay_width = app.scene.overlay_width;
            tool->overlay_height = app.scene.overlay_height;
            set_up_scene(*tool, embedded_publication(), bitmaps);
            set_desktop(*tool, app.scene.desktop_snapshot);

            EXPECT_EQ(tool->view.centre_x, app.scene.view.centre_x);
            EXPECT_EQ(tool->view.centre_y, app.scene.view.centre_y);
            const PageSize a = app.scene.page_size(), b = tool->page_size();
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.height, b.height);
            EXPECT_EQ(a.half_width, b.half_width);
            EXPECT_TRUE(same_pixels(app.scene.back_buffer, tool->back_buffer));
            EXPECT_TRUE(same_pixels(app.scene.page_surface, tool->page_surface));
            EXPECT_TRUE(same_pixels(app.scene.video_surface, tool->video_surface));
            const PageComposition& pa = app.scene.composition;
            // Equal counts keep the index inside both arrays, and a count above zero keeps the
            // loop from passing without comparing anything.
            ASSERT_EQ(pa.image_surface_count, tool->composition.image_surface_count);
            ASSERT_GT(pa.image_surface_count, 0);
            for (int32_t i = 0; i < pa.image_surface_count; ++i)
                EXPECT_TRUE(same_pixels(pa.image_surfaces[i], tool->composition.image_surfaces[i]))
                    << "image " << i;

            p.run_next_timer();
            tool->view = app.scene.view; // whatever the tick made of it
            KeepSink sink;
            // The application's frame went through its port and this one goes through the sink;
            // both are compared as they were when presented.
            paint_frame(*tool, sink);
            EXPECT_TRUE(same_pixels(p.last_frame(), sink.frame));
        });
    }
}

TEST(StartUp, SnapshotOffASmallScreenIsBlackBeyondIt) {
    HeadlessPort port(screen_config({800, 600}));
    run_app(port, [](HeadlessPort&, Application& app) {
        const DrawSurface& s = app.scene.desktop_snapshot;
        // Column 900 lies right of the 800 wide screen and row 700 below its 600 rows. (799, 599)
        // is the last pixel still on the screen, so it shows where the black must begin.
        EXPECT_EQ(s.pixels[storage_index(s.width, s.height, 900, 100)], 0u);
        EXPECT_EQ(s.pixels[storage_index(s.width, s.height, 100, 700)], 0u);
        EXPECT_NE(s.pixels[storage_index(s.width, s.height, 799, 599)], 0u);
    });
}

TEST(StartUp, FirstTicksDrawTheClipFromFrameOne) {
    FakeClipDecoder clip;
    HeadlessConfig config;
    config.decoder = &clip;
    HeadlessPort port(config);
    std::vector<uint32_t> shown;
    run_app(port, [&](HeadlessPort& p, Application& app) {
        for (int i = 0; i < 4; ++i) {
            p.run_next_timer();
            const DrawSurface& v = app.scene.video_surface;
            // One pixel is enough, since the fake decoder gives each frame number a colour of its
            // own.
            shown.push_back(v.pixels[storage_index(v.width, v.height, 10, 10)]);
        }
    });
    EXPECT_EQ(clip.opened_name, "globe.avi");
    // The first two ticks both show frame 1; from the third on, each tick moves one frame ahead.
    EXPECT_EQ(shown, (std::vector<uint32_t>{
                         FakeClipDecoder::colour_of(1), FakeClipDecoder::colour_of(1),
                         FakeClipDecoder::colour_of(2), FakeClipDecoder::colour_of(3)}));
}

// A clip that does not play is told once, with its file and why; the default clip that
// is simply not there is not (the program has always run without it).
TEST(StartUp, AClipThatDoesNotPlayIsToldOnceWithItsReason) {
    // The same problem can lead to different words: unreadable says "there is no such file" for a
    // named file that is missing, "it cannot be read" for one that exists, and nothing for a
    // missing default clip.
    const struct {
        const char* what;
        bool named;  // --clip gave it
        bool exists; // the file is there
        ClipProblem problem;
        const char* detail;
        std::string said; // after "cannot play the clip FILE: "; empty: nothing said
    } cases[] = {
        {"named and missing", true, false, ClipProblem::unreadable, "", "there is no such file"},
        {"named, not an AVI", true, true, ClipProblem::not_avi, "", "it is not an AVI file"},
        {"found, no decoder", false, true, ClipProblem::no_decoder, "h264",
         "nothing here decodes its video (h264)"},
        {"found, sound first", false, true, ClipProblem::not_video, "",
         "its first stream is not video"},
        {"found, too large", false, true, ClipProblem::too_large, "",
         "its frames are larger than 4096 pixels a side"},
        {"found, unreadable", false, true, ClipProblem::unreadable, "", "it cannot be read"},
        {"default and missing", false, false, ClipProblem::unreadable, "", ""},
        {"plays", true, true, ClipProblem::none, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AuthorFolder folder;
        // The content hardly matters: the fake decoder answers with the refusal set below,
        // whatever the file holds. Only whether the file exists counts.
        if (c.exists) folder.write("clip.avi", "RIFF");
        FakeClipDecoder clip;
        clip.refusal = {c.problem, c.detail};
        HeadlessConfig config;
        config.decoder = &clip;
        HeadlessPort port(config);
        LaunchOptions options;
        options.clip_path = folder.path("clip.avi");
        options.clip_named = c.named;
        ListMessages messages;
        // Built by hand because this test has to pass its own options and message list.
        auto app = std::make_unique<Application>(port, options, &messages);
        port.script = [](HeadlessPort& p) {
            // With a tick every 40 ms this runs ten ticks, enough for a message repeated per tick
            // to show.
            p.advance(400);
            p.close_panel();
        };
        app->start_up();
        EXPECT_EQ(app->run(), 0);
        // The whole text is compared, so a second copy of the message fails as well as a wrong
        // one.
        EXPECT_EQ(messages.text, c.said.empty()
                                     ? std::string()
                                     : "zembrik: cannot play the clip " + folder.path("clip.avi") +
                                           ": " + c.said + "; the video inset stays black\n");
    }
}

TEST(StartUp, AppMainRunsTheLoopAndReturnsItsExitCode) {
    HeadlessPort closing;
    closing.script = [](HeadlessPort& p) {
        p.advance(200);
        p.close_panel();
    };
    EXPECT_EQ(app_main(closing), 0);
    // 200 ms at 40 ms a tick gives five frames, and the snapshot shown at start-up is the one
    // before them.
    EXPECT_EQ(closing.present_count(), 1u + 5u);

    HeadlessPort open;
    EXPECT_EQ(app_main(open), HEADLESS_NO_QUIT); // nothing closed the panel
}

} // namespace
} // namespace zembrik::test
