#include "render/stack_seal.h"

#include "render/line_walk.h"

#include <algorithm>
#include <cstdint>

namespace zembrik {

using namespace line_walk;

namespace {

// The steps 1..steps of a line as major coordinates: low..high.
void major_range(const Walk& wk, int64_t& low, int64_t& high) {
    const int64_t a = wk.major0 + wk.major_dir, b = wk.major0 + wk.major_dir * wk.steps;
    low = std::min(a, b);
    high = std::max(a, b);
}

// The step of a line at major coordinate m (inside its range) and its minor coordinate.
int64_t step_at(const Walk& wk, int64_t m) {
    return (m - wk.major0) * wk.major_dir;
}
int64_t minor_at(const Walk& wk, int64_t k) {
    return wk.minor0 + wk.minor_dir * minor_after(k, wk.slope16);
}

// The pixels line a writes on minor line m of the axis `x_major` walks (a column when
// x_major, else a storage row): low..high along it, false for none. A line along that
// axis takes one step there and writes its three pixels; a line across it writes there
// in the steps whose three pixels reach m, one range of steps (its minor coordinate is
// monotone), so one range of pixels.
bool span_on(const Walk& wa, bool x_major, int64_t m, int64_t& low, int64_t& high) {
    if (wa.x_major == x_major) {
        int64_t a_low, a_high;
        major_range(wa, a_low, a_high);
        if (m < a_low || m > a_high) return false;
        low = minor_at(wa, step_at(wa, m));
        high = low + 2;
        return true;
    }
    int64_t first = 1, last = wa.steps;
    clip_minor(wa, m - 2, m, first, last);
    if (first > last) return false;
    const int64_t p = wa.major0 + wa.major_dir * first, q = wa.major0 + wa.major_dir * last;
    low = std::min(p, q);
    high = std::max(p, q);
    return true;
}

// Seals the gap between a and the later line b, both prepared, along b's axis: on each
// minor line of b's steps, the pixels between a's and b's; and on the minor line of b's
// start, the pixels from a's to those b's step would write there.
void seal_pair(DrawSurface& dst, const Line& a, const Line& b, const uint32_t* src) {
    const Walk& wa = a.wk;
    const Walk& wb = b.wk;
    int64_t major_min = INT64_MAX, major_max = INT64_MIN;
    int64_t minor_min = INT64_MAX, minor_max = INT64_MIN;
    // Pixels from..to of minor line m, clipped to the surface; m must lie on it.
    const auto fill = [&](int64_t m, int64_t from, int64_t to, uint32_t colour) {
        from = std::max(from, int64_t{0});
        to = std::min(to, wb.minor_extent - 1);
        if (from > to) return;
        // from..to and m lie on the surface: every write is inside it.
        if (wb.x_major) {
            for (int64_t r = from; r <= to; ++r)
                dst.pixels[r * dst.width + m] = colour;
        } else {
            uint32_t* row = dst.pixels + m * dst.width;
            std::fill(row + from, row + to + 1, colour);
        }
        major_min = std::min(major_min, m);
        major_max = std::max(major_max, m);
        minor_min = std::min(minor_min, from);
        minor_max = std::max(minor_max, to);
    };
    // b's start, which no step of b writes: where a writes on its minor line, from a's
    // pixels to the three b's step there would write, with b's first texel.
    if (wb.major0 >= 0 && wb.major0 < wb.major_extent && !b.run.outside &&
        in_source(b.run, b.run.texels)) {
        int64_t a_first, a_last;
        if (span_on(wa, wb.x_major, wb.major0, a_first, a_last))
            fill(wb.major0, std::min(a_first, wb.minor0), std::max(a_last, wb.minor0 + 2),
                 src[b.run.texels]);
    }
    int64_t b_low, b_high;
    major_range(wb, b_low, b_high);
    int64_t low = std::max(b_low, int64_t{0});
    int64_t high = std::min(b_high, wb.major_extent - 1);
    if (wa.x_major == wb.x_major) {
        int64_t a_low, a_high;
        major_range(wa, a_low, a_high);
        low = std::max(low, a_low);
        high = std::min(high, a_high);
        // Each minor coordinate is a floor (or ceiling) of a linear function of m, so
        // their difference lies within less than 2 of a linear one: at most 2 apart at
        // both ends of the range, they are at most 3 apart all along it, and three
        // pixels each leave no gap.
        const auto apart = [&](int64_t m) {
            const int64_t d = minor_at(wa, step_at(wa, m)) - minor_at(wb, step_at(wb, m));
            return d < 0 ? -d : d;
        };
        if (apart(low) <= 2 && apart(high) <= 2) low = high + 1;
    }

    const Run& run = b.run;
    if (run.outside) low = high + 1;
    for (int64_t m = low; m <= high; ++m) {
        int64_t a_first, a_last;
        if (!span_on(wa, wb.x_major, m, a_first, a_last)) continue;
        const int64_t kb = step_at(wb, m);
        const int64_t pb = minor_at(wb, kb);
        // The pixels neither line covers there.
        const int64_t from = a_last < pb ? a_last + 1 : pb + 3;
        const int64_t to = a_last < pb ? pb - 1 : a_first - 1;
        // The texel b shows at step kb: a fetch outside the source shows b's last fetch
        // before it (none: left out).
        int64_t texel = texel_at(run, kb);
        if (!in_source(run, texel)) {
            const int64_t fetched = last_fetching_step(run, kb);
            if (fetched == 0) continue;
            texel = texel_at(run, fetched);
        }
        fill(m, from, to, src[texel]);
    }
    if (major_min > major_max) return;
    const int64_t left = wb.x_major ? major_min : minor_min;
    const int64_t right = wb.x_major ? major_max : minor_max;
    const int64_t low_row = wb.x_major ? minor_min : major_min;
    const int64_t high_row = wb.x_major ? minor_max : major_max;
    const int64_t h = dst.height;
    dst.add_damage({static_cast<int32_t>(left), static_cast<int32_t>(h - 1 - high_row),
                    static_cast<int32_t>(right + 1), static_cast<int32_t>(h - low_row)});
}

} // namespace

void seal_textured_lines(StackSeal& seal, DrawSurface& dst, std::span<const TexturedLine> lines,
                         const SourceImage& src, RunMode mode) {
    if (lines.empty()) return;
    const auto prepare = [&](const TexturedLine& l, Line& out) {
        return prepare_line(dst, l.x1, l.y1, l.x2, l.y2, src, l.texels, mode, out);
    };
    Line previous{};
    bool previous_drawn = seal.has_previous && prepare(seal.previous, previous);
    const uint32_t* pixels = src.pixels.data();
    for (const TexturedLine& l : lines) {
        Line line{};
        const bool drawn = prepare(l, line);
        if (drawn && previous_drawn) seal_pair(dst, previous, line, pixels);
        previous = line;
        previous_drawn = drawn;
    }
    seal.has_previous = true;
    seal.previous = lines.back();
}

} // namespace zembrik
