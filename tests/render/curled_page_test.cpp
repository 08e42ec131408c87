#include "raster_test_support.h"
#include "render/curled_page.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>
#include <vector>

namespace zembrik {
namespace {

using test::GuardedSource;
using test::GuardedSurface;

ViewState start_view(int32_t turn_angle, TurnSide turn_side) {
    ViewState v;
    v.centre_x = 512;
    v.centre_y = 384;
    v.turn_angle = turn_angle;
    v.turn_side = turn_side;
    return v;
}

std::vector<CurlSample> samples_for(ViewState& view, const PageSize& page) {
    std::vector<CurlSample> out;
    walk_curl_samples(view, page, [&](const CurlSample& s) { out.push_back(s); });
    return out;
}

struct CurlCase {
    int32_t turn_angle;
    int drawn;          // samples that draw a line
    int32_t last_index; // the last sample that draws
    int32_t last_col;
    double total_arc;
};

TEST(CurlSamples, CountsAndColumnsByTurnAngle) {
    const CurlCase cases[] = {
        {1, 301, 301, 298, 298.4},
        {10000, 207, 207, 300, 329.9},
        {15708, 239, 239, 300, 301.6},
        {31400, 301, 301, 298, 298.4},
    };
    for (const CurlCase& c : cases) {
        ViewState view = start_view(c.turn_angle, TurnSide::left);
        const std::vector<CurlSample> s = samples_for(view, PageSize{});
        ASSERT_EQ(s.size(), 302u) << "HW + 2 samples";
        EXPECT_FALSE(s[0].draws) << "sample 0 only starts the walk";
        int drawn = 0;
        int32_t last_index = -1, last_col = -1;
        for (const CurlSample& x : s) {
            if (!x.draws) continue;
            ++drawn;
            last_index = x.index;
            last_col = x.col;
            EXPECT_EQ(x.col, static_cast<int32_t>(round_half_even(x.arc)));
        }
        EXPECT_EQ(drawn, c.drawn) << c.turn_angle;
        EXPECT_EQ(last_index, c.last_index) << c.turn_angle;
        EXPECT_EQ(last_col, c.last_col) << c.turn_angle;
        EXPECT_NEAR(s.back().arc, c.total_arc, 0.05) << c.turn_angle;
        // Once the walked length passes HW + 0.5 nothing more draws.
        for (const CurlSample& x : s) {
            if (x.index > last_index) {
                EXPECT_FALSE(x.draws) << c.turn_angle << " " << x.index;
            }
        }
    }
}

TEST(CurlSamples, ShapeOfTheCurve) {
    {
        ViewState view = start_view(10000, TurnSide::left);
        const std::vector<CurlSample> s = samples_for(view, PageSize{});
        EXPECT_EQ(s[1].col, 2); // sparse near the spine
        EXPECT_EQ(s[2].col, 4);
        EXPECT_EQ(s[3].col, 6);
        EXPECT_LT(s[0].z, 0.0) << "the first sample sits a hair beyond the spine";
    }
    {
        ViewState view = start_view(15708, TurnSide::left);
        const std::vector<CurlSample> s = samples_for(view, PageSize{});
        EXPECT_NEAR(s[300].x, 0.0, 0.01); // straight in front of the spine
        EXPECT_NEAR(s[300].z, 300.0, 0.01);
    }
    {
        // Past a quarter turn the half page lies on the other side of the spine.
        ViewState view = start_view(31400, TurnSide::left);
        const std::vector<CurlSample> s = samples_for(view, PageSize{});
        for (int i = 10; i <= 300; ++i) {
            EXPECT_GT(s[i].x, 0.0) << i;
        }
        EXPECT_GT(s[300].top.x, 512);
        ViewState flat = start_view(1, TurnSide::left);
        const std::vector<CurlSample> f = samples_for(flat, PageSize{});
        for (int i = 10; i <= 300; ++i) {
            EXPECT_LT(f[i].x, 0.0) << i;
        }
        EXPECT_LT(f[300].top.x, 512);
    }
}

TEST(CurlSamples, ColumnEndsAreTheProjectedTopAndBottom) {
    ViewState view = start_view(10000, TurnSide::left);
    const std::vector<CurlSample> s = samples_for(view, PageSize{});
    for (int i : {1, 100, 207}) {
        EXPECT_EQ(s[i].top, project_point(view, {s[i].x, -225, s[i].z})) << i;
        EXPECT_EQ(s[i].bottom, project_point(view, {s[i].x, 225, s[i].z})) << i;
    }
}

// The table of angles holds the doubles the walk works out itself: the samples walked
// with it are the samples walked without, and a table made for another page size is
// not used.
TEST(CurlCurve, TableWalksTheSameSamples) {
    const PageSize sizes[] = {{600, 450, 300}, {601, 451, 300}, {7, 5, 3}, {2, 2, 1}};
    for (const PageSize& page : sizes) {
        CurlCurve curve;
        make_curl_curve(curve, page);
        ASSERT_TRUE(curve.fits(page));
        for (const int32_t angle : {1, 2500, 12000, 15708, 24000, 31415, -9000}) {
            SCOPED_TRACE(testing::Message() << page.width << "x" << page.height << " at " << angle);
            ViewState plain = start_view(angle, TurnSide::left), tabled = plain;
            const std::vector<CurlSample> want = samples_for(plain, page);
            std::vector<CurlSample> got;
            walk_curl_samples(
                tabled, page, [&](const CurlSample& s) { got.push_back(s); }, &curve);
            ASSERT_EQ(got.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].x, want[i].x);
                EXPECT_EQ(got[i].z, want[i].z);
                EXPECT_EQ(got[i].arc, want[i].arc);
                EXPECT_EQ(got[i].top.x, want[i].top.x);
                EXPECT_EQ(got[i].top.y, want[i].top.y);
                EXPECT_EQ(got[i].bottom.x, want[i].bottom.x);
                EXPECT_EQ(got[i].bottom.y, want[i].bottom.y);
                EXPECT_EQ(got[i].draws, want[i].draws);
                if (want[i].draws) {
                    EXPECT_EQ(got[i].col, want[i].col);
                }
            }
        }
    }
    CurlCurve curve;
    make_curl_curve(curve, {600, 450, 300});
    EXPECT_FALSE(curve.fits({602, 450, 301}));
    EXPECT_FALSE(curve.fits({600, 450, 299}));
    make_curl_curve(curve, {0, 450, 0});
    EXPECT_FALSE(curve.fits({0, 450, 0}));
    make_curl_curve(curve, {2 * MAX_CURL_CURVE_HALF_WIDTH + 2, 450, MAX_CURL_CURVE_HALF_WIDTH + 1});
    EXPECT_TRUE(curve.cos_theta.empty());
}

