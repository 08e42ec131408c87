#include "render/scene_setup.h"

#include "render/frame.h"
#include "render/page_composition.h"
#include "render/surface_ops.h"
#include "render/undrawn_elements.h"

#include <algorithm>

namespace zembrik {

void set_up_overlay(Scene& scene, int32_t width, int32_t height, SurfaceStorage& storage) {
    // The frame code takes these two numbers as the size of back_buffer: they come
    // from the same values as the surfaces, so they never disagree.
    scene.overlay_width = width;
    scene.overlay_height = height;
    storage.make(scene.desktop_snapshot, width, height);
    storage.make(scene.back_buffer, width, height);
    scene.view.centre_x = width / 2;
    scene.view.centre_y = height / 2;
}

void set_up_page(Scene& scene, std::span<const uint8_t> publication, DiagnosticSink* sink,
                 SurfaceStorage& storage) {
    scene.publication.header.page_width = PAGE_SURFACE_WIDTH;
    scene.publication.header.page_height = PAGE_SURFACE_HEIGHT;
    storage.make(scene.page_surface, PAGE_SURFACE_WIDTH, PAGE_SURFACE_HEIGHT);
    load_publication(scene.publication, publication, sink);
    if (sink) report_undrawn_elements(scene.publication, *sink);
    make_curl_curve(scene.curl_curve, scene.page_size());
    storage.make(scene.video_surface, VIDEO_WIDTH, VIDEO_HEIGHT);
}

void set_up_images(Scene& scene, BitmapLibrary& bitmaps, DiagnosticSink* sink) {
    create_image_surfaces(scene, scene.page, bitmaps, sink);
}

void set_up_texts(Scene& scene, FontLibrary& fonts, DiagnosticSink* sink) {
    create_text_blocks(scene, fonts, sink);
}

void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  DiagnosticSink* sink) {
    set_up_overlay(scene, scene.overlay_width, scene.overlay_height);
    set_up_page(scene, publication, sink);
    set_up_images(scene, bitmaps, sink);
}

void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  FontLibrary& fonts, DiagnosticSink* sink) {
    set_up_scene(scene, publication, bitmaps, sink);
    set_up_texts(scene, fonts, sink);
}

void reset_back_buffer(Scene& scene) {
    block_copy(scene.back_buffer, 0, 0, scene.overlay_width, scene.overlay_height,
               scene.desktop_snapshot, 0, 0);
}

void set_desktop(Scene& scene, uint32_t pixel) {
    std::ranges::fill(scene.desktop_snapshot.span(), pixel);
    reset_back_buffer(scene);
}

void set_desktop(Scene& scene, const DrawSurface& picture) {
    std::ranges::fill(scene.desktop_snapshot.span(), 0u);
    block_copy(scene.desktop_snapshot, 0, 0, picture.width, picture.height, picture, 0, 0);
    reset_back_buffer(scene);
}

} // namespace zembrik
