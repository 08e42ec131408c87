/*
 * Builds up a scene in dependent steps: overlay surfaces, page and video surfaces, then the
 * publication and what is derived from it. The two set_up_scene forms run that chain in one go,
 * while the smaller steps can be called singly with other work between. Each step leaves its
 * result in the Scene, where the next one reads it. Later calls can swap the publication or the
 * desktop picture without making the overlay again.
 */
#include "render/scene_setup.h"

#include "render/frame.h"
#include "render/page_composition.h"
#include "render/page_texts.h"
#include "render/surface_ops.h"
#include "render/undrawn_elements.h"

#include <algorithm>
#include <utility>

namespace zembrik {

void set_up_overlay(Scene& scene, int32_t width, int32_t height, SurfaceStorage& storage) {
    storage.make(scene.desktop_snapshot, width, height);
    set_up_overlay_on_snapshot(scene, storage);
}

void set_up_overlay_on_snapshot(Scene& scene, SurfaceStorage& storage) {
    // The frame code takes these two numbers as the size of back_buffer: they come
    // from the same values as the surfaces, so they never disagree.
    const int32_t width = scene.desktop_snapshot.width, height = scene.desktop_snapshot.height;
    scene.overlay_width = width;
    scene.overlay_height = height;
    storage.make(scene.back_buffer, width, height);
    // Integer halves: 1024 x 768 puts the centre at 512, 384.
    scene.view.centre_x = width / 2;
    scene.view.centre_y = height / 2;
}

void set_up_page(Scene& scene, SurfaceStorage& storage) {
    storage.make(scene.page_surface, PAGE_SURFACE_WIDTH, PAGE_SURFACE_HEIGHT);
    storage.make(scene.video_surface, VIDEO_WIDTH, VIDEO_HEIGHT);
}

Publication read_page_publication(std::span<const uint8_t> bytes, DiagnosticSink* sink) {
    Publication publication;
    // Set before loading, so a publication that names no size keeps 600 x 450.
    publication.header.page_width = PAGE_SURFACE_WIDTH;
    publication.header.page_height = PAGE_SURFACE_HEIGHT;
    load_publication(publication, bytes, sink);
    if (sink) report_undrawn_elements(publication, *sink);
    return publication;
}

void replace_publication(Scene& scene, Publication&& publication, BitmapLibrary& bitmaps,
                         DiagnosticSink* sink) {
    // Goes first, while the old publication is still in place.
    release_image_surfaces(scene);
    // The old texts were laid out from the old publication: none outlives it.
    release_text_blocks(scene);
    scene.publication_ = std::move(publication);
    // page_size() reads the header just moved in, so this must follow the move.
    make_curl_curve(scene.curl_curve_, scene.page_size());
    create_image_surfaces(scene, scene.page, bitmaps, sink);
}

void replace_publication(Scene& scene, Publication&& publication, BitmapLibrary& bitmaps,
                         FontLibrary& fonts, DiagnosticSink* sink) {
    // Only the form without fonts is a friend of Scene, so publication_ is replaced through it;
    // the texts then come from the new publication.
    replace_publication(scene, std::move(publication), bitmaps, sink);
    create_text_blocks(scene, fonts, sink);
}

void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  DiagnosticSink* sink) {
    set_up_overlay(scene, scene.overlay_width, scene.overlay_height);
    set_up_page(scene);
    replace_publication(scene, read_page_publication(publication, sink), bitmaps, sink);
}

void set_up_scene(Scene& scene, std::span<const uint8_t> publication, BitmapLibrary& bitmaps,
                  FontLibrary& fonts, DiagnosticSink* sink) {
    set_up_overlay(scene, scene.overlay_width, scene.overlay_height);
    set_up_page(scene);
    replace_publication(scene, read_page_publication(publication, sink), bitmaps, fonts, sink);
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
    // The copy writes only where picture reaches: an 800 x 600 one on 1024 x 768 leaves columns
    // 800..1023 and rows 600..767 black. Clearing first means picture must not share the
    // snapshot's pixels.
    std::ranges::fill(scene.desktop_snapshot.span(), 0u);
    block_copy(scene.desktop_snapshot, 0, 0, picture.width, picture.height, picture, 0, 0);
    reset_back_buffer(scene);
}

} // namespace zembrik
