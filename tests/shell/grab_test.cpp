/*
 * Drives grab mode the way a user does, with mouse messages to the panel, cursor positions and
 * timer ticks on a headless port. A move over one of the two zones, at x 12 or 127, comes before
 * the left-button release that enters the mode, because the move marks the zone. The view then
 * follows the cursor on timer ticks, not on the messages. The tests check the port's recorded
 * calls, its window and cursor state, and the application's grab and view fields.
 */
#include "app_harness.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zembrik::test {
namespace {

// Recorded port calls carry the window as a plain integer, so the roles are converted once for the
// expected lists.
const int32_t PANEL = static_cast<int32_t>(WindowRole::panel);
const int32_t OVERLAY = static_cast<int32_t>(WindowRole::overlay);

std::vector<PortCall> effects_since(const HeadlessPort& port, std::size_t from) {
    std::vector<PortCall> out;
    for (std::size_t i = from; i < port.calls().size(); ++i) {
        // Queries are left out, so the expected lists hold the calls that change something, and an
        // added query breaks no test.
        if (!is_query(port.calls()[i].op)) out.push_back(port.calls()[i]);
    }
    return out;
}

TEST(GrabThroughThePanel, EntryFromEachZoneMovesTheCursorCapturesAndOrdersWindows) {
    struct Case {
        ScreenSize screen;
        int32_t zone_x;
        int32_t style;
        ScreenPoint cursor;
    } cases[] = {
        {{1024, 768}, 12, 1, {512, 336}},
        {{1024, 768}, 127, 2, {512, 336}},
        {{1920, 1080}, 12, 1, {960, 472}},
    };
    // One list serves both screens because the absolute move counts 65536 steps across the screen:
    // 32768 is half the width, 512 of 1024 or 960 of 1920, and 28672 is 0.4375 of the height, 336
    // of 768 or 472 of 1080 (472.5 cut down).
    const std::vector<PortCall> entry = {
        {PortOp::move_cursor_absolute, 32768, 28672},
        {PortOp::capture_mouse},
        {PortOp::set_topmost, OVERLAY, 1},
        {PortOp::set_focus, OVERLAY},
        {PortOp::set_focus, PANEL},
        {PortOp::set_topmost, PANEL, 1},
        {PortOp::set_topmost, OVERLAY, 0},
        {PortOp::set_focus, OVERLAY},
    };
    for (const Case& c : cases) {
        HeadlessPort port(screen_config(c.screen));
        run_app(port, [&](HeadlessPort& p, Application& app) {
            p.panel_mouse(MouseMessage::move, c.zone_x, 7);
            // The mark comes after the move, so the comparison covers what the release alone
            // caused.
            const std::size_t mark = p.calls().size();
            p.panel_mouse(MouseMessage::left_up, c.zone_x, 7);
            EXPECT_EQ(effects_since(p, mark), entry);
            EXPECT_EQ(p.cursor(), c.cursor);
            EXPECT_TRUE(p.captured());
            EXPECT_EQ(p.focus(), WindowRole::overlay);
            EXPECT_TRUE(p.topmost(WindowRole::panel));
            EXPECT_FALSE(p.topmost(WindowRole::overlay));
            EXPECT_EQ(app.grab.grab_active, 1);
            EXPECT_EQ(app.grab.rotate_style, c.style);
        });
    }
}

TEST(GrabThroughThePanel, FirstTickAfterEntrySteersBarely) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.panel_mouse(MouseMessage::move, 12, 12);
        p.panel_mouse(MouseMessage::left_up, 12, 12);
        p.run_next_timer();
        // Entry left the cursor at (512, 336), straight above the centre (512, 384), and style 1
        // turns that direction into a quarter turn of roll.
        EXPECT_NEAR(app.scene.view.roll_angle, -HALF_PI_APPROX, 1e-12);

        p.panel_mouse(MouseMessage::left_down, 600, 300); // captured: anywhere leaves
        // The second entry goes through the other zone and puts the cursor at the same point, now
        // read by style 2: the 48 pixels above the centre tilt the sheet, and no sideways offset
        // means no spin.
        p.panel_mouse(MouseMessage::move, 127, 12);
        p.panel_mouse(MouseMessage::left_up, 127, 12);
        p.run_next_timer();
        EXPECT_NEAR(app.scene.view.tilt_sin, std::sin(-0.5013113), 1e-6);
        EXPECT_NEAR(app.scene.view.spin_sin, 0.0, 1e-9);
    });
}

