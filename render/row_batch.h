#pragma once
// The fast path for row runs that are level: the images and the video of an unrolled
// view, a quad's lines a row or so apart.
#include "render/line_walk.h"

#include <cstdint>

namespace zembrik::line_walk {

// Row runs whose every visible line is level (x-major, slope 0: each step writes its
// column's three rows, and the rows never move). A level line wholly inside that
// fetches inside throughout gathers its texels into a buffer and copies each row from
// it, leaving out the pixels the next line writes again: nothing reads the surface
// between two lines, and the next line's pixel is the one that stays. Any other line
// of the batch is walked by walk_line_tested.
bool level_rows_apply(const LineBatch& batch);
uint32_t walk_level_rows(const LineBatch& batch, uint32_t colour);

} // namespace zembrik::line_walk
