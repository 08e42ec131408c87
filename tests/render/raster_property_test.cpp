// Random cases with a fixed seed: every rasteriser and 2D operation keeps its writes
// inside the destination (guard bands untouched) and its reads inside the source (no
// canary copied; ASan watches the rest), and the path fill and pen agree pixel for
// pixel with a direct per-pixel evaluation of their rules.
#include "raster_test_support.h"
#include "render/curled_page.h"
#include "render/quad_mapper.h"
#include "render/surface_ops.h"
#include "render/textured_line.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <vector>

namespace zembrik {
namespace {

using test::CANARY;
using test::GuardedSource;
using test::GuardedSurface;

class Random {
  public:
    explicit Random(uint64_t seed) : rng_(seed) {}

    int64_t between(int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
    }
    double real(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng_);
    }
    bool chance(int percent) { return between(0, 99) < percent; }

    // Mostly near the surface, sometimes anywhere in int32, sometimes its extremes.
    int32_t coordinate(int32_t limit) {
        const int64_t kind = between(0, 9);
        if (kind < 4) return static_cast<int32_t>(between(-4, limit + 4));
        if (kind < 6) return static_cast<int32_t>(between(-3 * int64_t{limit}, 3 * int64_t{limit}));
        if (kind < 8) return static_cast<int32_t>(between(INT32_MIN, INT32_MAX));
        const int32_t special[] = {INT32_MIN, INT32_MAX, INT32_MIN + 1, INT32_MAX - 1, 0,
                                   -1,        1,         limit,         limit - 1,     limit + 1};
        return special[between(0, std::size(special) - 1)];
    }

    ViewState view() {
        ViewState v;
        const double spin = real(-7, 7), roll = real(-7, 7), tilt = real(-7, 7);
        set_spin_angle(v, spin);
        set_roll_angle(v, roll);
        set_tilt_angle(v, tilt);
        v.view_distance = chance(80) ? static_cast<int32_t>(between(650, 65535))
                                     : static_cast<int32_t>(between(INT32_MIN, INT32_MAX));
        v.centre_x = static_cast<int32_t>(between(-100, 200));
        v.centre_y = static_cast<int32_t>(between(-100, 200));
        return v;
    }

