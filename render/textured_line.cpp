#include "render/textured_line.h"

#include "geometry/view_state.h"
#include "render/column_band.h"
#include "render/line_walk.h"
#include "render/row_batch.h"

#include <algorithm>
#include <cstdint>

namespace zembrik {

namespace line_walk {

namespace {

// Steps first..last, starting from the cursor after step first - 1. CLIPPED tests each
// of a step's three pixels against the surface's minor extent (the major coordinate
// of every step walked is known to lie on the surface); FETCH_CHECKED tests each fetch
// against the source. Without CLIPPED the steps are known to lie wholly inside, and
// the minor step is taken without a branch.
template <RunMode MODE, bool CLIPPED, bool FETCH_CHECKED>
uint32_t walk_steps(const Walk& wk, const Run& run, Cursor c, int64_t first, int64_t last,
                    uint32_t* dst, const uint32_t* src, uint32_t texel_colour) {
    const int64_t across = wk.across, across2 = 2 * wk.across;
    const int64_t major_move = wk.major_move, minor_move = wk.minor_move;
    const int64_t minor_dir = wk.minor_dir, minor_extent = wk.minor_extent;
    const uint32_t slope16 = wk.slope16;
    const uint64_t tex_step = run.tex_step;
    const uint64_t count = static_cast<uint64_t>(run.count);
    const int64_t src_width = run.src_width;
    // Column runs: the row offset grows by quotient, plus one when the remainder
    // passes the divisor.
    const int64_t divisor = run.divisor;
    const int64_t quotient = MODE == RunMode::column ? run.column_step / divisor : 0;
    const int64_t rest = MODE == RunMode::column ? run.column_step % divisor : 0;
    const int64_t row_jump = quotient * src_width;
    int64_t pos = c.pos, minor = c.minor, texel = c.texel, remainder = c.remainder;
    uint32_t fraction = c.slope_fraction;
    uint64_t tex_acc = c.tex_fraction;

    const int64_t moved_step = minor_move + major_move;
    for (int64_t k = first; k <= last; ++k) {
        fraction += slope16;
        const bool moved = fraction >> 16 != 0; // at most once: slope16 < 2^16
        fraction &= 0xFFFF;
        pos += moved ? moved_step : major_move;
        if constexpr (CLIPPED) minor += moved ? minor_dir : 0;

        if constexpr (MODE == RunMode::row) {
            tex_acc += tex_step;
            texel = c.row_base + static_cast<int64_t>(tex_acc >> 8);
        } else {
            texel -= row_jump;
            remainder += rest;
            if (remainder >= divisor) {
                remainder -= divisor;
                texel -= src_width;
            }
        }
        if constexpr (FETCH_CHECKED) {
            if (!run.outside && static_cast<uint64_t>(texel) < count) texel_colour = src[texel];
        } else {
            texel_colour = src[texel];
        }
        if constexpr (CLIPPED) {
            for (int64_t j = 0, p = pos; j < 3; ++j, p += across)
                if (static_cast<uint64_t>(minor + j) < static_cast<uint64_t>(minor_extent))
                    dst[p] = texel_colour;
        } else {
            dst[pos] = texel_colour;
            dst[pos + across] = texel_colour;
            dst[pos + across2] = texel_colour;
        }
    }
    return texel_colour;
}

template <RunMode MODE>
uint32_t walk_range(const Walk& wk, const Run& run, int64_t first, int64_t last, bool clipped,
                    uint32_t* dst, const uint32_t* src, uint32_t colour) {
    if (first > last) return colour;
    if (clipped)
        return walk_steps<MODE, true, true>(wk, run, cursor_after(wk, run, first - 1), first, last,
                                            dst, src, colour);
    // The texel index is monotone: the first and last fetch bound the rest.
    const bool fetch_inside =
        !run.outside && in_source(run, texel_at(run, first)) && in_source(run, texel_at(run, last));
    if (MODE == RunMode::row && fetch_inside && wk.slope16 == 0)
        return walk_level_row(wk, run, first, last, dst, src, Rewritten{}, nullptr);
    const Cursor c = cursor_after(wk, run, first - 1);
    if (fetch_inside)
        return walk_steps<MODE, false, false>(wk, run, c, first, last, dst, src, colour);
    return walk_steps<MODE, false, true>(wk, run, c, first, last, dst, src, colour);
}

} // namespace

bool prepare_line(const DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  const SourceImage& image, int64_t texels, RunMode mode, Line& line) {
    const int64_t w = dst.width;
    const int64_t h = dst.height;
    if (dst.pixels == nullptr || w <= 0 || h <= 0) return false;
    // No other run shape exists (a value cast from a record or a fuzzer's bytes).
    if (mode != RunMode::row && mode != RunMode::column) return false;
    const int32_t src_width = image.width;
    const int32_t src_height = image.height;
    // A run of negative size has no texels.
    if (src_width < 0 || (mode == RunMode::column && src_height < 0)) return false;
    // An end that failed to project has no place on the screen.
    if (x1 == FAILED_COORDINATE || y1 == FAILED_COORDINATE || x2 == FAILED_COORDINATE ||
        y2 == FAILED_COORDINATE)
        return false;

    // Classification; 64-bit so extreme ends cannot overflow.
    const int64_t dx = x2 > x1 ? int64_t{x2} - x1 : int64_t{x1} - x2;
    const int64_t dy = y2 > y1 ? int64_t{y2} - y1 : int64_t{y1} - y2;
    const bool x_major = dx >= dy;
    const bool x_forward = x2 >= x1;
    const bool y_up = y1 >= y2;
    const int64_t len = x_major ? dx : dy;
    const int64_t minor_len = x_major ? dy : dx;

    Walk& wk = line.wk;
    wk.x_major = x_major;
    wk.steps = std::max<int64_t>(len, 1);
    // 65535, not 65536, stands for a slope of 1, so the minor axis moves at most once
    // per step. A level or upright line (every line of an unrolled view's images) has
    // slope 0 without the division.
    wk.slope16 = len == 0 || minor_len == 0
                     ? 0u
                     : static_cast<uint32_t>(round_half_even(static_cast<double>(minor_len) /
                                                             static_cast<double>(len) * 65535.0));
    // Storage row h - y: screen row y lands on image row y - 1.
    const int64_t start_column = x1, start_row = h - y1;
    const int64_t column_dir = x_forward ? 1 : -1, row_dir = y_up ? 1 : -1;
    wk.width = w;
    if (x_major) {
        wk.major0 = start_column;
        wk.minor0 = start_row;
        wk.major_dir = column_dir;
        wk.minor_dir = row_dir;
        wk.major_extent = w;
        wk.minor_extent = h;
        wk.major_move = column_dir;
        wk.minor_move = row_dir * w;
        wk.across = w; // the two rows above
    } else {
        wk.major0 = start_row;
        wk.minor0 = start_column;
        wk.major_dir = row_dir;
        wk.minor_dir = column_dir;
        wk.major_extent = h;
        wk.minor_extent = w;
        wk.major_move = row_dir * w;
        wk.minor_move = column_dir;
        wk.across = 1; // the two columns to the right
    }

    Run& run = line.run;
    run.mode = mode;
    run.texels = texels;
    run.count = static_cast<int64_t>(image.pixels.size());
    // A run offset stays below 2^62 in magnitude; a start this far out has no texel in
    // any span, and keeping it out of the sums keeps them from overflowing.
    constexpr int64_t FAR = int64_t{1} << 62;
    run.outside = texels > FAR || texels < -FAR;
    run.tex_step = len == 0 ? 0u : static_cast<uint32_t>(int64_t{256} * src_width / len);
    run.src_width = src_width;
    run.src_height = src_height;
    run.divisor = std::max<int64_t>(int64_t{256} * src_width, 1);
    run.column_step = int64_t{run.tex_step} * src_height;

    // The steps on the surface: the major coordinate inside, and at least one of the
    // three minor coordinates (minor .. minor + 2) inside.
    int64_t first = 1, last = wk.steps;
    // Most lines lie wholly inside, three pixels across included: from the start to
    // the last step on either axis (both move monotonically).
    const int64_t major_end = wk.major0 + wk.major_dir * wk.steps;
    const int64_t minor_end = wk.minor0 + wk.minor_dir * minor_after(wk.steps, wk.slope16);
    const bool wholly_inside =
        std::min(wk.major0, major_end) >= 0 && std::max(wk.major0, major_end) < wk.major_extent &&
        std::min(wk.minor0, minor_end) >= 0 && std::max(wk.minor0, minor_end) + 2 < wk.minor_extent;
    if (!wholly_inside) {
        if (wk.major_dir > 0) {
            first = std::max(first, -wk.major0);
            last = std::min(last, wk.major_extent - 1 - wk.major0);
        } else {
            first = std::max(first, wk.major0 - (wk.major_extent - 1));
            last = std::min(last, wk.major0);
        }
        if (first <= last) clip_minor(wk, -2, wk.minor_extent - 1, first, last);
    }
    line.first = first;
    line.last = last;

    // Of those, the steps whose three pixels all lie inside: one range, since the
    // minor coordinate is monotone. The steps before and after it are clipped pixel by
    // pixel.
    line.inner_first = first;
    line.inner_last = last;
    if (first > last || wholly_inside) return true; // inside: every step's three pixels
    if (wk.minor_extent >= 3)
        clip_minor(wk, 0, wk.minor_extent - 3, line.inner_first, line.inner_last);
    else
        line.inner_first = last + 1;
    return true;
}

uint32_t colour_after(const Line& line, int64_t k, const uint32_t* src, uint32_t colour) {
    const int64_t fetched = last_fetching_step(line.run, k);
    return fetched > 0 ? src[static_cast<std::size_t>(texel_at(line.run, fetched))] : colour;
}

void add_line_damage(DrawSurface& dst, const Line& line) {
    const Walk& wk = line.wk;
    const int64_t major_a = wk.major0 + wk.major_dir * line.first;
    const int64_t major_b = wk.major0 + wk.major_dir * line.last;
    const int64_t minor_a = wk.minor0 + wk.minor_dir * minor_after(line.first, wk.slope16);
    const int64_t minor_b = wk.minor0 + wk.minor_dir * minor_after(line.last, wk.slope16);
    const int64_t major_low = std::min(major_a, major_b), major_high = std::max(major_a, major_b);
    const int64_t minor_low = std::max<int64_t>(0, std::min(minor_a, minor_b));
    const int64_t minor_high = std::min(wk.minor_extent - 1, std::max(minor_a, minor_b) + 2);
    const int64_t left = line.wk.x_major ? major_low : minor_low;
    const int64_t right = line.wk.x_major ? major_high : minor_high;
    const int64_t low_row = line.wk.x_major ? minor_low : major_low;
    const int64_t high_row = line.wk.x_major ? minor_high : major_high;
    const int64_t h = dst.height;
    dst.add_damage({static_cast<int32_t>(left), static_cast<int32_t>(h - 1 - high_row),
                    static_cast<int32_t>(right + 1), static_cast<int32_t>(h - low_row)});
}

uint32_t finish_line(DrawSurface& dst, const Line& line, const uint32_t* src, uint32_t colour) {
    if (line.last < line.wk.steps) {
        const int64_t fetched = last_fetching_step(line.run, line.wk.steps);
        if (fetched > line.last)
            colour = src[static_cast<std::size_t>(texel_at(line.run, fetched))];
    }
    add_line_damage(dst, line);
    return colour;
}

uint32_t walk_line(DrawSurface& dst, const Line& line, const uint32_t* src, uint32_t colour) {
    if (line.first > line.last) return colour_after(line, line.wk.steps, src, colour);
    // The colour the skipped steps before the first visible one leave behind.
    if (line.first > 1) colour = colour_after(line, line.first - 1, src, colour);
    uint32_t* pixels = dst.pixels;
    auto walk = [&](int64_t a, int64_t b, bool clipped) {
        colour =
            line.run.mode == RunMode::row
                ? walk_range<RunMode::row>(line.wk, line.run, a, b, clipped, pixels, src, colour)
                : walk_range<RunMode::column>(line.wk, line.run, a, b, clipped, pixels, src,
                                              colour);
    };
    if (line.inner_first > line.inner_last) {
        walk(line.first, line.last, true);
    } else {
        walk(line.first, line.inner_first - 1, true);
        walk(line.inner_first, line.inner_last, false);
        walk(line.inner_last + 1, line.last, true);
    }
    return finish_line(dst, line, src, colour);
}

} // namespace line_walk

using namespace line_walk;

void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, const SourceImage& image, int64_t texels, RunMode mode) {
    Line line;
    if (!prepare_line(dst, x1, y1, x2, y2, image, texels, mode, line)) return;
    raster.last_texel = walk_line(dst, line, image.pixels.data(), raster.last_texel);
}

