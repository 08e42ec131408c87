/*
 * Checks how the mouse enters, switches and leaves grab mode. Moves set flags for two small zones,
 * and a left release with a flag set enters the mode with the style of that zone. While the mode
 * is active a right click swaps rotate and zoom, and a left press leaves it. GrabState carries all
 * of this between calls, and RecordingEffects logs the cursor and window requests as text so that
 * their order can be compared.
 */
#include "interaction/grab_mode.h"
#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrik {
namespace {

const char* name(WindowRole w) {
    return w == WindowRole::panel ? "panel" : "overlay";
}

struct RecordingEffects : GrabEffects {
    std::vector<std::string> calls;
    // Logged as sixteenths, so the expected text does not depend on a screen size.
    void move_cursor_to(ScreenFraction place) override {
        calls.push_back("move " + std::to_string(place.x_sixteenths) + "/16 " +
                        std::to_string(place.y_sixteenths) + "/16");
    }
    void capture_mouse() override { calls.push_back("capture"); }
    void release_capture() override { calls.push_back("release"); }
    void set_topmost(WindowRole w, bool t) override {
        calls.push_back(std::string(t ? "topmost " : "notopmost ") + name(w));
    }
    void set_focus(WindowRole w) override { calls.push_back(std::string("focus ") + name(w)); }
    void show_arrow_cursor() override { calls.push_back("arrow"); }
};

// The order matters as well as the set: the overlay is made topmost and then lowered again after
// the panel is raised, so the panel ends topmost while the overlay ends with the focus. On a 1024
// x 768 overlay, 8/16 and 7/16 give the point (512, 336).
const std::vector<std::string> ENTRY_CALLS = {
    "move 8/16 7/16", "capture",       "topmost overlay",   "focus overlay",
    "focus panel",    "topmost panel", "notopmost overlay", "focus overlay"};

struct ZoneCase {
    int32_t x, y;
    int32_t left, right;
};

TEST(GrabZones, MouseMoveSetsTheFlagOfTheZoneUnderIt) {
    // Both zones include their edges: x 5 to 20 on the left, 120 to 135 on the right, y 5 to 20
    // for both. In 16 bits 65541 and -65531 would both wrap to 5, inside the left zone, so
    // coordinates have to be compared at full width.
    const ZoneCase cases[] = {
        {5, 5, 1, 0},
        {20, 20, 1, 0},
        {4, 5, 0, 0},
        {21, 5, 0, 0},
        {5, 4, 0, 0},
        {5, 21, 0, 0},
        {120, 5, 0, 1},
        {135, 20, 0, 1},
        {119, 10, 0, 0},
        {136, 10, 0, 0},
        {130, 4, 0, 0},
        {130, 21, 0, 0},
        {70, 10, 0, 0},
        // Captured moves left of or above the client area arrive negative and land in
        // no zone; nor do positions a 16-bit half would wrap into one.
        {-3, 10, 0, 0},
        {10, -3, 0, 0},
        {-130, 10, 0, 0},
        {-65531, 10, 0, 0},
        {65541, 10, 0, 0},
        {10, 65541, 0, 0},
    };
    for (const ZoneCase& c : cases) {
        // Fresh for each case, because flags outlast a move and would leak into the next one.
        GrabState grab;
        on_grab_mouse_move(grab, ScreenPoint{c.x, c.y});
        EXPECT_EQ(grab.over_left_zone, c.left) << c.x << "," << c.y;
        EXPECT_EQ(grab.over_right_zone, c.right) << c.x << "," << c.y;
    }
}

// Entering one zone does not clear the flag of the other; a move that lands in neither clears
// both. A fast jump can therefore leave both set, which the entry has to resolve.
TEST(GrabZones, FlagsPersistUntilAMoveOutsideBothZones) {
    GrabState grab;
    on_grab_mouse_move(grab, ScreenPoint{10, 10});
    on_grab_mouse_move(grab, ScreenPoint{125, 10}); // a jump straight into the other zone
    EXPECT_EQ(grab.over_left_zone, 1);
    EXPECT_EQ(grab.over_right_zone, 1);
    on_grab_mouse_move(grab, ScreenPoint{10, 30}); // left zone's columns, below it
    EXPECT_EQ(grab.over_left_zone, 0);
    EXPECT_EQ(grab.over_right_zone, 0);
}

TEST(GrabEntry, ReleaseOverAZoneEntersWithItsStyleAndTheWindowCallsInOrder) {
    struct Case {
        int32_t x;
        int32_t expected_style;
    } cases[] = {{10, ROTATE_STYLE_ROLL}, {128, ROTATE_STYLE_TILT_SPIN}};
    for (const Case& c : cases) {
        GrabState grab;
        grab.grab_kind = GRAB_KIND_ZOOM; // entry always starts rotating
        RecordingEffects fx;
        on_grab_mouse_move(grab, ScreenPoint{c.x, 12});
        on_grab_left_button_up(grab, fx);
        EXPECT_EQ(grab.grab_active, 1);
        EXPECT_EQ(grab.grab_kind, GRAB_KIND_ROTATE);
        EXPECT_EQ(grab.rotate_style, c.expected_style);
        // With the flags cleared on entry, another release does nothing until a move sets one
        // again.
        EXPECT_EQ(grab.over_left_zone, 0);
        EXPECT_EQ(grab.over_right_zone, 0);
        EXPECT_EQ(fx.calls, ENTRY_CALLS);
    }
}

TEST(GrabEntry, BothFlagsSetSelectsStyleTwo) {
    GrabState grab;
    // Starts at the other style, so the expected value must have been written by the entry and
    // cannot be the default.
    grab.rotate_style = ROTATE_STYLE_ROLL;
    grab.over_left_zone = 1;
    grab.over_right_zone = 1;
    RecordingEffects fx;
    on_grab_left_button_up(grab, fx);
    EXPECT_EQ(grab.rotate_style, ROTATE_STYLE_TILT_SPIN);
    EXPECT_EQ(grab.grab_active, 1);
}

TEST(GrabEntry, ReleaseElsewhereDoesNothing) {
    GrabState grab;
    RecordingEffects fx;
    on_grab_mouse_move(grab, ScreenPoint{70, 40});
    on_grab_left_button_up(grab, fx);
    EXPECT_EQ(grab.grab_active, 0);
    EXPECT_EQ(grab.rotate_style, ROTATE_STYLE_TILT_SPIN);
    EXPECT_TRUE(fx.calls.empty());
}

// Off, the click changes nothing; on, each click swaps the kind, so two bring it back.
TEST(GrabMode, RightClickSwitchesKindOnlyWhileActive) {
    GrabState grab;
    on_grab_right_button_down(grab);
    EXPECT_EQ(grab.grab_kind, GRAB_KIND_ROTATE);

    grab.grab_active = 1;
    on_grab_right_button_down(grab);
    EXPECT_EQ(grab.grab_kind, GRAB_KIND_ZOOM);
    on_grab_right_button_down(grab);
    EXPECT_EQ(grab.grab_kind, GRAB_KIND_ROTATE);
}

TEST(GrabMode, LeftClickLeavesKeepingZoomAndReentryRotates) {
    GrabState grab;
    RecordingEffects fx;
    on_grab_mouse_move(grab, ScreenPoint{10, 10});
    on_grab_left_button_up(grab, fx);
    on_grab_right_button_down(grab);
    // Drops the entry calls, so the next comparison sees just those made on leaving.
    fx.calls.clear();

    on_grab_left_button_down(grab, fx);
    EXPECT_EQ(grab.grab_active, 0);
    // The kind outlives the mode, and cursor ticks go on zooming while it stays at zoom. Entering
    // again is what sets it back to rotate.
    EXPECT_EQ(grab.grab_kind, GRAB_KIND_ZOOM);
    EXPECT_EQ(grab.rotate_style, ROTATE_STYLE_ROLL);
    EXPECT_EQ(fx.calls, (std::vector<std::string>{"arrow", "notopmost overlay", "release"}));

    // A second left click while off does nothing.
    fx.calls.clear();
    on_grab_left_button_down(grab, fx);
    EXPECT_TRUE(fx.calls.empty());

    on_grab_mouse_move(grab, ScreenPoint{128, 10});
    on_grab_left_button_up(grab, fx);
    EXPECT_EQ(grab.grab_active, 1);
    EXPECT_EQ(grab.grab_kind, GRAB_KIND_ROTATE);
    EXPECT_EQ(grab.rotate_style, ROTATE_STYLE_TILT_SPIN);
}

} // namespace
} // namespace zembrik
