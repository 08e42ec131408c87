/*
 * Drives the application through a headless port and checks what sliders, buttons, timer ticks and
 * destruction do to the view and to the log of port calls. Each test hands run_app a script that
 * acts on the port as a user or the clock would, then reads the application's state. Where calls
 * matter, the script notes the length of the log first and looks only at what was added after it.
 * Every run builds its own port, so no view, timer or log entry carries over from one case to the
 * next.
 */
#include "app_harness.h"
#include "fake_clip_decoder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zembrik::test {
namespace {

// Queries are dropped, so the expected lists name only calls that change something and stay valid
// if the application asks the port more often. A start index equal to the log's length gives an
// empty list.
std::vector<PortOp> ops_since(const HeadlessPort& port, std::size_t from) {
    std::vector<PortOp> out;
    const auto& calls = port.calls();
    for (std::size_t i = from; i < calls.size(); ++i) {
        if (!is_query(calls[i].op)) out.push_back(calls[i].op);
    }
    return out;
}

TEST(Sliders, TurnSliderEdgeValues) {
    // Two borders are pinned here. The side changes between 15708 and 15709, and the angle falls
    // to 0 above 31400 while the side stays right: 31400 gives 31400, 31401 gives 0. The thumb
    // still shows 31401, so slider and view may differ at the top end.
    struct Case {
        int32_t position;
        int32_t turn_angle;
        TurnSide turn_side;
        int32_t thumb; // what the slider keeps showing
    } cases[] = {
        {0, 0, TurnSide::left, 0},
        {1, 1, TurnSide::left, 1},
        {15708, 15708, TurnSide::left, 15708},
        {15709, 15709, TurnSide::right, 15709},
        {31400, 31400, TurnSide::right, 31400},
        {31401, 0, TurnSide::right, 31401},
        {31416, 0, TurnSide::right, 31416},
        {40000, 0, TurnSide::right, 31416}, // clamped by the slider itself
        {-5, 0, TurnSide::left, 0},
    };
    for (const Case& c : cases) {
        HeadlessPort port;
        run_app(port, [&](HeadlessPort& p, Application& app) {
            p.move_slider(SliderRole::turn, c.position);
            EXPECT_EQ(app.scene.view.turn_angle, c.turn_angle) << c.position;
            EXPECT_EQ(app.scene.view.turn_side, c.turn_side) << c.position;
            EXPECT_EQ(p.slider(SliderRole::turn).position, c.thumb) << c.position;
        });
    }
}

TEST(Sliders, DistanceSliderEndsAndTheImmediateFrame) {
    // The last two positions lie outside the range and land on its ends: 100 becomes 1100 and 9000
    // becomes 3000.
    struct Case {
        int32_t position, distance;
    } cases[] = {{1100, 1100}, {3000, 3000}, {2000, 2000}, {100, 1100}, {9000, 3000}};
    for (const Case& c : cases) {
        HeadlessPort port;
        run_app(port, [&](HeadlessPort& p, Application& app) {
            const std::size_t mark = p.calls().size();
            const uint64_t frames = p.present_count();
            p.move_slider(SliderRole::distance, c.position);
            EXPECT_EQ(app.scene.view.view_distance, c.distance);
            // A move shows at once: the panel, then the overlay with one new frame.
            EXPECT_EQ(ops_since(p, mark),
                      (std::vector<PortOp>{PortOp::repaint, PortOp::repaint, PortOp::present}));
            EXPECT_EQ(p.present_count(), frames + 1);
            // The frame is drawn into back_buffer, so equality with the snapshot shows that the
            // desktop was put back after presenting.
            EXPECT_TRUE(same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot));
        });
    }
}

