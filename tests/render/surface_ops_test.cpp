/*
 * Draws quads, outlines, solid rectangles and block copies on small guarded surfaces and compares
 * every pixel, or a few telling ones, with values worked out in the test. Most cases are rows of a
 * local table: each gets a new surface, one call, and then a scan that applies the expected
 * coverage rule to unclipped coordinates. Pixels outside the surface cannot be seen by such a
 * scan, so many tests also ask whether the guard bands are intact. Copies are followed by giving
 * each source pixel a value made from its own position.
 */
#include "raster_test_support.h"
#include "render/surface_ops.h"

#include <gtest/gtest.h>
#include <vector>

namespace zembrik {
namespace {

using test::GuardedSurface;

// A COLORREF keeps red in its low byte, while the pixel word keeps it in bits 16 to 23, so
// 0x0000FF is stored as 0x00FF0000. Green is the middle byte in both.
constexpr uint32_t FILL = 0x0000FF;    // COLORREF red
constexpr uint32_t OUTLINE = 0x00FF00; // COLORREF green
constexpr uint32_t FILL_PIXEL = 0x00FF0000;
constexpr uint32_t OUTLINE_PIXEL = 0x0000FF00;

// Axis-aligned rectangle path from (l, t) to (r, b): the fill covers columns l..r-1 and
// rows t..b-1; the pen then covers the rim of columns l..r and rows t..b.
void expect_rectangle(const GuardedSurface& s, int32_t l, int32_t t, int32_t r, int32_t b,
                      uint32_t fill, uint32_t outline, const char* what) {
    for (int32_t y = 0; y < s.surface.height; ++y) {
        for (int32_t x = 0; x < s.surface.width; ++x) {
            // The rim includes column r and row b, which the fill leaves out. The coordinates may
            // lie off the surface, since the loops visit only real pixels.
            const bool on_rim = ((x == l || x == r) && y >= t && y <= b) ||
                                ((y == t || y == b) && x >= l && x <= r);
            const bool inside = x >= l && x < r && y >= t && y < b;
            // The outline is tested first because rim and fill overlap on the left and top sides.
            // For the rectangle 2, 3, 8, 9 the pixel (2, 5) satisfies both and must show the pen.
            const uint32_t expected = on_rim ? outline : inside ? fill : 0u;
            ASSERT_EQ(s.at(x, y), expected) << what << " at " << x << "," << y;
        }
    }
    EXPECT_TRUE(s.bands_intact()) << what;
}

TEST(StrokeAndFillQuad, AxisAlignedQuadPixelsAndOutline) {
    struct Case {
        const char* what;
        ScreenPoint c[4];
    };
    // One rectangle given in both windings and from another starting corner: the pixels must not
    // depend on the order of the corners.
    const Case cases[] = {
        {"clockwise", {{2, 3}, {8, 3}, {8, 9}, {2, 9}}},
        {"counter-clockwise", {{2, 3}, {2, 9}, {8, 9}, {8, 3}}},
        {"starting at another corner", {{8, 9}, {2, 9}, {2, 3}, {8, 3}}},
    };
    for (const Case& c : cases) {
        GuardedSurface s(20, 16);
        stroke_and_fill_quad(s.surface, c.c, FILL, OUTLINE);
        expect_rectangle(s, 2, 3, 8, 9, FILL_PIXEL, OUTLINE_PIXEL, c.what);
    }
}

TEST(StrokeAndFillQuad, PaperSheetOnTheBackBuffer) {
    GuardedSurface s(1024, 768);
    const ScreenPoint sheet[4] = {{219, 164}, {805, 164}, {805, 604}, {219, 604}};
    // Both colours have three equal bytes, so they read the same in COLORREF and in the pixel
    // word.
    stroke_and_fill_quad(s.surface, sheet, 0xF3F3F3, 0x444444);
    expect_rectangle(s, 219, 164, 805, 604, 0x00F3F3F3, 0x00444444, "sheet");
}

TEST(StrokeAndFillQuad, ClippedAtEveryEdge) {
    struct Case {
        const char* what;
        int32_t l, t, r, b;
    };
    // On the 20 x 16 surface the first case shows only the right and bottom rim, column 6 and row
    // 4, and the second only the left and top, column 14 and row 10. The rectangle larger than the
    // surface has its whole rim outside, so every pixel is fill.
    const Case cases[] = {
        {"over the top-left", -5, -7, 6, 4},
        {"over the bottom-right", 14, 10, 40, 30},
        {"larger than the surface", -100, -100, 100, 100},
        {"failed corners", FAILED_COORDINATE, FAILED_COORDINATE, 5, 5},
        {"int32 extremes", FAILED_COORDINATE, FAILED_COORDINATE, INT32_MAX, INT32_MAX},
    };
    for (const Case& c : cases) {
        GuardedSurface s(20, 16);
        const ScreenPoint q[4] = {{c.l, c.t}, {c.r, c.t}, {c.r, c.b}, {c.l, c.b}};
        stroke_and_fill_quad(s.surface, q, FILL, OUTLINE);
        expect_rectangle(s, c.l, c.t, c.r, c.b, FILL_PIXEL, OUTLINE_PIXEL, c.what);
    }
}

// Fill alone: a square split into two quads along a shared edge. Together they must
// cover the square exactly once: no pixel twice, none left out.
TEST(FillQuadPath, AdjacentQuadsNeitherOverlapNorLeaveGaps) {
    struct Case {
        const char* what;
        ScreenPoint a[4], b[4];
    };
    // In each pair the shared edge is walked in opposite directions, as (13, 0) to (6, 20) by one
    // quad and (6, 20) to (13, 0) by the other. An edge rounded differently by direction would
    // show as a gap or a double pixel.
    const Case cases[] = {
        {"vertical split",
         {{0, 0}, {9, 0}, {9, 20}, {0, 20}},
         {{9, 0}, {20, 0}, {20, 20}, {9, 20}}},
        {"horizontal split",
         {{0, 0}, {20, 0}, {20, 7}, {0, 7}},
         {{0, 7}, {20, 7}, {20, 20}, {0, 20}}},
        {"slanted split",
         {{0, 0}, {13, 0}, {6, 20}, {0, 20}},
         {{13, 0}, {20, 0}, {20, 20}, {6, 20}}},
        {"diagonal split (a degenerate quad each)",
         {{0, 0}, {20, 0}, {20, 20}, {20, 20}},
         {{0, 0}, {20, 20}, {0, 20}, {0, 20}}},
        {"shallow split",
         {{0, 0}, {20, 0}, {20, 3}, {0, 17}},
         {{0, 17}, {20, 3}, {20, 20}, {0, 20}}},
    };
    for (const Case& c : cases) {
        // One surface for each quad: on a single surface the second fill would hide an overlap.
        GuardedSurface a(24, 24), b(24, 24);
        fill_quad_path(a.surface, c.a, FILL);
        fill_quad_path(b.surface, c.b, FILL);
        for (int32_t y = 0; y < 24; ++y)
            for (int32_t x = 0; x < 24; ++x) {
                const int covered = (a.at(x, y) != 0) + (b.at(x, y) != 0);
                // The surface is four pixels larger than the square on the right and bottom, so a
                // fill that spills over those sides is seen as well.
                ASSERT_EQ(covered, (x < 20 && y < 20) ? 1 : 0) << c.what << " at " << x << "," << y;
            }
    }
}

TEST(FillQuadPath, CentreOnASlantedEdge) {
    // The edge from (0, 0) to (4, 8) passes through the centre lattice at (1, 2), (2, 4):
    // those pixels lie on the left edge of the path and are filled.
    GuardedSurface s(8, 10);
    // The slanted edge is the closing one, from (4, 8) back to (0, 0), with x equal to y / 2. Row
    // 2 therefore starts at column 1 and row 4 at column 2.
    const ScreenPoint q[4] = {{0, 0}, {6, 0}, {6, 8}, {4, 8}};
    fill_quad_path(s.surface, q, FILL);
    EXPECT_EQ(s.at(1, 2), FILL_PIXEL);
    EXPECT_EQ(s.at(0, 2), 0u);
    EXPECT_EQ(s.at(2, 4), FILL_PIXEL);
    EXPECT_EQ(s.at(1, 4), 0u);
    EXPECT_EQ(s.at(5, 4), FILL_PIXEL);
    EXPECT_EQ(s.at(6, 4), 0u); // right edge left out
    EXPECT_EQ(s.at(3, 7), 0u); // left edge at row 7 is x 3.5
    EXPECT_EQ(s.at(4, 7), FILL_PIXEL);
    EXPECT_EQ(s.at(4, 8), 0u); // bottom row left out
}

TEST(FillQuadPath, CrossedQuadFillsBothLobes) {
    // A bow tie: top and bottom triangles meeting at (10, 10).
    GuardedSurface s(24, 24);
    // The sides cross along x = y and x = 20 - y. Row 2 is filled between 2 and 18, and row 10
    // shrinks to a point, so (2, 10) and (18, 10) stay empty. The two lobes wind in opposite
    // directions, so a fill that kept only one winding would lose one of them.
    const ScreenPoint q[4] = {{0, 0}, {20, 0}, {0, 20}, {20, 20}};
    fill_quad_path(s.surface, q, FILL);
    EXPECT_EQ(s.at(10, 2), FILL_PIXEL);
    EXPECT_EQ(s.at(10, 18), FILL_PIXEL);
    EXPECT_EQ(s.at(2, 10), 0u);
    EXPECT_EQ(s.at(18, 10), 0u);
    EXPECT_EQ(s.at(0, 1), 0u);
    EXPECT_EQ(s.at(1, 1), FILL_PIXEL);
}

TEST(StrokeQuadPath, SegmentsLeaveOutTheirLastPixel) {
    // A single line: the quad (2,2)-(9,5)-(2,2)-(2,2): only the first two segments draw.
    GuardedSurface s(12, 8);
    // The third and fourth segments have no length, and with the last pixel left out they draw
    // nothing.
    const ScreenPoint q[4] = {{2, 2}, {9, 5}, {2, 2}, {2, 2}};
    stroke_quad_path(s.surface, q, OUTLINE);
    // 2->9 along x with dy 3: offsets round(i * 3 / 7), ties away from the start.
    const int32_t there[7] = {2, 2, 3, 3, 4, 4, 5}; // x 2..8 going out
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(s.at(2 + i, there[i]), OUTLINE_PIXEL) << i;
    // back from (9,5): x 9..3; step i offset round(i * 3 / 7) downwards from 5
    const int32_t back[7] = {5, 5, 4, 4, 3, 3, 2};
    for (int32_t i = 0; i < 7; ++i)
        EXPECT_EQ(s.at(9 - i, back[i]), OUTLINE_PIXEL) << i;
    int count = 0;
    // Order does not matter for a count, so the storage is read straight through. Each direction
    // writes seven pixels; (2, 2) belongs only to the way out and (9, 5) only to the way back,
    // which leaves 14 - 6 = 8 different ones.
    for (std::size_t i = 0; i < s.surface.pixel_count(); ++i)
        count += s.surface.pixels[i] != 0;
    EXPECT_EQ(count, 8); // six pixels shared by both directions
}

TEST(PatternFill, ClippedRectangleInThePixelWord) {
    struct Case {
        const char* what;
        int32_t x, y, w, h;
        int32_t l, t, r, b; // expected covered columns l..r-1, rows t..b-1
    };
    // The expected box is written out by hand. At -3 a width of 5 ends at column 2, so columns 0
    // and 1 remain. INT32_MIN + INT32_MAX is -1, left of the surface, while the far right case has
    // an end that does not fit in 32 bits. A negative height draws nothing and is not turned
    // round.
    const Case cases[] = {
        {"inside", 2, 3, 5, 4, 2, 3, 7, 7},
        {"whole surface", 0, 0, 16, 12, 0, 0, 16, 12},
        {"over the top-left", -3, -2, 5, 4, 0, 0, 2, 2},
        {"over the bottom-right", 14, 10, 100, 100, 14, 10, 16, 12},
        {"int32 extremes", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0, 0, 0, 0},
        {"far right", INT32_MAX, 0, INT32_MAX, 5, 0, 0, 0, 0},
        {"zero width", 2, 2, 0, 5, 0, 0, 0, 0},
        {"negative height", 2, 2, 5, -5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // The background is 1 and not 0, so that clearing a pixel by mistake would be noticed.
        GuardedSurface s(16, 12, 0x00000001);
        fill_solid_rect(s.surface, c.x, c.y, c.w, c.h, 0x0000FF);
        for (int32_t y = 0; y < 12; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const bool in = x >= c.l && x < c.r && y >= c.t && y < c.b;
                ASSERT_EQ(s.at(x, y), in ? 0x00FF0000u : 0x00000001u) << c.what << x << "," << y;
            }
        EXPECT_TRUE(s.bands_intact()) << c.what;
    }
}

// Image-coordinate value of a pixel, to follow it through a copy.
uint32_t coded(int32_t x, int32_t y) {
    // Bit 16 is set in every code, so even pixel (0, 0) differs from a destination pixel left at
    // 0. Pixel (3, 2) becomes 0x00010203. Codes are distinct while x stays below 256.
    return 0x00010000u + static_cast<uint32_t>(y * 256 + x);
}

// storage_index turns picture coordinates into a place in the array, so the codes do not depend on
// the order in which rows are stored.
void fill_coded(GuardedSurface& s) {
    for (int32_t y = 0; y < s.surface.height; ++y)
        for (int32_t x = 0; x < s.surface.width; ++x)
            s.surface.pixels[storage_index(s.surface.width, s.surface.height, x, y)] = coded(x, y);
}

TEST(BlockCopy, TopDownRectanglesClippedToBothSurfaces) {
    struct Case {
        const char* what;
        int32_t dx, dy, w, h, sx, sy;
    };
    // Clipping trims the rectangle and never shifts the picture. At dx = -2 destination column 0
    // shows source column 2. With a source origin of (-4, -4) and size 5 x 5, only destination
    // pixel (4, 4) is written, from source (0, 0).
    const Case cases[] = {
        {"inside both", 3, 2, 4, 3, 1, 5},
        {"source top-left corner", 0, 0, 2, 2, 0, 0},
        {"over the destination's edges", -2, 7, 30, 30, 0, 0},
        {"over the source's edges", 1, 1, 10, 10, 8, -3},
        {"negative source", 0, 0, 5, 5, -4, -4},
        {"int32 extremes", INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MAX, 0},
        {"empty", 1, 1, 0, 3, 0, 0},
    };
    for (const Case& c : cases) {
        GuardedSurface src(12, 10), dst(14, 11);
        fill_coded(src);
        block_copy(dst.surface, c.dx, c.dy, c.w, c.h, src.surface, c.sx, c.sy);
        for (int32_t y = 0; y < 11; ++y)
            for (int32_t x = 0; x < 14; ++x) {
                // Formed in 64 bits, because subtracting INT32_MIN from a column does not fit in
                // 32.
                const int64_t ox = int64_t{x} - c.dx, oy = int64_t{y} - c.dy;
                const int64_t fx = ox + c.sx, fy = oy + c.sy;
                // A pixel is copied only if its offset lies in the rectangle and its source
                // position exists; otherwise the destination keeps its 0.
                const bool copied = ox >= 0 && ox < c.w && oy >= 0 && oy < c.h && fx >= 0 &&
                                    fx < 12 && fy >= 0 && fy < 10;
                const uint32_t expected =
                    copied ? coded(static_cast<int32_t>(fx), static_cast<int32_t>(fy)) : 0u;
                ASSERT_EQ(dst.at(x, y), expected) << c.what << " at " << x << "," << y;
            }
        EXPECT_TRUE(dst.bands_intact()) << c.what;
    }
}

TEST(BlockCopy, OverlappingCopyWithinOneSurface) {
    struct Case {
        int32_t dx, dy, sx, sy;
    };
    // The shifts go down and right, up and left, right within a row, straight down, and right and
    // up. No single order of rows and columns suits them all when copying in place.
    const Case cases[] = {{2, 3, 0, 0}, {0, 0, 2, 3}, {3, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 2}};
    for (const Case& c : cases) {
        GuardedSurface s(12, 10), reference(12, 10);
        fill_coded(s);
        fill_coded(reference);
        // An untouched third surface is the source for the reference, so that copy has no overlap
        // and shows what the result must be.
        GuardedSurface original(12, 10);
        fill_coded(original);
        // Moved right by 3 and copied pixel by pixel from the left, (3, 0) would be overwritten
        // before it is read for (6, 0). Such a smear differs from the reference.
        block_copy(s.surface, c.dx, c.dy, 8, 6, s.surface, c.sx, c.sy);
        block_copy(reference.surface, c.dx, c.dy, 8, 6, original.surface, c.sx, c.sy);
        for (int32_t y = 0; y < 10; ++y)
            for (int32_t x = 0; x < 12; ++x)
                ASSERT_EQ(s.at(x, y), reference.at(x, y))
                    << c.dx << c.dy << " at " << x << "," << y;
    }
}

// A picture that is not a surface: copied as a surface is, unless it holds fewer words
// than its size names.
TEST(BlockCopy, FromAPictureThatHoldsItsWholeSize) {
    GuardedSurface picture(12, 10);
    fill_coded(picture);
    // A view of the picture's own words, so the picture must outlive every case.
    const std::span<const uint32_t> words = picture.surface.span();
    struct Case {
        const char* what;
        std::size_t held;
        bool copies;
    };
    // 12 x 10 needs 120 words. With 119 nothing at all may be copied, not even the rows that are
    // complete.
    const Case cases[] = {{"every word", words.size(), true},
                          {"one word short", words.size() - 1, false}};
    for (const Case& c : cases) {
        // Where no copy is expected, via_surface stays untouched and serves as the blank result to
        // compare with.
        GuardedSurface via_picture(14, 11), via_surface(14, 11);
        block_copy(via_picture.surface, 1, 2, 30, 30, SourceImage{words.first(c.held), 12, 10}, 0,
                   0);
        if (c.copies) block_copy(via_surface.surface, 1, 2, 30, 30, picture.surface, 0, 0);
        for (int32_t y = 0; y < 11; ++y)
            for (int32_t x = 0; x < 14; ++x)
                ASSERT_EQ(via_picture.at(x, y), via_surface.at(x, y))
                    << c.what << " at " << x << "," << y;
        EXPECT_TRUE(via_picture.bands_intact()) << c.what;
    }
}

} // namespace
} // namespace zembrik
