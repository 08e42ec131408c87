#include "render/textured_line.h"

#include "geometry/view_state.h"
#include "geometry/wide_int.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// Of a level line's three rows, the steps that the next line of a batch writes again:
// steps from[j]..to[j] of row j (none when from[j] > to[j]). Nothing reads the surface
// between two lines of a batch, so those pixels need not be written.
struct Rewritten {
    int64_t from[3] = {1, 1, 1};
    int64_t to[3] = {0, 0, 0};
};

// A level line across is walked this many steps at a time: their texels are gathered
// into a buffer that stays in the first-level cache, and each row takes its part of
// them in one copy. The rows often lie out of cache (the sheet's fill went before), and
// wide stores keep many more of them in flight than one word a step would.
constexpr int64_t LEVEL_CHUNK = 512;

// A level line's texels as runs: steps whose texel is the one after the step before's.
// A run is copied in blocks of RUN_BLOCK words instead of fetched a step at a time (a
// block may run past its run's end into the next run's place, which that run then
// writes). The runs depend only on tex_step and the first and last step, which every
// line of a quad shares, so they are made once and kept while the lines agree on them;
// they are made at the third line that agrees, so a view whose lines all differ (a
// quad in perspective) makes none.
constexpr int64_t RUN_BLOCK = 16; // a video line's runs are 8 or 9 steps: one block each
// More runs than this (of four steps on average) are fetched a step at a time.
constexpr int32_t MAX_LEVEL_RUNS = static_cast<int32_t>(LEVEL_CHUNK / 4);
constexpr int32_t RUNS_AFTER_LINES = 3;

struct LevelRuns {
    uint64_t tex_step = 0;
    int64_t first = 0, last = -1; // last - first < LEVEL_CHUNK
    int32_t agreeing = 0;         // consecutive lines with this tex_step, first and last
    bool made = false;
    int32_t count = 0; // 0 when there would be more than MAX_LEVEL_RUNS
    // Run r covers steps first + start[r] .. first + start[r + 1] - 1, fetching from
    // offset texel[r] past the first step's texel on; start[count] = last - first + 1.
    int32_t start[MAX_LEVEL_RUNS + 1];
    int64_t texel[MAX_LEVEL_RUNS];
};

// Notes a line of steps first..last (n = last - first + 1 <= LEVEL_CHUNK) and says
// whether its runs are ready to use.
bool runs_for(LevelRuns& runs, uint64_t tex_step, int64_t first, int64_t last) {
    if (runs.tex_step != tex_step || runs.first != first || runs.last != last) {
        runs.tex_step = tex_step;
        runs.first = first;
        runs.last = last;
        runs.agreeing = 0;
        runs.made = false;
    }
    if (runs.agreeing < RUNS_AFTER_LINES) ++runs.agreeing;
    if (!runs.made && runs.agreeing == RUNS_AFTER_LINES) {
        runs.made = true;
        runs.count = 0;
        // offsets from the first step's texel: floor(k * tex_step / 256) - that of first,
        // k * tex_step < 2^39
        const int64_t n = last - first + 1;
        const int64_t base = static_cast<int64_t>((static_cast<uint64_t>(first) * tex_step) >> 8);
        int64_t previous = -2, count = 0;
        for (int64_t i = 0; i < n; ++i) {
            const int64_t x =
                static_cast<int64_t>((static_cast<uint64_t>(first + i) * tex_step) >> 8) - base;
            if (x != previous + 1) {
                if (count == MAX_LEVEL_RUNS) return false; // count stays 0
                runs.start[count] = static_cast<int32_t>(i);
                runs.texel[count] = x;
                ++count;
            }
            previous = x;
        }
        runs.start[count] = static_cast<int32_t>(n);
        runs.count = static_cast<int32_t>(count);
    }
    return runs.made && runs.count > 0;
}

