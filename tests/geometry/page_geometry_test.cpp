/*
 * Tests the path from page coordinates to the screen and back to the cursor. place_element_rect
 * turns an element's rectangle into world corners and pixels, set_page_geometry builds the quads
 * of the sheet, project_quad fills in their screen points, and hit_test compares a cursor with the
 * projected sheet. The order counts: screen points must be projected again after the view changes,
 * and hit_test works on whatever points are stored. World coordinates have their origin in the
 * middle of the page, with y growing downwards.
 */
#include "geometry/page_geometry.h"

#include "tests/geometry/start_view.h"

#include <gtest/gtest.h>

namespace zembrik {
namespace {

using test::start_view;

// x, y, w and h are thousandths of the page; left to bottom are world coordinates. For the first
// image, 608 * 600 / 1000 = 364.8, less half the width is 64.8, and as a page pixel 364.8 rounds
// to 365. PageSize is given as width, height and half width.
struct RectCase {
    const char* what;
    PageSize page;
    int16_t x, y, w, h;
    double left, right, top, bottom;
    ScreenPoint pixels[4];
};

TEST(PlaceElementRect, WorldCornersAndPagePixels) {
    const RectCase cases[] = {
        {"whole page",
         {600, 450, 300},
         0,
         0,
         1000,
         1000,
         -300,
         300,
         -225,
         225,
         {{0, 0}, {600, 0}, {600, 450}, {0, 450}}},
        // top row 139.5 rounds to the even 140
        {"first image",
         {600, 450, 300},
         608,
         310,
         327,
         325,
         64.8,
         261,
         -85.5,
         60.75,
         {{365, 140}, {561, 140}, {561, 286}, {365, 286}}},
        {"first box",
         {600, 450, 300},
         532,
         46,
         440,
         423,
         19.2,
         283.2,
         -204.3,
         -13.95,
         {{319, 21}, {583, 21}, {583, 211}, {319, 211}}},
        // Odd height: corners use the real half (225.5), pixels the integer one (225), so
        // the page pixels run from -0.5 (rounds to 0) to 450.5 (rounds to the even 450).
        {"odd height",
         {600, 451, 300},
         0,
         0,
         1000,
         1000,
         -300,
         300,
         -225.5,
         225.5,
         {{0, 0}, {600, 0}, {600, 450}, {0, 450}}},
        // Not clipped: outside the page gives corners outside the sheet.
        {"outside the page",
         {600, 450, 300},
         -100,
         900,
         1200,
         200,
         -360,
         360,
         180,
         270,
         {{-60, 405}, {660, 405}, {660, 495}, {-60, 495}}},
    };
    for (const RectCase& c : cases) {
        ViewState v = start_view();
        WorldQuad q;
        place_element_rect(v, c.page, c.x, c.y, c.w, c.h, q, ElementSpace::page);
        // Corners run clockwise on the screen from the top left, and the pixels in a case are
        // listed in the same order.
        const double xs[4] = {c.left, c.right, c.right, c.left};
        const double ys[4] = {c.top, c.top, c.bottom, c.bottom};
        for (int i = 0; i < 4; ++i) {
            // World corners are compared with a tolerance because values such as 64.8 have no
            // exact binary form. The depth and the rounded pixels must match exactly.
            EXPECT_NEAR(q.corner[i].x, xs[i], 1e-9) << c.what << " corner " << i;
            EXPECT_NEAR(q.corner[i].y, ys[i], 1e-9) << c.what << " corner " << i;
            EXPECT_EQ(q.corner[i].z, 0.0);
            EXPECT_EQ(q.s[i], c.pixels[i]) << c.what << " pixel " << i;
        }
    }
}

// ElementSpace::overlay sends the corners through the view instead of giving page pixels. The
// start view is centred on (512, 384), so the whole page reaches 293 pixels to either side and 220
// up and down.
TEST(PlaceElementRect, ProjectedCornersGoThroughTheView) {
    ViewState v = start_view();
    WorldQuad q;
    place_element_rect(v, PageSize{}, 0, 0, 1000, 1000, q, ElementSpace::overlay);
    const ScreenPoint expected[4] = {{219, 164}, {805, 164}, {805, 604}, {219, 604}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(q.s[i], expected[i]) << i;

    v.spin_cos = -1.0; // half a turn: mirrored, still in the plane of depth 0
    // The left half of the page spans -300 to 0. Mirrored, its left edge lands on the right at
    // 805, and its right edge stays on the axis at 512.
    place_element_rect(v, PageSize{}, 0, 0, 500, 1000, q, ElementSpace::overlay);
    EXPECT_EQ(q.s[0], (ScreenPoint{805, 164}));
    EXPECT_EQ(q.s[1], (ScreenPoint{512, 164}));
}

TEST(PageGeometry, FlatSheetFrontTestAndVideoQuad) {
    ViewState v = start_view();
    PageGeometry g;
    set_page_geometry(g, PageSize{});
    // Set to the opposite of the expected result, so the check below passes only if run_front_test
    // writes the flag.
    g.front_visible = false;
    run_front_test(v, g);
    EXPECT_TRUE(g.front_visible);
    // set_page_geometry supplies the world corners; the screen points in s are valid only after
    // this call.
    project_quad(v, g.page_quad);
    const ScreenPoint sheet[4] = {{219, 164}, {805, 164}, {805, 604}, {219, 604}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.page_quad.s[i], sheet[i]) << i;

    project_quad(v, g.video_quad);
    const ScreenPoint video[4] = {{258, 189}, {512, 189}, {512, 384}, {258, 384}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(g.video_quad.s[i], video[i]) << i;

    v.spin_cos = -1.0;
    // The flag does not follow the view by itself, so the front test has to run again after the
    // half turn.
    run_front_test(v, g);
    EXPECT_FALSE(g.front_visible);
}

// The sheet follows the page size: 451 / 2 is kept as 225.5 and not cut to 225. The video quad
// keeps its corners (-260, -200) and (0, 0) on this larger page. Corners 0 and 2 are opposite, so
// they settle the whole rectangle, and exact comparison works because halves are exact in binary.
TEST(PageGeometry, OddHeightUsesTheRealHalfAndVideoQuadStaysPut) {
    PageGeometry g;
    set_page_geometry(g, PageSize{800, 451, 400});
    EXPECT_EQ(g.page_quad.corner[0].x, -400.0);
    EXPECT_EQ(g.page_quad.corner[0].y, -225.5);
    EXPECT_EQ(g.page_quad.corner[2].x, 400.0);
    EXPECT_EQ(g.page_quad.corner[2].y, 225.5);
    EXPECT_EQ(g.video_quad.corner[0].x, -260.0);
    EXPECT_EQ(g.video_quad.corner[0].y, -200.0);
    EXPECT_EQ(g.video_quad.corner[2].x, 0.0);
    EXPECT_EQ(g.video_quad.corner[2].y, 0.0);
    EXPECT_EQ(g.front_probe.z, 1000.0);
}

// Sets the screen points directly, without a view or a projection, so the hit tests can use shapes
// and failed points that a normal view would not give.
PageGeometry sheet_with(const ScreenPoint (&s)[4]) {
    PageGeometry g;
    for (int i = 0; i < 4; ++i)
        g.page_quad.s[i] = s[i];
    return g;
}

// Both ends of a span belong to it: (219, 164) and (805, 604) hit, while x = 218 and y = 605 miss.
// A cursor at -1 misses because it is compared as a huge unsigned number.
TEST(HitTest, EdgeSpansOfTheProjectedSheet) {
    const PageGeometry g = sheet_with({{219, 164}, {805, 164}, {805, 604}, {219, 604}});
    struct Case {
        int32_t x, y;
        HitResult r;
    };
    const Case cases[] = {
        {512, 384, HitResult::hit},  {219, 164, HitResult::hit},  {805, 604, HitResult::hit},
        {900, 384, HitResult::miss}, {512, 100, HitResult::miss}, {218, 384, HitResult::miss},
        {512, 605, HitResult::miss}, {-1, 384, HitResult::miss},  {512, -1, HitResult::miss},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit_test(g, c.x, c.y), c.r) << c.x << "," << c.y;
    EXPECT_STREQ(hit_text(HitResult::hit), "Hit");
    EXPECT_STREQ(hit_text(HitResult::miss), "Miss");
}

TEST(HitTest, ComparesAsUnsigned) {
    // S1.x = -10 is 4294967286 unsigned: the top edge's span is 500..4294967286.
    const PageGeometry g = sheet_with({{-10, 0}, {500, 0}, {1000, 100}, {0, 100}});
    // 600 lies within 500..4294967286 on the top edge and within 0..1000 on the bottom edge, and
    // both are required. 100 lies within the bottom span only.
    EXPECT_EQ(hit_test(g, 600, 50), HitResult::hit);
    EXPECT_EQ(hit_test(g, 100, 50), HitResult::miss);
    // A negative cursor is huge too: inside 500..4294967286 but not inside 0..1000.
    EXPECT_EQ(hit_test(g, -20, 50), HitResult::miss);

    // Failed corners take part as 2147483648.
    const PageGeometry failed =
        sheet_with({{FAILED_COORDINATE, 0}, {100, 0}, {FAILED_COORDINATE, 100}, {100, 100}});
    // Both horizontal edges now span 100..2147483648, so 50 is left of them and 200 is inside. The
    // failed value itself counts as a hit because the upper end is included.
    EXPECT_EQ(hit_test(failed, 50, 50), HitResult::miss);
    EXPECT_EQ(hit_test(failed, 200, 50), HitResult::hit);
    EXPECT_EQ(hit_test(failed, FAILED_COORDINATE, 50), HitResult::hit);
}

TEST(HitTest, LooserThanThePolygon) {
    // Crossed corners (a bow tie): a point within every edge span can lie outside both
    // lobes.
    const PageGeometry g = sheet_with({{100, 100}, {300, 100}, {100, 300}, {300, 300}});
    // The edges cross at (200, 200), so at y = 200 the shape has no width except at that point. x
    // = 120 still hits because each edge is checked by its span and not by its slope.
    EXPECT_EQ(hit_test(g, 120, 200), HitResult::hit);
    EXPECT_EQ(hit_test(g, 301, 200), HitResult::miss);
}

} // namespace
} // namespace zembrik
