// The textured line against a direct, step-by-step reading of its walk with every write
// and fetch tested on its own. The rasteriser skips the steps off the surface and takes
// unchecked walks for the steps it proves safe; these cases make sure it draws exactly
// the same pixels and leaves the same last_texel, for lines inside, across and far
// outside the surface.
#include "raster_test_support.h"
#include "render/textured_line.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace zembrik {
namespace {

struct Reference {
    std::vector<uint32_t> pixels;
    uint32_t last_texel;
};

// Straight from the walk's definition: every step from 1 to max(len, 1) walked from the
// given ends, accumulators wide enough never to wrap, a division per column-run step,
// each pixel written only when its column and storage row lie on the surface, each
// fetch suppressed outside the source.
void reference_line(Reference& ref, int32_t w, int32_t h, int64_t x1, int64_t y1, int64_t x2,
                    int64_t y2, const std::vector<uint32_t>& src, int64_t texels,
                    int32_t src_height, int32_t src_width, RunMode mode) {
    if (x1 == INT32_MIN || y1 == INT32_MIN || x2 == INT32_MIN || y2 == INT32_MIN) return;
    if (src_width < 0 || (mode == RunMode::column && src_height < 0)) return;
    const int64_t dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const bool x_major = dx >= dy;
    const int64_t len = x_major ? dx : dy;
    const uint64_t slope16 =
        len == 0 ? 0u
                 : static_cast<uint64_t>(std::nearbyint(static_cast<double>(x_major ? dy : dx) /
                                                        static_cast<double>(len) * 65535.0));
    const uint64_t tex_step = len == 0 ? 0u : static_cast<uint32_t>(256 * int64_t{src_width} / len);
    int64_t x = x1, row = int64_t{h} - y1; // storage row
    const int64_t steps = std::max<int64_t>(len, 1);
    uint64_t slope_acc = 0, previous = 0, tex_acc = 0;
    for (int64_t k = 1; k <= steps; ++k) {
        slope_acc += slope16;
        if ((slope_acc >> 16) > previous) {
            if (x_major)
                row += y1 >= y2 ? 1 : -1;
            else
                x += x2 >= x1 ? 1 : -1;
        }
        previous = slope_acc >> 16;
        if (x_major)
            x += x2 >= x1 ? 1 : -1;
        else
            row += y1 >= y2 ? 1 : -1;
        int64_t texel;
        if (mode == RunMode::row) {
            tex_acc += tex_step;
            texel = texels + static_cast<int64_t>(tex_acc >> 8);
        } else {
            tex_acc += tex_step * static_cast<uint64_t>(src_height);
            const uint64_t r =
                src_width == 0 ? 0u : (tex_acc >> 8) / static_cast<uint64_t>(src_width);
            texel = texels - static_cast<int64_t>(r) * src_width;
        }
        if (texel >= 0 && texel < static_cast<int64_t>(src.size()))
            ref.last_texel = src[static_cast<std::size_t>(texel)];
        for (int j = 0; j < 3; ++j) {
            const int64_t col = x_major ? x : x + j, r = x_major ? row + j : row;
            if (col >= 0 && col < w && r >= 0 && r < h)
                ref.pixels[static_cast<std::size_t>(r * w + col)] = ref.last_texel;
        }
    }
}

struct SurfaceSize {
    int32_t w, h, src_w, src_h;
};

// Sizes of the frame (back buffer with video, images and page surface) and small ones
// where nearly every line reaches an edge.
constexpr SurfaceSize SIZES[] = {{1024, 768, 224, 172}, {1024, 768, 600, 450}, {1024, 768, 37, 29},
                                 {40, 30, 16, 12},      {7, 5, 3, 4},          {3, 200, 5, 90}};

// With the fast paths and with the general path alone: each must draw the reference.
class TexturedLineReference : public ::testing::TestWithParam<uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Paths, TexturedLineReference, ::testing::Values(0u, ALL_FAST_PATHS));

