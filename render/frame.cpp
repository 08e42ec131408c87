#include "render/frame.h"

#include "render/curled_page.h"
#include "render/quad_mapper.h"
#include "render/scene.h"
#include "render/surface_ops.h"

#include <algorithm>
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
    map_textured_quad(scene.view, scene.raster, scene.back_buffer, scene.video_surface.span(),
                      scene.geometry.video_quad, VIDEO_WIDTH, VIDEO_HEIGHT);
}

namespace {

// The image rows that hold a storage-index range of the surface (bottom-up rows).
FrameRows rows_of(const DrawSurface& s, int64_t first, int64_t end) {
    const int64_t count = static_cast<int64_t>(s.pixel_count());
    first = std::max<int64_t>(first, 0);
    end = std::min(end, count);
    if (first >= end) return {};
    const int64_t w = s.width, h = s.height;
    return {static_cast<int32_t>(h - 1 - (end - 1) / w), static_cast<int32_t>(h - first / w)};
}

FrameRows join(FrameRows a, FrameRows b, int32_t height) {
    a.bottom = std::min(a.bottom, height);
    b.bottom = std::min(b.bottom, height);
    if (a.top >= a.bottom) return b;
    if (b.top >= b.bottom) return a;
    return {std::min(a.top, b.top), std::max(a.bottom, b.bottom)};
}

// Outside its damage back_buffer still equals the snapshot (every frame ends that
// way), so the present need only cover this frame's damage and the last one's, and
// the reset need only copy this frame's damage back. Only when both surfaces have the
// overlay size; otherwise the whole overlay is presented and reset as it always was.
void present_and_reset(Scene& scene, FrameSink& sink, FrameRows& last_drawn) {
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
        last_drawn = {0, INT32_MAX};
        return;
    }
    const FrameRows drawn = rows_of(back, back.damage_first, back.damage_end);
    sink.present_changed(back, back.width, back.height, join(drawn, last_drawn, back.height));
    last_drawn = drawn;
    // Same size and layout: the damaged range is one contiguous copy.
    const int64_t count = static_cast<int64_t>(back.pixel_count());
    const int64_t first = std::max<int64_t>(back.damage_first, 0);
    const int64_t end = std::min(back.damage_end, count);
    if (first < end)
        std::memcpy(back.pixels + first, snapshot.pixels + first,
                    static_cast<std::size_t>(end - first) * sizeof(uint32_t));
    back.clear_damage();
}

} // namespace

void paint_frame(Scene& scene, FrameSink& sink) {
    draw_flat_page(scene);
    if (scene.geometry.front_visible == 1) {
        compose_page(scene, 1);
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
