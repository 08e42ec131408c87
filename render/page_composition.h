#pragma once
// The elements of one page: painted once into page_surface, and in every front-facing
// frame in perspective onto back_buffer.
#include "content/diagnostics.h"
#include "content/element_tables.h"
#include "content/publication.h"
#include "render/bitmap_library.h"
#include "render/draw_surface.h"

#include <cstdint>

namespace zembrik {

struct Scene;

constexpr int32_t MAX_DRAW_LIST = 255;
constexpr int32_t MAX_IMAGE_SURFACES = 64;
constexpr int32_t ELEMENT_BOX = 2;
constexpr int32_t ELEMENT_IMAGE = 3;
// An image surface wider or taller than this is not made (the image stays undrawn):
// rectangles come from the mark-up, and 32767 page units of a large page would ask for
// gigabytes. Far above any page the program shows (600 x 450).
constexpr int32_t MAX_IMAGE_SURFACE_SIDE = 4096;
// All image surfaces of one page together hold at most this many pixels: eight sheets
// of 600 x 450 (8.2 MiB). A page of sheet-sized pictures fits with room to spare; a
// small file with 64 huge rectangles would otherwise ask for 4 GiB. An image that does
// not fit is left undrawn with a warning, and later, smaller ones may still fit.
constexpr int64_t MAX_PAGE_IMAGE_PIXELS = int64_t{8} * 600 * 450;

struct DrawListEntry {
    uint32_t element = 0; // index of the record in its table
    int32_t kind = 0;     // ELEMENT_BOX or ELEMENT_IMAGE
    DrawSurface* surface = nullptr;
};

struct PageComposition {
    DrawListEntry draw_list[MAX_DRAW_LIST];
    int32_t draw_list_count = 0;
    DrawSurface image_surfaces[MAX_IMAGE_SURFACES];
    int32_t image_surface_count = 0;
    // From create_image_surfaces to the end of the next compose_page, which then also
    // paints the paper and the elements into page_surface.
    bool first_composition = false;
};

// A bitmap's resource name: at most 255 characters and a terminating zero.
struct BitmapName {
    char text[256] = {};
    bool empty() const { return text[0] == '\0'; }
};

// The sink, when given, hears of each image left undrawn for its size.
void create_image_surfaces(Scene& scene, int32_t page, BitmapLibrary& bitmaps,
                           DiagnosticSink* sink = nullptr);
void compose_page(Scene& scene, int32_t page);
void release_image_surfaces(Scene& scene);

// The resource name of the image's bitmap: the key of the first BITMAP record whose
// path is the image's path; empty when the image has no path or no record has it.
BitmapName find_bitmap_name(const Publication& publication, const ImageRecord& image);

} // namespace zembrik
