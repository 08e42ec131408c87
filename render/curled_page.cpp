#include "render/curled_page.h"

namespace zembrik {

void draw_curled_page(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                      const DrawSurface& page_surface, const PageSize& page) {
    const int64_t w = page.width;
    const int64_t hw = page.half_width;
    // The top image row's first pixel; the right half starts HW before it, one image
    // row lower at column W - HW.
    int64_t base = w * (int64_t{page.height} - 1);
    const bool right_half = view.turn_side == 2;
    if (right_half) base -= hw;
    const std::span<const uint32_t> src = page_surface.span();

    walk_curl_samples(view, page, [&](const CurlSample& s) {
        if (!s.draws) return;
        const int64_t texels = right_half ? base + s.col : base + (hw - s.col);
        raster.curl_guard = 1;
        draw_textured_line(raster, back_buffer, s.top.x, s.top.y, s.bottom.x, s.bottom.y, src,
                           texels, page.height, page.width, COLUMN_RUN);
        raster.curl_guard = 0;
    });
}

} // namespace zembrik
