#include "render/row_batch.h"

#include "render/line_tuning.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace zembrik::line_walk {

namespace {

// Of a level line's three rows, the steps that the next line of a batch writes again:
// steps from[j]..to[j] of row j (none when from[j] > to[j]).
struct Rewritten {
    int64_t from[3] = {1, 1, 1};
    int64_t to[3] = {0, 0, 0};
};

// A level line's texels as runs: steps whose texel is the one after the step before's,
// copied in blocks of RUN_BLOCK words instead of fetched a step at a time. The runs
// depend only on tex_step and the first and last step, which every line of a quad
// shares, so they are made once and kept while the lines agree on them.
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

// Steps first..last of a level row run across (x-major, slope 0) that lies wholly
// inside and fetches inside the source throughout. Step k shows texel texels +
// floor(k * tex_step / 256) in column major0 + major_dir * k of storage rows minor0 ..
// minor0 + 2, leaving out the steps `again` names.
uint32_t walk_level_row(const Walk& wk, const Run& run, int64_t first, int64_t last, uint32_t* dst,
                        const uint32_t* src, const Rewritten& again, LevelRuns* runs) {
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

} // namespace

bool level_rows_apply(const LineBatch& batch) {
    if (batch.mode != RunMode::row) return false;
    bool any = false;
    for (std::size_t i = 0; i < batch.ends.size(); ++i) {
        const Line& line = batch.lines[i];
        if (!batch.drawn[i] || line.first > line.last) continue;
        if (!line.wk.x_major || line.wk.slope16 != 0) return false;
        any = true;
    }
    return any;
}

uint32_t walk_level_rows(const LineBatch& batch, uint32_t colour) {
    const SourceImage& image = batch.image;
    const std::span<const TexturedLine> ends = batch.ends;
    const uint32_t* src = image.pixels.data();
    const int64_t count = static_cast<int64_t>(image.pixels.size());
    const std::size_t n = ends.size();
    LevelRuns runs;
    for (std::size_t i = 0; i < n; ++i) {
        if (i + ROW_PREFETCH_LINES < n)
            prefetch_row_run(src, count, ends[i + ROW_PREFETCH_LINES].texels, image.width);
        if (!batch.drawn[i]) continue;
        const Line& line = batch.lines[i];
        // Cut at the surface's top or bottom, or fetching outside the source: a few lines
        // of a quad at most.
        if (!level_inside(line)) {
            colour = walk_line_tested(batch.dst, line, src, colour);
            continue;
        }
        const Rewritten again =
            i + 1 < n && batch.drawn[i + 1] ? rewritten_by(line, batch.lines[i + 1]) : Rewritten{};
        colour = walk_level_row(line.wk, line.run, line.first, line.last, batch.dst.pixels, src,
                                again, &runs);
        colour = finish_line(batch.dst, line, src, colour);
    }
    return colour;
}

} // namespace zembrik::line_walk
