#include "render/textured_line.h"

#include "geometry/view_state.h"

#include <algorithm>

namespace zembrik {

namespace {

// Clamp into 0..limit, except that a negative value becomes 1: a failed projection
// (FAILED_COORDINATE) and every other negative end land on column or row 1.
int64_t clamp_end(int32_t v, int32_t limit) {
    if (v < 0) return 1;
    return v > limit ? limit : v;
}

// Damage over the storage indices lowest..highest (inside the surface): the image rows
// they span, and the columns left..right when the walk kept to them, else every column
// (a step that left the row's ends wrapped into the next or previous storage row).
void damage_walk(DrawSurface& dst, int64_t lowest, int64_t highest, int64_t left, int64_t right) {
    const int64_t w = dst.width, h = dst.height;
    if (left < 0 || right >= w) {
        left = 0;
        right = w - 1;
    }
    dst.add_damage({static_cast<int32_t>(left), static_cast<int32_t>(h - 1 - highest / w),
                    static_cast<int32_t>(right + 1), static_cast<int32_t>(h - lowest / w)});
}

// One line after classification and clamping: where it starts, how it moves and how
// its texels advance.
struct Walk {
    int64_t pos;        // storage index of the (never written) start pixel
    int64_t steps;      // at least 1
    int64_t major_move; // storage offset of one step along the major axis
    int64_t minor_move; // storage offset of one step along the minor axis
    int64_t across;     // offset of the second and third pixel of a step
    uint32_t slope16;
    uint32_t tex_step;    // row runs: 8-bit fixed-point texel step
    uint32_t column_step; // column runs: tex_step * src_height, wrapped to 32 bits
};

// The general walk: every write and every fetch checked, accumulators wrapping as
// 32-bit values. Taken only by lines the fast walk cannot prove safe.
uint32_t walk_checked(const Walk& wk, DrawSurface& dst, int64_t pixel_count,
                      std::span<const uint32_t> src, int64_t texels, bool run_outside,
                      int32_t src_width, RunMode mode, uint32_t last) {
    int64_t lowest = pixel_count, highest = -1; // of the writes made
    const int64_t src_count = static_cast<int64_t>(src.size());
    int64_t pos = wk.pos;
    uint32_t slope_acc = 0;
    uint32_t previous_whole = 0;
    uint32_t tex_acc = 0;
    for (int64_t k = 1; k <= wk.steps; ++k) {
        slope_acc += wk.slope16;
        const uint32_t whole = slope_acc >> 16;
        if (whole > previous_whole) pos += wk.minor_move;
        previous_whole = whole;
        pos += wk.major_move;

        int64_t offset;
        if (mode == RunMode::row) {
            tex_acc += wk.tex_step;
            offset = tex_acc >> 8;
        } else {
            tex_acc += wk.column_step;
            // A zero distance makes every row offset land on the same texel.
            const uint32_t r =
                src_width == 0 ? 0u : (tex_acc >> 8) / static_cast<uint32_t>(src_width);
            offset = -static_cast<int64_t>(r) * src_width;
        }
        const int64_t texel = run_outside ? -1 : texels + offset;
        // Every fetch outside the source is suppressed and repeats last_texel; for the
        // curl these are the fetches below the page image.
        if (texel >= 0 && texel < src_count) last = src[static_cast<std::size_t>(texel)];

        for (int64_t p = pos, j = 0; j < 3; ++j, p += wk.across)
            if (p >= 0 && p < pixel_count) {
                dst.pixels[p] = last;
                lowest = std::min(lowest, p);
                highest = std::max(highest, p);
            }
    }
    if (highest >= 0) damage_walk(dst, lowest, highest, 0, dst.width - 1);
    return last;
}

// The walk of a line whose every write is known to lie inside dst and whose
// accumulators never wrap: no write checks, the minor step taken without a branch
// and, for column runs, the row offset advanced by an exact quotient and remainder
// instead of a division per pixel. FETCH_CHECKED keeps the test of each fetch against
// the source for runs that leave it (the curl's last steps below the page image).
template <RunMode MODE, bool FETCH_CHECKED>
uint32_t walk_fast(const Walk& wk, uint32_t* dst, const uint32_t* src, uint64_t src_count,
                   int64_t texels, int64_t src_width, uint32_t last) {
    const int64_t across = wk.across, across2 = 2 * wk.across;
    const int64_t major_move = wk.major_move, minor_move = wk.minor_move;
    const uint32_t slope16 = wk.slope16, tex_step = wk.tex_step;
    const int64_t steps = wk.steps;
    int64_t pos = wk.pos;
    uint32_t slope_acc = 0;
    uint32_t previous_whole = 0;

    // Row runs: texel = texels + (k * tex_step >> 8).
    uint32_t tex_acc = 0;
    // Column runs: row r = floor(k * column_step / (256 * src_width)), kept as
    // r = k * quotient + carries, with the remainder below the divisor.
    const uint64_t divisor =
        MODE == RunMode::column ? uint64_t{256} * static_cast<uint64_t>(src_width) : 1;
    const uint64_t quotient = wk.column_step / divisor;
    const uint64_t rest = wk.column_step % divisor;
    const int64_t row_jump = static_cast<int64_t>(quotient) * src_width;
    uint64_t remainder = 0;
    int64_t texel = texels;

    for (int64_t k = 1; k <= steps; ++k) {
        slope_acc += slope16;
        const uint32_t whole = slope_acc >> 16;
        // Without wrap-around the whole part grows by 0 or 1 per step.
        pos += static_cast<int64_t>(whole - previous_whole) * minor_move + major_move;
        previous_whole = whole;

        if constexpr (MODE == RunMode::row) {
            tex_acc += tex_step;
            texel = texels + (tex_acc >> 8);
        } else {
            texel -= row_jump;
            remainder += rest;
            if (remainder >= divisor) {
                remainder -= divisor;
                texel -= src_width;
            }
        }
        if constexpr (FETCH_CHECKED) {
            if (static_cast<uint64_t>(texel) < src_count) last = src[texel];
        } else {
            last = src[texel];
        }
        dst[pos] = last;
        dst[pos + across] = last;
        dst[pos + across2] = last;
    }
    return last;
}

} // namespace

void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, const SourceImage& image, int64_t texels, RunMode mode) {
    const int64_t w = dst.width;
    const int64_t h = dst.height;
    if (dst.pixels == nullptr || w <= 0 || h <= 0) return;
    // No other run shape exists (a value cast from a record or a fuzzer's bytes).
    if (mode != RunMode::row && mode != RunMode::column) return;
    const std::span<const uint32_t> src = image.pixels;
    const int32_t src_width = image.width;
    const int32_t src_height = image.height;

    // Classification from the unclamped ends; 64-bit so extreme ends cannot overflow.
    const int64_t dx = x2 > x1 ? int64_t{x2} - x1 : int64_t{x1} - x2;
    const int64_t dy = y2 > y1 ? int64_t{y2} - y1 : int64_t{y1} - y2;
    const bool x_major = dx >= dy;
    const bool x_forward = x2 >= x1;
    const bool y_up = y1 >= y2;
    const int64_t len = x_major ? dx : dy;
    const int64_t minor = x_major ? dy : dx;
    Walk wk;
    // 65535, not 65536, stands for a slope of 1, so the minor axis moves at most once
    // per step.
    wk.slope16 = len == 0 ? 0u
                          : static_cast<uint32_t>(round_half_even(
                                static_cast<double>(minor) / static_cast<double>(len) * 65535.0));
    wk.tex_step = len == 0 ? 0u : static_cast<uint32_t>(int64_t{256} * src_width / len);
    wk.column_step = wk.tex_step * static_cast<uint32_t>(src_height);

    const int64_t xs = clamp_end(x1, dst.width - 1);
    const int64_t ys = clamp_end(y1, dst.height - 1);
    const int64_t xe = clamp_end(x2, dst.width - 1);
    const int64_t ye = clamp_end(y2, dst.height - 1);

    // Storage row h - ys: screen row y lands on image row y - 1.
    wk.pos = w * (h - ys) + xs;

    wk.steps = x_major ? (x_forward ? xe - xs : xs - xe) : (y_up ? ys - ye : ye - ys);
    if (wk.steps < 1) wk.steps = 1;

    const int64_t up = w; // one pixel up the screen
    wk.major_move = x_major ? (x_forward ? 1 : -1) : (y_up ? up : -up);
    wk.minor_move = x_major ? (y_up ? up : -up) : (x_forward ? 1 : -1);
    wk.across = x_major ? up : 1; // the two extra pixels of each step
    const int64_t pixel_count = w * h;
    // A run offset stays below 2^56 in magnitude; a start this far out has no texel in
    // any span, and keeping it out of the sums keeps them from overflowing.
    constexpr int64_t FAR = int64_t{1} << 62;
    const bool run_outside = texels > FAR || texels < -FAR;

    // The fast walk needs accumulators that never wrap (then the minor axis has moved
    // (k * slope16) >> 16 pixels after k steps and the texel index is monotone) and a
    // column distance it can divide by. steps is below 2^31, so the products fit.
    constexpr int64_t WRAP = int64_t{1} << 32;
    const int64_t run_step = mode == RunMode::row ? int64_t{wk.tex_step} : int64_t{wk.column_step};
    const bool no_wrap = wk.steps * int64_t{wk.slope16} < WRAP && wk.steps * run_step < WRAP;
    if (no_wrap && !run_outside && (mode == RunMode::row || src_width > 0)) {
        // Both axes move monotonically, so every written index lies between the
        // extremes of each axis's share, plus the two pixels across.
        const int64_t minor_total = (wk.steps * int64_t{wk.slope16}) >> 16;
        const int64_t major_a = wk.major_move, major_b = wk.steps * wk.major_move;
        const int64_t minor_b = minor_total * wk.minor_move;
        const int64_t lowest = wk.pos + std::min(major_a, major_b) + std::min<int64_t>(0, minor_b);
        const int64_t highest =
            wk.pos + std::max(major_a, major_b) + std::max<int64_t>(0, minor_b) + 2 * wk.across;
        if (lowest >= 0 && highest < pixel_count) {
            // Columns: an x-major walk visits xs + k * step for k = 1..steps, a y-major
            // one xs up to minor_total pixels aside, plus the two pixels to the right.
            const int64_t dir = x_forward ? 1 : -1;
            const int64_t reach = x_major ? wk.steps * dir : minor_total * dir;
            const int64_t near = x_major ? dir : 0;
            damage_walk(dst, lowest, highest, xs + std::min(near, reach),
                        xs + std::max(near, reach) + (x_major ? 0 : 2));
            // The texel index is monotone too: its first and last fetch bound the rest.
            int64_t first, final;
            if (mode == RunMode::row) {
                first = texels + (wk.tex_step >> 8);
                final = texels + ((wk.steps * int64_t{wk.tex_step}) >> 8);
            } else {
                const int64_t divisor = int64_t{256} * src_width;
                first = texels - int64_t{wk.column_step} / divisor * src_width;
                final = texels - wk.steps * int64_t{wk.column_step} / divisor * src_width;
            }
            const int64_t src_count = static_cast<int64_t>(src.size());
            const bool fetch_inside =
                std::min(first, final) >= 0 && std::max(first, final) < src_count;
            const uint32_t* s = src.data();
            const uint64_t n = static_cast<uint64_t>(src_count);
            uint32_t last = raster.last_texel;
            if (mode == RunMode::row)
                last = fetch_inside ? walk_fast<RunMode::row, false>(wk, dst.pixels, s, n, texels,
                                                                     src_width, last)
                                    : walk_fast<RunMode::row, true>(wk, dst.pixels, s, n, texels,
                                                                    src_width, last);
            else
                last = fetch_inside ? walk_fast<RunMode::column, false>(wk, dst.pixels, s, n,
                                                                        texels, src_width, last)
                                    : walk_fast<RunMode::column, true>(wk, dst.pixels, s, n, texels,
                                                                       src_width, last);
            raster.last_texel = last;
            return;
        }
    }
    raster.last_texel = walk_checked(wk, dst, pixel_count, src, texels, run_outside, src_width,
                                     mode, raster.last_texel);
}

} // namespace zembrik