// The arc's rounding skips the library below 2^30; ties, the fast path's ends and the
// values past it must round as round_half_even does.
TEST(RoundArc, AgreesWithRoundHalfEven) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             0.25,
                             0.5,
                             1.5,
                             2.5,
                             2.4999999999999996,
                             298.5,
                             299.5,
                             300.49999999999994,
                             std::nextafter(1073741824.0, 0.0),
                             1073741823.5,
                             1073741824.0,
                             1073741824.5,
                             4503599627370495.5,
                             1e300,
                             inf,
                             -0.5,
                             -1.5};
    for (const double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(round_arc(v), round_half_even(v));
    }
    EXPECT_TRUE(std::isnan(round_arc(std::nan(""))));
}

TEST(CurlRunStart, LeftAndRightHalves) {
    const PageSize page{};
    struct Case {
        TurnSide side;
        int32_t col;
        int64_t start;
    };
    const Case cases[] = {
        {TurnSide::left, 0, 600 * 449 + 300},  // page column 300 of the top row, at the spine
        {TurnSide::left, 300, 600 * 449},      // page column 0 of the top row, the far edge
        {TurnSide::right, 0, 600 * 449 - 300}, // page column 300 of image row 1
        {TurnSide::right, 299, 600 * 449 - 1}, // page column 599 of image row 1
        {TurnSide::right, 300, 600 * 449},     // page column 0 of the top row
    };
    for (const Case& c : cases)
        EXPECT_EQ(curl_run_start(page, c.side, c.col), c.start)
            << static_cast<int>(c.side) << " " << c.col;
}

// For each page column that appears on screen, the highest storage row shown, decoded
// from a page whose every pixel differs.
std::map<int64_t, int64_t> draw_and_decode(int32_t turn_angle, TurnSide side) {
    GuardedSource page(600, 450);
    GuardedSurface back(1024, 768);
    ViewState view = start_view(turn_angle, side);
    RasterState raster;
    draw_curled_page(view, raster, back.surface, page.surface, PageSize{});
    EXPECT_TRUE(back.bands_intact());
    EXPECT_FALSE(test::contains_value(back.surface, test::CANARY));
    std::map<int64_t, int64_t> highest;
    for (std::size_t i = 0; i < back.surface.pixel_count(); ++i) {
        const uint32_t p = back.surface.pixels[i];
        if (p == 0) continue;
        const int64_t index = GuardedSource::index_of(p);
        int64_t& row = highest.try_emplace(index % 600, -1).first->second;
        row = std::max(row, index / 600);
    }
    return highest;
}

