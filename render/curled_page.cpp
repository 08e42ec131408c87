#include "render/curled_page.h"

#include "render/stack_seal.h"

namespace zembrik {

int64_t curl_run_start(const PageSize& page, TurnSide side, int32_t col) {
    const int64_t top_row = int64_t{page.width} * (int64_t{page.height} - 1);
    if (side == TurnSide::right) return top_row - page.half_width + col;
    return top_row + (int64_t{page.half_width} - col);
}

void make_curl_curve(CurlCurve& curve, const PageSize& page) {
    curve = {};
    const int32_t hw = page.half_width;
    if (hw <= 0 || hw > MAX_CURL_CURVE_HALF_WIDTH || page.width <= 0) return;
    curve.width = page.width;
    curve.half_width = hw;
    curve.cos_theta.resize(static_cast<std::size_t>(hw) + 2);
    curve.sin_theta.resize(static_cast<std::size_t>(hw) + 2);
    for (int32_t i = 0; i <= hw + 1; ++i) {
        const double theta = curl_theta(i, hw, page.width);
        curve.cos_theta[static_cast<std::size_t>(i)] = std::cos(theta);
        curve.sin_theta[static_cast<std::size_t>(i)] = std::sin(theta);
    }
}

void draw_curled_page(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                      const DrawSurface& page_surface, const PageSize& page,
                      const CurlCurve* curve) {
    // The runs step by the header's page size, which need not be the surface's.
    const SourceImage src{
        .pixels = page_surface.span(), .width = page.width, .height = page.height};
    const TurnSide side = view.turn_side;
    // Neighbouring columns overlap and share rows: drawn a band at a time. The samples
    // are walked twice: first the stack's gaps are sealed, then its lines drawn over them.
    StackSeal seal;
    for (const bool sealing : {true, false}) {
        TexturedLine band[MAX_BAND_LINES];
        std::size_t n = 0;
        const auto flush = [&] {
            const auto lines = std::span(band, n);
            if (sealing)
                seal_textured_lines(seal, back_buffer, lines, src, RunMode::column);
            else
                draw_textured_lines(raster, back_buffer, lines, src, RunMode::column);
            n = 0;
        };
        walk_curl_samples<true>(
            view, page,
            [&](const CurlSample& s) {
                if (!s.draws) return;
                band[n++] = {s.top.x, s.top.y, s.bottom.x, s.bottom.y,
                             curl_run_start(page, side, s.col)};
                if (n == MAX_BAND_LINES) flush();
            },
            curve);
        flush();
    }
}

} // namespace zembrik
