#include "raster_test_support.h"
#include "render/textured_line.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace zembrik {
namespace {

using test::GuardedSource;
using test::GuardedSurface;

constexpr int32_t W = 1024, H = 768;

// (column, storage row) of every pixel that differs from 0.
std::set<std::pair<int64_t, int64_t>> written(const DrawSurface& s) {
    std::set<std::pair<int64_t, int64_t>> out;
    for (int64_t i = 0; i < static_cast<int64_t>(s.pixel_count()); ++i)
        if (s.pixels[i] != 0) out.insert({i % s.width, i / s.width});
    return out;
}

struct FootprintCase {
    const char* what;
    int32_t x1, y1, x2, y2;
    // walked pixel of step k (1-based) as (column, storage row), and the step count
    std::function<std::pair<int64_t, int64_t>(int64_t)> walked;
    int64_t steps;
    bool x_major; // extra pixels above (x-major) or to the right
};

TEST(TexturedLine, PixelFootprints) {
    const FootprintCase cases[] = {
        {"horizontal 10..20 at y 100", 10, 100, 20, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{10 + k, 668};
         },
         10, true},
        {"vertical down the screen", 50, 300, 50, 310,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{50, 468 - k};
         },
         10, false},
        {"vertical up the screen", 50, 310, 50, 300,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{50, 458 + k};
         },
         10, false},
        {"horizontal right to left", 20, 100, 10, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{20 - k, 668};
         },
         10, true},
        // slope16 65535: no minor move at step 1, one at every later step; the walk
        // ends on (10, 1), one short of the end on the minor axis.
        {"45 degrees up", 0, 10, 10, 0,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{k, 758 + (k - 1)};
         },
         10, true},
        {"zero length: one step right", 30, 40, 30, 40,
         [](int64_t) {
             return std::pair<int64_t, int64_t>{31, 728};
         },
         1, true},
        // Ends off the surface: the walk goes on as if the surface had no edges and
        // only its steps on the surface are drawn.
        {"start beyond the left edge", -30, 100, 20, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{-30 + k, 668};
         },
         50, true},
        {"far end beyond the right edge", 1000, 100, 5000, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{1000 + k, 668};
         },
         4000, true},
        // slope16 of 1/2 is 32768 (ties to even): the row rises every second step, from
        // far left of the surface.
        {"sloped, from beyond the left edge", -100, 200, 100, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{-100 + k, 568 + k / 2};
         },
         200, true},
        {"down from above the top edge", 50, -20, 50, 10,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{50, 788 - k};
         },
         30, false},
        {"up through the top edge", 700, 20, 704, -40,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{700 + (k * 4369) / 65536, 748 + k};
         },
         60, false},
        {"end behind a start off the surface", -5, 100, 0, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{-5 + k, 668};
         },
         5, true},
        // A y-major line on the right edge: the columns beside it are off the surface,
        // not columns 0 and 1 of another row.
        {"y-major on the right edge", 1023, 10, 1023, 12,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{1023, 758 - k};
         },
         2, false},
    };
    GuardedSource src(256, 4);
    for (const FootprintCase& c : cases) {
        GuardedSurface dst(W, H);
        RasterState raster;
        draw_textured_line(raster, dst.surface, c.x1, c.y1, c.x2, c.y2,
                           SourceImage{.pixels = src.span(), .width = 224, .height = 4}, 0,
                           RunMode::row);
        // Only pixels whose column and storage row lie on the surface are written.
        std::set<std::pair<int64_t, int64_t>> expected;
        for (int64_t k = 1; k <= c.steps; ++k) {
            const auto [col, row] = c.walked(k);
            for (int64_t j = 0; j < 3; ++j) {
                const int64_t x = c.x_major ? col : col + j, y = c.x_major ? row + j : row;
                if (x >= 0 && x < W && y >= 0 && y < H) expected.insert({x, y});
            }
        }
        EXPECT_EQ(written(dst.surface), expected) << c.what;
        EXPECT_TRUE(dst.bands_intact()) << c.what;
    }
}

