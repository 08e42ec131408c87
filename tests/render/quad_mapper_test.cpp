#include "raster_test_support.h"
#include "render/quad_mapper.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>

namespace zembrik {
namespace {

using test::GuardedSource;
using test::GuardedSurface;

constexpr int32_t W = 1024, H = 768;

ViewState start_view(int32_t distance) {
    ViewState v;
    v.centre_x = 512;
    v.centre_y = 384;
    v.view_distance = distance;
    return v;
}

WorldQuad rect_quad(double left, double top, double right, double bottom) {
    WorldQuad q;
    q.corner[0] = {left, top, 0};
    q.corner[1] = {right, top, 0};
    q.corner[2] = {right, bottom, 0};
    q.corner[3] = {left, bottom, 0};
    return q;
}

// (-100, -50)..(100, 50) at distance 1000 projects to (412, 334)..(612, 434): lines from
// x 412 to 612 at y 334, 335, ..., 431, line k showing storage row 97 - k.
TEST(MapTexturedQuad, AxisAlignedQuadLinesAndTexels) {
    GuardedSource src(200, 100);
    GuardedSurface dst(W, H);
    ViewState view = start_view(1000);
    RasterState raster;
    map_textured_quad(view, raster, dst.surface,
                      SourceImage{.pixels = src.span(), .width = 200, .height = 100},
                      rect_quad(-100, -50, 100, 50));

    // Line k walks storage row 434 - k and covers the two rows above; later lines
    // overwrite, so storage row R shows the last line that reached it.
    for (int64_t row = 0; row < H; ++row) {
        for (int64_t col = 0; col < W; ++col) {
            const uint32_t got = dst.surface.pixels[row * W + col];
            const bool covered = col >= 413 && col <= 612 && row >= 434 - 97 && row <= 436;
            if (!covered) {
                ASSERT_EQ(got, 0u) << col << "," << row;
                continue;
            }
            const int64_t k = std::min<int64_t>(97, 436 - row);
            const int64_t texel = (97 - k) * 200 + (col - 412);
            ASSERT_EQ(got, GuardedSource::texel_value(texel)) << col << "," << row;
        }
    }
    EXPECT_TRUE(dst.bands_intact());
}

TEST(MapTexturedQuad, ThreeRowsDrawOneLineAlongTheTopEdge) {
    GuardedSource src(200, 3);
    GuardedSurface dst(W, H);
    ViewState view = start_view(1000);
    RasterState raster;
    map_textured_quad(view, raster, dst.surface,
                      SourceImage{.pixels = src.span(), .width = 200, .height = 3},
                      rect_quad(-100, -50, 100, 50));
    std::set<int64_t> rows;
    for (int64_t i = 0; i < int64_t{W} * H; ++i)
        if (dst.surface.pixels[i] != 0) rows.insert(i / W);
    EXPECT_EQ(rows, (std::set<int64_t>{434, 435, 436})); // y 334 and the two rows above
    // the bottom image row (storage row 0), column by column
    EXPECT_EQ(dst.at(413, 767 - 434), GuardedSource::texel_value(1));
    EXPECT_EQ(dst.at(611, 767 - 434), GuardedSource::texel_value(199));
}

// Every source row shown is one of storage rows 0..src_height-3: the two top image
// rows never appear, and on a quad taller than the source every shown row appears.
TEST(MapTexturedQuad, VideoQuadShowsImageRowsTwoToTheBottom) {
    constexpr int32_t VW = 224, VH = 172;
    std::vector<uint32_t> video(VW * VH);
    for (int32_t r = 0; r < VH; ++r)
        for (int32_t c = 0; c < VW; ++c)
            video[r * VW + c] = 0x00010000u + r; // row-coded
    GuardedSurface dst(W, H);
    ViewState view = start_view(1024);
    RasterState raster;
    map_textured_quad(view, raster, dst.surface,
                      SourceImage{.pixels = video, .width = VW, .height = VH},
                      rect_quad(-260, -200, 0, 0));
    std::set<uint32_t> shown;
    for (std::size_t i = 0; i < dst.surface.pixel_count(); ++i)
        if (dst.surface.pixels[i] != 0) shown.insert(dst.surface.pixels[i] - 0x00010000u);
    std::set<uint32_t> expected;
    for (uint32_t r = 0; r <= VH - 3; ++r)
        expected.insert(r); // 170 lines
    EXPECT_EQ(shown, expected);
    // The first line lies along the top edge (screen row 189, image row 188); the next
    // line overwrites all but its top extra row, image row 186.
    EXPECT_EQ(dst.at(300, 186), 0x00010000u + VH - 3);
    EXPECT_EQ(dst.at(300, 185), 0u);
    EXPECT_TRUE(dst.bands_intact());
}

TEST(MapTexturedQuad, IgnoresStoredScreenCorners) {
    GuardedSource src(40, 30);
    ViewState view = start_view(900);
    view.spin_cos = std::cos(0.4);
    view.spin_sin = std::sin(0.4);
    WorldQuad q = rect_quad(-80, -60, 120, 90);
    GuardedSurface first(W, H), second(W, H);
    RasterState raster;
    map_textured_quad(view, raster, first.surface,
                      SourceImage{.pixels = src.span(), .width = 40, .height = 30}, q);
    for (ScreenPoint& s : q.s)
        s = {FAILED_COORDINATE, 77};
    map_textured_quad(view, raster, second.surface,
                      SourceImage{.pixels = src.span(), .width = 40, .height = 30}, q);
    EXPECT_TRUE(
        std::equal(first.surface.pixels, first.surface.pixels + W * H, second.surface.pixels));
    EXPECT_TRUE(test::contains_value(first.surface, GuardedSource::texel_value(0)));
}

TEST(MapTexturedQuad, SourcesThatCannotBeReadAsRowsDrawNothing) {
    struct Case {
        const char* what;
        int32_t width, height;
        std::size_t span;
    };
    const Case cases[] = {
        {"two rows", 50, 2, 100},         {"no rows", 50, 0, 100},
        {"negative height", 50, -4, 100}, {"zero width", 0, 40, 100},
        {"negative width", -3, 40, 100},  {"span smaller than the size", 50, 40, 50 * 40 - 1},
    };
    std::vector<uint32_t> pixels(4000, 0x00ABCDEFu);
    for (const Case& c : cases) {
        GuardedSurface dst(W, H);
        ViewState view = start_view(1000);
        RasterState raster;
        map_textured_quad(view, raster, dst.surface,
                          SourceImage{.pixels = std::span(pixels.data(), c.span),
                                      .width = c.width,
                                      .height = c.height},
                          rect_quad(-100, -50, 100, 50));
        EXPECT_FALSE(test::contains_value(dst.surface, 0x00ABCDEFu)) << c.what;
    }
}

TEST(MapTexturedQuad, EdgeOnQuadCollapsesOntoOneLine) {
    // A quarter turn of spin: all corners project onto the vertical line x = 512.
    GuardedSource src(20, 10);
    GuardedSurface dst(W, H);
    ViewState view = start_view(1000);
    view.spin_cos = 0.0;
    view.spin_sin = 1.0;
    RasterState raster;
    map_textured_quad(view, raster, dst.surface,
                      SourceImage{.pixels = src.span(), .width = 20, .height = 10},
                      rect_quad(-100, -50, 100, 50));
    std::set<int64_t> cols;
    for (int64_t i = 0; i < int64_t{W} * H; ++i)
        if (dst.surface.pixels[i] != 0) cols.insert(i % W);
    EXPECT_EQ(cols, (std::set<int64_t>{512, 513, 514}));
}

} // namespace
} // namespace zembrik