TEST(AutoButton, TwoClicksSwapTheTimersAndKeepTheView) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        std::size_t mark = p.calls().size();
        p.click_button(AUTO_BUTTON_ID);
        // Timer 200 with a period of 40 ms, which the advance calls below count in.
        EXPECT_EQ(p.effects().back(), (PortCall{PortOp::start_timer, 200, 40}));
        EXPECT_EQ(ops_since(p, mark),
                  (std::vector<PortOp>{PortOp::kill_timer, PortOp::start_timer}));
        EXPECT_EQ(app.shell.auto_spin, 1);
        EXPECT_FALSE(p.timer_running(TICK_TIMER_ID));
        EXPECT_TRUE(p.timer_running(AUTO_TIMER_ID));

        // One tick adds 1000 to the turn angle, so this tick and the four periods that follow end
        // at 5 * 1000 = 5000.
        p.run_next_timer();
        EXPECT_EQ(app.scene.view.view_distance, 1034);
        EXPECT_EQ(app.scene.view.turn_angle, 1000);
        p.advance(40 * 4);
        // A copy, not a reference: the later comparisons need the view as it was before the second
        // click.
        const ViewState spun = app.scene.view;
        EXPECT_EQ(spun.turn_angle, 5000);

        mark = p.calls().size();
        p.click_button(AUTO_BUTTON_ID);
        EXPECT_EQ(ops_since(p, mark),
                  (std::vector<PortOp>{PortOp::kill_timer, PortOp::start_timer}));
        // This reads the unfiltered log, so the kill has to be the very first call after the
        // click, with not even a query ahead of it.
        EXPECT_EQ(p.calls()[mark], (PortCall{PortOp::kill_timer, 200}));
        EXPECT_EQ(app.shell.auto_spin, 0);
        EXPECT_TRUE(p.timer_running(TICK_TIMER_ID));
        EXPECT_FALSE(p.timer_running(AUTO_TIMER_ID));

        // Cursor ticks with grab mode off leave the view where the spin left it.
        p.advance(40 * 3);
        EXPECT_EQ(app.scene.view.turn_angle, spun.turn_angle);
        EXPECT_EQ(app.scene.view.view_distance, spun.view_distance);
        EXPECT_EQ(app.scene.view.tilt_angle, spun.tilt_angle);
    });
}

TEST(AutoButton, SliderMoveDuringTheSpinIsWhereTheNextTickGoesOn) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.click_button(AUTO_BUTTON_ID);
        // The spin keeps no position of its own: it steps on from the view the sliders wrote,
        // 20000 + 1000 = 21000 and 1500 + 10 = 1510.
        p.move_slider(SliderRole::turn, 20000);
        p.move_slider(SliderRole::distance, 1500);
        p.run_next_timer();
        EXPECT_EQ(app.scene.view.turn_angle, 21000);
        EXPECT_EQ(app.scene.view.view_distance, 1510);
    });
}

TEST(AutoButton, OtherButtonIdsDoNothing) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        const std::size_t mark = p.calls().size();
        // Calls the handler directly with an id other than AUTO_BUTTON_ID. The whole log is
        // compared, so even a query would fail the test.
        app.on_button_clicked(501);
        EXPECT_EQ(p.calls().size(), mark);
        EXPECT_EQ(app.shell.auto_spin, 0);
    });
}

TEST(Ticks, EveryTickPresentsOneCompleteFrameAndWritesTheHitField) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        // This point lies inside the sheet's area, so the first Miss comes from the missing
        // previous frame and not from the cursor's place.
        p.set_cursor(512, 384);
        const uint64_t before = p.present_count();
        p.run_next_timer();
        // The hit test looks at the sheet of the previous frame: none before the first.
        EXPECT_STREQ(p.hit_text(), "Miss");
        p.run_next_timer();
        EXPECT_STREQ(p.hit_text(), "Hit");
        p.set_cursor(100, 100);
        p.run_next_timer();
        EXPECT_STREQ(p.hit_text(), "Miss");
        EXPECT_EQ(p.present_count(), before + 3);
        EXPECT_TRUE(same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot));

        // The frame holds the paper sheet over the desktop: outside the sheet's
        // quadrilateral (219..805 x 164..604) the desktop shows unchanged.
        const DrawSurface& f = p.last_frame();
        const DrawSurface& d = app.scene.desktop_snapshot;
        // Goes through storage_index because x and y are screen coordinates, while the pixel array
        // has its own row order.
        auto at = [](const DrawSurface& s, int32_t x, int32_t y) {
            return s.pixels[storage_index(s.width, s.height, x, y)];
        };
        EXPECT_EQ(at(f, 100, 100), at(d, 100, 100));
        EXPECT_EQ(at(f, 900, 700), at(d, 900, 700));
        EXPECT_NE(at(f, 700, 560), at(d, 700, 560));
    });
}

