#include "bench/render/pixman_frame.h"

#include "render/frame.h"

#include <pixman.h>

#include <algorithm>
#include <cstring>

namespace zembrik::bench {
namespace {

std::vector<uint32_t> top_down(const DrawSurface& s) {
    std::vector<uint32_t> out(s.pixel_count());
    for (int32_t y = 0; y < s.height; ++y)
        std::memcpy(out.data() + static_cast<std::size_t>(y) * s.width,
                    s.pixels + storage_index(s.width, s.height, 0, y), s.width * 4u);
    return out;
}

pixman_image_t* wrap(std::vector<uint32_t>& pixels, int32_t w, int32_t h) {
    return pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, pixels.data(), w * 4);
}

// Where our textured lines put a texel, relative to the quad: a line's pixels start one
// column right of its start, and its three rows reach up from one above its own row.
// The peer's quad is moved the same way (to pixel centres) so both show one picture.
constexpr double LINE_SHIFT_X = 1.5;
constexpr double LINE_SHIFT_Y = -2.5;

// The projective map of the unit square onto the quad S1 S2 S3 S4, moved by the shift.
pixman_f_transform square_to_quad(const ScreenPoint (&q)[4]) {
    const double x0 = q[0].x + LINE_SHIFT_X, y0 = q[0].y + LINE_SHIFT_Y;
    const double x1 = q[1].x + LINE_SHIFT_X, y1 = q[1].y + LINE_SHIFT_Y;
    const double x2 = q[2].x + LINE_SHIFT_X, y2 = q[2].y + LINE_SHIFT_Y;
    const double x3 = q[3].x + LINE_SHIFT_X, y3 = q[3].y + LINE_SHIFT_Y;
    const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
    double g = 0, h = 0;
    if (sx != 0 || sy != 0) {
        const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
        const double den = dx1 * dy2 - dx2 * dy1;
        g = (sx * dy2 - dx2 * sy) / den;
        h = (dx1 * sy - sx * dy1) / den;
    }
    pixman_f_transform m;
    m.m[0][0] = x1 - x0 + g * x1;
    m.m[0][1] = x3 - x0 + h * x3;
    m.m[0][2] = x0;
    m.m[1][0] = y1 - y0 + g * y1;
    m.m[1][1] = y3 - y0 + h * y3;
    m.m[1][2] = y0;
    m.m[2][0] = g;
    m.m[2][1] = h;
    m.m[2][2] = 1;
    return m;
}

pixman_point_fixed_t fixed(ScreenPoint p) {
    return {pixman_int_to_fixed(p.x), pixman_int_to_fixed(p.y)};
}

} // namespace

