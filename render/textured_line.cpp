#include "render/textured_line.h"

#include "geometry/view_state.h"
#include "geometry/wide_int.h"

#include <algorithm>

namespace zembrik {

namespace {

// The line is walked as if the surface had no edges: step k (1..steps) lies k pixels
// along the major axis from the start and minor_after(k) pixels along the minor axis,
// and shows the texel texel_at(k). Both are closed forms, so the walk can start at any
// step: the steps whose pixels all lie off the surface are skipped without being
// walked, and a line with a far-off end costs only its visible part.
//
// Ranges: the ends are int32 other than FAILED_COORDINATE, so steps <= 2^32 - 2;
// slope16 < 2^16, so k * slope16 < 2^48; tex_step <= 256 * src_width / len, so
// k * tex_step <= 256 * src_width < 2^39 for every k <= len.

// Pixels the minor axis has moved after k steps.
int64_t minor_after(int64_t k, uint32_t slope16) {
    return (k * int64_t{slope16}) >> 16;
}

// The smallest k >= 0 whose minor_after(k) reaches m, or steps + 1 when none up to
// steps does.
int64_t first_step_reaching(int64_t m, uint32_t slope16, int64_t steps) {
    if (m <= 0) return 0;
    if (m > minor_after(steps, slope16)) return steps + 1;
    return (m * 65536 + slope16 - 1) / slope16; // m < 2^32 here; slope16 > 0
}

// floor(a * b / d) and its remainder, for a, b >= 0 and d > 0, exact whatever the size
// of the product.
int64_t floor_mul_div(int64_t a, int64_t b, int64_t d, int64_t& remainder) {
    if (b == 0 || a <= INT64_MAX / b) {
        remainder = a * b % d;
        return a * b / d;
    }
    const Wide n = wide_mul(a, b);
    const int64_t q = wide_floor_div(n, d);
    remainder = static_cast<int64_t>(wide_sub(n, wide_mul(q, d)).lo);
    return q;
}

// The texel of each step. Row runs: texels + floor(k * tex_step / 256), rising with k.
// Column runs: texels - r * src_width with r = floor(k * tex_step * src_height /
// (256 * src_width)), falling with k (a zero width keeps r at 0).
struct Run {
    RunMode mode;
    int64_t texels;
    int64_t count; // texels in the source
    bool outside;  // texels lies so far out that no step reaches the source
    uint32_t tex_step;
    int64_t src_width;
    int64_t src_height;
    int64_t divisor;     // column runs: 256 * src_width, at least 1
    int64_t column_step; // column runs: tex_step * src_height (< 2^63)
};

// Row offset r of step k of a column run, and the remainder of its division.
int64_t column_row(const Run& run, int64_t k, int64_t& remainder) {
    return floor_mul_div(k * int64_t{run.tex_step}, run.src_height, run.divisor, remainder);
}

int64_t texel_at(const Run& run, int64_t k) {
    if (run.mode == RunMode::row) return run.texels + ((k * int64_t{run.tex_step}) >> 8);
    int64_t remainder;
    return run.texels - column_row(run, k, remainder) * run.src_width;
}

bool in_source(const Run& run, int64_t texel) {
    return texel >= 0 && texel < run.count;
}

// The last step in 1..k whose fetch lies inside the source, or 0 when none does: the
// texel index is monotone in k, so the steps that fetch form one range.
int64_t last_fetching_step(const Run& run, int64_t k) {
    if (run.outside || k < 1) return 0;
    int64_t last = k;
    if (run.mode == RunMode::row) {
        // rising: the steps past the source's end give way to the last before it
        const int64_t room = run.count - 1 - run.texels; // largest offset inside
        if (room < 0) return 0;
        if (texel_at(run, k) >= run.count) {
            // k * tex_step < (room + 1) * 256, and room < the offset of step k
            last = (((room + 1) << 8) - 1) / int64_t{run.tex_step};
        }
    } else {
        // falling: the steps below the source's first texel give way to the last above it
        if (run.texels < 0) return 0;
        if (texel_at(run, k) < 0) {
            // r <= texels / src_width, that is k * column_step < (that + 1) * divisor;
            // there src_width > 0 and column_step > 0
            const int64_t rows = run.texels / run.src_width;
            const Wide limit = wide_sub(wide_mul(rows + 1, run.divisor), wide_from(1));
            last = wide_floor_div(limit, run.column_step);
        }
    }
    if (last < 1 || !in_source(run, texel_at(run, last))) return 0;
    return last;
}

// One line in major/minor terms. The major coordinate (the column of an x-major line,
// the storage row of a y-major one) is major0 + major_dir * k at step k; the minor
// coordinate is minor0 + minor_dir * minor_after(k), and each step writes it and the
// two minor coordinates above it (the rows above, or the columns to the right).
struct Walk {
    bool x_major;
    int64_t steps; // at least 1
    uint32_t slope16;
    int64_t major0, minor0;
    int64_t major_dir, minor_dir;           // +1 or -1
    int64_t major_extent, minor_extent;     // of the surface along each axis
    int64_t major_move, minor_move, across; // storage offsets of one pixel along each
    int64_t width;
};

// The steps of first..last (clipped to 1..steps) whose minor coordinate lies in
// low..high.
void clip_minor(const Walk& wk, int64_t low, int64_t high, int64_t& first, int64_t& last) {
    // minor_after(k) in lo..hi
    const int64_t lo = wk.minor_dir > 0 ? low - wk.minor0 : wk.minor0 - high;
    const int64_t hi = wk.minor_dir > 0 ? high - wk.minor0 : wk.minor0 - low;
    first = std::max(first, first_step_reaching(lo, wk.slope16, wk.steps));
    last = std::min(last, first_step_reaching(hi + 1, wk.slope16, wk.steps) - 1);
}

// Where the walk stands after step k: the storage index of its pixel, its minor
// coordinate, the fraction of the slope accumulator and the texel state.
struct Cursor {
    int64_t pos;
    int64_t minor;
    uint32_t slope_fraction; // (k * slope16) mod 2^16
    int64_t texel;           // column runs: the texel of step k
    int64_t row_base;        // row runs: texels + floor(k * tex_step / 256)
    uint64_t tex_fraction;   // row runs: (k * tex_step) mod 256
    int64_t remainder;       // column runs: of the row offset's division
};

Cursor cursor_after(const Walk& wk, const Run& run, int64_t k) {
    Cursor c;
    const int64_t major = wk.major0 + wk.major_dir * k;
    c.minor = wk.minor0 + wk.minor_dir * minor_after(k, wk.slope16);
    const int64_t column = wk.x_major ? major : c.minor;
    const int64_t row = wk.x_major ? c.minor : major;
    c.pos = row * wk.width + column;
    c.slope_fraction = static_cast<uint32_t>((k * int64_t{wk.slope16}) & 0xFFFF);
    c.texel = 0;
    c.row_base = 0;
    c.tex_fraction = 0;
    c.remainder = 0;
    if (run.outside) return c;
    if (k == 0) { // the start: nothing fetched yet
        c.row_base = run.texels;
        c.texel = run.texels;
        return c;
    }
    if (run.mode == RunMode::row) {
        const int64_t acc = k * int64_t{run.tex_step};
        c.row_base = run.texels + (acc >> 8);
        c.tex_fraction = static_cast<uint64_t>(acc & 0xFF);
    } else {
        c.texel = run.texels - column_row(run, k, c.remainder) * run.src_width;
    }
    return c;
}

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

