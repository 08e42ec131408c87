#pragma once
// A source image drawn in perspective onto a world-space rectangle as a stack of
// textured lines, one per source row.
#include "geometry/page_geometry.h"
#include "render/textured_line.h"

namespace zembrik {

// Sources under 3 rows or of width 0, or smaller than src_width * src_height
// pixels, draw nothing.
void map_textured_quad(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                       std::span<const uint32_t> src_pixels, const WorldQuad& quad,
                       int32_t src_width, int32_t src_height);

} // namespace zembrik
