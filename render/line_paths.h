#pragma once
// The table of the line engine's fast paths, tried in order on each batch; the first
// that applies walks it, and a batch none takes goes to the general path (every line
// on its own, every step tested: walk_line_tested). Each fast path draws exactly the
// pixels, damage and last_texel of the general path wherever it applies; its
// `applies` states the invariant its walk relies on. Internal to render/.
#include "render/line_walk.h"
#include "render/textured_line.h"

#include <cstdint>
#include <span>

namespace zembrik::line_walk {

struct FastPath {
    LinePath path;
    const char* name;
    bool (*applies)(const LineBatch& batch);
    // Walks the batch from `colour` (last_texel before it) and returns the colour it
    // leaves; adds every drawn line's damage.
    uint32_t (*walk)(const LineBatch& batch, uint32_t colour);
};

std::span<const FastPath> fast_paths();

// The general path: each line on its own with walk_line_tested.
uint32_t walk_general(const LineBatch& batch, uint32_t colour);

// The batch through the first fast path not in `paths_off` that applies, else the
// general path; the path taken is added to `taken`.
uint32_t walk_batch(const LineBatch& batch, uint32_t colour, uint32_t paths_off, uint32_t& taken);

} // namespace zembrik::line_walk
