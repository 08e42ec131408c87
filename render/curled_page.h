#pragma once
// The turning half of the page, bent along a quarter ellipse and drawn column by
// column from page_surface.
#include "geometry/page_geometry.h"
#include "render/textured_line.h"

namespace zembrik {

// Reads view.turn_angle and view.turn_side; a half width of 0 draws nothing.
void draw_curled_page(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                      const DrawSurface& page_surface, const PageSize& page);

} // namespace zembrik
