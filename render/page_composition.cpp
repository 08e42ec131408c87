#include "render/page_composition.h"

#include "render/quad_mapper.h"
#include "render/scene.h"
#include "render/surface_ops.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace zembrik {
namespace {

// Record fields are stored in 16 bits and read as signed. The space is also where the
// element is drawn: page_surface in page pixels, back_buffer projected.
void place_record_rect(Scene& scene, uint16_t x, uint16_t y, uint16_t w, uint16_t h,
                       WorldQuad& quad, ElementSpace space) {
    const PageSize page = scene.page_size();
    place_element_rect(scene.view, page, static_cast<int16_t>(x), static_cast<int16_t>(y),
                       static_cast<int16_t>(w), static_cast<int16_t>(h), quad, space);
}

// Size of an image surface: the world size of its rectangle, which does not depend on
// the view, so the same record always gives the same size. A size past the int32 range
// (a huge page) becomes FAILED_COORDINATE, negative, so no surface is made.
void image_size(const WorldQuad& quad, int32_t& width, int32_t& height) {
    width = round_to_coordinate(quad.corner[1].x - quad.corner[0].x);
    height = round_to_coordinate(quad.corner[3].y - quad.corner[0].y);
}

// Copies the top-left part of the bitmap that fits; the rest of the surface stays black.
void copy_top_left(DrawSurface& dst, const BitmapImage& bitmap) {
    if (bitmap.pixels == nullptr || bitmap.width <= 0 || bitmap.height <= 0) return;
    const std::size_t words =
        static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height);
    block_copy(dst, 0, 0, bitmap.width, bitmap.height,
               SourceImage{{bitmap.pixels, words}, bitmap.width, bitmap.height}, 0, 0);
}

void draw_box(Scene& scene, const BoxRecord& box, ElementSpace space) {
    WorldQuad quad;
    place_record_rect(scene, box.x, box.y, box.width, box.height, quad, space);
    DrawSurface& target = space == ElementSpace::page ? scene.page_surface : scene.back_buffer;
    stroke_and_fill_quad(target, quad.s, box.fill_colour, box.outline_colour);
}

void draw_image(Scene& scene, const ImageRecord& image, const DrawListEntry& entry,
                ElementSpace space) {
    const DrawSurface& surface = *entry.surface;
    WorldQuad quad;
    place_record_rect(scene, image.x, image.y, image.width, image.height, quad, space);
    if (space == ElementSpace::page) {
        // The rounded page-pixel corners can be one pixel wider or taller than the
        // surface (rounded from the world size); never read past the surface.
        const int32_t w = std::min(quad.s[1].x - quad.s[0].x, surface.width);
        const int32_t h = std::min(quad.s[3].y - quad.s[0].y, surface.height);
        block_copy(scene.page_surface, quad.s[0].x, quad.s[0].y, w, h, surface, 0, 0);
    } else {
        // The source size is the surface's own, made from these same world corners.
        map_textured_quad(scene.view, scene.raster, scene.back_buffer, source_image(surface), quad);
    }
}

void fill_paper(Scene& scene) {
    const PublicationHeader& h = scene.publication().header;
    fill_solid_rect(scene.page_surface, 0, 0, h.page_width, h.page_height, h.paper_colour);
}

// Boxes first, then images, each in table order: an image covers every box it overlaps
// (texts follow them all, drawn from the page's text blocks).
void build_draw_list(Scene& scene, int32_t page) {
    PageComposition& pc = scene.composition;
    pc.draw_list_count = 0;
    const ElementTable& boxes = scene.publication().table(BOX_TABLE);
    for (uint32_t i = 0; i < boxes.count && pc.draw_list_count < MAX_DRAW_LIST; ++i) {
        if (boxes.record<BoxRecord>(i).page != page) continue;
        pc.draw_list[pc.draw_list_count++] = {i, ELEMENT_BOX, nullptr};
    }
    const ElementTable& images = scene.publication().table(IMAGE_TABLE);
    int32_t k = 0; // the page's k-th image uses the k-th image surface
    for (uint32_t i = 0; i < images.count && pc.draw_list_count < MAX_DRAW_LIST; ++i) {
        if (images.record<ImageRecord>(i).page != page) continue;
        if (k == pc.image_surface_count) break; // no surface was made for the surplus
        pc.draw_list[pc.draw_list_count++] = {i, ELEMENT_IMAGE, &pc.image_surfaces[k++]};
    }
}

enum class SurfaceRefusal { none, side_too_long, over_budget };

SurfaceRefusal refusal_for(int32_t width, int32_t height, int64_t budget) {
    if (width <= 0 || height <= 0) return SurfaceRefusal::none; // nothing to make
    if (width > MAX_IMAGE_SURFACE_SIDE || height > MAX_IMAGE_SURFACE_SIDE)
        return SurfaceRefusal::side_too_long;
    if (int64_t{width} * height > budget) return SurfaceRefusal::over_budget;
    return SurfaceRefusal::none;
}

