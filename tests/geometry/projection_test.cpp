/*
 * Checks how a page point becomes an overlay pixel. By the expected values, the point is turned by
 * the view's cosine and sine pairs, scaled by 1000 / (distance - depth), shifted to the centre and
 * rounded, with +y running down the screen. in_front judges the rounded depth, and a coordinate
 * that cannot be placed becomes FAILED_COORDINATE. The half-even rounding and the angle reduction
 * are tested on their own too. Projection cases start from start_view and change just the fields
 * they need.
 */
#include "geometry/view_state.h"

#include "tests/geometry/start_view.h"

#include <cfenv>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <numbers>
#include <random>

namespace zembrik {
namespace {

using test::start_view;

// Takes the view by value, so the distance set here never reaches the caller's view and one
// ViewState can serve several calls.
ScreenPoint project(ViewState v, double x, double y, double z, int32_t distance) {
    v.view_distance = distance;
    return project_point(v, {x, y, z});
}

TEST(ProjectPoint, StartValuesAreAnIdentityRotationWithPerspective) {
    struct Case {
        double x, y, z;
        int32_t distance;
        ScreenPoint expected;
    };
    // Expected pixels follow 512 + x * f and 384 + y * f with f = 1000 / (distance - z). For
    // (-300, -225) at 1024, f is 0.9766, which gives 219.03 and 164.27 and so (219, 164). For z =
    // 2000 at 1000, f is -1, and x = 100 lands at 412.
    const Case cases[] = {
        {100, -50, 0, 1000, {612, 334}},
        {100, -50, 0, 2000, {562, 359}},
        {-300, -225, 0, 1024, {219, 164}},
        {300, 225, 0, 1024, {805, 604}},
        {0, 0, 500, 1000, {512, 384}},
        // Behind the eye the factor turns negative and the point mirrors through the centre.
        {100, 0, 2000, 1000, {412, 384}},
    };
    for (const Case& c : cases) {
        ViewState v = start_view();
        EXPECT_EQ(project(v, c.x, c.y, c.z, c.distance), c.expected)
            << c.x << "," << c.y << "," << c.z << " at " << c.distance;
    }
}

TEST(ProjectPoint, RotationSignsFollowEachPair) {
    // A quarter turn of spin swings the page normal (+z) to the left of the screen; a
    // quarter turn of tilt swings it down the screen.
    ViewState v = start_view();
    // Setting the pair is enough to turn the point; spin_angle keeps its start value, because
    // projection works from the stored cosine and sine.
    v.spin_cos = 0.0;
    v.spin_sin = 1.0;
    ScreenPoint s = project(v, 0, 0, 100, 1000); // X = -u = -100, depth 0
    EXPECT_EQ(s, (ScreenPoint{412, 384}));
    EXPECT_TRUE(in_front(v, {0, 0, 100}));

    ViewState t = start_view();
    t.tilt_cos = 0.0;
    t.tilt_sin = 1.0;
    s = project(t, 0, 0, 100, 1000); // Y = v = 100, depth = w = -y = 0
    EXPECT_EQ(s, (ScreenPoint{512, 484}));
}

// Depth is rounded half to even and must then lie in 0 to 65535. The tie at -0.5 goes to even 0
// and passes, while the tie at 65535.5 goes to even 65536 and fails. nextafter supplies the
// closest double on the other side of each limit.
TEST(ProjectPoint, InFrontFollowsRoundedDepth) {
    struct Case {
        const char* what;
        double spin_cos, spin_sin, z;
        bool in_front;
    };
    const Case cases[] = {
        {"normal tip faces the viewer", 1.0, 0.0, 1000.0, true},
        {"half turn of spin", -1.0, 0.0, 1000.0, false},
        {"depth -0.5 rounds to 0", 1.0, 0.0, -0.5, true},
        {"depth -0.6 rounds to -1", 1.0, 0.0, -0.6, false},
        {"depth 65535.4", 1.0, 0.0, 65535.4, true},
        {"depth 65535.5 rounds to 65536", 1.0, 0.0, 65535.5, false},
        {"depth just below -0.5 rounds to -1", 1.0, 0.0, std::nextafter(-0.5, -1.0), false},
        {"depth just below 65535.5 rounds to 65535", 1.0, 0.0, std::nextafter(65535.5, 0.0), true},
        {"depth NaN", 1.0, 0.0, std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        ViewState v = start_view();
        v.spin_cos = c.spin_cos;
        v.spin_sin = c.spin_sin;
        // Farther than the largest depth in the table, so no case has its point at or behind the
        // eye.
        v.view_distance = 100000;
        EXPECT_EQ(in_front(v, {0, 0, c.z}), c.in_front) << c.what;
    }
}

// With distance and depth both 1000 the divisor is 0 and the factor infinite: 0 times it is NaN, 5
// times it is infinite. With 1e-9 left the factor is about 1e12, so x = 100 reaches about 1e14,
// past int32, while y = 0 stays on the centre row 384. One axis can therefore fail while the other
// holds a usable value.
TEST(ProjectPoint, UnplaceableResultsBecomeTheFailedCoordinate) {
    ViewState v = start_view();
    // depth equal to the distance: 0 times infinity on both axes
    EXPECT_EQ(project(v, 0, 0, 1000, 1000), (ScreenPoint{FAILED_COORDINATE, FAILED_COORDINATE}));
    // depth equal to the distance off the axis: infinite
    EXPECT_EQ(project(v, 5, -5, 1000, 1000), (ScreenPoint{FAILED_COORDINATE, FAILED_COORDINATE}));
    // very near the eye: finite but beyond int32 on x only
    const ScreenPoint near = project(v, 100, 0, 1000 - 1e-9, 1000);
    EXPECT_EQ(near.x, FAILED_COORDINATE);
    EXPECT_EQ(near.y, 384);
    const ScreenPoint left = project(v, -100, 0, 1000 - 1e-9, 1000);
    EXPECT_EQ(left.x, FAILED_COORDINATE);
}

TEST(RoundHalfEven, TiesGoToTheEvenNeighbour) {
    struct Case {
        double in, out;
    };
    // The last input is 2^52 + 1, where neighbouring doubles are 1 apart: adding 0.5 and flooring
    // would give 2^52 + 2. EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign of the zero that
    // comes from -0.5 is left open.
    const Case cases[] = {{0.5, 0.0},
                          {1.5, 2.0},
                          {2.5, 2.0},
                          {-0.5, 0.0},
                          {-1.5, -2.0},
                          {-2.5, -2.0},
                          {139.5, 140.0},
                          {2.4999, 2.0},
                          {2.5001, 3.0},
                          {-2.5001, -3.0},
                          {4503599627370497.0, 4503599627370497.0}};
    for (const Case& c : cases)
        EXPECT_EQ(round_half_even(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(round_half_even(std::nan(""))));
}

// A rounding that obeys the current mode, such as std::nearbyint, would turn 0.5 into 1 under
// FE_UPWARD.
TEST(RoundHalfEven, IgnoresTheFloatingPointRoundingMode) {
    const int saved = std::fegetround();
    ASSERT_EQ(std::fesetround(FE_UPWARD), 0);
    const double half = 0.5, one_and_half = 1.5, minus_half = -0.5;
    const double a = round_half_even(half), b = round_half_even(one_and_half),
                 c = round_half_even(minus_half);
    const int32_t d = round_to_coordinate(one_and_half), e = round_to_coordinate(minus_half);
    // Restored before the checks, so that they and later tests run in the mode the process started
    // with; the results wait in a to e until then.
    std::fesetround(saved);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 2.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(d, 2);
    EXPECT_EQ(e, 0);
}

TEST(RoundToCoordinate, Int32RangeAndFailures) {
    struct Case {
        double in;
        int32_t out;
    };
    // The range is judged after rounding, so -2147483648.4 still gives INT32_MIN while
    // -2147483648.6 rounds to one below it and fails. Adding 0.5 to 0.49999999999999994 gives
    // exactly 1.0 in double, so an add-and-floor rounding would return 1 there instead of 0.
    const Case cases[] = {
        {2147483647.4, INT32_MAX},
        {2147483647.5, FAILED_COORDINATE}, // rounds to 2^31
        {-2147483648.4, INT32_MIN},
        {-2147483648.6, FAILED_COORDINATE},
        {1e300, FAILED_COORDINATE},
        {INFINITY, FAILED_COORDINATE},
        {-INFINITY, FAILED_COORDINATE},
        {std::nan(""), FAILED_COORDINATE},
        {-12.5, -12},
        {13.5, 14},
        {-13.5, -14},
        {-0.5, 0},
        {0.49999999999999994, 0},
        {-2.5001, -3},
        {-2.4999, -2},
        {1073741823.5, 1073741824},
        {1073741824.5, 1073741824},
        {-1073741824.5, -1073741824},
    };
    for (const Case& c : cases)
        EXPECT_EQ(round_to_coordinate(c.in), c.out) << c.in;
    // Everywhere in range, small values at fine steps and ties included, it is
    // round_half_even converted.
    std::mt19937_64 rng(0xC00D);
    for (int i = 0; i < 200000; ++i) {
        // The widest scale passes 2^31, about 2.147e9, on both sides, so some draws must fail; the
        // two smaller ones stay well in range.
        const double scale = i % 3 == 0 ? 8.0 : i % 3 == 1 ? 3e3 : 3e9;
        double v = std::uniform_real_distribution<double>(-scale, scale)(rng);
        // Random doubles hardly ever hit a tie, so every fifth draw is moved onto one: -2.3
        // becomes -3 + 0.5 = -2.5.
        if (i % 5 == 0) v = std::floor(v) + 0.5;
        const double r = round_half_even(v);
        // The range test must come before the cast, since converting an out-of-range double to
        // int32_t is undefined.
        const int32_t expected =
            r >= INT32_MIN && r <= INT32_MAX ? static_cast<int32_t>(r) : FAILED_COORDINATE;
        ASSERT_EQ(round_to_coordinate(v), expected) << v;
    }
}

TEST(ReduceAngle, ByTheNearestMultipleOfPi) {
    struct Case {
        double in, out;
    };
    // The result lies within pi / 2 of zero. For 7.0, 7 / pi is 2.23, so 2 * pi comes off and
    // leaves 0.717; for 10.0 the nearest multiple is 3 and leaves 0.575.
    const Case cases[] = {
        {0.0, 0.0},
        {2.0, 2.0 - std::numbers::pi},
        {-1.57, -1.57},
        {3 * std::numbers::pi / 4, -std::numbers::pi / 4},
        {-2.0, std::numbers::pi - 2.0},
        {7.0, 7.0 - 2 * std::numbers::pi},
        {10.0, 10.0 - 3 * std::numbers::pi}, // an odd multiple: reduction is by pi
    };
    for (const Case& c : cases) {
        // Far from any expected result, so an output left unwritten fails the check.
        double r = 99.0;
        reduce_angle(c.in, r);
        EXPECT_NEAR(r, c.out, 1e-12) << c.in;
        EXPECT_LE(std::fabs(r), std::numbers::pi / 2 + 1e-12);
    }
}

// Taking off an odd multiple of pi flips the sign of both cosine and sine: cos(2.0) is -0.416 but
// cos(2.0 - pi) is +0.416. The pair has to stay that of the unreduced angle, or the view would
// jump by half a turn. Input and output are the same field here.
TEST(ReduceAngle, LeavesTheStoredPairAlone) {
    ViewState v;
    v.spin_angle = 2.0;
    v.spin_cos = std::cos(2.0);
    v.spin_sin = std::sin(2.0);
    reduce_angle(v.spin_angle, v.spin_angle);
    EXPECT_NEAR(v.spin_angle, 2.0 - std::numbers::pi, 1e-12);
    EXPECT_EQ(v.spin_cos, std::cos(2.0));
    EXPECT_EQ(v.spin_sin, std::sin(2.0));
}

} // namespace
} // namespace zembrik
