#pragma once
// The band of column runs: the curled page, its lines walked together.
#include "render/draw_surface.h"
#include "render/line_walk.h"
#include "render/textured_line.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrik::line_walk {

// Column runs that all walk down the rows in the same direction (y-major, one storage
// row a step), walked together a block of rows at a time, the lines in their order
// within each block. A line writes a pixel at most once (one step per row), and every
// step that writes a row falls in that row's block, so each pixel's writes keep the
// lines' order and its last writer; each line's start colour is known beforehand from
// the closed forms. Upright lines whose sums fit 32 bits (the curl of an unrolled
// view) go row by row instead (walk_upright_band), and in the rows that every line
// crosses, a column at a time: each column once, from the line whose pixel stays.
void walk_band(DrawSurface& dst, const Line* lines, const uint8_t* needed,
               const uint32_t* start_colours, std::size_t n, const uint32_t* src);

// needed[i], bit j: line i's column x1 + j holds a pixel no later line of the batch
// writes again; a line with none left (0) need not be walked at all (its fetches still
// count for last_texel, and its damage is still added). Decided for vertical lines
// only, where a line's pixels are plainly its three columns x1..x1 + 2 over its rows: a
// column is written again when it lies inside some later drawn vertical line's three,
// over at least the same rows. Any other line keeps all three (7). The curl's
// neighbouring samples often land on the same or the next column. A batch of more than
// MAX_BAND_LINES keeps every line's three.
void mark_needed(std::span<const TexturedLine> lines, const bool* drawn, uint8_t* needed);

} // namespace zembrik::line_walk
