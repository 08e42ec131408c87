/*
 * Checks what one timer tick does to the view and in which order it asks for effects. An automatic
 * tick advances angles, turn and distance by fixed steps; a cursor tick derives them from the
 * cursor's offset to the overlay centre, as grab kind and style direct. TickState carries the
 * sweep direction and the cursor axis from tick to tick. The step functions are tested directly
 * first, then on_tick with a fake that logs its calls.
 */
#include "interaction/tick.h"

#include "tests/geometry/start_view.h"
#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zembrik {
namespace {

constexpr double EPS = 1e-6;

using test::start_view;

// Takes dy as positive upward, while screen y grows downward, hence the minus. The centre is that
// of start_view, so (0, 48) becomes (512, 336).
ScreenPoint at_offset(int32_t dx, int32_t dy) {
    return {512 + dx, 384 - dy};
}

// Logs the calls in order and hands out the cursor the test has set. Nothing is painted, so page
// geometry stays as the test filled it.
struct FakeTickEffects : TickEffects {
    ScreenPoint cursor;
    std::vector<std::string> calls;
    void start_video_clock(uint32_t t) override { calls.push_back("clock " + std::to_string(t)); }
    void advance_video() override { calls.push_back("video"); }
    ScreenPoint cursor_position() override {
        calls.push_back("cursor");
        return cursor;
    }
    void repaint_panel() override { calls.push_back("panel"); }
    void show_hit_text(const char* text) override { calls.push_back(std::string("hit ") + text); }
    void repaint_overlay() override { calls.push_back("overlay"); }
};

void expect_pair(double angle, double c, double s) {
    EXPECT_NEAR(c, std::cos(angle), 1e-12);
    EXPECT_NEAR(s, std::sin(angle), 1e-12);
}

// The steps are pi / 100 for tilt, pi / 150 for spin and pi / 200 for roll, which starts at -1.57:
// -1.57 + 0.0157080 = -1.5542920. Distance goes from 1024 to 1034, as a new TickState is rising.
TEST(AutomaticTick, FirstTickFromTheStartValues) {
    ViewState v = start_view();
    TickState t;
    automatic_view_step(v, t);
    EXPECT_NEAR(v.tilt_angle, 0.0314159, EPS);
    EXPECT_NEAR(v.spin_angle, 0.0209440, EPS);
    EXPECT_NEAR(v.roll_angle, -1.5542920, EPS);
    expect_pair(v.tilt_angle, v.tilt_cos, v.tilt_sin);
    expect_pair(v.spin_angle, v.spin_cos, v.spin_sin);
    expect_pair(v.roll_angle, v.roll_cos, v.roll_sin);
    EXPECT_EQ(v.turn_angle, 1000);
    EXPECT_EQ(v.view_distance, 1034);
    EXPECT_EQ(v.turn_side, TurnSide::left);
}

// After 300 ticks tilt is 300 * pi / 100 = 3 * pi and spin 2 * pi. Unlike the cursor-driven
// rotation, this path stores the angles unreduced.
TEST(AutomaticTick, AnglesGrowWithoutReduction) {
    ViewState v = start_view();
    TickState t;
    for (int i = 0; i < 300; ++i)
        automatic_view_step(v, t);
    EXPECT_NEAR(v.tilt_angle, 3 * 3.14159265358979, 1e-9);
    EXPECT_NEAR(v.spin_angle, 2 * 3.14159265358979, 1e-9);
}

// The turn grows by 1000 and restarts at exactly 0, carrying no remainder. From 15708 it reaches
// 30708 after 15 ticks, and the 16th would make 31708 but gives 0, while 31000 in the other case
// is still kept. The restart leaves turn_side alone.
TEST(AutomaticTick, TurnCycles) {
    struct Case {
        int32_t start;
        int32_t first;
        int32_t last_before_zero;
        int ticks_to_zero;
    } cases[] = {{0, 1000, 31000, 32}, {15708, 16708, 30708, 16}};
    for (const Case& c : cases) {
        ViewState v = start_view();
        v.turn_angle = c.start;
        v.turn_side = TurnSide::right;
        TickState t;
        automatic_view_step(v, t);
        EXPECT_EQ(v.turn_angle, c.first);
        int ticks = 1;
        int32_t previous = v.turn_angle;
        // The cap on ticks ends the loop even if the turn never comes back to 0; the tick count
        // check then fails.
        while (v.turn_angle != 0 && ticks < 100) {
            previous = v.turn_angle;
            automatic_view_step(v, t);
            ++ticks;
            if (v.turn_angle != 0) {
                EXPECT_EQ(v.turn_angle, previous + 1000);
            }
        }
        EXPECT_EQ(ticks, c.ticks_to_zero) << c.start;
        EXPECT_EQ(previous, c.last_before_zero) << c.start;
        EXPECT_EQ(v.turn_side, TurnSide::right);
        automatic_view_step(v, t);
        EXPECT_EQ(v.turn_angle, 1000);
    }
}

// Rising from 3000 would give 3010, past 2000, so the distance snaps to 2000 and the sweep turns.
// It then takes 90 ticks down to 1100, where it turns again. A full cycle is 180 ticks, so the
// last loop covers more than five.
TEST(AutomaticTick, DistanceSweepFrom3000) {
    ViewState v = start_view();
    v.view_distance = 3000;
    TickState t;
    automatic_view_step(v, t);
    EXPECT_EQ(v.view_distance, 2000);
    EXPECT_EQ(t.distance_rising, 0);
    for (int32_t expected = 1990; expected >= 1100; expected -= 10) {
        automatic_view_step(v, t);
        ASSERT_EQ(v.view_distance, expected);
    }
    EXPECT_EQ(t.distance_rising, 1);
    automatic_view_step(v, t);
    EXPECT_EQ(v.view_distance, 1110);
    for (int i = 0; i < 1000; ++i) {
        automatic_view_step(v, t);
        ASSERT_GE(v.view_distance, 1100);
        ASSERT_LE(v.view_distance, 2000);
    }
}

// Each direction tests just the bound ahead of it. Falling from 3000 gives 2990 without a snap,
// since only 1100 matters when falling; falling from 650 gives 640, which is at or below 1100, so
// it jumps up to 1100 and starts to rise. Reaching a bound exactly also turns the sweep.
TEST(AutomaticTick, DistanceStepAtAndBeyondTheBounds) {
    struct Case {
        int32_t distance;
        int32_t rising;
        int32_t expected;
        int32_t rising_after;
    } cases[] = {
        {3000, 0, 2990, 0}, // falling from above: by 10 per tick
        {650, 1, 660, 1},   // rising from below (after zoom): by 10 per tick
        {650, 0, 1100, 1},  // falling from below: at once
        {1995, 1, 2000, 0}, {1105, 0, 1100, 1},
        {1990, 1, 2000, 0}, // landing exactly on a bound turns the sweep there
        {1110, 0, 1100, 1}, {1980, 1, 1990, 1},
        {1120, 0, 1110, 0},
    };
    for (const Case& c : cases) {
        ViewState v = start_view();
        v.view_distance = c.distance;
        TickState t;
        t.distance_rising = c.rising;
        automatic_view_step(v, t);
        EXPECT_EQ(v.view_distance, c.expected) << c.distance << " rising " << c.rising;
        EXPECT_EQ(t.distance_rising, c.rising_after) << c.distance << " rising " << c.rising;
    }
}

// The larger offset picks the axis: 2 when |dx| exceeds |dy|, 1 when it is smaller. Equal sizes go
// by the sign of dx, positive to 2 and negative to 1. If either offset is 0 the previous axis
// stays, which is why TickState has to keep it.
TEST(CursorAxis, QuadrantsTiesAndZeroOffsets) {
    struct Case {
        int64_t dx, dy;
        int32_t previous, expected;
    } cases[] = {
        {100, 100, 1, 2}, {100, -100, 1, 2}, {-100, 100, 2, 1}, {-100, -100, 2, 1}, {10, 20, 2, 1},
        {20, 10, 1, 2},   {10, -20, 2, 1},   {20, -10, 1, 2},   {-20, 10, 1, 2},    {-10, 20, 2, 1},
        {-20, -10, 1, 2}, {-10, -20, 2, 1},  {0, 50, 1, 1},     {0, 50, 2, 2},      {50, 0, 1, 1},
        {-50, 0, 2, 2},   {0, 0, 2, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classify_cursor_axis({c.dx, c.dy}, c.previous), c.expected)
            << c.dx << "," << c.dy << " from " << c.previous;
    }
}

// The bearing is 0 straight up and grows clockwise: right is pi / 2, left is -pi / 2 and down-left
// -3 * pi / 4. The axis chooses between two forms that must give the same value here, also where
// one of the offsets is 0.
TEST(CursorBearing, BothFormsAgreeAndHandleTheOrigin) {
    struct Case {
        int64_t dx, dy;
        double expected;
    } cases[] = {{0, 100, 0.0},         {100, 0, 1.5707963},   {0, -100, 3.1415927},
                 {-100, 0, -1.5707963}, {100, 100, 0.7853982}, {-100, -100, -2.3561945}};
    for (const Case& c : cases) {
        for (int32_t axis : {1, 2}) {
            double expected = c.expected;
            // straight down is pi in one form and about -pi in the other
            if (c.dx == 0 && c.dy < 0 && axis == 2) expected = 1.57079632 + 1.5707963;
            EXPECT_NEAR(cursor_bearing({c.dx, c.dy}, axis), expected, 1e-6)
                << c.dx << "," << c.dy << " axis " << axis;
        }
    }
    EXPECT_EQ(cursor_bearing({0, 0}, 1), 0.0);
    EXPECT_EQ(cursor_bearing({0, 0}, 2), HALF_PI_APPROX);
}

// std::acos gives NaN outside -1 to 1, so arguments are clamped: 1.5 counts as 1 and -2.0 as -1.
// NaN itself gives pi / 2, the value for 0, which keeps NaN out of the view's angles.
TEST(ArcCosine, ValuesAndClampedArguments) {
    struct Case {
        double x, expected;
    } cases[] = {{1.0, 0.0},        {0.5, 1.0471976}, {0.0, 1.5707963},
                 {-1.0, 3.1415927}, {1.5, 0.0},       {-2.0, 3.1415927},
                 {NAN, 1.5707963},  {INFINITY, 0.0},  {-INFINITY, 3.1415927}};
    for (const Case& c : cases)
        EXPECT_NEAR(arc_cosine(c.x), c.expected, 1e-6) << c.x;
}

struct ZoomCase {
    int32_t dx, dy;
    int32_t expected_axis;
    int32_t expected_distance;
};

// The distances fit 650 + 400 * (pi / 2 - bearing), rounded. Straight above the bearing is 0, so
// 650 + 628.3 gives 1278; for (-100, -100) it is -2.356, so 650 + 1570.8 gives 2221. For (100,
// -100) the formula gives about 336, under the base, so 650 is used. Rows with a zero offset show
// axis 1 because a new TickState starts there.
TEST(ZoomKind, DistanceFollowsTheBearing) {
    const ZoomCase cases[] = {
        {0, 100, 1, 1278},  // straight above
        {100, 100, 2, 964}, // diagonal up-right
        {-100, -100, 1, 2221},
        {100, -100, 2, 650}, // the quarter between right and down stays at the base
        {200, -10, 2, 650},
        {-100, 0, 1, 1907},  // straight left
        {100, 0, 1, 650},    // straight right
        {-1, -100, 1, 2531}, // just left of straight down: the farthest
    };
    for (const ZoomCase& c : cases) {
        for (int32_t active : {1, 0}) { // zoom holds after grab mode is left
            ViewState v = start_view();
            GrabState g;
            g.grab_active = active;
            g.grab_kind = GRAB_KIND_ZOOM;
            TickState t;
            cursor_view_step(v, g, t, at_offset(c.dx, c.dy));
            EXPECT_EQ(t.cursor_axis, c.expected_axis) << c.dx << "," << c.dy;
            EXPECT_EQ(v.view_distance, c.expected_distance) << c.dx << "," << c.dy;
            EXPECT_EQ(v.spin_angle, 0.0);
            EXPECT_EQ(v.roll_angle, -1.57);
        }
    }
}

TEST(ZoomKind, ResultsOutsideTheLimitsBecomeTheBase) {
    // A negative result compares as a huge unsigned value and falls back as well.
    EXPECT_EQ(zoom_distance(5.0), 650);
    // Here the formula gives over 80000, too large, so the result drops to the base and not to the
    // upper limit.
    EXPECT_EQ(zoom_distance(-200.0), 650);
    EXPECT_EQ(zoom_distance(HALF_PI_APPROX), 650);
    EXPECT_EQ(zoom_distance(HALF_PI_APPROX - 0.5), 850);
}

// Each offset is divided by the centre coordinate, and the angle is 4 * acos of that ratio: 256 /
// 512 and 192 / 384 are both 0.5, giving 4 * 1.0472 = 4.18879. The stored angle is reduced by pi
// to 1.0472, but the pair stays that of 4.18879, with cosine -0.5. Computing the pair from the
// reduced angle would flip both signs.
TEST(RotateKind, StyleTwoDrivesTiltAndSpinAndReducesOnlyTheAngles) {
    ViewState v = start_view();
    GrabState g;
    g.grab_active = 1;
    g.rotate_style = ROTATE_STYLE_TILT_SPIN;
    TickState t;
    cursor_view_step(v, g, t, at_offset(256, 192));
    EXPECT_NEAR(v.tilt_angle, 1.0471976, EPS);
    EXPECT_NEAR(v.spin_angle, 1.0471976, EPS);
    EXPECT_NEAR(v.tilt_cos, -0.5, EPS);
    EXPECT_NEAR(v.tilt_sin, -0.8660254, EPS);
    EXPECT_NEAR(v.spin_cos, -0.5, EPS);
    EXPECT_NEAR(v.spin_sin, -0.8660254, EPS);
    EXPECT_EQ(v.roll_angle, -1.57);
    EXPECT_EQ(v.view_distance, 1024);
}

// Roll is the bearing less pi / 2, then reduced. For (-100, 100) that is -pi / 4 - pi / 2 = -3 *
// pi / 4, and adding pi stores pi / 4. Tilt and spin keep their start values in this style.
TEST(RotateKind, StyleOneDrivesTheRoll) {
    struct Case {
        int32_t dx, dy;
        double roll;
    } cases[] = {{100, 100, -0.7853982}, {0, 48, -1.57079632}, {-100, 100, 0.7853982}};
    for (const Case& c : cases) {
        ViewState v = start_view();
        GrabState g;
        g.grab_active = 1;
        g.rotate_style = ROTATE_STYLE_ROLL;
        TickState t;
        cursor_view_step(v, g, t, at_offset(c.dx, c.dy));
        EXPECT_NEAR(v.roll_angle, c.roll, EPS) << c.dx << "," << c.dy;
        // The pair belongs to the angle before reduction.
        const double unreduced = cursor_bearing({c.dx, c.dy}, t.cursor_axis) - HALF_PI_APPROX;
        expect_pair(unreduced, v.roll_cos, v.roll_sin);
        EXPECT_EQ(v.tilt_angle, 0.0);
        EXPECT_EQ(v.spin_angle, 0.0);
        EXPECT_EQ(v.tilt_cos, 1.0);
    }
}

// The cursor is where the entry into grab mode puts it on this overlay. The vertical ratio 48 /
// 384 = 0.125 gives a tilt of 4 * 1.44547 = 5.78187, the same direction as -0.50131. The
// horizontal ratio is 0, so spin is 4 * pi / 2, a full turn, and its pair still reads as
// unrotated.
TEST(RotateKind, RightAfterEntryStyleTwoTiltsAndKeepsTheSpinPair) {
    ViewState v = start_view();
    GrabState g;
    g.grab_active = 1;
    g.rotate_style = ROTATE_STYLE_TILT_SPIN;
    TickState t;
    cursor_view_step(v, g, t, {512, 336});
    EXPECT_NEAR(v.tilt_cos, std::cos(5.7818740), 1e-6);
    EXPECT_NEAR(v.tilt_sin, std::sin(-0.5013113), 1e-6);
    EXPECT_NEAR(v.spin_cos, 1.0, 1e-12);
    EXPECT_NEAR(v.spin_sin, 0.0, 1e-12);
}

TEST(RotateKind, CursorOffTheOverlayNeverGivesNaN) {
    // The last cursor needs 64-bit offsets: 384 - INT32_MIN is 2147484032, more than int32 can
    // hold.
    const ScreenPoint cursors[] = {
        {1900, 1070}, {-500, -300}, {1919, 0}, {0, 1079}, {INT32_MAX, INT32_MIN}};
    for (ScreenPoint c : cursors) {
        for (int32_t style : {1, 2}) {
            ViewState v = start_view();
            GrabState g;
            g.grab_active = 1;
            g.rotate_style = style;
            TickState t;
            cursor_view_step(v, g, t, c);
            for (double d : {v.tilt_angle, v.tilt_cos, v.tilt_sin, v.spin_angle, v.spin_cos,
                             v.spin_sin, v.roll_angle, v.roll_cos, v.roll_sin}) {
                EXPECT_TRUE(std::isfinite(d)) << c.x << "," << c.y << " style " << style;
            }
        }
    }
    // Far right of a 1920 wide screen clamps to the overlay's edge: no spin at all.
    ViewState v = start_view();
    GrabState g;
    g.grab_active = 1;
    TickState t;
    // The offset is 1388 against a half width of 512, a ratio of 2.7; clamped to 1 its arc cosine
    // is 0.
    cursor_view_step(v, g, t, {1900, 384});
    EXPECT_EQ(v.spin_angle, 0.0);
}

// Offset and centre are both 0 on each axis, and 0 / 0 is NaN; the ArcCosine table expects pi / 2
// for that, so the angles stay finite.
TEST(RotateKind, EmptyOverlayCentreGivesNoNaN) {
    ViewState v;
    v.centre_x = 0;
    v.centre_y = 0;
    GrabState g;
    g.grab_active = 1;
    TickState t;
    cursor_view_step(v, g, t, {0, 0});
    EXPECT_TRUE(std::isfinite(v.tilt_angle));
    EXPECT_TRUE(std::isfinite(v.spin_cos));
}

// Rotation needs the mode to be active, whereas zoom does not. The cursor is still classified: 300
// against 200 moves the axis from 1 to 2. The call list is the fixed order of a tick, with the
// cursor read before the panel is painted and the hit reported after it.
TEST(CursorTick, GrabOffAndRotateLeavesTheViewButStillDrawsAFrame) {
    ViewState v = start_view();
    const ViewState before = v;
    GrabState g;
    TickState t;
    PageGeometry geometry;
    FakeTickEffects fx;
    fx.cursor = at_offset(300, -200);
    on_tick(v, g, t, geometry, TickKind::cursor, 5000, fx);
    EXPECT_EQ(v.tilt_angle, before.tilt_angle);
    EXPECT_EQ(v.roll_angle, before.roll_angle);
    EXPECT_EQ(v.spin_angle, before.spin_angle);
    EXPECT_EQ(v.view_distance, before.view_distance);
    EXPECT_EQ(t.cursor_axis, 2); // classification still runs
    EXPECT_EQ(fx.calls, (std::vector<std::string>{"clock 5000", "video", "cursor", "panel",
                                                  "hit Miss", "overlay"}));
}

TEST(OnTick, TimerIdSelectsTheBranchAndTheHitTestSeesTheCursor) {
    PageGeometry geometry;
    // The screen corners of a 600 x 450 page at distance 1024, as in the projection tests. A
    // cursor exactly on a corner counts as a hit.
    const ScreenPoint corners[4] = {{219, 164}, {805, 164}, {805, 604}, {219, 604}};
    for (int i = 0; i < 4; ++i)
        geometry.page_quad.s[i] = corners[i];

    struct Case {
        TickKind kind;
        ScreenPoint cursor;
        std::vector<std::string> calls;
        // Tells the branches apart: 1034 is one automatic step, 1024 the start value that a cursor
        // tick leaves alone while grab mode is off.
        int32_t distance;
    } cases[] = {
        {TickKind::automatic,
         {512, 384},
         {"clock 40", "video", "cursor", "panel", "hit Hit", "overlay"},
         1034},
        {TickKind::automatic,
         {900, 384},
         {"clock 40", "video", "cursor", "panel", "hit Miss", "overlay"},
         1034},
        {TickKind::cursor,
         {219, 164},
         {"clock 40", "video", "cursor", "panel", "hit Hit", "overlay"},
         1024},
        {TickKind::cursor,
         {512, 100},
         {"clock 40", "video", "cursor", "panel", "hit Miss", "overlay"},
         1024},
    };
    for (const Case& c : cases) {
        ViewState v = start_view();
        GrabState g;
        TickState t;
        FakeTickEffects fx;
        fx.cursor = c.cursor;
        on_tick(v, g, t, geometry, c.kind, 40, fx);
        EXPECT_EQ(fx.calls, c.calls) << static_cast<int>(c.kind) << " at " << c.cursor.x;
        EXPECT_EQ(v.view_distance, c.distance) << static_cast<int>(c.kind) << " at " << c.cursor.x;
    }
}

// Zoom is set up so that the wrong branch would show: a cursor straight above the centre would
// zoom to 1278, while the automatic step gives 1034.
TEST(OnTick, AutomaticTickIgnoresTheGrabState) {
    ViewState v = start_view();
    GrabState g;
    g.grab_active = 1;
    g.grab_kind = GRAB_KIND_ZOOM;
    TickState t;
    PageGeometry geometry;
    FakeTickEffects fx;
    fx.cursor = at_offset(0, 100);
    on_tick(v, g, t, geometry, TickKind::automatic, 0, fx);
    EXPECT_EQ(v.view_distance, 1034);
    EXPECT_EQ(t.cursor_axis, 1);
}

} // namespace
} // namespace zembrik