// The image is named by its place among the page's images and its rectangle as the
// mark-up gives it; records keep no offset of their own.
void warn_refused(DiagnosticSink& sink, const ImageRecord& image, int32_t nth, int32_t width,
                  int32_t height, SurfaceRefusal refusal) {
    std::string m = "image " + std::to_string(nth) + " of page " + std::to_string(image.page) +
                    " (" + std::to_string(static_cast<int16_t>(image.x)) + "," +
                    std::to_string(static_cast<int16_t>(image.y)) + "," +
                    std::to_string(static_cast<int16_t>(image.width)) + "," +
                    std::to_string(static_cast<int16_t>(image.height)) + ") is " +
                    std::to_string(width) + " x " + std::to_string(height) + " pixels, ";
    if (refusal == SurfaceRefusal::side_too_long) {
        m += "more than " + std::to_string(MAX_IMAGE_SURFACE_SIDE) + " a side";
    } else {
        m += "more than is left of the page's " + std::to_string(MAX_PAGE_IMAGE_PIXELS) +
             " image pixels";
    }
    sink.warning(image.bitmap_path == NO_REF ? 0 : image.bitmap_path, m + "; not drawn");
}

} // namespace

BitmapName find_bitmap_name(const Publication& pub, const ImageRecord& image) {
    BitmapName name;
    const std::string_view path = pub.span(image.bitmap_path, image.bitmap_path_length);
    if (path.empty()) return name; // the image's key named no BITMAP
    const ElementTable& bitmaps = pub.table(BITMAP_TABLE);
    for (uint32_t i = 0; i < bitmaps.count; ++i) {
        const BitmapRecord& b = bitmaps.record<BitmapRecord>(i);
        if (pub.span(b.path, b.path_length) != path) continue;
        const std::string_view key = pub.span(b.key, b.key_length);
        const std::size_t n = std::min(key.size(), sizeof name.text - 1);
        std::memcpy(name.text, key.data(), n);
        name.text[n] = '\0';
        return name;
    }
    return name;
}

void create_image_surfaces(Scene& scene, int32_t page, BitmapLibrary& bitmaps,
                           DiagnosticSink* sink) {
    PageComposition& pc = scene.composition;
    pc.image_surface_count = 0;
    int64_t budget = MAX_PAGE_IMAGE_PIXELS; // what the page's images may still take
    const ElementTable& images = scene.publication().table(IMAGE_TABLE);
    for (uint32_t i = 0; i < images.count; ++i) {
        const ImageRecord& image = images.record<ImageRecord>(i);
        if (image.page != page) continue;
        // Images past the array's capacity are ignored, here and in compose_page.
        if (pc.image_surface_count == MAX_IMAGE_SURFACES) break;
        WorldQuad quad;
        place_record_rect(scene, image.x, image.y, image.width, image.height, quad,
                          ElementSpace::overlay);
        int32_t width = 0, height = 0;
        image_size(quad, width, height);
        DrawSurface& surface = pc.image_surfaces[pc.image_surface_count];
        const SurfaceRefusal refusal = refusal_for(width, height, budget);
        if (refusal != SurfaceRefusal::none) {
            if (sink != nullptr)
                warn_refused(*sink, image, pc.image_surface_count + 1, width, height, refusal);
            width = height = 0;
        }
        budget -= int64_t{std::max(width, 0)} * std::max(height, 0);
        create_surface(surface, width, height); // a non-positive size gives an empty one
        BitmapImage bitmap;
        // A missing bitmap leaves the surface as created: black. A refused image does
        // not load its picture at all.
        if (refusal == SurfaceRefusal::none) {
            const BitmapName name = find_bitmap_name(scene.publication(), image);
            if (!name.empty() && bitmaps.load_bitmap(name.text, bitmap))
                copy_top_left(surface, bitmap);
        }
        ++pc.image_surface_count;
    }
    pc.first_composition = true;
}

void compose_page(Scene& scene, int32_t page) {
    PageComposition& pc = scene.composition;
    const bool first = pc.first_composition;
    if (first) fill_paper(scene);
    build_draw_list(scene, page);
    const ElementTable& boxes = scene.publication().table(BOX_TABLE);
    const ElementTable& images = scene.publication().table(IMAGE_TABLE);
    for (int32_t n = 0; n < pc.draw_list_count; ++n) {
        const DrawListEntry& entry = pc.draw_list[n];
        if (entry.kind == ELEMENT_BOX) {
            const BoxRecord& box = boxes.record<BoxRecord>(entry.element);
            if (first) draw_box(scene, box, ElementSpace::page);
            draw_box(scene, box, ElementSpace::overlay);
        } else {
            const ImageRecord& image = images.record<ImageRecord>(entry.element);
            if (first) draw_image(scene, image, entry, ElementSpace::page);
            draw_image(scene, image, entry, ElementSpace::overlay);
        }
    }
    // Texts last: they stand over every box and image they overlap.
    if (first) draw_text_blocks(scene, ElementSpace::page);
    draw_text_blocks(scene, ElementSpace::overlay);
    pc.first_composition = false;
}

void release_image_surfaces(Scene& scene) {
    PageComposition& pc = scene.composition;
    for (int32_t i = 0; i < pc.image_surface_count; ++i)
        release_surface(pc.image_surfaces[i]);
    pc.image_surface_count = 0;
}

} // namespace zembrik