TEST_P(TexturedLineReference, SkippedClippedAndFastWalksDrawTheSamePixels) {
    std::mt19937_64 rng(0x11AE5EED);
    auto between = [&](int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    for (const SurfaceSize& size : SIZES) {
        const int cases = size.w * size.h > 100000 ? 150 : 1500;
        std::vector<uint32_t> src(static_cast<std::size_t>(size.src_w) * size.src_h);
        for (std::size_t i = 0; i < src.size(); ++i)
            src[i] = test::GuardedSource::texel_value(i);
        test::GuardedSurface dst(size.w, size.h, 0x00ABCDEF);
        Reference ref{std::vector<uint32_t>(dst.surface.pixel_count(), 0x00ABCDEF), 0};
        RasterState raster;
        raster.paths_off = GetParam();
        // Lines follow each other on one surface and one RasterState, so a wrong
        // last_texel shows in the next line's first suppressed fetches.
        for (int i = 0; i < cases; ++i) {
            auto coordinate = [&](int32_t limit) -> int32_t {
                const int64_t kind = between(0, 19);
                if (kind < 14) return static_cast<int32_t>(between(0, limit - 1));
                if (kind < 17) return static_cast<int32_t>(between(-3, limit + 3));
                if (kind < 19)
                    return static_cast<int32_t>(between(-4 * int64_t{limit}, 4 * int64_t{limit}));
                // far off, with the walk still short enough to take step by step here
                return static_cast<int32_t>(between(-300000, 300000));
            };
            const int32_t x1 = coordinate(size.w), y1 = coordinate(size.h);
            int32_t x2 = coordinate(size.w), y2 = coordinate(size.h);
            if (between(0, 9) == 0) { // short and degenerate lines
                x2 = static_cast<int32_t>(x1 + between(-2, 2));
                y2 = static_cast<int32_t>(y1 + between(-2, 2));
            }
            if (between(0, 9) == 0) { // level lines, some at one texel a step either way
                y2 = y1;
                if (between(0, 1))
                    x2 = static_cast<int32_t>(x1 + (between(0, 1) ? 1 : -1) * size.src_w);
            }
            if (between(0, 49) == 0) x2 = FAILED_COORDINATE;
            const RunMode mode = between(0, 1) ? RunMode::row : RunMode::column;
            const int64_t count = static_cast<int64_t>(src.size());
            int64_t texels;
            switch (between(0, 3)) {
            case 0: // a row run's start, or a column run from the top row down
                texels = mode == RunMode::row ? between(0, size.src_h - 1) * size.src_w
                                              : count - size.src_w + between(0, size.src_w - 1);
                break;
            case 1:
                texels = between(0, count - 1);
                break;
            case 2:
                texels = between(-2 * count, 2 * count);
                break;
            default:
                texels = between(INT32_MIN, INT32_MAX);
            }
            int32_t src_height = size.src_h, src_width = size.src_w;
            if (between(0, 19) == 0) src_height = static_cast<int32_t>(between(-5, 4 * size.src_h));
            if (between(0, 19) == 0) src_width = static_cast<int32_t>(between(-5, 4 * size.src_w));
            const std::span<const uint32_t> span(src);
            draw_textured_line(
                raster, dst.surface, x1, y1, x2, y2,
                SourceImage{.pixels = span, .width = src_width, .height = src_height}, texels,
                mode);
            reference_line(ref, size.w, size.h, x1, y1, x2, y2, src, texels, src_height, src_width,
                           mode);
            ASSERT_TRUE(dst.bands_intact()) << size.w << "x" << size.h << " case " << i;
            ASSERT_EQ(raster.last_texel, ref.last_texel)
                << size.w << "x" << size.h << " case " << i;
            ASSERT_TRUE(std::equal(ref.pixels.begin(), ref.pixels.end(), dst.surface.pixels))
                << size.w << "x" << size.h << " case " << i << ": (" << x1 << ", " << y1 << ") to ("
                << x2 << ", " << y2 << "), mode " << static_cast<int>(mode) << ", texels " << texels
                << ", source " << src_width << " x " << src_height;
        }
    }
}

} // namespace
} // namespace zembrik