TEST(GrabThroughThePanel, RightClickZoomsAndLeavingWhileZoomingKeepsZoom) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.panel_mouse(MouseMessage::right_down, 50, 50); // grab off: nothing
        EXPECT_EQ(app.grab.grab_kind, 1);

        p.panel_mouse(MouseMessage::move, 12, 12);
        p.panel_mouse(MouseMessage::left_up, 12, 12);
        // The captured mouse also reports clicks outside the panel, here to the left of it and
        // above it.
        p.panel_mouse(MouseMessage::right_down, -700, -200);
        EXPECT_EQ(app.grab.grab_kind, 2);
        p.set_cursor(512, 284); // 100 above the centre
        p.run_next_timer();
        // The direction from the centre matters, not just how far: 100 pixels above gives 1278,
        // while 100 pixels to the left gives 1907 further down.
        EXPECT_EQ(app.scene.view.view_distance, 1278);

        std::size_t mark = p.calls().size();
        p.panel_mouse(MouseMessage::left_down, -700, -200);
        // The order counts: the arrow and the window order are put back before the capture is let
        // go.
        EXPECT_EQ(effects_since(p, mark), (std::vector<PortCall>{{PortOp::show_arrow_cursor},
                                                                 {PortOp::set_topmost, OVERLAY, 0},
                                                                 {PortOp::release_capture}}));
        EXPECT_FALSE(p.captured());
        EXPECT_EQ(app.grab.grab_kind, 2);

        // Zoom outlives grab mode and overrides the distance slider.
        p.set_cursor(412, 384); // straight left
        p.move_slider(SliderRole::distance, 2500);
        // The slider takes effect at once, and the next tick writes the zoom distance over it.
        EXPECT_EQ(app.scene.view.view_distance, 2500);
        p.run_next_timer();
        EXPECT_EQ(app.scene.view.view_distance, 1907);

        // Entering again rotates.
        p.panel_mouse(MouseMessage::move, 127, 12);
        p.panel_mouse(MouseMessage::left_up, 127, 12);
        EXPECT_EQ(app.grab.grab_kind, 1);
        p.set_cursor(512, 284);
        p.move_slider(SliderRole::distance, 2500);
        p.run_next_timer();
        // With the kind back at rotate, the tick leaves the slider's distance alone.
        EXPECT_EQ(app.scene.view.view_distance, 2500);
    });
}

TEST(GrabThroughThePanel, LosingTheCaptureEndsGrabMode) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        // One round loses the capture while rotating, the other after a right click has switched
        // to zooming.
        for (int32_t zoom_clicks : {0, 1}) {
            p.panel_mouse(MouseMessage::move, 12, 12);
            p.panel_mouse(MouseMessage::left_up, 12, 12);
            ASSERT_EQ(app.grab.grab_active, 1);
            for (int32_t i = 0; i < zoom_clicks; ++i)
                p.panel_mouse(MouseMessage::right_down, 0, 0);
            const std::size_t mark = p.calls().size();
            p.lose_capture();
            EXPECT_EQ(app.grab.grab_active, 0);
            // Unlike leaving by a left click, there is no release_capture, since the capture is
            // already gone.
            EXPECT_EQ(effects_since(p, mark),
                      (std::vector<PortCall>{{PortOp::show_arrow_cursor},
                                             {PortOp::set_topmost, OVERLAY, 0}}));
            // As after a left click: the kind stays (zooming goes on following the cursor).
            EXPECT_EQ(app.grab.grab_kind, zoom_clicks == 1 ? GRAB_KIND_ZOOM : GRAB_KIND_ROTATE);
            // The next left click is an ordinary click, not one that leaves grab mode.
            const std::size_t after = p.calls().size();
            p.panel_mouse(MouseMessage::left_down, 60, 60);
            EXPECT_TRUE(effects_since(p, after).empty());
        }
    });
}

// The two moves touch both zones with none outside them in between, so style 2 must come out
// although the first zone was met first.
TEST(GrabThroughThePanel, BothZoneFlagsSelectStyleTwo) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.panel_mouse(MouseMessage::move, 12, 12);
        p.panel_mouse(MouseMessage::move, 127, 12); // a jump with no move in between
        p.panel_mouse(MouseMessage::left_up, 127, 12);
        EXPECT_EQ(app.grab.rotate_style, 2);
        EXPECT_EQ(app.grab.grab_active, 1);
    });
}

TEST(GrabThroughThePanel, CursorOffTheOverlayOnALargeScreenKeepsTheViewFinite) {
    HeadlessPort port(screen_config({2560, 1440}));
    run_app(port, [](HeadlessPort& p, Application& app) {
        for (int32_t style_zone : {12, 127}) {
            p.panel_mouse(MouseMessage::move, style_zone, 12);
            p.panel_mouse(MouseMessage::left_up, style_zone, 12);
            for (ScreenPoint c : {ScreenPoint{2500, 1400}, ScreenPoint{2559, 0},
                                  ScreenPoint{0, 1439}, ScreenPoint{1300, 800}}) {
                p.set_cursor(c.x, c.y);
                p.run_next_timer();
                const ViewState& v = app.scene.view;
                // The angle, cosine and sine of all three turns are checked, since isfinite
                // rejects NaN as well as infinity, and the message names the cursor position
                // behind it.
                for (double d : {v.tilt_angle, v.tilt_cos, v.tilt_sin, v.spin_angle, v.spin_cos,
                                 v.spin_sin, v.roll_angle, v.roll_cos, v.roll_sin}) {
                    ASSERT_TRUE(std::isfinite(d)) << c.x << "," << c.y;
                }
            }
            // Grab mode must end here, so that the next round enters afresh through the other
            // zone.
            p.panel_mouse(MouseMessage::left_down, 0, 0);
        }
    });
}

} // namespace
} // namespace zembrik::test
