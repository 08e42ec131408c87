#pragma once
// The batch of row runs: the images and the video, a line at a time in order.
#include "render/draw_surface.h"
#include "render/line_walk.h"
#include "render/textured_line.h"

#include <cstdint>
#include <span>

namespace zembrik::line_walk {

// Of a level line's three rows, the steps that the next line of a batch writes again:
// steps from[j]..to[j] of row j (none when from[j] > to[j]). Nothing reads the surface
// between two lines of a batch, so those pixels need not be written.
struct Rewritten {
    int64_t from[3] = {1, 1, 1};
    int64_t to[3] = {0, 0, 0};
};

// The runs of a level line, kept while the lines of a batch agree on them.
struct LevelRuns;

// Steps first..last of a level row run (slope 0: the minor coordinate never moves)
// that lies wholly inside and fetches inside the source throughout: the images and the
// video of an unrolled view. Step k shows texel texels + floor(k * tex_step / 256).
// Across (x-major), it writes column major0 + major_dir * k of storage rows minor0 ..
// minor0 + 2, leaving out the steps `again` names; upright, its row's three columns
// minor0 .. minor0 + 2, all of them.
uint32_t walk_level_row(const Walk& wk, const Run& run, int64_t first, int64_t last, uint32_t* dst,
                        const uint32_t* src, const Rewritten& again, LevelRuns* runs);

// A batch of row runs, in order, from `colour`; returns the colour it leaves. Each line
// is prepared before the one ahead of it is walked, so a level line inside leaves out
// the pixels the next line writes again: every pixel keeps its last writer, which is
// never left out (no line after it writes the pixel), and its colour.
uint32_t walk_row_lines(DrawSurface& dst, std::span<const TexturedLine> lines,
                        const SourceImage& image, uint32_t colour);

} // namespace zembrik::line_walk
