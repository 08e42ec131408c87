#pragma once
// Three-pixel-thick, unblended textured lines: the rasteriser under the images, the
// video and the curled page.
#include "render/draw_surface.h"

#include <cstdint>
#include <span>

namespace zembrik {

// How a line's texels advance: along a source row (the images and the video) or up a
// source column (the curled page). The values are the run shapes' codes.
enum class RunMode : int32_t { row = 4, column = 8 };

struct RasterState {
    uint32_t last_texel = 0; // the colour most recently fetched, kept between calls
};

// Draws from (x1, y1) to (x2, y2) into dst, texels taken from src.pixels starting at
// storage index `texels`; a row run steps width per line length, a column run
// width * height. The line is walked as if dst had no edges and cut at them: only
// its pixels on dst are written, nothing wraps into another row, and the steps off
// dst cost nothing. An end that failed to project (FAILED_COORDINATE) draws nothing,
// as does a source of negative size. Every read stays inside src.pixels; a fetch
// outside it writes last_texel again, and last_texel ends as the whole line leaves it.
void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, const SourceImage& src, int64_t texels, RunMode mode);

} // namespace zembrik