TEST(TexturedLine, WritesOffTheSurfaceAreSkippedOthersKept) {
    GuardedSource src(4, 1);
    {
        // y 0 starts one row past the top: all three rows of each step lie outside.
        GuardedSurface dst(64, 32);
        RasterState raster;
        draw_textured_line(raster, dst.surface, 10, 0, 20, 0,
                           SourceImage{.pixels = src.span(), .width = 4, .height = 1}, 0,
                           RunMode::row);
        EXPECT_TRUE(written(dst.surface).empty());
        EXPECT_TRUE(dst.bands_intact());
    }
    {
        // y 1: the walked row is the top one; the two above it are skipped.
        GuardedSurface dst(64, 32);
        RasterState raster;
        draw_textured_line(raster, dst.surface, 10, 1, 12, 1,
                           SourceImage{.pixels = src.span(), .width = 4, .height = 1}, 0,
                           RunMode::row);
        const std::set<std::pair<int64_t, int64_t>> expected{{11, 31}, {12, 31}};
        EXPECT_EQ(written(dst.surface), expected);
        EXPECT_TRUE(dst.bands_intact());
    }
    {
        // An end that failed to project (either coordinate of either end) draws nothing
        // and fetches nothing.
        const int32_t F = FAILED_COORDINATE;
        const int32_t ends[][4] = {
            {F, 10, 20, 10}, {10, F, 20, 10}, {10, 10, F, 10}, {10, 10, 20, F}, {F, F, F, F}};
        for (const auto& e : ends) {
            GuardedSurface dst(64, 32);
            RasterState raster;
            raster.last_texel = 0x00123456;
            draw_textured_line(raster, dst.surface, e[0], e[1], e[2], e[3],
                               SourceImage{.pixels = src.span(), .width = 4, .height = 1}, 0,
                               RunMode::row);
            EXPECT_TRUE(written(dst.surface).empty());
            EXPECT_EQ(raster.last_texel, 0x00123456u);
        }
    }
}

TEST(TexturedLine, RowRunTexelSequences) {
    struct Case {
        int32_t len;
        std::function<int64_t(int64_t)> texel; // texel offset shown at step k
    };
    const Case cases[] = {
        {448, [](int64_t k) { return k / 2; }}, // texel 0 once, every later one twice
        {112, [](int64_t k) { return 2 * k; }}, // every other texel skipped
        {224, [](int64_t k) { return k; }},
    };
    GuardedSource src(224, 3);
    const int64_t texels = 224; // the run of storage row 1
    for (const Case& c : cases) {
        GuardedSurface dst(W, H);
        RasterState raster;
        draw_textured_line(raster, dst.surface, 100, 200, 100 + c.len, 200,
                           SourceImage{.pixels = src.span(), .width = 224, .height = 3}, texels,
                           RunMode::row);
        for (int64_t k = 1; k <= c.len; ++k) {
            const uint32_t expected = GuardedSource::texel_value(texels + c.texel(k));
            // screen row 200 lands on image row 199; the extra pixels above it
            ASSERT_EQ(dst.at(100 + k, 199), expected) << "len " << c.len << " step " << k;
            ASSERT_EQ(dst.at(100 + k, 197), expected) << "len " << c.len << " step " << k;
        }
        // the last step reaches texels + 224, the first pixel after the run
        EXPECT_EQ(dst.at(100 + c.len, 199), GuardedSource::texel_value(texels + 224));
        EXPECT_EQ(dst.at(100, 199), 0u) << "the start pixel is never written";
        EXPECT_EQ(raster.last_texel, GuardedSource::texel_value(texels + 224));
    }
}

// Steps off the surface are skipped, not walked, yet each step on it shows the texel
// and colour it would show on a surface without edges, and last_texel is what the
// whole line leaves.
TEST(TexturedLine, StepsOffTheSurfaceKeepTheirTexelsAndColours) {
    struct Case {
        const char* what;
        int32_t surface_width;
        int32_t x1, x2;                        // along screen row 30
        int64_t texels;                        // into the 256 x 4 source
        int32_t src_width;                     // of the claimed run
        std::function<int64_t(int64_t)> texel; // texel index of step k, or -1: the colour
                                               // of the last fetch inside the source
        int64_t last_texel;
    };
    const Case cases[] = {
        // len 448 over 224 texels: step k shows texel k / 2 from the first visible step on
        {"start far left", 1024, -300, 148, 224, 224, [](int64_t k) { return 224 + k / 2; }, 448},
        // the skipped steps fetch texels 0..1023; the visible ones lie past the source and
        // repeat the last texel fetched before them
        {"visible steps past the source", 64, -1100, 20, 0, 1120, [](int64_t) { return 1023; },
         1023},
        // the steps past the right edge still fetch: last_texel is that of step 190
        {"end beyond the right edge", 64, 10, 200, 0, 190, [](int64_t k) { return k; }, 190},
    };
    GuardedSource src(256, 4);
    for (const Case& c : cases) {
        GuardedSurface dst(c.surface_width, 64);
        RasterState raster;
        draw_textured_line(raster, dst.surface, c.x1, 30, c.x2, 30,
                           SourceImage{.pixels = src.span(), .width = c.src_width, .height = 4},
                           c.texels, RunMode::row);
        for (int32_t x = std::max(0, c.x1 + 1); x <= std::min(c.surface_width - 1, c.x2); ++x)
            ASSERT_EQ(dst.at(x, 29), GuardedSource::texel_value(c.texel(x - c.x1)))
                << c.what << " at " << x;
        EXPECT_EQ(raster.last_texel, GuardedSource::texel_value(c.last_texel)) << c.what;
        EXPECT_TRUE(dst.bands_intact()) << c.what;
    }
}