    for (int64_t k = first; k <= last; ++k) {
        fraction += slope16;
        const uint32_t moved = fraction >> 16; // 0 or 1: slope16 < 2^16
        fraction &= 0xFFFF;
        pos += static_cast<int64_t>(moved) * minor_move + major_move;
        if constexpr (CLIPPED) minor += static_cast<int64_t>(moved) * minor_dir;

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
    const Cursor c = cursor_after(wk, run, first - 1);
    if (clipped) return walk_steps<MODE, true, true>(wk, run, c, first, last, dst, src, colour);
    // The texel index is monotone: the first and last fetch bound the rest.
    const bool fetch_inside =
        !run.outside && in_source(run, texel_at(run, first)) && in_source(run, texel_at(run, last));
    if (fetch_inside)
        return walk_steps<MODE, false, false>(wk, run, c, first, last, dst, src, colour);
    return walk_steps<MODE, false, true>(wk, run, c, first, last, dst, src, colour);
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
    // A run of negative size has no texels.
    if (src_width < 0 || (mode == RunMode::column && src_height < 0)) return;
    // An end that failed to project has no place on the screen.
    if (x1 == FAILED_COORDINATE || y1 == FAILED_COORDINATE || x2 == FAILED_COORDINATE ||
        y2 == FAILED_COORDINATE)
        return;

    // Classification; 64-bit so extreme ends cannot overflow.
    const int64_t dx = x2 > x1 ? int64_t{x2} - x1 : int64_t{x1} - x2;
    const int64_t dy = y2 > y1 ? int64_t{y2} - y1 : int64_t{y1} - y2;
    const bool x_major = dx >= dy;
    const bool x_forward = x2 >= x1;
    const bool y_up = y1 >= y2;
    const int64_t len = x_major ? dx : dy;
    const int64_t minor_len = x_major ? dy : dx;

    Walk wk;
    wk.x_major = x_major;
    wk.steps = std::max<int64_t>(len, 1);
    // 65535, not 65536, stands for a slope of 1, so the minor axis moves at most once
    // per step.
    wk.slope16 = len == 0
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

    Run run;
    run.mode = mode;
    run.texels = texels;
    run.count = static_cast<int64_t>(src.size());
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

    uint32_t colour = raster.last_texel;
    if (first > last) {
        // Nothing on the surface; last_texel is what the whole walk would leave.
        const int64_t fetched = last_fetching_step(run, wk.steps);
        if (fetched > 0) raster.last_texel = src[static_cast<std::size_t>(texel_at(run, fetched))];
        return;
    }
    // The colour the skipped steps before the first visible one leave behind.
    if (first > 1) {
        const int64_t fetched = last_fetching_step(run, first - 1);
        if (fetched > 0) colour = src[static_cast<std::size_t>(texel_at(run, fetched))];
    }

    // Of those, the steps whose three pixels all lie inside: one range, since the
    // minor coordinate is monotone. The steps before and after it are clipped pixel by
    // pixel.
    int64_t inner_first = first, inner_last = last;
    if (wholly_inside) {
        // every step's three pixels lie inside
    } else if (wk.minor_extent >= 3) {
        clip_minor(wk, 0, wk.minor_extent - 3, inner_first, inner_last);
    } else {
        inner_first = last + 1;
    }

    uint32_t* pixels = dst.pixels;
    const uint32_t* s = src.data();
    auto walk = [&](int64_t a, int64_t b, bool clipped) {
        colour = mode == RunMode::row
                     ? walk_range<RunMode::row>(wk, run, a, b, clipped, pixels, s, colour)
                     : walk_range<RunMode::column>(wk, run, a, b, clipped, pixels, s, colour);
    };
    if (inner_first > inner_last) {
        walk(first, last, true);
    } else {
        walk(first, inner_first - 1, true);
        walk(inner_first, inner_last, false);
        walk(inner_last + 1, last, true);
    }

    // The steps after the last visible one may still fetch.
    if (last < wk.steps) {
        const int64_t fetched = last_fetching_step(run, wk.steps);
        if (fetched > last) colour = src[static_cast<std::size_t>(texel_at(run, fetched))];
    }
    raster.last_texel = colour;

    // Damage: both coordinates are monotone in k, so the first and last visible steps
    // bound the rest; the minor span adds the two pixels above and is clipped.
    const int64_t major_a = wk.major0 + wk.major_dir * first;
    const int64_t major_b = wk.major0 + wk.major_dir * last;
    const int64_t minor_a = wk.minor0 + wk.minor_dir * minor_after(first, wk.slope16);
    const int64_t minor_b = wk.minor0 + wk.minor_dir * minor_after(last, wk.slope16);
    const int64_t major_low = std::min(major_a, major_b), major_high = std::max(major_a, major_b);
    const int64_t minor_low = std::max<int64_t>(0, std::min(minor_a, minor_b));
    const int64_t minor_high = std::min(wk.minor_extent - 1, std::max(minor_a, minor_b) + 2);
    const int64_t left = x_major ? major_low : minor_low;
    const int64_t right = x_major ? major_high : minor_high;
    const int64_t low_row = x_major ? minor_low : major_low;
    const int64_t high_row = x_major ? minor_high : major_high;
    dst.add_damage({static_cast<int32_t>(left), static_cast<int32_t>(h - 1 - high_row),
                    static_cast<int32_t>(right + 1), static_cast<int32_t>(h - low_row)});
}

} // namespace zembrik