  private:
    std::mt19937_64 rng_;
};

constexpr int CASES = 3000;

TEST(RasterProperty, TexturedLinesStayInsideTheirSurfaceAndSource) {
    Random r(0x5EED0001);
    for (int i = 0; i < CASES; ++i) {
        const int32_t w = static_cast<int32_t>(r.between(1, 40));
        const int32_t h = static_cast<int32_t>(r.between(1, 40));
        const int32_t sw = static_cast<int32_t>(r.between(1, 16));
        const int32_t sh = static_cast<int32_t>(r.between(1, 16));
        GuardedSurface dst(w, h);
        GuardedSource src(sw, sh);
        RasterState raster;
        raster.last_texel = 0x00777777;
        const int64_t size = int64_t{sw} * sh;
        const int64_t texels =
            r.chance(80) ? r.between(-2 * size, 2 * size) : r.between(INT32_MIN, INT32_MAX);
        const RunMode mode = r.chance(90) ? (r.chance(50) ? RunMode::row : RunMode::column)
                                          : static_cast<RunMode>(r.between(-2, 10));
        const int32_t src_height = r.chance(90) ? sh : r.coordinate(sh);
        const int32_t src_width = r.chance(90) ? sw : r.coordinate(sw);
        const int32_t x1 = r.coordinate(w), y1 = r.coordinate(h);
        const int32_t x2 = r.coordinate(w), y2 = r.coordinate(h);
        draw_textured_line(
            raster, dst.surface, x1, y1, x2, y2,
            SourceImage{.pixels = src.span(), .width = src_width, .height = src_height}, texels,
            mode);
        ASSERT_TRUE(dst.bands_intact()) << "case " << i;
        for (std::size_t p = 0; p < dst.surface.pixel_count(); ++p) {
            const uint32_t v = dst.surface.pixels[p];
            const int64_t index = GuardedSource::index_of(v);
            ASSERT_TRUE(v == 0 || v == 0x00777777 || (index >= 0 && index < size))
                << "case " << i << ": pixel " << p << " = " << v;
        }
    }
}

// A line is cut at the surface's edges, not squeezed against them: drawn on a surface,
// it gives the pixels that the same line, moved by a margin, gives on a surface larger by
// that margin on every side, with the margin cropped away; and both leave the same
// last_texel. Ends far outside (up to the int32 extremes) included, lines one after
// another on one RasterState.
TEST(RasterProperty, TexturedLinesOnASurfaceEqualALargerSurfaceCropped) {
    Random r(0x5EED0006);
    // One row or column wide, where the pixels across lie off the surface at once.
    const int32_t narrow[][2] = {{1, 1}, {1, 40}, {40, 1}, {2, 2}, {3, 5}};
    for (int surface = 0; surface < 60; ++surface) {
        const bool fixed = surface < static_cast<int>(std::size(narrow));
        const int32_t w = fixed ? narrow[surface][0] : static_cast<int32_t>(r.between(1, 48));
        const int32_t h = fixed ? narrow[surface][1] : static_cast<int32_t>(r.between(1, 40));
        const int32_t left = static_cast<int32_t>(r.between(4, 9));
        const int32_t right = static_cast<int32_t>(r.between(4, 9));
        const int32_t top = static_cast<int32_t>(r.between(4, 9));
        const int32_t bottom = static_cast<int32_t>(r.between(4, 9));
        const int32_t sw = static_cast<int32_t>(r.between(1, 40));
        const int32_t sh = static_cast<int32_t>(r.between(1, 30));
        GuardedSurface small(w, h);
        GuardedSurface large(w + left + right, h + top + bottom);
        GuardedSource src(sw, sh);
        RasterState small_raster, large_raster;
        const int64_t count = int64_t{sw} * sh;
        // Moving an end must neither overflow nor make it a failed projection.
        auto end = [&](int32_t limit, int32_t shift) {
            return static_cast<int32_t>(
                std::clamp<int64_t>(r.coordinate(limit), INT32_MIN + 1, INT32_MAX - shift));
        };
        for (int i = 0; i < 100; ++i) {
            const int32_t x1 = end(w, left), y1 = end(h, top);
            const int32_t x2 = end(w, left), y2 = end(h, top);
            const RunMode mode = r.chance(50) ? RunMode::row : RunMode::column;
            const int64_t texels = mode == RunMode::row ? r.between(-count / 2, count)
                                                        : count - sw + r.between(-sw, sw);
            draw_textured_line(small_raster, small.surface, x1, y1, x2, y2,
                               SourceImage{.pixels = src.span(), .width = sw, .height = sh}, texels,
                               mode);
            draw_textured_line(
                large_raster, large.surface, x1 + left, y1 + top, x2 + left, y2 + top,
                SourceImage{.pixels = src.span(), .width = sw, .height = sh}, texels, mode);
            ASSERT_TRUE(small.bands_intact() && large.bands_intact());
            ASSERT_EQ(small_raster.last_texel, large_raster.last_texel)
                << "line " << i << " (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
            for (int32_t y = 0; y < h; ++y)
                for (int32_t x = 0; x < w; ++x)
                    ASSERT_EQ(small.at(x, y), large.at(x + left, y + top))
                        << "surface " << w << "x" << h << " line " << i << " (" << x1 << ", " << y1
                        << ") to (" << x2 << ", " << y2 << "), mode " << static_cast<int>(mode)
                        << ", at " << x << "," << y;
        }
    }
}

// The lines drawn as one batch onto `together` and one after another onto `one`, both
// fresh: the same pixels, damage and last_texel, and nothing outside the surface.
// A batch's two surfaces of one size (drawn together, and line by line) and its source.
struct BatchSurfaces {
    BatchSurfaces(int32_t w, int32_t h, int32_t sw, int32_t sh)
        : one(w, h), together(w, h), src(sw, sh) {}
    SourceImage image() const {
        return {.pixels = src.span(), .width = src.width, .height = src.height};
    }
    GuardedSurface one, together;
    GuardedSource src;
};

void expect_batch_as_lines(std::span<const TexturedLine> lines, const SourceImage& image,
                           RunMode mode, GuardedSurface& one, GuardedSurface& together) {
    RasterState raster_one, raster_together;
    raster_one.last_texel = raster_together.last_texel = 0x00777777;
    one.surface.clear_damage();
    together.surface.clear_damage();
    for (const TexturedLine& l : lines)
        draw_textured_line(raster_one, one.surface, l.x1, l.y1, l.x2, l.y2, image, l.texels, mode);
    draw_textured_lines(raster_together, together.surface, lines, image, mode);
    ASSERT_TRUE(together.bands_intact());
    ASSERT_EQ(raster_together.last_texel, raster_one.last_texel);
    ASSERT_EQ(together.surface.damage, one.surface.damage);
    const int32_t w = one.surface.width, h = one.surface.height;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            ASSERT_EQ(together.at(x, y), one.at(x, y))
                << lines.size() << " lines on " << w << "x" << h << ", at " << x << "," << y;
}

// A batch draws exactly what its lines draw one after another: the same pixels, the
// same damage and the same last_texel. The batches are mostly curl-like bands of
// neighbouring column runs down (or up) the rows, cut at the surface's sides, top and
// bottom and fetching below the source, with now and then a line across, a line the
// other way up, one off the surface or one that failed to project, which makes the
// batch fall back to one line at a time; sizes run past one band's worth.
TEST(RasterProperty, TexturedLinesInABatchEqualTheLinesOneAfterAnother) {
    Random r(0x5EED0007);
    for (int batch = 0; batch < 400; ++batch) {
        const int32_t w = static_cast<int32_t>(r.between(1, 64));
        const int32_t h = static_cast<int32_t>(r.between(1, 64));
        const int32_t sw = static_cast<int32_t>(r.between(1, 40));
        const int32_t sh = static_cast<int32_t>(r.between(1, 40));
        BatchSurfaces t(w, h, sw, sh);
        const SourceImage image = t.image();
        const RunMode mode = r.chance(90) ? RunMode::column : RunMode::row;
        const bool down = r.chance(70);
        const int32_t top = static_cast<int32_t>(r.between(-20, h + 4));
        const int32_t length = static_cast<int32_t>(r.between(0, 3 * h + 10));
        const int32_t x0 = static_cast<int32_t>(r.between(-12, w + 4));
        // Upright lines, as the curl's are in an unrolled view: later ones often cover
        // earlier ones wholly, or all but a column or a row.
        const bool upright = r.chance(50);
        const int64_t count = int64_t{sw} * sh;
        // Now and then the runs start far above or below the source, about where a walk in
        // 32-bit sums stops fitting (2^30) and well past it.
        const int64_t far_off[] = {0, (int64_t{1} << 30) - count, int64_t{1} << 30,
                                   -(int64_t{1} << 30), int64_t{1} << 40};
        const int64_t offset = r.chance(90) ? 0 : far_off[r.between(1, std::size(far_off) - 1)];
        const std::size_t n = static_cast<std::size_t>(
            r.chance(20) ? r.between(MAX_BAND_LINES - 2, 2 * MAX_BAND_LINES + 3)
                         : r.between(1, 40));
        std::vector<TexturedLine> lines(n);
        for (std::size_t i = 0; i < n; ++i) {
            TexturedLine& l = lines[i];
            const int32_t x = x0 + static_cast<int32_t>(i) / (upright ? 3 : 2) +
                              static_cast<int32_t>(r.between(0, 1));
            const int32_t y1 = top + static_cast<int32_t>(r.between(-2, 2));
            const int32_t y2 = y1 + length + static_cast<int32_t>(r.between(-3, 3));
            const int32_t lean =
                upright ? 0 : static_cast<int32_t>(r.between(-length / 3, length / 3));
            l = {x, down ? y1 : y2, x + lean, down ? y2 : y1,
                 count - sw + static_cast<int32_t>(i % static_cast<std::size_t>(sw)) +
                     r.between(-1, 1) * sw};
            if (r.chance(3))
                l = {r.coordinate(w), r.coordinate(h), r.coordinate(w), r.coordinate(h),
                     r.between(-count, 2 * count)};
            if (r.chance(2)) l.y2 = FAILED_COORDINATE;
            if (r.chance(3)) l.texels = r.between(-3 * count, -1);
            l.texels += offset;
        }
        ASSERT_NO_FATAL_FAILURE(expect_batch_as_lines(lines, image, mode, t.one, t.together))
            << "batch " << batch;
    }
}

// Upright bands whose lines lie in two groups far apart on a wide surface, so their
// columns span more than the band's owner array holds and the owners are found by
// sorting instead: still exactly the lines one after another. Within a group the lines
// overlap, and their rows differ so the common rows are only some of the band's.
TEST(RasterProperty, UprightBandsSpanningManyColumnsEqualTheLinesOneAfterAnother) {
    Random r(0x5EED000B);
    for (int batch = 0; batch < 60; ++batch) {
        const int32_t w = static_cast<int32_t>(r.between(600, 1400));
        const int32_t h = static_cast<int32_t>(r.between(8, 40));
        const int32_t sw = static_cast<int32_t>(r.between(4, 40));
        const int32_t sh = static_cast<int32_t>(r.between(4, 40));
        BatchSurfaces t(w, h, sw, sh);
        const SourceImage image = t.image();
        const int64_t count = int64_t{sw} * sh;
        const int32_t near_x = static_cast<int32_t>(r.between(0, 40));
        const int32_t far_x = static_cast<int32_t>(r.between(540, w - 40));
        const std::size_t n = static_cast<std::size_t>(r.between(2, MAX_BAND_LINES));
        std::vector<TexturedLine> lines(n);
        for (std::size_t i = 0; i < n; ++i) {
            const int32_t x =
                (r.chance(50) ? near_x : far_x) + static_cast<int32_t>(r.between(0, 6));
            const int32_t y1 = static_cast<int32_t>(r.between(-2, 3));
            const int32_t y2 = h - 1 - static_cast<int32_t>(r.between(-2, 3));
            lines[i] = {x, y1, x, y2,
                        count - sw + static_cast<int32_t>(i % static_cast<std::size_t>(sw))};
        }
        ASSERT_NO_FATAL_FAILURE(
            expect_batch_as_lines(lines, image, RunMode::column, t.one, t.together))
            << "batch " << batch;
    }
    // Bands whose columns span the owner array's bound exactly, one either side of it
    // and one past: the last column of the array, and the first that takes the sort.
    for (const int32_t span : {511, 512, 513, 514}) {
        SCOPED_TRACE(span);
        const int32_t w = span + 20, h = 24, sw = 16, sh = 12;
        BatchSurfaces t(w, h, sw, sh);
        const int64_t count = int64_t{sw} * sh;
        const int32_t left = static_cast<int32_t>(r.between(0, 19));
        std::vector<TexturedLine> lines;
        for (int32_t i = 0; i < 12; ++i) {
            // The two ends of the span, and lines between them and over them.
            const int32_t x = i == 0   ? left
                              : i == 1 ? left + span - 1
                                       : left + static_cast<int32_t>(r.between(0, span - 1));
            lines.push_back({x, static_cast<int32_t>(r.between(-2, 3)), x,
                             h - 1 - static_cast<int32_t>(r.between(-2, 3)), count - sw + i % sw});
        }
        ASSERT_NO_FATAL_FAILURE(
            expect_batch_as_lines(lines, t.image(), RunMode::column, t.one, t.together));
    }
}

// Row runs in a batch draw exactly what they draw one after another, though a level
// line leaves out what the next line writes again and takes its texels in runs made
// once for lines that agree on their steps. The batches are stacks of level lines as a
// quad's are (each a row or a few on, up or down, often of one length), with the next
// line now and then shorter, longer, moved, going the other way, slanted, partly off
// the surface, fetching outside the source, failing to project or starting a stack
// elsewhere. The source is exactly its size, so a read past it shows under ASan.
TEST(RasterProperty, RowRunsInABatchEqualTheLinesOneAfterAnother) {
    Random r(0x5EED0009);
    for (int batch = 0; batch < 600; ++batch) {
        const bool wide = r.chance(10); // lines of more than one buffer's worth of steps
        const int32_t w = static_cast<int32_t>(wide ? r.between(1030, 1300) : r.between(1, 80));
        const int32_t h = static_cast<int32_t>(r.between(1, 48));
        const int32_t sw = static_cast<int32_t>(wide ? r.between(200, 1400) : r.between(1, 60));
        const int32_t sh = static_cast<int32_t>(r.between(3, 30));
        std::vector<uint32_t> src(static_cast<std::size_t>(sw) * sh);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = GuardedSource::texel_value(i);
        const SourceImage image{.pixels = src, .width = sw, .height = sh};
        const int64_t count = static_cast<int64_t>(src.size());
        GuardedSurface one(w, h), together(w, h);

        const std::size_t n = static_cast<std::size_t>(r.between(1, 3 * h + 8));
        std::vector<TexturedLine> lines(n);
        int32_t x1 = 0, x2 = 0, y = 0, row = 0, dy = 1;
        auto restart = [&] {
            x1 = static_cast<int32_t>(r.between(-6, w + 2));
            // often as many steps as the source has texels, or one more or fewer
            const int64_t len = r.chance(30) ? sw + r.between(-1, 1) : r.between(0, 2 * w);
            x2 = static_cast<int32_t>(x1 + (r.chance(15) ? -len : len));
            y = static_cast<int32_t>(r.between(-4, h + 4));
            row = static_cast<int32_t>(r.between(0, sh - 1));
            dy = r.chance(80) ? 1 : -1;
        };
        restart();
        for (std::size_t i = 0; i < n; ++i) {
            TexturedLine& l = lines[i];
            const int64_t kind = r.between(0, 99);
            if (kind < 4) restart(); // another quad
            int32_t a = x1, b = x2;
            if (kind >= 4 && kind < 14) { // this line shorter, longer or moved
                a = static_cast<int32_t>(a + r.between(-2, 2));
                b = static_cast<int32_t>(b + r.between(-2, 2));
            }
            if (kind >= 14 && kind < 17) std::swap(a, b); // the other way
            l = {a, y, b, y, int64_t{row} * sw};
            if (kind >= 17 && kind < 21) l.y2 = static_cast<int32_t>(y + r.between(-3, 3));
            if (kind >= 21 && kind < 24) l.texels = r.between(-2 * count, 2 * count);
            if (kind >= 24 && kind < 26) l.texels = count - r.between(0, sw); // the last texels
            if (kind == 26) l.x2 = FAILED_COORDINATE;
            if (kind == 27)
                l = {r.coordinate(w), r.coordinate(h), r.coordinate(w), r.coordinate(h),
                     r.between(-count, 2 * count)};
            y += dy * static_cast<int32_t>(r.chance(70) ? 1 : r.between(0, 3));
            row = row > 0 ? row - 1 : sh - 1;
        }
        ASSERT_NO_FATAL_FAILURE(expect_batch_as_lines(lines, image, RunMode::row, one, together))
            << "batch " << batch;
    }
}

// A stack of level lines that agree makes its texel runs, which are copied in blocks
// that may read past a run's last texel; near the end of the source the lines must
// fetch a step at a time instead. The source is exactly its size and each line ends on
// its last texels, so a block read past it shows under ASan.
TEST(RasterProperty, RowRunsEndingAtTheSourcesEndReadNothingPastIt) {
    const int32_t sw = 40, sh = 3;
    std::vector<uint32_t> src(static_cast<std::size_t>(sw) * sh);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = GuardedSource::texel_value(i);
    const SourceImage image{.pixels = src, .width = sw, .height = sh};
    const int64_t last_row = int64_t{sw} * (sh - 1);
    // Lines a little longer than the row (texel runs of several steps), and shorter.
    for (const int32_t length : {41, 43, 47, 55, 70, 33, 39}) {
        SCOPED_TRACE(length);
        GuardedSurface one(96, 8), together(96, 8);
        std::vector<TexturedLine> lines;
        for (int32_t y = 0; y < 6; ++y)
            lines.push_back({2, y, 2 + length, y, last_row});
        ASSERT_NO_FATAL_FAILURE(expect_batch_as_lines(lines, image, RunMode::row, one, together));
    }
}

TEST(RasterProperty, QuadMapperStaysInsideTheBackBufferAndSource) {
    Random r(0x5EED0002);
    for (int i = 0; i < CASES; ++i) {
        const int32_t w = static_cast<int32_t>(r.between(1, 64));
        const int32_t h = static_cast<int32_t>(r.between(1, 48));
        const int32_t sw = static_cast<int32_t>(r.between(1, 20));
        const int32_t sh = static_cast<int32_t>(r.between(1, 20));
        GuardedSurface dst(w, h);
        GuardedSource src(sw, sh);
        ViewState view = r.view();
        RasterState raster;
        WorldQuad quad;
        const double reach = r.chance(80) ? 300.0 : 1e12;
        for (WorldPoint& c : quad.corner)
            c = {r.real(-reach, reach), r.real(-reach, reach),
                 r.chance(50) ? 0.0 : r.real(-reach, reach)};
        // Occasionally claim a bigger or smaller size than the span holds.
        const int32_t claimed_w = r.chance(85) ? sw : static_cast<int32_t>(r.between(-2, 30));
        const int32_t claimed_h = r.chance(85) ? sh : static_cast<int32_t>(r.between(-2, 30));
        map_textured_quad(
            view, raster, dst.surface,
            SourceImage{.pixels = src.span(), .width = claimed_w, .height = claimed_h}, quad);
        ASSERT_TRUE(dst.bands_intact()) << "case " << i;
        ASSERT_FALSE(test::contains_value(dst.surface, CANARY)) << "case " << i;
    }
}

TEST(RasterProperty, CurledPageStaysInsideTheBackBufferAndPageSurface) {
    Random r(0x5EED0003);
    for (int i = 0; i < CASES / 3; ++i) {
        const int32_t w = static_cast<int32_t>(r.between(1, 64));
        const int32_t h = static_cast<int32_t>(r.between(1, 48));
        GuardedSurface dst(w, h);
        GuardedSource page(static_cast<int32_t>(r.between(1, 40)),
                           static_cast<int32_t>(r.between(1, 30)));
        ViewState view = r.view();
        view.turn_angle = r.chance(80) ? static_cast<int32_t>(r.between(1, 31400))
                                       : static_cast<int32_t>(r.between(INT32_MIN, INT32_MAX));
        view.turn_side = static_cast<TurnSide>(r.chance(90) ? r.between(1, 2) : r.between(-3, 5));
        PageSize size;
        if (r.chance(50)) {
            size.width = page.width;
            size.height = page.height;
        } else {
            size.width = static_cast<int32_t>(r.between(-5, 80));
            size.height = static_cast<int32_t>(r.between(-5, 60));
        }
        size.half_width = r.chance(85) ? size.width >> 1 : static_cast<int32_t>(r.between(-3, 50));
        RasterState raster;
        draw_curled_page(view, raster, dst.surface, page.surface, size);
        ASSERT_TRUE(dst.bands_intact()) << "case " << i;
        ASSERT_FALSE(test::contains_value(dst.surface, CANARY)) << "case " << i;
    }
}

#if defined(__SIZEOF_INT128__)
using test::reference_path;

TEST(RasterProperty, PathFillAndPenMatchTheirRulesPerPixel) {
    Random r(0x5EED0004);
    for (int i = 0; i < CASES; ++i) {
        const int32_t w = static_cast<int32_t>(r.between(1, 24));
        const int32_t h = static_cast<int32_t>(r.between(1, 20));
        ScreenPoint q[4];
        for (ScreenPoint& p : q)
            p = {r.coordinate(w), r.coordinate(h)};
        if (r.chance(10)) q[2] = q[1]; // degenerate quads
        GuardedSurface dst(w, h);
        stroke_and_fill_quad(dst.surface, q, 0x0000FF, 0x00FF00);
        ASSERT_TRUE(dst.bands_intact()) << "case " << i;

        const std::vector<uint32_t> expected = reference_path(w, h, q, 0x00FF0000, 0x0000FF00);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(dst.at(x, y), expected[y * w + x])
                    << "case " << i << " at " << x << "," << y << " quad (" << q[0].x << ","
                    << q[0].y << ") (" << q[1].x << "," << q[1].y << ") (" << q[2].x << ","
                    << q[2].y << ") (" << q[3].x << "," << q[3].y << ")";
    }
}
#endif

// An upright rectangle drawn face on (corners top-left, top-right, bottom-right,
// bottom-left) gets the pixels and damage of its fill and then its outline drawn apart,
// inside the surface, on its rim and across it; other corner orders too.
TEST(RasterProperty, UprightFillAndOutlineEqualTheFillThenTheOutline) {
    Random r(0x5EED0008);
    for (int i = 0; i < CASES; ++i) {
        const int32_t w = static_cast<int32_t>(r.between(1, 24));
        const int32_t h = static_cast<int32_t>(r.between(1, 20));
        const int32_t l = static_cast<int32_t>(r.between(-2, w + 1));
        const int32_t t = static_cast<int32_t>(r.between(-2, h + 1));
        const int32_t right = l + static_cast<int32_t>(r.between(0, w + 2));
        const int32_t bottom = t + static_cast<int32_t>(r.between(0, h + 2));
        ScreenPoint q[4] = {{l, t}, {right, t}, {right, bottom}, {l, bottom}};
        if (r.chance(15)) std::swap(q[1], q[3]); // the other way round
        GuardedSurface together(w, h), apart(w, h);
        together.surface.clear_damage();
        apart.surface.clear_damage();
        stroke_and_fill_quad(together.surface, q, 0x0000FF, 0x00FF00);
        fill_quad_path(apart.surface, q, 0x0000FF);
        stroke_quad_path(apart.surface, q, 0x00FF00);
        ASSERT_TRUE(together.bands_intact()) << "case " << i;
        ASSERT_EQ(together.surface.damage, apart.surface.damage) << "case " << i;
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                ASSERT_EQ(together.at(x, y), apart.at(x, y))
                    << "case " << i << " on " << w << "x" << h << " rectangle " << l << "," << t
                    << " to " << right << "," << bottom << " at " << x << "," << y;
    }
}

TEST(RasterProperty, FillsAndCopiesClipToBothSurfaces) {
    Random r(0x5EED0005);
    for (int i = 0; i < CASES; ++i) {
        const int32_t w = static_cast<int32_t>(r.between(1, 20));
        const int32_t h = static_cast<int32_t>(r.between(1, 20));
        const int32_t sw = static_cast<int32_t>(r.between(1, 20));
        const int32_t sh = static_cast<int32_t>(r.between(1, 20));
        GuardedSurface dst(w, h, 0x00000001);
        GuardedSurface src(sw, sh, 0x00ABCDEF);
        const int32_t x = r.coordinate(w), y = r.coordinate(h);
        const int32_t cw = r.coordinate(w), ch = r.coordinate(h);
        if (r.chance(50)) {
            fill_solid_rect(dst.surface, x, y, cw, ch, 0x0000FF);
        } else {
            block_copy(dst.surface, x, y, cw, ch, src.surface, r.coordinate(sw), r.coordinate(sh));
        }
        ASSERT_TRUE(dst.bands_intact()) << "case " << i;
        ASSERT_TRUE(src.bands_intact()) << "case " << i;
        ASSERT_FALSE(test::contains_value(dst.surface, test::SENTINEL)) << "case " << i;
    }
}

} // namespace
} // namespace zembrik
