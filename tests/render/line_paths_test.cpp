// Every fast path of the line engine's table against the general path. The same random
// batches go to each path alone (every other fast path off) and to the general path
// alone: the pixels, damage and last_texel must agree, nothing may be written outside
// the surface, and each path must have walked a fair share of the batches, so a path
// whose `applies` silently stopped holding fails here as surely as a wrong one.
#include "raster_test_support.h"
#include "render/line_paths.h"
#include "render/textured_line.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <vector>

namespace zembrik {
namespace {

using test::GuardedSource;
using test::GuardedSurface;

class Random {
  public:
    explicit Random(uint64_t seed) : rng_(seed) {}
    int64_t between(int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng_);
    }
    bool chance(int percent) { return between(0, 99) < percent; }
    int32_t coordinate(int32_t limit) {
        const int64_t kind = between(0, 9);
        if (kind < 6) return static_cast<int32_t>(between(-4, limit + 4));
        if (kind < 8) return static_cast<int32_t>(between(-3 * int64_t{limit}, 3 * int64_t{limit}));
        return static_cast<int32_t>(between(INT32_MIN + 1, INT32_MAX));
    }

  private:
    std::mt19937_64 rng_;
};

struct Batch {
    int32_t w = 0, h = 0, sw = 0, sh = 0;
    RunMode mode = RunMode::row;
    std::vector<TexturedLine> lines;
};

// A band of neighbouring column runs as the curl draws them: upright or leaning, down
// or up the rows, cut at the surface's edges, fetching below the source now and then,
// some starting far off (where 32-bit sums stop fitting), in some bands a stray line
// now and then (another shape, or failing to project).
void curl_band(Random& r, Batch& b) {
    b.mode = RunMode::column;
    const bool wide = r.chance(10); // owners found by sorting, not through the array
    b.w = static_cast<int32_t>(wide ? r.between(600, 1400) : r.between(1, 64));
    b.h = static_cast<int32_t>(r.between(1, 64));
    b.sw = static_cast<int32_t>(r.between(1, 40));
    b.sh = static_cast<int32_t>(r.between(1, 40));
    const bool down = r.chance(70), upright = r.chance(50), strays = r.chance(30);
    const int32_t top = static_cast<int32_t>(r.between(-20, b.h + 4));
    const int32_t length = static_cast<int32_t>(r.between(0, 3 * b.h + 10));
    const int32_t x0 = static_cast<int32_t>(r.between(-12, b.w + 4));
    const int64_t count = int64_t{b.sw} * b.sh;
    const int64_t far_off[] = {(int64_t{1} << 30) - count, int64_t{1} << 30, -(int64_t{1} << 30),
                               int64_t{1} << 40};
    const int64_t offset = r.chance(90) ? 0 : far_off[r.between(0, std::size(far_off) - 1)];
    const std::size_t n = static_cast<std::size_t>(
        r.chance(20) ? r.between(MAX_BAND_LINES - 2, 2 * MAX_BAND_LINES + 3) : r.between(1, 40));
    b.lines.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        TexturedLine& l = b.lines[i];
        const int32_t x = x0 + static_cast<int32_t>(i) / (upright ? 3 : 2) +
                          static_cast<int32_t>(r.between(0, 1)) +
                          (wide && r.chance(50) ? b.w / 2 : 0);
        const int32_t y1 = top + static_cast<int32_t>(r.between(-2, 2));
        const int32_t y2 = y1 + length + static_cast<int32_t>(r.between(-3, 3));
        const int32_t lean = upright ? 0 : static_cast<int32_t>(r.between(-length / 3, length / 3));
        l = {x, down ? y1 : y2, x + lean, down ? y2 : y1,
             count - b.sw + static_cast<int32_t>(i % static_cast<std::size_t>(b.sw)) +
                 r.between(-1, 1) * b.sw};
        if (strays && r.chance(5))
            l = {r.coordinate(b.w), r.coordinate(b.h), r.coordinate(b.w), r.coordinate(b.h),
                 r.between(-count, 2 * count)};
        if (strays && r.chance(3)) l.y2 = FAILED_COORDINATE;
        if (r.chance(3)) l.texels = r.between(-3 * count, -1);
        l.texels += offset;
    }
}

// A curl band whose columns lie nearly level: curl_band's band with x and y exchanged,
// so its lines walk across the columns.
void across_band(Random& r, Batch& b) {
    curl_band(r, b);
    std::swap(b.w, b.h);
    for (TexturedLine& l : b.lines) {
        if (l.y2 == FAILED_COORDINATE) {
            std::swap(l.x1, l.y1);
            l.x2 = FAILED_COORDINATE;
            continue;
        }
        std::swap(l.x1, l.y1);
        std::swap(l.x2, l.y2);
    }
}

