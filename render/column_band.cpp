#include "render/column_band.h"

#include "render/line_tuning.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

// ZEMBRIK_PORTABLE_STORES builds the store of four pixels without SSE2, as a target
// without it would (the sanitizer build does, so the branch is built and tested).
#if defined(__SSE2__) && !defined(ZEMBRIK_PORTABLE_STORES)
#define ZEMBRIK_SSE2_STORES 1
#include <emmintrin.h>
#endif

namespace zembrik::line_walk {

namespace {

// One line of a band: its walk state after the steps walked so far, and the ranges
// that decide how its next steps may be walked.
struct BandLine {
    const Line* line; // as prepared
    Cursor c;
    StepRule rule;
    uint32_t colour;
    int64_t next, last;              // the next step to walk; the last visible one
    int64_t t_base;                  // the band's row counter at step k is t_base + k
    int64_t inner_first, inner_last; // steps with all three pixels on the surface
    int64_t fetch_first, fetch_last; // steps whose fetch lies inside the source
    int64_t rows_per_step;           // the texel's mean fall a step, for prefetching
    // The columns of its three that later lines leave, 0..2: the row walk writes only
    // those; the block walk writes all three, which the later lines overwrite anyway.
    int32_t write_from, write_last;
};

// Upright column runs (slope16 0: every step of a line lies in its start column) whose
// walk fits 32-bit sums: the texels of the steps walked, the remainder sums
// (remainder + rest < 2 * divisor <= 2^31) and the band rows.
constexpr int64_t UPRIGHT_LIMIT = int64_t{1} << 30;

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
};

// The band's common rows, in which every line takes a step needing no test, written a
// column at a time: each column the lines write there, once, with the sums of the last
// line that writes it (its owner), which is the one whose pixel stays. A line that owns
// no column costs nothing there, and a row's writes are runs of neighbouring pixels.
constexpr std::size_t MAX_OWNED_COLUMNS = 3 * MAX_BAND_LINES;

struct OwnedColumns {
    std::size_t count;
    int32_t column[MAX_OWNED_COLUMNS]; // ascending
    // The owner's sums, as UprightBand keeps them, for the common rows walked so far.
    int32_t texel[MAX_OWNED_COLUMNS], remainder[MAX_OWNED_COLUMNS];
    int32_t rest[MAX_OWNED_COLUMNS], row_jump[MAX_OWNED_COLUMNS];
    // Entries run_start[r]..run_start[r + 1] - 1 lie in neighbouring columns.
    std::size_t runs;
    std::size_t run_start[MAX_OWNED_COLUMNS + 1];
};

// The texel sums of every line for band row t into texel[t & 1], from those of row
// t - 1; a line without a step in row t keeps its texel. Free of branches, so the loop
// runs several lines at once.
void upright_sums(UprightBand& u, std::size_t m, int64_t t, int32_t divisor, int32_t src_width) {
    const int32_t t32 = static_cast<int32_t>(t);
    const int32_t* from = u.texel[(t - 1) & 1];
    int32_t* to = u.texel[t & 1];
    for (std::size_t i = 0; i < m; ++i) {
        const int32_t on = -static_cast<int32_t>(t32 >= u.t_first[i] && t32 <= u.t_last[i]);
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

// Finds each written column's owner among lines 0..m - 1 and copies the owner's state in
// band row t (texel[t & 1], remainder) to the column.
void find_owners(const UprightBand& u, std::size_t m, int64_t t, OwnedColumns& o) {
    o.count = 0;
    o.runs = 0;
    // Columns come in ascending order.
    const auto own = [&](int64_t column, std::size_t i) {
        if (o.count == 0 || column != o.column[o.count - 1] + 1) o.run_start[o.runs++] = o.count;
        o.column[o.count] = static_cast<int32_t>(column);
        o.texel[o.count] = u.texel[t & 1][i];
        o.remainder[o.count] = u.remainder[i];
        o.rest[o.count] = u.rest[i];
        o.row_jump[o.count++] = u.row_jump[i];
    };
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (std::size_t i = 0; i < m; ++i) {
        low = std::min<int64_t>(low, u.column[i]);
        high = std::max<int64_t>(high, int64_t{u.column[i]} + u.write_count[i] - 1);
    }
    if (high - low < OWNER_ARRAY_COLUMNS) {
        int16_t last_writer[OWNER_ARRAY_COLUMNS];
        const std::size_t span = static_cast<std::size_t>(high - low + 1);
        std::fill(last_writer, last_writer + span, int16_t{-1});
        for (std::size_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < u.write_count[i]; ++j)
                last_writer[u.column[i] + j - low] = static_cast<int16_t>(i);
        for (std::size_t c = 0; c < span; ++c)
            if (last_writer[c] >= 0)
                own(low + static_cast<int64_t>(c), static_cast<std::size_t>(last_writer[c]));
    } else {
        // (column, line) in one 64-bit key: columns lie in -2^30..2^30 + 2, lines below 2^8.
        static_assert(MAX_BAND_LINES <= 256);
        int64_t keys[MAX_OWNED_COLUMNS];
        std::size_t n = 0;
        for (std::size_t i = 0; i < m; ++i)
            for (int32_t j = 0; j < u.write_count[i]; ++j)
                keys[n++] = (int64_t{u.column[i]} + j) * 256 + static_cast<int64_t>(i);
        std::sort(keys, keys + n);
        for (std::size_t k = 0; k < n; ++k) {
            const int64_t column = keys[k] >> 8; // floor: the line is the low 8 bits
            if (k + 1 < n && keys[k + 1] >> 8 == column) continue; // a later line writes it
            own(column, static_cast<std::size_t>(keys[k] - column * 256));
        }
    }
    o.run_start[o.runs] = o.count;
}

// Four neighbouring pixels in one store: the texels come one by one, but the store
// unit takes a quarter of the writes (both targets have SSE2).
inline void store_four(uint32_t* out, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
#if defined(ZEMBRIK_SSE2_STORES)
    const __m128i v = _mm_setr_epi32(static_cast<int32_t>(a), static_cast<int32_t>(b),
                                     static_cast<int32_t>(c), static_cast<int32_t>(d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
#else
    out[0] = a;
    out[1] = b;
    out[2] = c;
    out[3] = d;
#endif
}

// The common rows first..last: each row's owned columns, then the sums for the next.
void walk_owned_columns(OwnedColumns& o, uint32_t* pixels, int64_t row_move, int64_t first,
                        int64_t last, int32_t divisor, int32_t src_width, const uint32_t* src) {
    for (int64_t t = first; t <= last; ++t) {
        uint32_t* row = pixels + row_move * t;
        for (std::size_t e = 0; e < o.count; e += UPRIGHT_PREFETCH_STRIDE)
            prefetch(src, o.texel[e] - UPRIGHT_PREFETCH_ROWS * src_width);
        for (std::size_t r = 0; r < o.runs; ++r) {
            const std::size_t begin = o.run_start[r], end = o.run_start[r + 1];
            uint32_t* out = row + o.column[begin];
            std::size_t e = begin;
            for (; e + 4 <= end; e += 4)
                store_four(out + (e - begin), src[o.texel[e]], src[o.texel[e + 1]],
                           src[o.texel[e + 2]], src[o.texel[e + 3]]);
            for (; e < end; ++e)
                out[e - begin] = src[o.texel[e]];
        }
        if (t == last) break;
        for (std::size_t e = 0; e < o.count; ++e) {
            const int32_t remainder = o.remainder[e] + o.rest[e];
            const int32_t carry = -static_cast<int32_t>(remainder >= divisor); // 0 or -1
            o.remainder[e] = remainder - (divisor & carry);
            o.texel[e] -= o.row_jump[e] + (src_width & carry);
        }
    }
}

// Every line's state in band row t + steps from that in row t, all of those rows' steps
// taken: texel[(t + steps) & 1] and remainder, as the sums would leave them. steps <
// 2^31 and rest < divisor <= 2^30, so the products fit 64 bits; the texel lands in the
// range the line's visible steps keep.
void advance_lines(UprightBand& u, std::size_t m, int64_t t, int64_t steps, int64_t divisor,
                   int64_t src_width) {
    for (std::size_t i = 0; i < m; ++i) {
        const int64_t total = u.remainder[i] + steps * u.rest[i];
        const int64_t fall = steps * u.row_jump[i] + total / divisor * src_width;
        u.texel[(t + steps) & 1][i] = static_cast<int32_t>(u.texel[t & 1][i] - fall);
        u.remainder[i] = static_cast<int32_t>(total % divisor);
    }
}

// Walks the band's lines row by row, the lines in their order within each row (each
// pixel's writes keep the lines' order, as in the block walk): a line's own column would
// put all its rows in one cache set (the surface's row stride is a power of two), a
// row keeps them on a few neighbouring cache lines.
void walk_upright_rows(DrawSurface& dst, UprightBand& u, std::size_t m, int64_t t_low,
                       int64_t t_high, int64_t row_dir, int64_t divisor, int64_t src_width,
                       int64_t count, const uint32_t* src) {
    const int64_t width = dst.width;
    const int32_t d = static_cast<int32_t>(divisor), sw = static_cast<int32_t>(src_width);
    // The rows in which every line takes a step that needs no test (none when
    // all_first > all_last): most of a curl's.
    int64_t all_first = t_low, all_last = t_high;
    for (std::size_t i = 0; i < m; ++i) {
        all_first = std::max<int64_t>(all_first, u.fast_first[i]);
        all_last = std::min<int64_t>(all_last, u.fast_last[i]);
    }
    // The rows around the common ones, line by line.
    const auto walk_rows = [&](int64_t first, int64_t last) {
        for (int64_t t = first; t <= last; ++t) {
            if (t < t_high) upright_sums(u, m, t + 1, d, sw);
            const int32_t* texel = u.texel[t & 1];
            uint32_t* row = dst.pixels + row_dir * t * width;
            for (std::size_t i = 0; i < m; i += UPRIGHT_PREFETCH_STRIDE)
                prefetch(src, texel[i] - UPRIGHT_PREFETCH_ROWS * src_width);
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
    };
    upright_sums(u, m, t_low, d, sw);
    if (all_first > all_last) {
        walk_rows(t_low, t_high);
        return;
    }
    // Each pass leaves every line's state in the first row of the next.
    walk_rows(t_low, all_first - 1);
    OwnedColumns owned;
    find_owners(u, m, all_first, owned);
    walk_owned_columns(owned, dst.pixels, row_dir * width, all_first, all_last, d, sw, src);
    if (all_last == t_high) return;
    advance_lines(u, m, all_first, all_last + 1 - all_first, divisor, src_width);
    walk_rows(all_last + 1, t_high);
}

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
// over at least the same rows. Any other line keeps all three (7).
void mark_needed(std::span<const TexturedLine> lines, const bool* drawn, uint8_t* needed) {
    const std::size_t n = lines.size(); // at most MAX_BAND_LINES
    // Each line's rows, once: LOW > HIGH for a line that covers nothing (not drawn or
    // not vertical), which then neither loses columns nor takes them from another.
    int64_t low[MAX_BAND_LINES], high[MAX_BAND_LINES];
    for (std::size_t i = 0; i < n; ++i) {
        const TexturedLine& l = lines[i];
        low[i] = 1;
        high[i] = 0;
        if (drawn[i] && l.x1 == l.x2 && l.y1 != l.y2) vertical_rows(l, low[i], high[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        needed[i] = 7;
        if (low[i] > high[i]) continue;
        const int64_t x = lines[i].x1;
        // Bit j: column x + j is written again by a later line over at least these rows.
        uint32_t covered = 0;
        for (std::size_t k = i + 1; k < n && k <= i + COVER_LOOKAHEAD && covered != 7; ++k) {
            if (low[k] > high[k] || low[k] > low[i] || high[k] < high[i]) continue;
            const int64_t shift = int64_t{lines[k].x1} - x; // its three from column x + shift
            if (shift >= 0 && shift <= 2) covered |= (7u << shift) & 7u;
            if (shift < 0 && shift >= -2) covered |= 7u >> -shift;
        }
        needed[i] = static_cast<uint8_t>(7u & ~covered);
    }
}

// Column runs, every visible line along one major axis (y-major: one storage row a
// step; x-major: one column a step) and all in one direction along it; at least one
// visible.
bool band_applies(const LineBatch& batch, bool x_major) {
    if (batch.mode != RunMode::column) return false;
    int64_t major_dir = 0;
    for (std::size_t i = 0; i < batch.ends.size(); ++i) {
        const Line& line = batch.lines[i];
        if (line.first > line.last) continue;
        if (line.wk.x_major != x_major || (major_dir != 0 && line.wk.major_dir != major_dir))
            return false;
        major_dir = line.wk.major_dir;
    }
    return major_dir != 0;
}

// A visible upright line whose walk fits the upright band's 32-bit sums.
bool fits_upright(const Line& line) {
    const Run& run = line.run;
    const int64_t row_jump = run.column_step / run.divisor * run.src_width;
    return line.wk.slope16 == 0 && !run.outside && run.divisor <= UPRIGHT_LIMIT &&
           row_jump + run.src_width <= UPRIGHT_LIMIT &&
           // the texel falls with k: its start and its last visible step bound the rest
           std::abs(run.texels) <= UPRIGHT_LIMIT &&
           std::abs(texel_at(run, line.last)) <= UPRIGHT_LIMIT &&
           std::abs(line.wk.minor0) <= UPRIGHT_LIMIT;
}

// The band's walked lines (visible, with a column left to write) in their order, and
// the band rows t_low..t_high their steps lie in.
struct Band {
    BandLine line[MAX_BAND_LINES];
    std::size_t m = 0;
    int64_t t_low = INT64_MAX, t_high = INT64_MIN;
    int64_t row_dir = 0;
};

// Fills the band from the batch, walked from `colour`; returns the colour the batch
// leaves.
uint32_t set_up_band(const LineBatch& batch, uint32_t colour, Band& band) {
    const std::size_t n = batch.ends.size();
    const uint32_t* src = batch.image.pixels.data();
    uint8_t needed[MAX_BAND_LINES];
    mark_needed(batch.ends, batch.drawn, needed);
    for (std::size_t i = 0; i < n; ++i) {
        const Line& line = batch.lines[i];
        if (line.first > line.last) {
            if (batch.drawn[i]) colour = colour_after(line, line.wk.steps, src, colour);
            continue;
        }
        // Each line's start colour is known beforehand from the closed forms.
        const uint32_t start =
            line.first > 1 ? colour_after(line, line.first - 1, src, colour) : colour;
        colour = colour_after(line, line.wk.steps, src, colour);
        band.row_dir = line.wk.major_dir;
        if (needed[i] == 0) continue;
        BandLine& b = band.line[band.m++];
        b.line = &line;
        b.c = cursor_after(line.wk, line.run, line.first - 1);
        b.rule = step_rule(line);
        b.colour = start;
        b.next = line.first;
        b.last = line.last;
        b.t_base = line.wk.major_dir * line.wk.major0;
        b.inner_first = line.inner_first;
        b.inner_last = line.inner_last;
        // The fetches inside the source form one range, as the texel falls with k.
        b.fetch_last = last_fetching_step(line.run, line.wk.steps);
        b.fetch_first =
            b.fetch_last > 0 && in_source(line.run, texel_at(line.run, 1)) ? 1 : INT64_MAX;
        // rest / divisor of a row, that is rest / 256 texels, on top of the whole rows
        b.rows_per_step = b.rule.row_jump + b.rule.rest / 256;
        // The columns later lines leave: one range, the ends of the three.
        b.write_from = needed[i] & 1 ? 0 : needed[i] & 2 ? 1 : 2;
        b.write_last = needed[i] & 4 ? 2 : needed[i] & 2 ? 1 : 0;
        band.t_low = std::min(band.t_low, b.t_base + line.first);
        band.t_high = std::max(band.t_high, b.t_base + line.last);
    }
    return colour;
}

void add_band_damage(const LineBatch& batch) {
    for (std::size_t i = 0; i < batch.ends.size(); ++i)
        if (batch.lines[i].first <= batch.lines[i].last) add_line_damage(batch.dst, batch.lines[i]);
}

} // namespace

bool column_band_applies(const LineBatch& batch) {
    return band_applies(batch, false);
}

bool across_band_applies(const LineBatch& batch) {
    return band_applies(batch, true);
}

bool upright_band_applies(const LineBatch& batch) {
    if (!band_applies(batch, false)) return false;
    for (std::size_t i = 0; i < batch.ends.size(); ++i)
        if (batch.lines[i].first <= batch.lines[i].last && !fits_upright(batch.lines[i]))
            return false;
    return true;
}

uint32_t walk_upright_band(const LineBatch& batch, uint32_t colour) {
    Band band;
    const uint32_t leaves = set_up_band(batch, colour, band);
    const uint32_t* src = batch.image.pixels.data();
    if (band.m > 0) {
        const Run& run = band.line[0].line->run; // the divisor, width and count: one image's
        // The same lines in the row walk's arrays; fits_upright checked every value fits.
        UprightBand u;
        for (std::size_t i = 0; i < band.m; ++i) {
            const BandLine& b = band.line[i];
            const int64_t fast_first = std::max({b.next, b.inner_first, b.fetch_first});
            const int64_t fast_last = std::min({b.last, b.inner_last, b.fetch_last});
            const bool fast = fast_first <= fast_last;
            u.texel[(b.t_base + b.next - 1) & 1][i] = static_cast<int32_t>(b.c.texel);
            u.texel[(b.t_base + b.next) & 1][i] = static_cast<int32_t>(b.c.texel);
            u.remainder[i] = static_cast<int32_t>(b.c.remainder);
            u.rest[i] = static_cast<int32_t>(b.rule.rest);
            u.row_jump[i] = static_cast<int32_t>(b.rule.row_jump);
            u.t_first[i] = static_cast<int32_t>(b.t_base + b.next);
            u.t_last[i] = static_cast<int32_t>(b.t_base + b.last);
            u.fast_first[i] = fast ? static_cast<int32_t>(b.t_base + fast_first) : 1;
            u.fast_last[i] = fast ? static_cast<int32_t>(b.t_base + fast_last) : 0;
            u.column[i] = static_cast<int32_t>(b.c.minor + b.write_from);
            u.write_count[i] = b.write_last - b.write_from + 1;
            // Its last fetching step is at least its first (fetch_last <= 0: none).
            u.t_fetched[i] = b.fetch_last > 0
                                 ? static_cast<int32_t>(b.t_base + std::min(b.fetch_last, b.last))
                                 : INT32_MAX;
            u.start_colour[i] = b.colour;
            // Only the colour of a line with a fetching step is read.
            u.fetched_colour[i] =
                b.fetch_last > 0 ? src[texel_at(b.line->run, b.fetch_last)] : b.colour;
        }
        walk_upright_rows(batch.dst, u, band.m, band.t_low, band.t_high, band.row_dir, run.divisor,
                          run.src_width, run.count, src);
    }
    add_band_damage(batch);
    return leaves;
}

namespace {

// The band walked a block of `block_steps` rows (y-major) or columns (x-major) at a
// time, every line's steps in the block before any line goes on to the next. A step's
// pixels lie on its major coordinate, so two steps in different blocks never share a
// pixel and each pixel's writes keep the lines' order.
template <Major AXIS>
uint32_t walk_band_blocks(const LineBatch& batch, uint32_t colour, int64_t block_steps) {
    Band band;
    const uint32_t leaves = set_up_band(batch, colour, band);
    uint32_t* pixels = batch.dst.pixels;
    const uint32_t* src = batch.image.pixels.data();
    const std::size_t m = band.m;
    for (int64_t block = band.t_low; block <= band.t_high; block += block_steps) {
        const int64_t block_last = block + block_steps - 1;
        for (std::size_t i = 0; i < m; ++i) {
            BandLine& b = band.line[i];
            // Steps next..end lie in this block; blocks follow each other without a gap,
            // so a line's steps before the block have all been walked.
            const int64_t end = std::min(b.last, block_last - b.t_base);
            if (b.next > end) continue;
            const int64_t count = end - b.next + 1;
            const bool fast = b.next >= b.inner_first && end <= b.inner_last &&
                              b.next >= b.fetch_first && end <= b.fetch_last;
            // The rows of the next block are far apart (a row a step) and out of reach
            // of the hardware's prefetch: ask for them now, roughly where this line
            // will be (a hint only). Along a row the next block's pixels follow on.
            if (i % BAND_PREFETCH_LINES == 0 || i + 1 == m) {
                for (int64_t j = block_steps; j < 2 * block_steps; ++j) {
                    if constexpr (AXIS == Major::y)
                        prefetch(pixels, b.c.pos + j * b.rule.major_move);
                    prefetch(src, b.c.texel - j * b.rows_per_step);
                }
            }
            b.colour = fast ? walk_steps<RunMode::column, StepTests::none, AXIS>(
                                  b.rule, b.c, count, pixels, src, b.colour)
                            : walk_steps<RunMode::column, StepTests::all, AXIS>(
                                  b.rule, b.c, count, pixels, src, b.colour);
            b.next = end + 1;
        }
    }
    add_band_damage(batch);
    return leaves;
}

} // namespace

uint32_t walk_column_band(const LineBatch& batch, uint32_t colour) {
    return walk_band_blocks<Major::y>(batch, colour, BAND_BLOCK_ROWS);
}

uint32_t walk_across_band(const LineBatch& batch, uint32_t colour) {
    return walk_band_blocks<Major::x>(batch, colour, ACROSS_BLOCK_COLUMNS);
}

} // namespace zembrik::line_walk
