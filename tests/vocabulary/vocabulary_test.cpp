#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <climits>

namespace zembrik {
namespace {

TEST(FractionToPixel, SpansThePrimaryScreenAndStopsAtItsEdges) {
    struct Case {
        int32_t sixteenths, extent, pixel;
    };
    const Case cases[] = {
        // Where grab mode puts the cursor, on common screens.
        {8, 1024, 512},
        {7, 768, 336},
        {8, 1920, 960},
        {7, 1080, 472}, // 472.5: floor, not rounding
        // The ends: the whole extent is its last pixel, the cursor stays on the screen.
        {0, 1024, 0},
        {16, 1024, 1023},
        {1, 15, 0},
        {16, 1, 0},
        {-1, 768, 0},
        {INT32_MIN, 768, 0},
        {17, 768, 767},
        {INT32_MAX, 1920, 1919},
        // No screen: nowhere to go but 0.
        {8, 0, 0},
        {8, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fraction_to_pixel(c.sixteenths, c.extent), c.pixel)
            << c.sixteenths << "/16 of " << c.extent;
}

TEST(Rect, ClipsToASurfaceAndJoinsIgnoringEmptyOnes) {
    constexpr Rect ALL{0, 0, INT32_MAX, INT32_MAX};
    struct Case {
        Rect r;
        int32_t width, height;
        Rect clipped;
    };
    const Case clips[] = {
        {ALL, 1024, 768, {0, 0, 1024, 768}},
        {{-5, -3, 10, 4}, 8, 8, {0, 0, 8, 4}},
        {{3, 2, 6, 5}, 8, 8, {3, 2, 6, 5}},
        {{8, 0, 12, 4}, 8, 8, {}}, // wholly right of the surface
        {{2, 2, 2, 6}, 8, 8, {}},  // no columns
        {ALL, 0, 0, {}},
    };
    for (const Case& c : clips) {
        const Rect got = clipped_to(c.r, c.width, c.height);
        EXPECT_EQ(got, c.clipped) << c.r.left << "," << c.r.top << "," << c.r.right << ","
                                  << c.r.bottom << " in " << c.width << "x" << c.height;
    }

    struct Join {
        Rect a, b, joined;
    };
    const Join joins[] = {
        {{50, 5, 60, 8}, {10, 20, 12, 30}, {10, 5, 60, 30}},
        {{10, 5, 60, 30}, {55, 6, 58, 7}, {10, 5, 60, 30}},
        {{10, 5, 60, 30}, {30, 1, 30, 40}, {10, 5, 60, 30}}, // an empty one adds nothing
        {{}, {3, 4, 5, 6}, {3, 4, 5, 6}},
        {{3, 4, 5, 6}, {0, 9, 90, 9}, {3, 4, 5, 6}},
    };
    for (const Join& j : joins) {
        EXPECT_EQ(join(j.a, j.b), j.joined) << j.a.left << "," << j.b.left;
        EXPECT_EQ(join(j.b, j.a), j.joined) << j.b.left << "," << j.a.left;
    }
    EXPECT_EQ(rect_at(600, 300, 147, 142), (Rect{600, 300, 747, 442}));
    EXPECT_EQ(rect_at(600, 300, 147, 142).width(), 147);
    EXPECT_EQ(rect_at(600, 300, 147, 142).height(), 142);
}

} // namespace
} // namespace zembrik
