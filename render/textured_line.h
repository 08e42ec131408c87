#pragma once
// Three-pixel-thick, unblended textured lines: the rasteriser under the images, the
// video and the curled page.
#include "render/draw_surface.h"

#include <cstdint>
#include <span>

namespace zembrik {

constexpr int32_t ROW_RUN = 4;
constexpr int32_t COLUMN_RUN = 8;

struct RasterState {
    int32_t curl_guard = 0;   // 1 around each curled-page line call
    uint32_t last_texel = 0;  // the colour most recently fetched, kept between calls
};

// Draws from (x1, y1) to (x2, y2) into dst, texels taken from src starting at storage
// index `texels`. Every write stays inside dst and every read inside src, whatever
// the coordinates; a fetch outside src (or, with curl_guard set, before its first
// pixel) writes last_texel again.
void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, std::span<const uint32_t> src, int64_t texels,
                        int32_t src_height, int32_t src_width, int32_t mode);

} // namespace zembrik
