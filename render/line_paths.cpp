/*
 * Picks how a batch of lines is walked: the table is searched in order, and the first path that is
 * enabled and applies takes the whole batch. Otherwise the general path walks it.
 */
#include "render/line_paths.h"

#include "render/column_band.h"
#include "render/line_by_line.h"
#include "render/row_batch.h"

#include <iterator>

namespace zembrik::line_walk {

namespace {

// In the order they are tried: each before the paths it is a special case of.
constexpr FastPath FAST_PATHS[] = {
    {LinePath::upright_band, "upright_band", upright_band_applies, walk_upright_band},
    {LinePath::column_band, "column_band", column_band_applies, walk_column_band},
    {LinePath::across_band, "across_band", across_band_applies, walk_across_band},
    {LinePath::level_rows, "level_rows", level_rows_apply, walk_level_rows},
    {LinePath::line_by_line, "line_by_line", line_by_line_applies, walk_line_by_line},
};
// The array's length comes from its entries, so adding or dropping one without changing the count
// stops the build.
static_assert(std::size(FAST_PATHS) == FAST_PATH_COUNT);

// Swapping the first two entries, say, would put value 1 at index 0 and fail the assertion below.
constexpr bool in_enum_order() {
    for (uint32_t i = 0; i < FAST_PATH_COUNT; ++i)
        if (static_cast<uint32_t>(FAST_PATHS[i].path) != i) return false;
    return true;
}
static_assert(in_enum_order(), "LinePath values name the table's entries in order");

} // namespace

std::span<const FastPath> fast_paths() {
    return FAST_PATHS;
}

uint32_t walk_general(const LineBatch& batch, uint32_t colour) {
    const uint32_t* src = batch.image.pixels.data();
    for (std::size_t i = 0; i < batch.ends.size(); ++i)
        if (batch.drawn[i]) colour = walk_line_tested(batch.dst, batch.lines[i], src, colour);
    return colour;
}

uint32_t walk_batch(const LineBatch& batch, uint32_t colour, uint32_t paths_off, uint32_t& taken) {
    for (const FastPath& p : FAST_PATHS) {
        // A path switched off is passed over before its applies test runs.
        if ((paths_off & path_bit(p.path)) != 0 || !p.applies(batch)) continue;
        // Bits are added, never cleared, so one variable can gather the paths of several batches.
        taken |= path_bit(p.path);
        return p.walk(batch, colour);
    }
    taken |= path_bit(LinePath::general);
    return walk_general(batch, colour);
}

} // namespace zembrik::line_walk
