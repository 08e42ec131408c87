#include "render/curled_page.h"

namespace zembrik {

int64_t curl_run_start(const PageSize& page, TurnSide side, int32_t col) {
    const int64_t top_row = int64_t{page.width} * (int64_t{page.height} - 1);
    if (side == TurnSide::right) return top_row - page.half_width + col;
    return top_row + (int64_t{page.half_width} - col);
}

void draw_curled_page(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                      const DrawSurface& page_surface, const PageSize& page) {
    // The runs step by the header's page size, which need not be the surface's.
    const SourceImage src{
        .pixels = page_surface.span(), .width = page.width, .height = page.height};
    const TurnSide side = view.turn_side;
    // Neighbouring columns overlap and share rows: drawn a band at a time.
    TexturedLine band[MAX_BAND_LINES];
    std::size_t n = 0;
    walk_curl_samples<true>(view, page, [&](const CurlSample& s) {
        if (!s.draws) return;
        band[n++] = {s.top.x, s.top.y, s.bottom.x, s.bottom.y, curl_run_start(page, side, s.col)};
        if (n == MAX_BAND_LINES) {
            draw_textured_lines(raster, back_buffer, band, src, RunMode::column);
            n = 0;
        }
    });
    draw_textured_lines(raster, back_buffer, std::span(band, n), src, RunMode::column);
}

} // namespace zembrik
