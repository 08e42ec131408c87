#pragma once
// The floor of the line engine: the records, the closed forms, the one step recurrence,
// line preparation, colour and damage at a line's end, and the general walk of one
// line. Every path of the table (line_paths.h) is built on these and calls nothing
// else of the engine. Internal to render/; the small forms are inline so that the
// walks inline them in every file.
#include "render/draw_surface.h"
#include "render/textured_line.h"

#include "geometry/wide_int.h"

#include <algorithm>
#include <cstdint>
#include <span>

namespace zembrik::line_walk {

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
inline int64_t minor_after(int64_t k, uint32_t slope16) {
    return (k * int64_t{slope16}) >> 16;
}

// The smallest k >= 0 whose minor_after(k) reaches m, or steps + 1 when none up to
// steps does.
inline int64_t first_step_reaching(int64_t m, uint32_t slope16, int64_t steps) {
    if (m <= 0) return 0;
    if (m > minor_after(steps, slope16)) return steps + 1;
    return (m * 65536 + slope16 - 1) / slope16; // m < 2^32 here; slope16 > 0
}

// floor(a * b / d) and its remainder, for a, b >= 0 and d > 0, exact whatever the size
// of the product.
inline int64_t floor_mul_div(int64_t a, int64_t b, int64_t d, int64_t& remainder) {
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
inline int64_t column_row(const Run& run, int64_t k, int64_t& remainder) {
    return floor_mul_div(k * int64_t{run.tex_step}, run.src_height, run.divisor, remainder);
}

inline int64_t texel_at(const Run& run, int64_t k) {
    if (run.mode == RunMode::row) return run.texels + ((k * int64_t{run.tex_step}) >> 8);
    int64_t remainder;
    return run.texels - column_row(run, k, remainder) * run.src_width;
}

inline bool in_source(const Run& run, int64_t texel) {
    return texel >= 0 && texel < run.count;
}

// The last step in 1..k whose fetch lies inside the source, or 0 when none does: the
// texel index is monotone in k, so the steps that fetch form one range.
inline int64_t last_fetching_step(const Run& run, int64_t k) {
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
inline void clip_minor(const Walk& wk, int64_t low, int64_t high, int64_t& first, int64_t& last) {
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
    // Row runs: the texel of step k is row_base + floor(tex_fraction / 256). The
    // cursor made at step k has row_base = texels + floor(k * tex_step / 256) and
    // tex_fraction = (k * tex_step) mod 256; each step walked adds tex_step to
    // tex_fraction (which stays below 256 * src_width + 256 < 2^40).
    int64_t row_base;
    uint64_t tex_fraction;
    int64_t remainder; // column runs: of the row offset's division
};

inline Cursor cursor_after(const Walk& wk, const Run& run, int64_t k) {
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

// A line after classification and clipping, ready to walk: its visible steps
// first..last (none when first > last) and, of those, the steps inner_first..inner_last
// whose three pixels all lie on the surface.
struct Line {
    Walk wk;
    Run run;
    int64_t first, last;
    int64_t inner_first, inner_last;
};

// False for a line that draws nothing and leaves last_texel as it is.
bool prepare_line(const DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  const SourceImage& image, int64_t texels, RunMode mode, Line& line);

// The colour a walk of steps 1..k leaves, starting from `colour`: the texel of its last
// step that fetches.
uint32_t colour_after(const Line& line, int64_t k, const uint32_t* src, uint32_t colour);

// Damage: both coordinates are monotone in k, so the first and last visible steps
// bound the rest; the minor span adds the two pixels above and is clipped.
void add_line_damage(DrawSurface& dst, const Line& line);

// After a line's visible steps, which left `colour`: the steps after the last visible
// one may still fetch, and the line's damage is added. Returns the colour it leaves.
uint32_t finish_line(DrawSurface& dst, const Line& line, const uint32_t* src, uint32_t colour);

// What one step adds to a Cursor, fixed for the line: the recurrence of cursor_after's
// closed forms. The slope fraction gains slope16 and moves the minor axis on a carry;
// a row run's texel accumulator gains tex_step; a column run's texel falls by row_jump,
// and by src_width more when the remainder of the row offset's division carries.
struct StepRule {
    uint32_t slope16;
    int64_t major_move, moved_step; // storage offset of a step without / with a minor move
    int64_t minor_dir;
    int64_t across, minor_extent;
    uint64_t tex_step;                             // row runs
    int64_t row_jump, carried_jump, rest, divisor; // column runs
    uint64_t count;                                // texels in the source
    bool outside;
};

StepRule step_rule(const Line& line);

// Which tests each step makes: `all` tests each of its three pixels against the
// surface's minor extent (the major coordinate of every step walked lies on the surface
// by construction) and its fetch against the source; `fetch` only the fetch; `none`
// neither, for steps known to lie wholly inside and fetch inside.
enum class StepTests { all, fetch, none };

// The major axis when the caller knows it: a y-major line's three pixels are
// neighbouring words (across is 1), which the stores then take as fixed offsets.
enum class Major { x, y, any };

// n steps from the cursor c, which they advance; `colour` is the colour before the
// first of them, and the colour after the last is returned. The only place the engine
// takes a step one at a time from the step before (the upright band keeps the same
// recurrence over 32-bit arrays; the path table's test holds it to this one).
template <RunMode MODE, StepTests TESTS, Major AXIS = Major::any>
inline uint32_t walk_steps(const StepRule& r, Cursor& c, int64_t n, uint32_t* dst,
                           const uint32_t* src, uint32_t colour) {
    int64_t pos = c.pos, minor = c.minor, texel = c.texel, remainder = c.remainder;
    uint32_t fraction = c.slope_fraction;
    uint64_t tex_acc = c.tex_fraction;
    const int64_t row_base = c.row_base;
    const uint32_t slope16 = r.slope16;
    const int64_t major_move = r.major_move, moved_step = r.moved_step, minor_dir = r.minor_dir;
    const int64_t across = AXIS == Major::y ? 1 : r.across, across2 = 2 * across;
    const int64_t minor_extent = r.minor_extent;
    const uint64_t tex_step = r.tex_step;
    const int64_t row_jump = r.row_jump, carried_jump = r.carried_jump, rest = r.rest;
    const int64_t divisor = r.divisor;
    for (int64_t i = 0; i < n; ++i) {
        // Selects rather than products, so each accumulator's chain from one step to
        // the next stays a couple of cycles long.
        fraction += slope16;
        const bool moved = fraction >> 16 != 0; // at most once: slope16 < 2^16
        fraction &= 0xFFFF;
        pos += moved ? moved_step : major_move;
        minor += moved ? minor_dir : 0;
        if constexpr (MODE == RunMode::row) {
            tex_acc += tex_step;
            texel = row_base + static_cast<int64_t>(tex_acc >> 8);
        } else {
            remainder += rest;
            const bool carry = remainder >= divisor;
            remainder = carry ? remainder - divisor : remainder;
            texel -= carry ? carried_jump : row_jump;
        }
        if constexpr (TESTS == StepTests::none) {
            colour = src[texel];
        } else {
            if (!r.outside && static_cast<uint64_t>(texel) < r.count) colour = src[texel];
        }
        if constexpr (TESTS == StepTests::all) {
            for (int64_t j = 0, p = pos; j < 3; ++j, p += across)
                if (static_cast<uint64_t>(minor + j) < static_cast<uint64_t>(minor_extent))
                    dst[p] = colour;
        } else {
            dst[pos] = colour;
            dst[pos + across] = colour;
            dst[pos + across2] = colour;
        }
    }
    c.pos = pos;
    c.minor = minor;
    c.texel = texel;
    c.remainder = remainder;
    c.slope_fraction = fraction;
    c.tex_fraction = tex_acc;
    return colour;
}

// The general walk of one prepared line, from `colour` (last_texel before it): the
// steps before the first visible one skipped by the closed forms, every visible step
// walked with all its tests, then finish_line. Returns the colour it leaves. Plainly
// right, and the measure of every fast path.
uint32_t walk_line_tested(DrawSurface& dst, const Line& line, const uint32_t* src, uint32_t colour);

// A batch as the paths of the table take it: lines[i] is ends[i] prepared, drawn[i]
// false where prepare_line refused it (then lines[i].first > lines[i].last too). At most
// MAX_BAND_LINES lines.
struct LineBatch {
    DrawSurface& dst;
    std::span<const TexturedLine> ends;
    const Line* lines;
    const bool* drawn;
    const SourceImage& image;
    RunMode mode;
};

// A hint to fetch the word `offset` words from `base`; the address is only formed as
// an integer, never dereferenced, so it may lie outside the array.
inline void prefetch(const uint32_t* base, int64_t offset) {
#if defined(__GNUC__) || defined(__clang__)
    const auto address = reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(offset) * 4;
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#else
    (void)base;
    (void)offset;
#endif
}

} // namespace zembrik::line_walk
