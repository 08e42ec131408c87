#pragma once
// The fast paths for bands of column runs: the curled page, its neighbouring lines
// walked together.
#include "render/line_walk.h"

#include <cstdint>

namespace zembrik::line_walk {

// column_band: column runs whose visible lines all walk down the rows in one direction
// (y-major, one storage row a step), walked together a block of rows at a time, the
// lines in their order within each block. A line writes a pixel at most once (one step
// per row), and every step that writes a row falls in that row's block, so each
// pixel's writes keep the lines' order and its last writer; each line's start colour
// is known beforehand from the closed forms. A vertical line whose three columns later
// lines write again over at least its rows is not walked (its fetches still count for
// last_texel, its damage is still added).
bool column_band_applies(const LineBatch& batch);
uint32_t walk_column_band(const LineBatch& batch, uint32_t colour);

// across_band: column runs whose visible lines all walk across the columns in one
// direction (x-major, one column a step: the curl of a view that lays its columns
// nearly level), walked together a block of columns at a time, as column_band walks
// its blocks of rows: a line writes each column at most once, so each pixel's writes
// keep the lines' order.
bool across_band_applies(const LineBatch& batch);
uint32_t walk_across_band(const LineBatch& batch, uint32_t colour);

// upright_band: a column band whose lines are all upright (slope 0: every step in its
// start column) and whose sums fit 32 bits (the curl of an unrolled view), walked row
// by row, the lines in their order within each row; in the rows that every line
// crosses without a test, a column at a time: each column once, from the line whose
// pixel stays.
bool upright_band_applies(const LineBatch& batch);
uint32_t walk_upright_band(const LineBatch& batch, uint32_t colour);

} // namespace zembrik::line_walk
