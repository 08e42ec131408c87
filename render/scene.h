#pragma once
// Everything that decides what a frame looks like, owned in one place and passed by
// reference. Large: allocate it with the application, not on a small stack.
#include "content/publication.h"
#include "geometry/page_geometry.h"
#include "geometry/view_state.h"
#include "render/curled_page.h"
#include "render/draw_surface.h"
#include "render/page_composition.h"
#include "render/page_texts.h"
#include "render/textured_line.h"

namespace zembrik {

// page_surface keeps this size for the whole run, whatever the header says.
constexpr int32_t PAGE_SURFACE_WIDTH = 600;
constexpr int32_t PAGE_SURFACE_HEIGHT = 450;

struct Scene {
    Scene() = default;
    // Neither copied nor moved: the draw list points at this scene's own image surfaces.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Publication publication;
    ViewState view;
    PageGeometry geometry;
    RasterState raster;
    PageComposition composition;
    PageTexts texts;              // the page shown, laid out once
    DrawSurface page_surface;     // 600 x 450 for the whole run
    DrawSurface video_surface;    // 224 x 172
    DrawSurface desktop_snapshot; // overlay size
    DrawSurface back_buffer;      // overlay size
    CurlCurve curl_curve;         // the page size's curl angles, made with the page
    int32_t overlay_width = 1024;
    int32_t overlay_height = 768;
    int32_t page = 1; // the page shown, from 1; one past the publication shows bare paper

    PageSize page_size() const {
        const PublicationHeader& h = publication.header;
        return {h.page_width, h.page_height, h.half_width};
    }
};

} // namespace zembrik