PixmanFrame::PixmanFrame(const Scene& scene)
    : width_(scene.overlay_width), height_(scene.overlay_height),
      back_(top_down(scene.desktop_snapshot)), snapshot_(back_), window_(back_.size(), 0) {
    back_image_ = wrap(back_, width_, height_);
    const DrawSurface* sources[3] = {&scene.composition.image_surfaces[0],
                                     &scene.composition.image_surfaces[1], &scene.video_surface};
    Source* targets[3] = {&images_[0], &images_[1], &video_};
    for (int i = 0; i < 3; ++i) {
        Source& t = *targets[i];
        t.pixels = top_down(*sources[i]);
        t.width = sources[i]->width;
        t.height = sources[i]->height;
        t.image = wrap(t.pixels, t.width, t.height);
        pixman_image_set_filter(t.image, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_set_repeat(t.image, PIXMAN_REPEAT_NONE);
    }
    // Solid sources made up front, so frames time the drawing only.
    solid(scene.publication().header.paper_colour);
    const ElementTable& boxes = scene.publication().table(BOX_TABLE);
    for (uint32_t i = 0; i < boxes.count; ++i)
        solid(boxes.record<BoxRecord>(i).fill_colour);
}

PixmanFrame::~PixmanFrame() {
    pixman_image_unref(back_image_);
    for (const auto& entry : solids_)
        pixman_image_unref(entry.second);
    for (Source* s : {&images_[0], &images_[1], &video_})
        pixman_image_unref(s->image);
}

pixman_image_t* PixmanFrame::solid(uint32_t colorref) {
    for (const auto& [c, image] : solids_)
        if (c == colorref) return image;
    const uint32_t p = colorref_to_pixel(colorref);
    const pixman_color_t colour{static_cast<uint16_t>((p >> 16 & 0xFF) * 0x101),
                                static_cast<uint16_t>((p >> 8 & 0xFF) * 0x101),
                                static_cast<uint16_t>((p & 0xFF) * 0x101), 0xFFFF};
    solids_.emplace_back(colorref, pixman_image_create_solid_fill(&colour));
    return solids_.back().second;
}

void PixmanFrame::fill(const ScreenPoint (&q)[4], uint32_t colorref) {
    const pixman_triangle_t tris[2] = {{fixed(q[0]), fixed(q[1]), fixed(q[2])},
                                       {fixed(q[0]), fixed(q[2]), fixed(q[3])}};
    pixman_composite_triangles(PIXMAN_OP_OVER, solid(colorref), back_image_, PIXMAN_a8, 0, 0, 0, 0,
                               2, tris);
}

void PixmanFrame::map_source(Source& s, const ScreenPoint (&q)[4]) {
    // Destination to source: the inverse of the square-to-quad map, scaled to the
    // source. Our mapper shows image row k + 2 at edge parameter k / height, so the
    // source is taken two rows lower to draw the same picture.
    pixman_f_transform to_quad = square_to_quad(q), from_quad, scale, full;
    if (!pixman_f_transform_invert(&from_quad, &to_quad)) return;
    std::memset(&scale, 0, sizeof scale);
    scale.m[0][0] = s.width;
    scale.m[1][1] = s.height;
    scale.m[1][2] = 2;
    scale.m[2][2] = 1;
    pixman_f_transform_multiply(&full, &scale, &from_quad);
    pixman_transform t;
    if (!pixman_transform_from_pixman_f_transform(&t, &full)) return;
    pixman_image_set_transform(s.image, &t);
    int32_t x0 = q[0].x, x1 = q[0].x, y0 = q[0].y, y1 = q[0].y;
    for (const ScreenPoint& p : q) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    x0 += 1; // the shifted quad's bounds, in whole pixels
    x1 += 2;
    y0 -= 3;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    if (x0 >= x1 || y0 >= y1) return;
    pixman_image_composite32(PIXMAN_OP_OVER, s.image, nullptr, back_image_, x0, y0, 0, 0, x0, y0,
                             x1 - x0, y1 - y0);
}

void PixmanFrame::paint(Scene& scene) {
    ViewState& view = scene.view;
    const PageSize page = scene.page_size();
    // The same projections as ours: the sheet, the boxes, the images, the video.
    set_page_geometry(scene.geometry, page);
    project_quad(view, scene.geometry.page_quad);
    fill(scene.geometry.page_quad.s, scene.publication().header.paper_colour);
    const ElementTable& boxes = scene.publication().table(BOX_TABLE);
    for (uint32_t i = 0; i < boxes.count; ++i) {
        const BoxRecord& b = boxes.record<BoxRecord>(i);
        WorldQuad quad;
        place_element_rect(view, page, static_cast<int16_t>(b.x), static_cast<int16_t>(b.y),
                           static_cast<int16_t>(b.width), static_cast<int16_t>(b.height), quad,
                           ElementSpace::overlay);
        fill(quad.s, b.fill_colour);
    }
    const ElementTable& images = scene.publication().table(IMAGE_TABLE);
    for (uint32_t i = 0; i < images.count && i < 2; ++i) {
        const ImageRecord& r = images.record<ImageRecord>(i);
        WorldQuad quad;
        place_element_rect(view, page, static_cast<int16_t>(r.x), static_cast<int16_t>(r.y),
                           static_cast<int16_t>(r.width), static_cast<int16_t>(r.height), quad,
                           ElementSpace::overlay);
        map_source(images_[i], quad.s);
    }
    WorldQuad video = scene.geometry.video_quad;
    project_quad(view, video);
    map_source(video_, video.s);
    // Present, then reset from the snapshot: the same two copies as ours.
    std::memcpy(window_.data(), back_.data(), back_.size() * 4);
    std::memcpy(back_.data(), snapshot_.data(), back_.size() * 4);
}

} // namespace zembrik::bench
