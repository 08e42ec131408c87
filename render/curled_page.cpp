#include "render/curled_page.h"

namespace zembrik {

int64_t curl_run_start(const PageSize& page, int32_t turn_side, int32_t col) {
    const int64_t top_row = int64_t{page.width} * (int64_t{page.height} - 1);
    if (turn_side == 2) return top_row - page.half_width + col;
    return top_row + (int64_t{page.half_width} - col);
}

void draw_curled_page(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                      const DrawSurface& page_surface, const PageSize& page) {
    const std::span<const uint32_t> src = page_surface.span();
    const int32_t side = view.turn_side;
    walk_curl_samples(view, page, [&](const CurlSample& s) {
        if (!s.draws) return;
        raster.curl_guard = 1;
        draw_textured_line(raster, back_buffer, s.top.x, s.top.y, s.bottom.x, s.bottom.y, src,
                           curl_run_start(page, side, s.col), page.height, page.width, COLUMN_RUN);
        raster.curl_guard = 0;
    });
}

} // namespace zembrik
