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

void place_flat_page(Scene& scene) {
    set_page_geometry(scene.geometry, scene.page_size());
    run_front_test(scene.view, scene.geometry);
    project_quad(scene.view, scene.geometry.page_quad);
}

void draw_flat_page(Scene& scene) {
    place_flat_page(scene);
    fill_quad(scene, scene.geometry.page_quad, scene.publication().header.paper_colour,
              PAGE_OUTLINE_COLOUR);
}

void draw_video_on_page(Scene& scene) {
    if (!scene.geometry.front_visible) return;
    // The mapper refuses a video surface smaller than 224 x 172 (one not created).
    const SourceImage video{
        .pixels = scene.video_surface.span(), .width = VIDEO_WIDTH, .height = VIDEO_HEIGHT};
    map_textured_quad(scene.view, scene.raster, scene.back_buffer, video,
                      scene.geometry.video_quad);
}

namespace {

// back_buffer rows top..bottom - 1 (image rows) of columns left..right - 1 from the
// snapshot; both have the same size and layout.
void reset_rows(DrawSurface& back, const DrawSurface& snapshot, int32_t left, int32_t right,
                int32_t top, int32_t bottom) {
    if (left >= right) return;
    const std::size_t bytes = static_cast<std::size_t>(right - left) * 4;
    for (int32_t y = top; y < bottom; ++y) {
        const std::size_t at = storage_index(back.width, back.height, left, y);
        std::memcpy(back.pixels + at, snapshot.pixels + at, bytes);
    }
}

// The pixels of a and b (clipped rectangles) from the snapshot, each once: a row that
// both cover takes one copy when their columns meet, two when they do not. The curl
// reaches rows above and below the flat sheet only over its own columns, so this
// copies far less than the rectangle around both.
void reset_union(DrawSurface& back, const DrawSurface& snapshot, Rect a, Rect b) {
    if (a.empty()) std::swap(a, b);
    if (b.empty()) {
        reset_rows(back, snapshot, a.left, a.right, a.top, a.bottom);
        return;
    }
    // Row bands where the set of covering rectangles stays the same.
    int32_t cuts[4] = {a.top, a.bottom, b.top, b.bottom};
    std::sort(cuts, cuts + 4);
    for (int i = 0; i < 3; ++i) {
        const int32_t top = cuts[i], bottom = cuts[i + 1];
        if (top >= bottom) continue;
        const bool in_a = a.top <= top && bottom <= a.bottom;
        const bool in_b = b.top <= top && bottom <= b.bottom;
        if (in_a && in_b && std::max(a.left, b.left) <= std::min(a.right, b.right)) {
            reset_rows(back, snapshot, std::min(a.left, b.left), std::max(a.right, b.right), top,
                       bottom);
            continue;
        }
        if (in_a) reset_rows(back, snapshot, a.left, a.right, top, bottom);
        if (in_b) reset_rows(back, snapshot, b.left, b.right, top, bottom);
    }
}

// Outside its damage back_buffer still equals the snapshot (every frame ends that
// way), so the present need only cover this frame's damage and the last one's, and
// the reset need only copy this frame's damage back: `earlier` (what was drawn before
// the current damage was cleared, empty when it never was) and the current damage.
// Only when both surfaces have the overlay size; otherwise the whole overlay is
// presented and reset as it always was.
void present_and_reset(Scene& scene, FrameSink& sink, Rect& last_drawn, Rect earlier) {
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
    const Rect before = clipped_to(earlier, w, h);
    const Rect current = clipped_to(back.damage, w, h);
    const Rect drawn = join(before, current);
    sink.present_changed(back, w, h, join(drawn, clipped_to(last_drawn, w, h)));
    last_drawn = drawn;
    // A copy per row of only the damaged columns (the sheet is about half the overlay's
    // width; the columns beside it already hold the snapshot).
    reset_union(back, snapshot, before, current);
    back.clear_damage();
}

} // namespace

void paint_frame(Scene& scene, FrameSink& sink) {
    scene.raster.last_texel = RasterState{}.last_texel;
    draw_flat_page(scene);
    if (scene.geometry.front_visible) {
        compose_page(scene, scene.page);
        draw_video_on_page(scene);
    }
    // The sheet's damage, kept apart from the curl's so the reset copies each alone.
    Rect sheet;
    if (scene.view.turn_angle != 0) {
        // The curl takes its columns from page_surface, so it must hold this frame's video.
        block_copy(scene.page_surface, VIDEO_PAGE_X, VIDEO_PAGE_Y, VIDEO_WIDTH, VIDEO_HEIGHT,
                   scene.video_surface, 0, 0);
        sheet = scene.back_buffer.damage;
        scene.back_buffer.clear_damage();
        draw_curled_page(scene.view, scene.raster, scene.back_buffer, scene.page_surface,
                         scene.page_size(), &scene.curl_curve());
        if (!scene.geometry.front_visible) {
            const Rect curl = scene.back_buffer.damage;
            scene.back_buffer.clear_damage();
            draw_flat_page(scene);
            sheet = join(sheet, scene.back_buffer.damage);
            scene.back_buffer.damage = curl;
        }
    }
    present_and_reset(scene, sink, sink.last_drawn_, sheet);
}

} // namespace zembrik
