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

class BitmapLibrary;
class DiagnosticSink;

struct Scene {
    Scene() = default;
    // Neither copied nor moved: the draw list points at this scene's own image surfaces.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The publication shown. It changes only through replace_publication, which
    // rebuilds everything made from it with it.
    const Publication& publication() const { return publication_; }

    ViewState view;
    PageGeometry geometry;
    // The line engine's switches and what it took; its last colour starts afresh with
    // every frame (paint_frame), so no frame depends on the one before.
    RasterState raster;
    PageComposition composition;  // the image surfaces of `page`, from the publication
    PageTexts texts;              // the texts of `page`, laid out once from the publication
    DrawSurface page_surface;     // 600 x 450 for the whole run
    DrawSurface video_surface;    // 224 x 172
    DrawSurface desktop_snapshot; // overlay size
    DrawSurface back_buffer;      // overlay size
    int32_t overlay_width = 1024;
    int32_t overlay_height = 768;
    int32_t page = 1; // the page shown, from 1; one past the publication shows bare paper

    // The curl's angles for the publication's page size.
    const CurlCurve& curl_curve() const { return curl_curve_; }

    PageSize page_size() const {
        const PublicationHeader& h = publication_.header;
        return {h.page_width, h.page_height, h.half_width};
    }

  private:
    friend void replace_publication(Scene& scene, Publication&& publication, BitmapLibrary& bitmaps,
                                    DiagnosticSink* sink);
    Publication publication_;
    CurlCurve curl_curve_;
};

// Makes `publication` the scene's, with what depends on it made afresh: the curl
// curve for its page size, the image surfaces of the page shown (the old ones
// released, the new ones loaded from bitmaps; the old texts dropped) and a first
// composition, which paints page_surface again. The view stays as it is. The sink,
// when given, hears of images left undrawn for their size.
void replace_publication(Scene& scene, Publication&& publication, BitmapLibrary& bitmaps,
                         DiagnosticSink* sink = nullptr);
// The same with the texts of the page shown laid out in the faces fonts finds, before
// that first composition. The form without fonts leaves the page without texts. The
// sink also hears of fonts and texts gone wrong.
void replace_publication(Scene& scene, Publication&& publication, BitmapLibrary& bitmaps,
                         FontLibrary& fonts, DiagnosticSink* sink = nullptr);

} // namespace zembrik