TEST(DrawCurledPage, EachHalfShowsItsOwnColumns) {
    for (int32_t turn : {10000, 20000}) {
        // Left half: col c shows page column 300 - c from the top row down.
        const std::map<int64_t, int64_t> left = draw_and_decode(turn, TurnSide::left);
        ASSERT_FALSE(left.empty());
        EXPECT_EQ(left.begin()->first, 0) << "col 300, the far edge";
        EXPECT_LE(left.rbegin()->first, 300);
        EXPECT_EQ(left.at(0), 449);

        // Right half: col c < 300 shows page column 300 + c one image row lower; col 300
        // starts on the top row at page column 0.
        const std::map<int64_t, int64_t> right = draw_and_decode(turn, TurnSide::right);
        ASSERT_TRUE(right.count(599)) << "col 299";
        ASSERT_TRUE(right.count(0)) << "col 300";
        EXPECT_EQ(right.at(0), 449);
        int64_t highest = -1;
        for (const auto& [column, row] : right) {
            if (column == 0) continue;
            EXPECT_GE(column, 300) << turn;
            highest = std::max(highest, row);
        }
        EXPECT_EQ(highest, 448) << turn;
    }
}

TEST(DrawCurledPage, HalfWidthZeroOrEmptyPageDrawsNothing) {
    GuardedSource page(600, 450);
    for (const PageSize size : {PageSize{1, 450, 0}, PageSize{0, 450, 0}, PageSize{600, 450, 0}}) {
        GuardedSurface back(1024, 768);
        ViewState view = start_view(10000, TurnSide::left);
        RasterState raster;
        draw_curled_page(view, raster, back.surface, page.surface, size);
        for (std::size_t i = 0; i < back.surface.pixel_count(); ++i)
            ASSERT_EQ(back.surface.pixels[i], 0u) << size.width;
    }
}

TEST(DrawCurledPage, HeaderLargerThanThePageSurfaceReadsOnlyTheSurface) {
    // The header can name a page bigger than the 600 x 450 page_surface: runs start
    // beyond its end, and those fetches are suppressed rather than read.
    GuardedSource page(600, 450);
    for (const PageSize size : {PageSize{1200, 900, 600}, PageSize{2000, 40, 1000}}) {
        GuardedSurface back(1024, 768);
        ViewState view = start_view(8000, TurnSide::right);
        RasterState raster;
        draw_curled_page(view, raster, back.surface, page.surface, size);
        EXPECT_TRUE(back.bands_intact());
        EXPECT_FALSE(test::contains_value(back.surface, test::CANARY)) << size.width;
    }
}

// A curl of more samples than one band holds is drawn band after band, and draws
// exactly what its lines draw one after another on the general path: the same pixels,
// damage and last texel. Long turns seen from near make the most samples.
TEST(DrawCurledPage, LongCurlsDrawAsTheirLinesOneAfterAnother) {
    const PageSize page{600, 450, 300};
    GuardedSource source(600, 450);
    const SourceImage src{.pixels = source.surface.span(), .width = 600, .height = 450};
    CurlCurve curve;
    make_curl_curve(curve, page);
    for (const int32_t distance : {700, 1200})
        for (const int32_t turn : {16000, 26000, 31400})
            for (const TurnSide side : {TurnSide::left, TurnSide::right}) {
                SCOPED_TRACE(::testing::Message()
                             << distance << " " << turn << " " << static_cast<int>(side));
                ViewState view = start_view(turn, side);
                view.view_distance = distance;
                ViewState walked = view;
                std::vector<TexturedLine> lines;
                walk_curl_samples<true>(
                    walked, page,
                    [&](const CurlSample& s) {
                        if (s.draws)
                            lines.push_back({s.top.x, s.top.y, s.bottom.x, s.bottom.y,
                                             curl_run_start(page, side, s.col)});
                    },
                    &curve);
                ASSERT_GT(lines.size(), MAX_BAND_LINES);
                GuardedSurface one(1024, 768), together(1024, 768);
                RasterState raster_one, raster_together;
                one.surface.clear_damage();
                together.surface.clear_damage();
                for (const TexturedLine& l : lines)
                    draw_textured_line(raster_one, one.surface, l.x1, l.y1, l.x2, l.y2, src,
                                       l.texels, RunMode::column);
                draw_curled_page(view, raster_together, together.surface, source.surface, page,
                                 &curve);
                ASSERT_TRUE(together.bands_intact());
                EXPECT_EQ(raster_together.last_texel, raster_one.last_texel);
                EXPECT_EQ(together.surface.damage, one.surface.damage);
                std::size_t differing = 0;
                for (std::size_t i = 0; i < one.surface.pixel_count(); ++i)
                    differing += one.surface.pixels[i] != together.surface.pixels[i] ? 1 : 0;
                EXPECT_EQ(differing, 0u);
            }
}

} // namespace
} // namespace zembrik
