#include "render/line_walk.h"

#include "geometry/view_state.h"

#include <algorithm>
#include <cstdint>

namespace zembrik::line_walk {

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

StepRule step_rule(const Line& line) {
    const Walk& wk = line.wk;
    const Run& run = line.run;
    StepRule r;
    r.slope16 = wk.slope16;
    r.major_move = wk.major_move;
    r.moved_step = wk.major_move + wk.minor_move;
    r.minor_dir = wk.minor_dir;
    r.across = wk.across;
    r.minor_extent = wk.minor_extent;
    r.tex_step = run.tex_step;
    // Column runs: the row offset grows by quotient a step, plus one when the
    // remainder passes the divisor.
    const bool column = run.mode == RunMode::column;
    const int64_t quotient = column ? run.column_step / run.divisor : 0;
    r.rest = column ? run.column_step % run.divisor : 0;
    r.divisor = run.divisor;
    r.row_jump = quotient * run.src_width;
    r.carried_jump = r.row_jump + run.src_width;
    r.count = static_cast<uint64_t>(run.count);
    r.outside = run.outside;
    return r;
}

uint32_t walk_line_tested(DrawSurface& dst, const Line& line, const uint32_t* src,
                          uint32_t colour) {
    if (line.first > line.last) return colour_after(line, line.wk.steps, src, colour);
    // The colour the skipped steps before the first visible one leave behind.
    if (line.first > 1) colour = colour_after(line, line.first - 1, src, colour);
    Cursor c = cursor_after(line.wk, line.run, line.first - 1);
    const StepRule rule = step_rule(line);
    const int64_t n = line.last - line.first + 1;
    colour = line.run.mode == RunMode::row
                 ? walk_steps<RunMode::row, StepTests::all>(rule, c, n, dst.pixels, src, colour)
                 : walk_steps<RunMode::column, StepTests::all>(rule, c, n, dst.pixels, src, colour);
    return finish_line(dst, line, src, colour);
}

} // namespace zembrik::line_walk
