// The rasterisers at the sizes a frame uses: the video inset mapped onto the sheet at
// the start view, and the curled half page at turn 10000, both into a 1024 x 768
// back buffer.
#include "render/curled_page.h"
#include "render/quad_mapper.h"
#include "render/surface_ops.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace zembrik {
namespace {

constexpr int32_t OVERLAY_W = 1024, OVERLAY_H = 768;

ViewState start_view() {
    ViewState v;
    v.centre_x = OVERLAY_W >> 1;
    v.centre_y = OVERLAY_H >> 1;
    return v;
}

void fill_pattern(DrawSurface& s) {
    for (std::size_t i = 0; i < s.pixel_count(); ++i)
        s.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
}

void BM_MapTexturedQuadVideo(benchmark::State& state) {
    DrawSurface back, video;
    create_surface(back, OVERLAY_W, OVERLAY_H);
    create_surface(video, 224, 172);
    fill_pattern(video);
    ViewState view = start_view();
    RasterState raster;
    WorldQuad quad;
    quad.corner[0] = {-260, -200, 0};
    quad.corner[1] = {0, -200, 0};
    quad.corner[2] = {0, 0, 0};
    quad.corner[3] = {-260, 0, 0};
    for (auto _ : state) {
        map_textured_quad(view, raster, back,
                          SourceImage{.pixels = video.span(), .width = 224, .height = 172}, quad);
        benchmark::DoNotOptimize(back.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 170); // lines
}
BENCHMARK(BM_MapTexturedQuadVideo);

void BM_DrawCurledPageTurn10000(benchmark::State& state) {
    DrawSurface back, page;
    create_surface(back, OVERLAY_W, OVERLAY_H);
    create_surface(page, 600, 450);
    fill_pattern(page);
    ViewState view = start_view();
    view.turn_angle = 10000;
    view.turn_side = TurnSide::left;
    RasterState raster;
    // The page's table of angles, made once as the scene makes it: the frame's path.
    CurlCurve curve;
    make_curl_curve(curve, PageSize{});
    for (auto _ : state) {
        draw_curled_page(view, raster, back, page, PageSize{}, &curve);
        benchmark::DoNotOptimize(back.pixels);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 207); // lines
}
BENCHMARK(BM_DrawCurledPageTurn10000);

// The sheet's filled path, for scale against the two above.
void BM_StrokeAndFillSheet(benchmark::State& state) {
    DrawSurface back;
    create_surface(back, OVERLAY_W, OVERLAY_H);
    const ScreenPoint sheet[4] = {{219, 164}, {805, 164}, {805, 604}, {219, 604}};
    for (auto _ : state) {
        stroke_and_fill_quad(back, sheet, 0xF3F3F3, 0x444444);
        benchmark::DoNotOptimize(back.pixels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_StrokeAndFillSheet);

} // namespace
} // namespace zembrik

BENCHMARK_MAIN();