void draw_textured_lines(RasterState& raster, DrawSurface& dst, std::span<const TexturedLine> lines,
                         const SourceImage& image, RunMode mode) {
    if (mode == RunMode::row) {
        raster.last_texel = walk_row_lines(dst, lines, image, raster.last_texel);
        return;
    }
    const uint32_t* src = image.pixels.data();
    while (!lines.empty()) {
        const std::size_t n = std::min(lines.size(), MAX_BAND_LINES);
        Line prepared[MAX_BAND_LINES];
        uint32_t start_colours[MAX_BAND_LINES];
        bool drawn[MAX_BAND_LINES];
        // Together only when every visible line is a column run down the rows in one
        // direction; otherwise each is walked on its own, in order.
        bool together = mode == RunMode::column;
        int64_t row_dir = 0;
        uint32_t colour = raster.last_texel;
        for (std::size_t i = 0; i < n; ++i) {
            const TexturedLine& l = lines[i];
            Line& line = prepared[i];
            drawn[i] = prepare_line(dst, l.x1, l.y1, l.x2, l.y2, image, l.texels, mode, line);
            if (!drawn[i]) {
                line.first = 1;
                line.last = 0;
                continue;
            }
            if (line.first <= line.last) {
                if (line.wk.x_major || (row_dir != 0 && line.wk.major_dir != row_dir))
                    together = false;
                row_dir = line.wk.major_dir;
                start_colours[i] =
                    line.first > 1 ? colour_after(line, line.first - 1, src, colour) : colour;
            }
            colour = colour_after(line, line.wk.steps, src, colour);
        }
        if (together && row_dir != 0) {
            std::size_t first_visible = 0;
            while (prepared[first_visible].first > prepared[first_visible].last)
                ++first_visible;
            uint8_t needed[MAX_BAND_LINES];
            mark_needed(lines.first(n), drawn, needed);
            walk_band(dst, prepared + first_visible, needed + first_visible,
                      start_colours + first_visible, n - first_visible, src);
            for (std::size_t i = 0; i < n; ++i)
                if (prepared[i].first <= prepared[i].last) add_line_damage(dst, prepared[i]);
            raster.last_texel = colour;
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (drawn[i])
                    raster.last_texel = walk_line(dst, prepared[i], src, raster.last_texel);
        }
        lines = lines.subspan(n);
    }
}

} // namespace zembrik
