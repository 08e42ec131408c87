#pragma once
// The fast path for any batch: each line on its own, as the general path walks it, but
// the steps whose three pixels all lie on the surface walked without pixel tests, and
// without fetch tests too where the first and last of them fetch inside the source.
#include "render/line_walk.h"

#include <cstdint>

namespace zembrik::line_walk {

// Any batch with a line drawn.
bool line_by_line_applies(const LineBatch& batch);
uint32_t walk_line_by_line(const LineBatch& batch, uint32_t colour);

} // namespace zembrik::line_walk