// Steps first..last of a level row run (slope 0: the minor coordinate never moves)
// that lies wholly inside and fetches inside the source throughout: the images and the
// video of an unrolled view. Step k shows texel texels + floor(k * tex_step / 256).
// Across (x-major), it writes column major0 + major_dir * k of storage rows minor0 ..
// minor0 + 2, leaving out the steps `again` names; upright, its row's three columns
// minor0 .. minor0 + 2, all of them.
uint32_t walk_level_row(const Walk& wk, const Run& run, int64_t first, int64_t last, uint32_t* dst,
                        const uint32_t* src, const Rewritten& again, LevelRuns* runs) {
    if (!wk.x_major) {
        int64_t pos = (wk.major0 + wk.major_dir * first) * wk.width + wk.minor0;
        uint32_t colour = 0;
        for (int64_t k = first; k <= last; ++k, pos += wk.major_move) {
            colour = src[texel_at(run, k)];
            dst[pos] = colour;
            dst[pos + 1] = colour;
            dst[pos + 2] = colour;
        }
        return colour;
    }
    const int64_t dir = wk.major_dir;
    const uint64_t tex_step = run.tex_step;
    uint32_t buffer[LEVEL_CHUNK + RUN_BLOCK]; // room for the last run's last block
    for (int64_t a = first; a <= last; a += LEVEL_CHUNK) {
        const int64_t b = std::min(last, a + LEVEL_CHUNK - 1);
        const int64_t n = b - a + 1;
        // The chunk's texels from its lowest column on: step a + i at i going right, at
        // n - 1 - i going left. acc = a * tex_step < 2^39 (a <= steps), fraction < 256,
        // and i * tex_step <= 256 * src_width, so the sums cannot wrap; the first and
        // last fetch lie inside, and the index only rises.
        const uint64_t acc = static_cast<uint64_t>(a) * tex_step;
        const uint32_t* from = src + (run.texels + static_cast<int64_t>(acc >> 8));
        const uint64_t fraction = acc & 0xFF;
        const uint32_t* texels = buffer;
        // The blocks read up to RUN_BLOCK - 1 words past the last step's texel.
        const bool by_runs =
            runs != nullptr && tex_step != 256 && dir > 0 && n == last - first + 1 &&
            texel_at(run, last) + RUN_BLOCK <= run.count && runs_for(*runs, tex_step, first, last);
        if (tex_step == 256 && dir > 0) {
            texels = from; // one texel a step: the source row itself (fraction never carries)
        } else if (by_runs) {
            for (int32_t r = 0; r < runs->count; ++r) {
                const uint32_t* in = from + runs->texel[r];
                uint32_t* out = buffer + runs->start[r];
                for (int64_t t = 0; t < runs->start[r + 1] - runs->start[r]; t += RUN_BLOCK)
                    std::memcpy(out + t, in + t, RUN_BLOCK * sizeof(uint32_t));
            }
        } else if (dir > 0) {
            for (int64_t i = 0; i < n; ++i)
                buffer[i] = from[(fraction + static_cast<uint64_t>(i) * tex_step) >> 8];
        } else {
            for (int64_t i = 0; i < n; ++i)
                buffer[n - 1 - i] = from[(fraction + static_cast<uint64_t>(i) * tex_step) >> 8];
        }
        // Steps s..t of the chunk into row j: columns from that of the lower step, every
        // one on the surface.
        auto put = [&](int64_t s, int64_t t, int64_t j) {
            if (s > t) return;
            const int64_t low_step = dir > 0 ? s : t;
            const int64_t offset = dir > 0 ? s - a : b - t;
            std::copy(texels + offset, texels + offset + (t - s + 1),
                      dst + ((wk.minor0 + j) * wk.width + wk.major0 + dir * low_step));
        };
        for (int64_t j = 0; j < 3; ++j) {
            const int64_t lo = std::max(a, again.from[j]), hi = std::min(b, again.to[j]);
            if (lo > hi) {
                put(a, b, j);
            } else {
                put(a, lo - 1, j);
                put(hi + 1, b, j);
            }
        }
    }
    return src[texel_at(run, last)];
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

// The colour a walk of steps 1..k leaves, starting from `colour`: the texel of its last
// step that fetches.
uint32_t colour_after(const Line& line, int64_t k, const uint32_t* src, uint32_t colour) {
    const int64_t fetched = last_fetching_step(line.run, k);
    return fetched > 0 ? src[static_cast<std::size_t>(texel_at(line.run, fetched))] : colour;
}

// Damage: both coordinates are monotone in k, so the first and last visible steps
// bound the rest; the minor span adds the two pixels above and is clipped.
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

// After a line's visible steps, which left `colour`: the steps after the last visible
// one may still fetch, and the line's damage is added. Returns the colour it leaves.
uint32_t finish_line(DrawSurface& dst, const Line& line, const uint32_t* src, uint32_t colour) {
    if (line.last < line.wk.steps) {
        const int64_t fetched = last_fetching_step(line.run, line.wk.steps);
        if (fetched > line.last)
            colour = src[static_cast<std::size_t>(texel_at(line.run, fetched))];
    }
    add_line_damage(dst, line);
    return colour;
}

// Walks one prepared line from `colour` (last_texel before it); returns the colour it
// leaves.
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

// A band is walked in blocks of this many rows: every line of the band walks its
// steps in one block before any line goes on to the next, so the block's surface and
// source rows stay in the first-level cache while the band's lines pass them.
constexpr int64_t BAND_BLOCK_ROWS = 8;
// While a block is walked, the next block's rows are asked for at every this many
// lines of the band (the surface rows of 16 neighbouring columns share a cache line).
constexpr std::size_t BAND_PREFETCH_LINES = 16;

// What every line of a band shares: one surface, one source, one row direction.
struct BandShared {
    int64_t major_move; // one storage row, up or down
    int64_t width;      // of the surface: the extent of the minor (column) axis
    int64_t divisor;
    int64_t src_width;
    uint64_t count;
    uint32_t* pixels;
    const uint32_t* src;
};

// One line of a band: its walk state after the steps walked so far, and the ranges
// that decide how its next steps may be walked.
struct BandLine {
    int64_t pos, minor, texel, remainder;
    uint32_t fraction, colour;
    int64_t next, last;              // the next step to walk; the last visible one
    int64_t t_base;                  // the band's row counter at step k is t_base + k
    int64_t inner_first, inner_last; // steps with all three pixels on the surface
    int64_t fetch_first, fetch_last; // steps whose fetch lies inside the source
    int64_t minor_move, row_jump, rest;
    int64_t rows_per_step; // the texel's mean fall a step, for prefetching
    uint32_t slope16;
    // The columns of its three that later lines leave, 0..2: the row walk writes only
    // those; the block walk writes all three, which the later lines overwrite anyway.
    int32_t write_from, write_last;
    bool outside;
};

// n steps of a column run down the rows, from b's state, which it leaves after them.
// CHECKED tests each pixel against the surface's columns and each fetch against the
// source, as the clipped walk does; without it the steps are known to need neither.
template <bool CHECKED> void band_steps(BandLine& b, int64_t n, const BandShared& sh) {
    int64_t pos = b.pos, minor = b.minor, texel = b.texel, remainder = b.remainder;
    uint32_t fraction = b.fraction, colour = b.colour;
    const int64_t major_move = sh.major_move, minor_move = b.minor_move;
    const int64_t row_jump = b.row_jump, rest = b.rest, divisor = sh.divisor;
    const int64_t moved_step = minor_move + major_move;
    const int64_t carried_jump = row_jump + sh.src_width;
    const uint32_t slope16 = b.slope16;
    uint32_t* pixels = sh.pixels;
    const uint32_t* src = sh.src;
    for (int64_t i = 0; i < n; ++i) {
        // Selects rather than products, so each accumulator's chain from one step to
        // the next stays a couple of cycles long.
        fraction += slope16;
        const bool moved = fraction >> 16 != 0; // at most once: slope16 < 2^16
        fraction &= 0xFFFF;
        pos += moved ? moved_step : major_move;
        minor += moved ? minor_move : 0;
        remainder += rest;
        const bool carry = remainder >= divisor;
        remainder = carry ? remainder - divisor : remainder;
        texel -= carry ? carried_jump : row_jump;
        if constexpr (CHECKED) {
            if (!b.outside && static_cast<uint64_t>(texel) < sh.count) colour = src[texel];
            for (int64_t j = 0; j < 3; ++j)
                if (static_cast<uint64_t>(minor + j) < static_cast<uint64_t>(sh.width))
                    pixels[pos + j] = colour;
        } else {
            colour = src[texel];
            pixels[pos] = colour;
            pixels[pos + 1] = colour;
            pixels[pos + 2] = colour;
        }
    }
    b.pos = pos;
    b.minor = minor;
    b.texel = texel;
    b.remainder = remainder;
    b.fraction = fraction;
    b.colour = colour;
}

// Upright column runs (slope16 0: every step of a line lies in its start column) whose
// walk fits 32-bit sums: the texels of the steps walked, the remainder sums
// (remainder + rest < 2 * divisor <= 2^31) and the band rows.
constexpr int64_t UPRIGHT_LIMIT = int64_t{1} << 30;

// A hint to fetch the word `offset` words from `base`; the address is only formed as
// an integer, never dereferenced, so it may lie outside the array.
void prefetch(const uint32_t* base, int64_t offset) {
#if defined(__GNUC__) || defined(__clang__)
    const auto address = reinterpret_cast<uintptr_t>(base) + static_cast<uintptr_t>(offset) * 4;
    __builtin_prefetch(reinterpret_cast<const void*>(address));
#else
    (void)base;
    (void)offset;
#endif
}

// An upright band in flat 32-bit arrays, entry i for its i-th walked line, walked a
// band row at a time. Band row t is step t - t_base of a line; its storage row is
// row_dir * t, on the surface for every visible step, so |t| < 2^31.
struct UprightBand {
    // The texel of each line's step in band row t is texel[t & 1]: the sums for the next
    // row go to the other half while this row's pixels are written.
    int32_t texel[2][MAX_BAND_LINES];  // -2^30..2^30
    int32_t remainder[MAX_BAND_LINES]; // 0..divisor - 1, after the sums done so far
    // Fixed for the line.
    int32_t rest[MAX_BAND_LINES];                            // 0..divisor - 1
    int32_t row_jump[MAX_BAND_LINES];                        // texel fall of a step without a carry
    int32_t t_first[MAX_BAND_LINES], t_last[MAX_BAND_LINES]; // rows of visible steps
    int32_t fast_first[MAX_BAND_LINES], fast_last[MAX_BAND_LINES]; // rows needing no test
    int32_t column[MAX_BAND_LINES];      // its first written column, -2^30..2^30
    int32_t write_count[MAX_BAND_LINES]; // columns written from there: 1..3
    // A step whose fetch falls outside the source repeats the line's last fetch: none
    // yet before its fetching steps (the colour it starts from), the last of them after.
    int32_t t_fetched[MAX_BAND_LINES]; // the row of its last fetching step (INT32_MAX: none)
    uint32_t start_colour[MAX_BAND_LINES], fetched_colour[MAX_BAND_LINES];
    // The lines in runs of one write count, in order: lines run_start[r]..run_start[r +
    // 1] - 1 write run_count[r] columns each.
    std::size_t runs;
    std::size_t run_start[MAX_BAND_LINES + 1];
    int32_t run_count[MAX_BAND_LINES];
};

// The texel sums of every line for band row t into texel[t & 1], from those of row
// t - 1; a line without a step in row t keeps its texel (ALL: every line has one).
// Free of branches, so the loop runs several lines at once.
template <bool ALL>
void upright_sums(UprightBand& u, std::size_t m, int64_t t, int32_t divisor, int32_t src_width) {
    const int32_t t32 = static_cast<int32_t>(t);
    const int32_t* from = u.texel[(t - 1) & 1];
    int32_t* to = u.texel[t & 1];
    for (std::size_t i = 0; i < m; ++i) {
        const int32_t on =
            ALL ? -1 : -static_cast<int32_t>(t32 >= u.t_first[i] && t32 <= u.t_last[i]);
        const int32_t remainder = u.remainder[i] + (u.rest[i] & on);
        const int32_t carry = -static_cast<int32_t>(remainder >= divisor); // 0 or -1
        u.remainder[i] = remainder - (divisor & carry);
        to[i] = from[i] - ((u.row_jump[i] + (src_width & carry)) & on);
    }
}

// The step at band row t of upright line i that may lie partly off the surface or fetch
// outside the source: each pixel and the fetch are tested.
void upright_tested_step(const UprightBand& u, std::size_t i, int64_t t, int64_t count,
                         int64_t width, uint32_t* row, const uint32_t* src) {
    const int64_t texel = u.texel[t & 1][i];
    const uint32_t colour = texel >= 0 && texel < count ? src[texel]
                            : t > u.t_fetched[i]        ? u.fetched_colour[i]
                                                        : u.start_colour[i];
    for (int64_t c = u.column[i], end = c + u.write_count[i]; c < end; ++c)
        if (static_cast<uint64_t>(c) < static_cast<uint64_t>(width)) row[c] = colour;
}

// Row by row, no line's fetches follow a stride the hardware could see: each asks for
// the texel this many source rows on, about as many band rows ahead.
constexpr int64_t UPRIGHT_PREFETCH_ROWS = 12;

// Lines first..last - 1 of a row in which every line takes a step that needs no test,
// each writing N columns.
template <int N>
void upright_run(uint32_t* row, const uint32_t* src, const int32_t* texel, const int32_t* column,
                 std::size_t first, std::size_t last, int64_t ahead) {
    for (std::size_t i = first; i < last; ++i) {
        const uint32_t colour = src[texel[i]];
        prefetch(src, texel[i] - ahead);
        for (int j = 0; j < N; ++j)
            row[column[i] + j] = colour;
    }
}

// Walks the band's lines row by row, the lines in their order within each row (each
// pixel's writes keep the lines' order, as in walk_band): a line's own column would
// put all its rows in one cache set (the surface's row stride is a power of two), a
// row keeps them on a few neighbouring cache lines.
void walk_upright_band(DrawSurface& dst, UprightBand& u, std::size_t m, int64_t t_low,
                       int64_t t_high, int64_t row_dir, int64_t divisor, int64_t src_width,
                       int64_t count, const uint32_t* src) {
    const int64_t width = dst.width;
    const int32_t d = static_cast<int32_t>(divisor), sw = static_cast<int32_t>(src_width);
    const int64_t ahead = UPRIGHT_PREFETCH_ROWS * src_width;
    // The rows in which every line takes a step that needs no test (none when
    // all_first > all_last): most of a curl's.
    int64_t all_first = t_low, all_last = t_high;
    for (std::size_t i = 0; i < m; ++i) {
        all_first = std::max<int64_t>(all_first, u.fast_first[i]);
        all_last = std::min<int64_t>(all_last, u.fast_last[i]);
    }
    const auto sums = [&](int64_t t) {
        if (t >= all_first && t <= all_last)
            upright_sums<true>(u, m, t, d, sw);
        else
            upright_sums<false>(u, m, t, d, sw);
    };
    sums(t_low);
    for (int64_t t = t_low; t <= t_high; ++t) {
        if (t < t_high) sums(t + 1);
        const int32_t* texel = u.texel[t & 1];
        uint32_t* row = dst.pixels + row_dir * t * width;
        if (t >= all_first && t <= all_last) {
            for (std::size_t r = 0; r < u.runs; ++r) {
                const std::size_t first = u.run_start[r], last = u.run_start[r + 1];
                if (u.run_count[r] == 1)
                    upright_run<1>(row, src, texel, u.column, first, last, ahead);
                else if (u.run_count[r] == 2)
                    upright_run<2>(row, src, texel, u.column, first, last, ahead);
                else
                    upright_run<3>(row, src, texel, u.column, first, last, ahead);
            }
            continue;
        }
        for (std::size_t i = 0; i < m; ++i) {
            if (t < u.fast_first[i] || t > u.fast_last[i]) {
                if (t >= u.t_first[i] && t <= u.t_last[i])
                    upright_tested_step(u, i, t, count, width, row, src);
                continue;
            }
            const uint32_t colour = src[texel[i]];
            for (int64_t j = 0; j < u.write_count[i]; ++j)
                row[u.column[i] + j] = colour;
        }
    }
}

// Column runs that all walk down the rows in the same direction (y-major, one storage
// row a step), walked together a block of rows at a time, the lines in their order
// within each block. A line writes a pixel at most once (one step per row), and every
// step that writes a row falls in that row's block, so each pixel's writes keep the
// lines' order and its last writer; each line's start colour is known beforehand from
// the closed forms. Upright lines whose sums fit 32 bits (the curl of an unrolled
// view) go row by row instead (walk_upright_band).
void walk_band(DrawSurface& dst, const Line* lines, const uint8_t* needed,
               const uint32_t* start_colours, std::size_t n, const uint32_t* src) {
    BandLine band[MAX_BAND_LINES];
    uint32_t fetched_colours[MAX_BAND_LINES]; // of each line's last fetching step
    std::size_t m = 0;
    int64_t t_low = INT64_MAX, t_high = INT64_MIN;
    const int64_t row_dir = lines[0].wk.major_dir;
    bool upright = true;
    for (std::size_t i = 0; i < n; ++i) {
        const Line& line = lines[i];
        if (line.first > line.last || needed[i] == 0) continue;
        const Cursor c = cursor_after(line.wk, line.run, line.first - 1);
        BandLine& b = band[m++];
        b.pos = c.pos;
        b.minor = c.minor;
        b.texel = c.texel;
        b.remainder = c.remainder;
        b.fraction = c.slope_fraction;
        b.colour = start_colours[i];
        b.next = line.first;
        b.last = line.last;
        b.t_base = row_dir * line.wk.major0;
        b.inner_first = line.inner_first;
        b.inner_last = line.inner_last;
        // The fetches inside the source form one range, as the texel falls with k.
        b.fetch_last = last_fetching_step(line.run, line.wk.steps);
        b.fetch_first =
            b.fetch_last > 0 && in_source(line.run, texel_at(line.run, 1)) ? 1 : INT64_MAX;
        b.minor_move = line.wk.minor_move;
        b.row_jump = line.run.column_step / line.run.divisor * line.run.src_width;
        b.rest = line.run.column_step % line.run.divisor;
        // rest / divisor of a row, that is rest / 256 texels, on top of the whole rows
        b.rows_per_step = b.row_jump + b.rest / 256;
        b.slope16 = line.wk.slope16;
        b.outside = line.run.outside;
        // The columns later lines leave: one range, the ends of the three.
        b.write_from = needed[i] & 1 ? 0 : needed[i] & 2 ? 1 : 2;
        b.write_last = needed[i] & 4 ? 2 : needed[i] & 2 ? 1 : 0;
        t_low = std::min(t_low, b.t_base + line.first);
        t_high = std::max(t_high, b.t_base + line.last);
        upright = upright && b.slope16 == 0 && !b.outside && line.run.divisor <= UPRIGHT_LIMIT &&
                  b.row_jump + line.run.src_width <= UPRIGHT_LIMIT &&
                  std::abs(b.texel) <= UPRIGHT_LIMIT &&
                  std::abs(texel_at(line.run, line.last)) <= UPRIGHT_LIMIT &&
                  std::abs(b.minor) <= UPRIGHT_LIMIT;
        if (upright)
            fetched_colours[m - 1] =
                b.fetch_last > 0 ? src[texel_at(line.run, b.fetch_last)] : start_colours[i];
    }
    if (m == 0) return;
    if (upright) {
        // The same lines in the row walk's arrays; every value is checked above to fit.
        UprightBand u;
        u.runs = 0;
        for (std::size_t i = 0; i < m; ++i) {
            const BandLine& b = band[i];
            const int64_t fast_first = std::max({b.next, b.inner_first, b.fetch_first});
            const int64_t fast_last = std::min({b.last, b.inner_last, b.fetch_last});
            const bool fast = fast_first <= fast_last;
            u.texel[(b.t_base + b.next - 1) & 1][i] = static_cast<int32_t>(b.texel);
            u.texel[(b.t_base + b.next) & 1][i] = static_cast<int32_t>(b.texel);
            u.remainder[i] = static_cast<int32_t>(b.remainder);
            u.rest[i] = static_cast<int32_t>(b.rest);
            u.row_jump[i] = static_cast<int32_t>(b.row_jump);
            u.t_first[i] = static_cast<int32_t>(b.t_base + b.next);
            u.t_last[i] = static_cast<int32_t>(b.t_base + b.last);
            u.fast_first[i] = fast ? static_cast<int32_t>(b.t_base + fast_first) : 1;
            u.fast_last[i] = fast ? static_cast<int32_t>(b.t_base + fast_last) : 0;
            u.column[i] = static_cast<int32_t>(b.minor + b.write_from);
            u.write_count[i] = b.write_last - b.write_from + 1;
            // Its last fetching step is at least its first (fetch_last <= 0: none).
            u.t_fetched[i] = b.fetch_last > 0
                                 ? static_cast<int32_t>(b.t_base + std::min(b.fetch_last, b.last))
                                 : INT32_MAX;
            u.start_colour[i] = b.colour;
            u.fetched_colour[i] = fetched_colours[i];
            if (u.runs == 0 || u.run_count[u.runs - 1] != u.write_count[i]) {
                u.run_start[u.runs] = i;
                u.run_count[u.runs++] = u.write_count[i];
            }
        }
        u.run_start[u.runs] = m;
        walk_upright_band(dst, u, m, t_low, t_high, row_dir, lines[0].run.divisor,
                          lines[0].run.src_width, lines[0].run.count, src);
        return;
    }
    const BandShared shared{lines[0].wk.major_move,
                            lines[0].wk.width,
                            lines[0].run.divisor,
                            lines[0].run.src_width,
                            static_cast<uint64_t>(lines[0].run.count),
                            dst.pixels,
                            src};
    for (int64_t block = t_low; block <= t_high; block += BAND_BLOCK_ROWS) {
        const int64_t block_last = block + BAND_BLOCK_ROWS - 1;
        for (std::size_t i = 0; i < m; ++i) {
            BandLine& b = band[i];
            // Steps next..end lie in this block; blocks follow each other without a gap,
            // so a line's steps before the block have all been walked.
            const int64_t end = std::min(b.last, block_last - b.t_base);
            if (b.next > end) continue;
            const int64_t count = end - b.next + 1;
            const bool fast = b.next >= b.inner_first && end <= b.inner_last &&
                              b.next >= b.fetch_first && end <= b.fetch_last;
            // The rows of the next block are far apart (a row a step) and out of reach
            // of the hardware's prefetch: ask for them now, roughly where this line
            // will be (a hint only).
            if (i % BAND_PREFETCH_LINES == 0 || i + 1 == m) {
                for (int64_t j = BAND_BLOCK_ROWS; j < 2 * BAND_BLOCK_ROWS; ++j) {
                    prefetch(shared.pixels, b.pos + j * shared.major_move);
                    prefetch(shared.src, b.texel - j * b.rows_per_step);
                }
            }
            if (fast)
                band_steps<false>(b, count, shared);
            else
                band_steps<true>(b, count, shared);
            b.next = end + 1;
        }
    }
}

// How many of the following lines are looked at for ones that overwrite a line.
constexpr std::size_t COVER_LOOKAHEAD = 8;

// The storage rows a vertical line (x1 == x2, y1 != y2) walks: one past its start to
// its end, whichever way it goes.
void vertical_rows(const TexturedLine& l, int64_t& low, int64_t& high) {
    const int64_t dir = l.y2 > l.y1 ? 1 : -1;
    const int64_t a = int64_t{l.y1} + dir, b = l.y2;
    low = std::min(a, b);
    high = std::max(a, b);
}

// needed[i], bit j: line i's column x1 + j holds a pixel no later line of the batch
// writes again; a line with none left (0) need not be walked at all (its fetches still
// count for last_texel, and its damage is still added). Decided for vertical lines
// only, where a line's pixels are plainly its three columns x1..x1 + 2 over its rows: a
// column is written again when it lies inside some later drawn vertical line's three,
// over at least the same rows. Any other line keeps all three (7). The curl's
// neighbouring samples often land on the same or the next column.
void mark_needed(std::span<const TexturedLine> lines, const bool* drawn, uint8_t* needed) {
    const std::size_t n = lines.size();
    for (std::size_t i = 0; i < n; ++i) {
        needed[i] = 7;
        const TexturedLine& l = lines[i];
        if (!drawn[i] || l.x1 != l.x2 || l.y1 == l.y2) continue;
        int64_t low, high;
        vertical_rows(l, low, high);
        for (int64_t j = 0; j < 3; ++j) {
            const int64_t c = int64_t{l.x1} + j;
            for (std::size_t k = i + 1; k < n && k <= i + COVER_LOOKAHEAD; ++k) {
                const TexturedLine& m = lines[k];
                if (!drawn[k] || m.x1 != m.x2 || m.y1 == m.y2) continue;
                int64_t m_low, m_high;
                vertical_rows(m, m_low, m_high);
                if (m.x1 <= c && c <= int64_t{m.x1} + 2 && m_low <= low && m_high >= high) {
                    needed[i] &= static_cast<uint8_t>(~(1u << j));
                    break;
                }
            }
        }
    }
}

// A row run's line that walk_range would walk with walk_level_row alone: level, every
// visible step's three pixels on the surface and every visible fetch inside the source.
bool level_inside(const Line& line) {
    return line.first <= line.last && line.wk.x_major && line.wk.slope16 == 0 &&
           line.inner_first == line.first && line.inner_last == line.last && !line.run.outside &&
           in_source(line.run, texel_at(line.run, line.first)) &&
           in_source(line.run, texel_at(line.run, line.last));
}

// The steps of `line` (level, x-major) whose pixels `next` writes again. Only a level
// next line is looked at: its visible steps first..last write their columns in each of
// its rows minor0 .. minor0 + 2 that lies on the surface, whatever they fetch.
Rewritten rewritten_by(const Line& line, const Line& next) {
    Rewritten again;
    if (next.first > next.last || !next.wk.x_major || next.wk.slope16 != 0) return again;
    const int64_t a = next.wk.major0 + next.wk.major_dir * next.first;
    const int64_t b = next.wk.major0 + next.wk.major_dir * next.last;
    const int64_t low = std::min(a, b), high = std::max(a, b);
    // line's step k lies in column major0 + major_dir * k
    const int64_t from = line.wk.major_dir > 0 ? low - line.wk.major0 : line.wk.major0 - high;
    const int64_t to = line.wk.major_dir > 0 ? high - line.wk.major0 : line.wk.major0 - low;
    for (int64_t j = 0; j < 3; ++j) {
        const int64_t row = line.wk.minor0 + j;
        if (row < next.wk.minor0 || row > next.wk.minor0 + 2) continue;
        again.from[j] = from;
        again.to[j] = to;
    }
    return again;
}

// Source rows are asked for this many lines ahead: one line's walk is too short for the
// hardware to fetch its row ahead, and a frame often starts with its sources out of
// cache (the overlay copies and whatever ran between frames evict them).
constexpr std::size_t ROW_PREFETCH_LINES = 2;
constexpr int64_t PIXELS_PER_CACHE_LINE = 16; // 64-byte lines

// The texels a row run from `texels` may fetch: texels .. texels + src_width (step k
// fetches texels + floor(k * tex_step / 256), and k * tex_step <= 256 * src_width), cut
// to the source.
void prefetch_row_run(const uint32_t* src, int64_t count, int64_t texels, int64_t src_width) {
    if (texels < -count || texels >= count) return; // count < 2^62: the sum below cannot wrap
    const int64_t first = std::max<int64_t>(texels, 0);
    const int64_t last = std::min(texels + std::max<int64_t>(src_width, 0), count - 1);
    for (int64_t i = first; i <= last; i += PIXELS_PER_CACHE_LINE)
        prefetch(src, i);
    prefetch(src, last);
}

// A batch of row runs, in order, from `colour`; returns the colour it leaves. Each line
// is prepared before the one ahead of it is walked, so a level line inside leaves out
// the pixels the next line writes again: every pixel keeps its last writer, which is
// never left out (no line after it writes the pixel), and its colour.
uint32_t walk_row_lines(DrawSurface& dst, std::span<const TexturedLine> lines,
                        const SourceImage& image, uint32_t colour) {
    const uint32_t* src = image.pixels.data();
    const int64_t count = static_cast<int64_t>(image.pixels.size());
    Line prepared[2];
    bool drawn[2] = {false, false};
    LevelRuns runs;
    auto prepare = [&](std::size_t i, std::size_t slot) {
        const TexturedLine& l = lines[i];
        drawn[slot] = prepare_line(dst, l.x1, l.y1, l.x2, l.y2, image, l.texels, RunMode::row,
                                   prepared[slot]);
    };
    if (!lines.empty()) prepare(0, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t now = i & 1, ahead = now ^ 1;
        drawn[ahead] = false;
        if (i + 1 < lines.size()) prepare(i + 1, ahead);
        if (i + ROW_PREFETCH_LINES < lines.size())
            prefetch_row_run(src, count, lines[i + ROW_PREFETCH_LINES].texels, image.width);
        if (!drawn[now]) continue;
        const Line& line = prepared[now];
        if (!level_inside(line)) {
            colour = walk_line(dst, line, src, colour);
            continue;
        }
        const Rewritten again = drawn[ahead] ? rewritten_by(line, prepared[ahead]) : Rewritten{};
        colour =
            walk_level_row(line.wk, line.run, line.first, line.last, dst.pixels, src, again, &runs);
        colour = finish_line(dst, line, src, colour);
    }
    return colour;
}

} // namespace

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
