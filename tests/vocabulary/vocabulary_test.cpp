#include "vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <climits>

namespace zembrik {
namespace {

TEST(MouseLparam, PacksClientPositionsAsSixteenBitHalvesThatReadBackSigned) {
    struct Case {
        int32_t x, y;
        uint32_t lparam;
        int32_t read_x, read_y; // what a signed 16-bit view of each half gives back
    };
    const Case cases[] = {
        {0, 0, 0x00000000u, 0, 0},
        {12, 7, 0x0007000Cu, 12, 7},
        {135, 20, 0x00140087u, 135, 20},
        {-1, -2, 0xFFFEFFFFu, -1, -2}, // left of and above a capturing panel
        {-770, 268, 0x010CFCFEu, -770, 268},
        {32767, -32768, 0x80007FFFu, 32767, -32768},
        {0x12345, 3, 0x00032345u, 0x2345, 3}, // beyond 16 bits: only the low ones stay
        {65535, 65536, 0x0000FFFFu, -1, 0},
    };
    for (const Case& c : cases) {
        const uint32_t lparam = pack_mouse_lparam(c.x, c.y);
        EXPECT_EQ(lparam, c.lparam) << c.x << "," << c.y;
        EXPECT_EQ(static_cast<int16_t>(lparam_low_word(lparam)), c.read_x) << c.x;
        EXPECT_EQ(static_cast<int16_t>(lparam_high_word(lparam)), c.read_y) << c.y;
        EXPECT_EQ(lparam_low_word(lparam), c.lparam & 0xFFFFu) << c.x;
        EXPECT_EQ(lparam_high_word(lparam), c.lparam >> 16) << c.y;
    }
}

TEST(AbsoluteToPixel, SpansThePrimaryScreenAndStopsAtItsEdges) {
    struct Case {
        int32_t absolute, extent, pixel;
    };
    const Case cases[] = {
        // Where grab mode puts the cursor, on common screens.
        {32768, 1024, 512},
        {28672, 768, 336},
        {32768, 1920, 960},
        {28672, 1080, 472},
        // The ends of the range, and floor rather than rounding in between.
        {0, 1024, 0},
        {65535, 1024, 1023},
        {63, 1024, 0},
        {64, 1024, 1},
        {65535, 1, 0},
        {65535, 65536, 65535},
        // Outside the range the cursor stays on the screen.
        {-1, 768, 0},
        {-40, 768, 0},
        {INT32_MIN, 768, 0},
        {65536, 768, 767},
        {70000, 768, 767},
        {INT32_MAX, 1920, 1919},
        // No screen: nowhere to go but 0.
        {32768, 0, 0},
        {32768, -5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(absolute_to_pixel(c.absolute, c.extent), c.pixel)
            << c.absolute << " across " << c.extent;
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