// A quad's stack of row runs: level lines a row or so apart, often of one length, the
// next line now and then moved, reversed, slanted, fetching outside the source, failing
// to project or starting another stack.
void quad_stack(Random& r, Batch& b) {
    b.mode = RunMode::row;
    const bool wide = r.chance(10); // more than one chunk of steps
    b.w = static_cast<int32_t>(wide ? r.between(1030, 1300) : r.between(1, 80));
    b.h = static_cast<int32_t>(r.between(1, 48));
    b.sw = static_cast<int32_t>(wide ? r.between(200, 1400) : r.between(1, 60));
    b.sh = static_cast<int32_t>(r.between(3, 30));
    const int64_t count = int64_t{b.sw} * b.sh;
    const std::size_t n = static_cast<std::size_t>(r.between(1, 3 * b.h + 8));
    b.lines.resize(n);
    int32_t x1 = 0, x2 = 0, y = 0, row = 0, dy = 1;
    auto restart = [&] {
        x1 = static_cast<int32_t>(r.between(-6, b.w + 2));
        const int64_t len = r.chance(30) ? b.sw + r.between(-1, 1) : r.between(0, 2 * b.w);
        x2 = static_cast<int32_t>(x1 + (r.chance(15) ? -len : len));
        y = static_cast<int32_t>(r.between(-4, b.h + 4));
        row = static_cast<int32_t>(r.between(0, b.sh - 1));
        dy = r.chance(80) ? 1 : -1;
    };
    restart();
    const bool slanted = r.chance(20); // a quad in perspective
    for (std::size_t i = 0; i < n; ++i) {
        TexturedLine& l = b.lines[i];
        const int64_t kind = r.between(0, 199);
        if (kind < 4) restart();
        int32_t a = x1, e = x2;
        if (kind >= 4 && kind < 14) {
            a = static_cast<int32_t>(a + r.between(-2, 2));
            e = static_cast<int32_t>(e + r.between(-2, 2));
        }
        if (kind >= 14 && kind < 17) std::swap(a, e);
        l = {a, y, e, y, int64_t{row} * b.sw};
        if (slanted || kind == 17) l.y2 = static_cast<int32_t>(y + r.between(-3, 3));
        if (kind == 18) l.texels = r.between(-2 * count, 2 * count);
        if (kind == 19) l.texels = count - r.between(0, b.sw);
        if (kind == 20) l.x2 = FAILED_COORDINATE;
        if (kind == 21)
            l = {r.coordinate(b.w), r.coordinate(b.h), r.coordinate(b.w), r.coordinate(b.h),
                 r.between(-count, 2 * count)};
        y += dy * static_cast<int32_t>(r.chance(70) ? 1 : r.between(0, 3));
        row = row > 0 ? row - 1 : b.sh - 1;
    }
}

// Lines anywhere, of either run shape: the batches no fast path was made for.
void scattered(Random& r, Batch& b) {
    b.mode = r.chance(50) ? RunMode::row : RunMode::column;
    b.w = static_cast<int32_t>(r.between(1, 48));
    b.h = static_cast<int32_t>(r.between(1, 48));
    b.sw = static_cast<int32_t>(r.between(1, 24));
    b.sh = static_cast<int32_t>(r.between(1, 24));
    const int64_t count = int64_t{b.sw} * b.sh;
    b.lines.resize(static_cast<std::size_t>(r.between(1, 12)));
    for (TexturedLine& l : b.lines)
        l = {r.coordinate(b.w), r.coordinate(b.h), r.coordinate(b.w), r.coordinate(b.h),
             r.chance(90) ? r.between(-2 * count, 2 * count) : r.between(INT32_MIN, INT32_MAX)};
}

Batch random_batch(Random& r) {
    Batch b;
    const int64_t kind = r.between(0, 11);
    if (kind < 4)
        curl_band(r, b);
    else if (kind < 6)
        across_band(r, b);
    else if (kind < 10)
        quad_stack(r, b);
    else
        scattered(r, b);
    return b;
}

constexpr int BATCHES = 3000;

TEST(LinePaths, EveryFastPathDrawsWhatTheGeneralPathDrawsAndIsTaken) {
    ASSERT_EQ(line_walk::fast_paths().size(), FAST_PATH_COUNT);
    for (const line_walk::FastPath& path : line_walk::fast_paths()) {
        SCOPED_TRACE(path.name);
        Random r(0x7AB1E000); // the same batches for every path
        int taken = 0;
        for (int i = 0; i < BATCHES; ++i) {
            const Batch b = random_batch(r);
            GuardedSurface fast(b.w, b.h), general(b.w, b.h);
            GuardedSource src(b.sw, b.sh);
            const SourceImage image{.pixels = src.span(), .width = b.sw, .height = b.sh};
            RasterState fast_raster, general_raster;
            fast_raster.last_texel = general_raster.last_texel = 0x00777777;
            fast_raster.paths_off = ALL_FAST_PATHS & ~path_bit(path.path);
            general_raster.paths_off = ALL_FAST_PATHS;
            fast.surface.clear_damage();
            general.surface.clear_damage();
            draw_textured_lines(fast_raster, fast.surface, b.lines, image, b.mode);
            draw_textured_lines(general_raster, general.surface, b.lines, image, b.mode);
            ASSERT_EQ(general_raster.paths_taken & ALL_FAST_PATHS, 0u);
            if ((fast_raster.paths_taken & path_bit(path.path)) != 0) ++taken;
            ASSERT_TRUE(fast.bands_intact()) << "batch " << i;
            ASSERT_EQ(fast_raster.last_texel, general_raster.last_texel) << "batch " << i;
            ASSERT_EQ(fast.surface.damage, general.surface.damage) << "batch " << i;
            for (int32_t y = 0; y < b.h; ++y)
                for (int32_t x = 0; x < b.w; ++x)
                    ASSERT_EQ(fast.at(x, y), general.at(x, y))
                        << "batch " << i << ": " << b.lines.size() << " lines on " << b.w << "x"
                        << b.h << ", at " << x << "," << y;
        }
        // Each path is made for more than a tenth of these batches (the band of upright
        // lines fits the fewest: about 11%); a twentieth leaves room for the generators.
        EXPECT_GE(taken, BATCHES / 20) << path.name << " walked " << taken << " batches";
    }
}

} // namespace
} // namespace zembrik
