#pragma once
// A source image drawn in perspective onto a world-space rectangle as a stack of
// textured lines, one per source row.
#include "geometry/page_geometry.h"
#include "render/textured_line.h"

namespace zembrik {

// Sources under 3 rows or of width 0, or holding fewer than width * height pixels,
// draw nothing.
void map_textured_quad(const ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                       const SourceImage& src, const WorldQuad& quad);

} // namespace zembrik
