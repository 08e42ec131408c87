#include "render/textured_line.h"

#include "geometry/view_state.h"

namespace zembrik {

namespace {

// Clamp into 0..limit, except that a negative value becomes 1: a failed projection
// (FAILED_COORDINATE) and every other negative end land on column or row 1.
int64_t clamp_end(int32_t v, int32_t limit) {
    if (v < 0) return 1;
    return v > limit ? limit : v;
}

} // namespace

void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, std::span<const uint32_t> src, int64_t texels,
                        int32_t src_height, int32_t src_width, int32_t mode) {
    const int64_t w = dst.width;
    const int64_t h = dst.height;
    if (dst.pixels == nullptr || w <= 0 || h <= 0) return;
    if (mode != ROW_RUN && mode != COLUMN_RUN) return; // no other run shape exists

    // Classification from the unclamped ends; 64-bit so extreme ends cannot overflow.
    const int64_t dx = x2 > x1 ? int64_t{x2} - x1 : int64_t{x1} - x2;
    const int64_t dy = y2 > y1 ? int64_t{y2} - y1 : int64_t{y1} - y2;
    const bool x_major = dx >= dy;
    const bool x_forward = x2 >= x1;
    const bool y_up = y1 >= y2;
    const int64_t len = x_major ? dx : dy;
    const int64_t minor = x_major ? dy : dx;
    // 65535, not 65536, stands for a slope of 1, so the minor axis moves at most once
    // per step.
    const uint32_t slope16 =
        len == 0 ? 0u
                 : static_cast<uint32_t>(round_half_even(static_cast<double>(minor) /
                                                         static_cast<double>(len) * 65535.0));
    const uint32_t tex_step = len == 0 ? 0u : static_cast<uint32_t>(int64_t{256} * src_width / len);

    const int64_t xs = clamp_end(x1, dst.width - 1);
    const int64_t ys = clamp_end(y1, dst.height - 1);
    const int64_t xe = clamp_end(x2, dst.width - 1);
    const int64_t ye = clamp_end(y2, dst.height - 1);

    // Storage row h - ys: screen row y lands on image row y - 1.
    int64_t pos = w * (h - ys) + xs;

    int64_t steps = x_major ? (x_forward ? xe - xs : xs - xe) : (y_up ? ys - ye : ye - ys);
    if (steps < 1) steps = 1;

    const int64_t up = w; // one pixel up the screen
    const int64_t major_move = x_major ? (x_forward ? 1 : -1) : (y_up ? up : -up);
    const int64_t minor_move = x_major ? (y_up ? up : -up) : (x_forward ? 1 : -1);
    const int64_t across = x_major ? up : 1; // the two extra pixels of each step
    const int64_t pixel_count = w * h;
    const int64_t src_count = static_cast<int64_t>(src.size());
    const uint32_t column_step = tex_step * static_cast<uint32_t>(src_height);
    // A run offset stays below 2^56 in magnitude; a start this far out has no texel in
    // any span, and keeping it out of the sums keeps them from overflowing.
    constexpr int64_t FAR = int64_t{1} << 62;
    const bool run_outside = texels > FAR || texels < -FAR;

    uint32_t slope_acc = 0;
    uint32_t previous_whole = 0;
    uint32_t tex_acc = 0;
    for (int64_t k = 1; k <= steps; ++k) {
        slope_acc += slope16;
        const uint32_t whole = slope_acc >> 16;
        if (whole > previous_whole) pos += minor_move;
        previous_whole = whole;
        pos += major_move;

        int64_t offset;
        if (mode == ROW_RUN) {
            tex_acc += tex_step;
            offset = tex_acc >> 8;
        } else {
            tex_acc += column_step;
            // A zero distance makes every row offset land on the same texel.
            const uint32_t r =
                src_width == 0 ? 0u : (tex_acc >> 8) / static_cast<uint32_t>(src_width);
            offset = -static_cast<int64_t>(r) * src_width;
        }
        const int64_t texel = run_outside ? -1 : texels + offset;
        // Every fetch outside the source is suppressed and repeats last_texel; for the
        // curl (curl_guard set) these are the fetches below the page image.
        if (texel >= 0 && texel < src_count)
            raster.last_texel = src[static_cast<std::size_t>(texel)];

        const uint32_t colour = raster.last_texel;
        for (int64_t p = pos, j = 0; j < 3; ++j, p += across)
            if (p >= 0 && p < pixel_count) dst.pixels[p] = colour;
    }
}

} // namespace zembrik
