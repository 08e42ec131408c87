#include "render/frame.h"

#include "render/curled_page.h"
#include "render/quad_mapper.h"
#include "render/scene.h"
#include "render/surface_ops.h"

#include <cstring>

namespace zembrik {

void fill_quad(Scene& scene, const WorldQuad& quad, uint32_t fill_colour, uint32_t outline_colour) {
    stroke_and_fill_quad(scene.back_buffer, quad.s, fill_colour, outline_colour);
}

void draw_flat_page(Scene& scene) {
    const PageSize page = scene.page_size();
    set_page_geometry(scene.geometry, page);
    // Right after the probe, before any other projection changes in_front.
    run_front_test(scene.view, scene.geometry);
    project_quad(scene.view, scene.geometry.page_quad);
    fill_quad(scene, scene.geometry.page_quad, scene.publication.header.paper_colour,
              PAGE_OUTLINE_COLOUR);
}

void draw_video_on_page(Scene& scene) {
    if (scene.geometry.front_visible != 1) return;
    // The mapper refuses a video surface smaller than 224 x 172 (one not created).
    const SourceImage video{
        .pixels = scene.video_surface.span(), .width = VIDEO_WIDTH, .height = VIDEO_HEIGHT};
    map_textured_quad(scene.view, scene.raster, scene.back_buffer, video,
                      scene.geometry.video_quad);
}

namespace {

// Outside its damage back_buffer still equals the snapshot (every frame ends that
// way), so the present need only cover this frame's damage and the last one's, and
// the reset need only copy this frame's damage back. Only when both surfaces have the
// overlay size; otherwise the whole overlay is presented and reset as it always was.
void present_and_reset(Scene& scene, FrameSink& sink, Rect& last_drawn) {
    DrawSurface& back = scene.back_buffer;
    const DrawSurface& snapshot = scene.desktop_snapshot;
    const bool tracked = back.pixels != nullptr && snapshot.pixels != nullptr &&
                         back.width == snapshot.width && back.height == snapshot.height &&
                         back.width == scene.overlay_width && back.height == scene.overlay_height;
    if (!tracked) {
        sink.present(back, scene.overlay_width, scene.overlay_height);
        block_copy(back, 0, 0, scene.overlay_width, scene.overlay_height, snapshot, 0, 0);
        // Not known to equal the snapshot anywhere, should the sizes come to agree.
        back.mark_all_damaged();
        last_drawn = DrawSurface::ALL_DAMAGED;
        return;
    }
    const int32_t w = back.width, h = back.height;
    const Rect drawn = clipped_to(back.damage, w, h);
    sink.present_changed(back, w, h, join(drawn, clipped_to(last_drawn, w, h)));
    last_drawn = drawn;
    // Same size and layout: a copy per row of only the damaged columns (the sheet is
    // about half the overlay's width; the columns beside it already hold the snapshot).
    if (!drawn.empty()) {
        const std::size_t bytes = static_cast<std::size_t>(drawn.right - drawn.left) * 4;
        for (int32_t y = drawn.top; y < drawn.bottom; ++y) {
            const std::size_t at = storage_index(w, h, drawn.left, y);
            std::memcpy(back.pixels + at, snapshot.pixels + at, bytes);
        }
    }
    back.clear_damage();
}

} // namespace

void paint_frame(Scene& scene, FrameSink& sink) {
    draw_flat_page(scene);
    if (scene.geometry.front_visible == 1) {
        compose_page(scene, scene.page);
        draw_video_on_page(scene);
    }
    if (scene.view.turn_angle != 0) {
        // The curl takes its columns from page_surface, so it must hold this frame's video.
        block_copy(scene.page_surface, VIDEO_PAGE_X, VIDEO_PAGE_Y, VIDEO_WIDTH, VIDEO_HEIGHT,
                   scene.video_surface, 0, 0);
        draw_curled_page(scene.view, scene.raster, scene.back_buffer, scene.page_surface,
                         scene.page_size());
        if (scene.geometry.front_visible == 0) draw_flat_page(scene);
    }
    present_and_reset(scene, sink, sink.last_drawn_);
}

} // namespace zembrik
