#pragma once
// Small helpers shared by the rasteriser tests: guarded surfaces, distinct texels and
// independent reference rules for the path fill and the pen.
#include "geometry/view_state.h"
#include "render/draw_surface.h"

#include <cstdint>
#include <vector>

namespace zembrik::test {

constexpr uint32_t SENTINEL = 0xDEADBEEFu; // never a pixel word (bits 24..31 set)
constexpr uint32_t CANARY = 0xCAFEF00Du;   // source guard bands: must never be copied

// A surface wrapped inside a bigger buffer whose bands hold SENTINEL.
class GuardedSurface {
  public:
    static constexpr std::size_t BAND = 4096;

    GuardedSurface(int32_t width, int32_t height, uint32_t fill = 0)
        : storage_(static_cast<std::size_t>(width) * height + 2 * BAND, SENTINEL) {
        for (std::size_t i = 0; i < pixel_count(width, height); ++i)
            storage_[BAND + i] = fill;
        wrap_surface(surface, storage_.data() + BAND, width, height);
    }
    GuardedSurface(const GuardedSurface&) = delete;
    GuardedSurface& operator=(const GuardedSurface&) = delete;

    bool bands_intact() const {
        for (std::size_t i = 0; i < BAND; ++i)
            if (storage_[i] != SENTINEL || storage_[storage_.size() - 1 - i] != SENTINEL)
                return false;
        return true;
    }
    uint32_t at(int32_t x, int32_t y) const {
        return surface.pixels[storage_index(surface.width, surface.height, x, y)];
    }

    DrawSurface surface;

  private:
    static std::size_t pixel_count(int32_t w, int32_t h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    std::vector<uint32_t> storage_;
};

// A source image whose every pixel differs from every other and from 0, with CANARY
// bands on both sides of the span handed to the rasteriser.
class GuardedSource {
  public:
    static constexpr std::size_t BAND = 1024;

    GuardedSource(int32_t width, int32_t height)
        : width(width), height(height),
          storage_(static_cast<std::size_t>(width) * height + 2 * BAND, CANARY) {
        for (std::size_t i = 0; i < size(); ++i)
            storage_[BAND + i] = texel_value(i);
        wrap_surface(surface, storage_.data() + BAND, width, height);
    }
    GuardedSource(const GuardedSource&) = delete;
    GuardedSource& operator=(const GuardedSource&) = delete;

    static uint32_t texel_value(std::size_t index) {
        return 0x00100000u + static_cast<uint32_t>(index);
    }
    static int64_t index_of(uint32_t value) { return static_cast<int64_t>(value) - 0x00100000; }

    std::size_t size() const { return static_cast<std::size_t>(width) * height; }
    std::span<const uint32_t> span() const { return {storage_.data() + BAND, size()}; }

    int32_t width, height;
    DrawSurface surface;

  private:
    std::vector<uint32_t> storage_;
};

inline bool contains_value(const DrawSurface& s, uint32_t value) {
    for (std::size_t i = 0; i < s.pixel_count(); ++i)
        if (s.pixels[i] == value) return true;
    return false;
}

#if defined(__SIZEOF_INT128__)
// The path rules evaluated per pixel, straight from their definitions and with native
// 128-bit arithmetic: even-odd on the pixel-centre lattice with half-open edges, then
// each pen pixel from its closed form. Image rows top-down, row-major.
namespace reference_detail {
using i128 = __int128;

inline bool inside(const ScreenPoint (&q)[4], int64_t px, int64_t py) {
    int crossings_left = 0;
    for (int e = 0; e < 4; ++e) {
        const ScreenPoint& a = q[e];
        const ScreenPoint& b = q[(e + 1) & 3];
        if (a.y == b.y) continue;
        const int64_t lo = a.y < b.y ? a.y : b.y, hi = a.y < b.y ? b.y : a.y;
        if (py < lo || py >= hi) continue;
        // crossing <= px, i.e. (px - ax) dy - (py - ay) dx >= 0 taken with dy's sign
        const i128 dy = i128{b.y} - a.y, dx = i128{b.x} - a.x;
        const i128 side = (i128{px} - a.x) * dy - (i128{py} - a.y) * dx;
        if (dy > 0 ? side >= 0 : side <= 0) ++crossings_left;
    }
    return crossings_left % 2 == 1;
}

inline void segment(std::vector<uint32_t>& image, int32_t w, int32_t h, ScreenPoint a,
                    ScreenPoint b, uint32_t pixel) {
    const i128 dx = i128{b.x} - a.x, dy = i128{b.y} - a.y;
    const i128 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    const i128 len = x_major ? adx : ady, minor_len = x_major ? ady : adx;
    if (len == 0) return;
    const i128 major0 = x_major ? a.x : a.y, minor0 = x_major ? a.y : a.x;
    const i128 major_sign = (x_major ? dx : dy) < 0 ? -1 : 1;
    const i128 minor_sign = (x_major ? dy : dx) < 0 ? -1 : 1;
    const int32_t limit = x_major ? w : h;
    for (int32_t m = 0; m < limit; ++m) {
        const i128 i = (m - major0) * major_sign;
        if (i < 0 || i >= len) continue;
        const i128 minor = minor0 + minor_sign * ((2 * i * minor_len + len) / (2 * len));
        const i128 x = x_major ? i128{m} : minor, y = x_major ? minor : i128{m};
        if (x < 0 || y < 0 || x >= w || y >= h) continue;
        image[static_cast<std::size_t>(y * w + x)] = pixel;
    }
}
} // namespace reference_detail

inline std::vector<uint32_t> reference_path(int32_t w, int32_t h, const ScreenPoint (&q)[4],
                                            uint32_t fill_pixel, uint32_t pen_pixel) {
    std::vector<uint32_t> image(static_cast<std::size_t>(w) * h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x)
            if (reference_detail::inside(q, x, y))
                image[static_cast<std::size_t>(y) * w + x] = fill_pixel;
    for (int e = 0; e < 4; ++e)
        reference_detail::segment(image, w, h, q[e], q[(e + 1) & 3], pen_pixel);
    return image;
}
#endif

} // namespace zembrik::test
