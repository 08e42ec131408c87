/*
 * Lays out flat rectangles in the z = 0 plane around the page centre and turns them into screen
 * corners, by projection through the view or by a shift into page pixels. The world corners and
 * the probe have to be set before projection and the front test. The hit test works on the screen
 * corners left by the last projection.
 */
#include "geometry/page_geometry.h"

namespace zembrik {

namespace {

void set_corner(WorldPoint& p, double x, double y) {
    p = {x, y, 0.0};
}

// Unsigned, both ends included: a failed (negative) coordinate counts as huge.
bool lies_between(int32_t v, int32_t a, int32_t b) {
    const uint32_t uv = static_cast<uint32_t>(v);
    const uint32_t ua = static_cast<uint32_t>(a);
    const uint32_t ub = static_cast<uint32_t>(b);
    // Sorting the ends lets a span run either way, as it does when the sheet is turned over.
    const uint32_t lo = ua < ub ? ua : ub;
    const uint32_t hi = ua < ub ? ub : ua;
    return lo <= uv && uv <= hi;
}

} // namespace

void place_element_rect(const ViewState& view, const PageSize& page, int16_t x, int16_t y,
                        int16_t w, int16_t h, WorldQuad& quad, ElementSpace space) {
    // On a 600 wide page sx is 0.6, so x = 500 and w = 250 give world 0 to 150, page pixels 300 to
    // 450.
    const double sx = static_cast<double>(page.width) / PAGE_UNITS;
    const double sy = static_cast<double>(page.height) / PAGE_UNITS;
    const double left = sx * x - page.half_width;
    const double right = left + sx * w;
    const double top = sy * y - static_cast<double>(page.height) / 2.0;
    const double bottom = top + sy * h;

    set_corner(quad.corner[0], left, top);
    set_corner(quad.corner[1], right, top);
    set_corner(quad.corner[2], right, bottom);
    set_corner(quad.corner[3], left, bottom);

    if (space == ElementSpace::overlay) {
        project_quad(view, quad);
        return;
    }
    // Page pixels: the integer half height here, the real one above; equal for even H.
    const double offset_x = page.half_width;
    const double offset_y = page.height >> 1;
    // With height 451 and y = 0 the top is -225.5 + 225 = -0.5, which rounds to the even 0.
    for (int i = 0; i < 4; ++i) {
        quad.s[i].x = round_to_coordinate(quad.corner[i].x + offset_x);
        quad.s[i].y = round_to_coordinate(quad.corner[i].y + offset_y);
    }
}

void set_page_geometry(PageGeometry& geometry, const PageSize& page) {
    const double hw = page.half_width;
    const double half_h = static_cast<double>(page.height) / 2.0;
    WorldQuad& p = geometry.page_quad;
    set_corner(p.corner[0], -hw, -half_h);
    set_corner(p.corner[1], hw, -half_h);
    set_corner(p.corner[2], hw, half_h);
    set_corner(p.corner[3], -hw, half_h);

    // The video inset keeps its world rectangle whatever the page size.
    WorldQuad& v = geometry.video_quad;
    set_corner(v.corner[0], -260.0, -200.0);
    set_corner(v.corner[1], 0.0, -200.0);
    set_corner(v.corner[2], 0.0, 0.0);
    set_corner(v.corner[3], -260.0, 0.0);

    // On the page's normal: its rotated depth is 1000 in an unturned view and -1000 after half a
    // turn of spin.
    geometry.front_probe = {0.0, 0.0, static_cast<double>(PAGE_UNITS)};
}

void run_front_test(const ViewState& view, PageGeometry& geometry) {
    geometry.front_visible = in_front(view, geometry.front_probe);
}

// Writes only s, so a changed view needs another call before the screen corners are used.
void project_quad(const ViewState& view, WorldQuad& quad) {
    for (int i = 0; i < 4; ++i)
        quad.s[i] = project_point(view, quad.corner[i]);
}

HitResult hit_test(const PageGeometry& geometry, int32_t x, int32_t y) {
    const ScreenPoint* s = geometry.page_quad.s;
    // One bit per edge span; a hit needs x within the top and bottom edges' spans and y within
    // both sides'.
    uint32_t flags = 0;
    if (lies_between(x, s[0].x, s[1].x)) flags |= 1;
    if (lies_between(x, s[3].x, s[2].x)) flags |= 2;
    if (lies_between(y, s[0].y, s[3].y)) flags |= 4;
    if (lies_between(y, s[1].y, s[2].y)) flags |= 8;
    return flags == 15 ? HitResult::hit : HitResult::miss;
}

} // namespace zembrik
