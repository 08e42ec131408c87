#pragma once
// Placement of the page and its elements in world space, the front test and the
// cursor hit test.
#include "geometry/view_state.h"

#include <cstdint>

namespace zembrik {

constexpr int32_t PAGE_UNITS = 1000;

struct WorldQuad {
    WorldPoint corner[4]; // top-left, top-right, bottom-right, bottom-left
    ScreenPoint s[4];     // S1..S4: projected overlay pixels or page-surface pixels
};

// The page size as the header gives it.
struct PageSize {
    int32_t width = 600;
    int32_t height = 450;
    int32_t half_width = 300;
};

struct PageGeometry {
    WorldQuad page_quad;
    WorldQuad video_quad;
    WorldPoint front_probe;
    bool front_visible = true; // the front face of the sheet is toward the viewer
};

// Where an element rectangle's screen corners are placed: in page_surface pixels, or
// projected onto the overlay.
enum class ElementSpace : int32_t { page = 0, overlay = 1 };

void place_element_rect(const ViewState& view, const PageSize& page, int16_t x, int16_t y,
                        int16_t w, int16_t h, WorldQuad& quad, ElementSpace space);
void set_page_geometry(PageGeometry& geometry, const PageSize& page);
// The front test: front_visible from whether front_probe lies in front.
void run_front_test(const ViewState& view, PageGeometry& geometry);
// S1..S4 of the quad: its corners projected, in order.
void project_quad(const ViewState& view, WorldQuad& quad);

enum class HitResult { miss, hit };
// Tests (x, y) against the screen corners of page_quad as last projected.
HitResult hit_test(const PageGeometry& geometry, int32_t x, int32_t y);
inline const char* hit_text(HitResult r) {
    return r == HitResult::hit ? "Hit" : "Miss";
}

} // namespace zembrik
