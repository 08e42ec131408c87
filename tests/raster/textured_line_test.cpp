#include "raster_test_support.h"
#include "render/textured_line.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace zembrik {
namespace {

using testing::GuardedSource;
using testing::GuardedSurface;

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
        // A failed projection clamps to 1, not 0, and keeps the unclamped direction.
        {"x1 failed", FAILED_COORDINATE, 100, 20, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{1 + k, 668};
         },
         19, true},
        {"y1 failed", 50, FAILED_COORDINATE, 50, 10,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{50, 767 - k};
         },
         9, false},
        // Unclamped slope 10/2147483668 rounds to 0: a flat walk from the clamped start.
        {"x1 failed, sloped", FAILED_COORDINATE, 100, 20, 90,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{1 + k, 668};
         },
         19, true},
        {"far end clamped to the right edge", 1000, 100, 5000, 100,
         [](int64_t k) {
             return std::pair<int64_t, int64_t>{1000 + k, 668};
         },
         23, true},
        // Clamped end behind the start: still one step.
        {"end behind the clamped start", -5, 100, 0, 100,
         [](int64_t) {
             return std::pair<int64_t, int64_t>{2, 668};
         },
         1, true},
    };
    GuardedSource src(256, 4);
    for (const FootprintCase& c : cases) {
        GuardedSurface dst(W, H);
        RasterState raster;
        draw_textured_line(raster, dst.surface, c.x1, c.y1, c.x2, c.y2,
                           SourceImage{.pixels = src.span(), .width = 224, .height = 4}, 0,
                           RunMode::row);
        // Writes whose storage index falls outside the surface are skipped.
        std::set<std::pair<int64_t, int64_t>> expected;
        for (int64_t k = 1; k <= c.steps; ++k) {
            const auto [col, row] = c.walked(k);
            for (int64_t j = 0; j < 3; ++j) {
                const int64_t index = row * W + col + (c.x_major ? j * W : j);
                if (index >= 0 && index < int64_t{W} * H) expected.insert({index % W, index / W});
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
        // A y-major line on the right edge: its two extra pixels wrap into columns 0 and 1
        // of the next storage row, which lie inside the surface and are kept.
        GuardedSurface dst(64, 32);
        RasterState raster;
        draw_textured_line(raster, dst.surface, 63, 10, 63, 12,
                           SourceImage{.pixels = src.span(), .width = 4, .height = 1}, 0,
                           RunMode::row);
        const std::set<std::pair<int64_t, int64_t>> expected{{63, 21}, {0, 22}, {1, 22},
                                                             {63, 20}, {0, 21}, {1, 21}};
        EXPECT_EQ(written(dst.surface), expected);
        EXPECT_TRUE(dst.bands_intact());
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

TEST(TexturedLine, ColumnRunDescendsAndRepeatsBelowTheImage) {
    // page_surface sized source; a 300-pixel vertical line: tex_step 512, so step k shows
    // row offset floor(1.5 k); the last step (offset 450) lies below storage row 0.
    GuardedSource page(600, 450);
    const int64_t column = 123;
    const int64_t texels = 600 * 449 + column; // top image row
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
        EXPECT_FALSE(testing::contains_value(dst.surface, testing::CANARY)) << c.what;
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