TEST(TexturedLine, ColumnRunDescendsAndRepeatsBelowTheImage) {
    // page_surface sized source; a 300-pixel vertical line: tex_step 512, so step k shows
    // row offset floor(1.5 k); the last step (offset 450) lies below storage row 0.
    GuardedSource page(600, 450);
    const int64_t column = 123;
    const int64_t texels = 600 * 449 + column; // top image row
    {
        GuardedSurface dst(W, H);
        RasterState raster;
        draw_textured_line(raster, dst.surface, 400, 100, 400, 400,
                           SourceImage{.pixels = page.span(), .width = 600, .height = 450}, texels,
                           RunMode::column);
        for (int64_t k = 1; k <= 299; ++k) {
            const int64_t r = (3 * k) / 2;
            ASSERT_EQ(dst.at(400, 100 + k - 1), GuardedSource::texel_value(texels - r * 600))
                << "step " << k;
        }
        // suppressed: the colour of step 299 (offset 448) again
        EXPECT_EQ(dst.at(400, 399), GuardedSource::texel_value(texels - 448 * 600));
        EXPECT_EQ(raster.last_texel, GuardedSource::texel_value(texels - 448 * 600));
        EXPECT_TRUE(dst.bands_intact());
    }
    {
        // The same run from 200 rows above the top edge: the rows shown are those of the
        // steps, not of a line squeezed onto the surface.
        GuardedSurface dst(W, H);
        RasterState raster;
        draw_textured_line(raster, dst.surface, 400, -200, 400, 100,
                           SourceImage{.pixels = page.span(), .width = 600, .height = 450}, texels,
                           RunMode::column);
        for (int64_t k = 201; k <= 299; ++k) {
            const int64_t r = (3 * k) / 2;
            ASSERT_EQ(dst.at(400, static_cast<int32_t>(-200 + k - 1)),
                      GuardedSource::texel_value(texels - r * 600))
                << "step " << k;
        }
        EXPECT_EQ(dst.at(400, 99), GuardedSource::texel_value(texels - 448 * 600));
        EXPECT_EQ(raster.last_texel, GuardedSource::texel_value(texels - 448 * 600));
    }
}

TEST(TexturedLine, SuppressedFetchesRepeatTheColourOfTheLastFetch) {
    GuardedSource src(8, 4);
    struct Case {
        const char* what;
        int64_t texels;
        RunMode mode;
    };
    const Case cases[] = {
        {"row run past the end", 1000, RunMode::row},
        {"row run before the start", -500, RunMode::row},
        {"column run before the start", -1, RunMode::column},
    };
    for (const Case& c : cases) {
        GuardedSurface dst(64, 64);
        RasterState raster;
        raster.last_texel = 0x00123456; // kept from an earlier call
        draw_textured_line(raster, dst.surface, 5, 30, 25, 30,
                           SourceImage{.pixels = src.span(), .width = 8, .height = 4}, c.texels,
                           c.mode);
        for (int32_t x = 6; x <= 25; ++x)
            ASSERT_EQ(dst.at(x, 29), 0x00123456u) << c.what << x;
        EXPECT_FALSE(test::contains_value(dst.surface, test::CANARY)) << c.what;
    }
}

TEST(TexturedLine, NothingForAnEmptySurfaceOrAnUnknownMode) {
    GuardedSource src(8, 4);
    GuardedSurface dst(64, 64);
    RasterState raster;
    draw_textured_line(raster, dst.surface, 5, 30, 25, 30,
                       SourceImage{.pixels = src.span(), .width = 8, .height = 4}, 0,
                       static_cast<RunMode>(5));
    EXPECT_TRUE(written(dst.surface).empty());
    DrawSurface empty;
    draw_textured_line(raster, empty, 5, 30, 25, 30,
                       SourceImage{.pixels = src.span(), .width = 8, .height = 4}, 0, RunMode::row);
    EXPECT_EQ(raster.last_texel, 0u);
}

} // namespace
} // namespace zembrik
