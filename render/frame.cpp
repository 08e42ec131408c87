#include "render/frame.h"

#include "render/curled_page.h"
#include "render/quad_mapper.h"
#include "render/scene.h"
#include "render/surface_ops.h"

namespace zembrik {

void fill_quad(Scene& scene, const WorldQuad& quad, uint32_t fill_colour,
               uint32_t outline_colour) {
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
    sink.present(scene.back_buffer, scene.overlay_width, scene.overlay_height);
    block_copy(scene.back_buffer, 0, 0, scene.overlay_width, scene.overlay_height,
               scene.desktop_snapshot, 0, 0);
}

} // namespace zembrik