TEST(Ticks, ExposeComposesAFrameWithTheCurrentView) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.run_next_timer();
        const uint64_t frames = p.present_count();
        p.expose_overlay();
        EXPECT_EQ(p.present_count(), frames + 1);
        EXPECT_TRUE(same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot));
    });
}

TEST(Destroy, ReleasesInOrderAndEndsWithExitCodeZero) {
    struct Case {
        bool automatic;
        bool grabbing;
        // Timer 100 is killed in both cases, although the automatic mode has already stopped it;
        // timer 200 is killed only when the spin is on. The capture is released even if nothing
        // was grabbed, and the quit comes last.
        std::vector<PortCall> tail;
    } cases[] = {
        {false,
         false,
         {{PortOp::kill_timer, 100}, {PortOp::release_capture}, {PortOp::post_quit, 0}}},
        {true,
         true,
         {{PortOp::kill_timer, 100},
          {PortOp::kill_timer, 200},
          {PortOp::release_capture},
          {PortOp::post_quit, 0}}},
    };
    for (const Case& c : cases) {
        // Declared before the port, which gets a pointer to it through the config, so the decoder
        // outlives its user.
        FakeClipDecoder clip;
        HeadlessConfig config;
        config.decoder = &clip;
        HeadlessPort port(config);
        const int32_t code = run_app(port, [&](HeadlessPort& p, Application& app) {
            if (c.automatic) p.click_button(AUTO_BUTTON_ID);
            if (c.grabbing) {
                p.panel_mouse(MouseMessage::move, 10, 10);
                p.panel_mouse(MouseMessage::left_up, 10, 10);
                // A failed ASSERT leaves only this lambda; the checks after run_app are still
                // reached.
                ASSERT_TRUE(p.captured());
            }
            // Three periods of 40 ms, so the teardown meets an application that has already drawn
            // frames.
            p.advance(120);
            const std::size_t mark = p.calls().size();
            p.close_panel();
            const std::vector<PortCall> all = p.calls();
            std::vector<PortCall> tail;
            for (std::size_t i = mark; i < all.size(); ++i) {
                if (!is_query(all[i].op)) tail.push_back(all[i]);
            }
            EXPECT_EQ(tail, c.tail);
            EXPECT_EQ(clip.closes, 1);
            EXPECT_EQ(app.scene.page_surface.pixels, nullptr);
            EXPECT_EQ(app.scene.composition.image_surface_count, 0);
            EXPECT_FALSE(p.captured());

            // Nothing runs after the destroy: no tick, no frame.
            const uint64_t frames = p.present_count();
            // Ten periods long, so a timer left running would show up as extra frames.
            p.advance(400);
            p.expose_overlay();
            EXPECT_EQ(p.present_count(), frames);
        });
        EXPECT_EQ(code, 0);
        EXPECT_TRUE(port.quit_posted());
    }
}

TEST(Destroy, DestroyHandlerRunsOnce) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        // The first call does the real teardown and is logged before the mark. After it, both a
        // repeated destroy and a late timer message must return without touching the port at all.
        app.on_panel_destroy();
        const std::size_t mark = p.calls().size();
        app.on_panel_destroy(); // a second destroy from a confused adapter
        app.on_timer(TICK_TIMER_ID, 0);
        EXPECT_EQ(p.calls().size(), mark);
    });
}

} // namespace
} // namespace zembrik::test
