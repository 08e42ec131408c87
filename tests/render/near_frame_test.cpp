// Close to the viewer the images, the video and the curled half reach past the overlay's
// edges. They must be cut there: the frame equals the same view drawn on an overlay
// larger by a margin on every side (its centre moved by the margin) with the margin
// cropped away. Squeezing content against an edge, or wrapping it into another row,
// breaks that equality.
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

namespace zembrik::test {
namespace {

// Even, so a rounding tie moved by it still rounds to the same side. The quad mapper
// steps its row ends by adding doubles, whose last bit depends on the ends' magnitudes:
// in some views a row end within that of a half rounds the other way once moved, and a
// line shifts by a pixel. The views below have none.
constexpr int32_t MARGIN = 64;
constexpr uint32_t DESKTOP = 0x203040;
constexpr uint32_t VIDEO = 0x10C020;

std::unique_ptr<Scene> make_scene_of_size(BitmapLibrary& bitmaps, int32_t width, int32_t height) {
    auto scene = std::make_unique<Scene>();
    scene->overlay_width = width;
    scene->overlay_height = height;
    set_up_scene(*scene, embedded_publication(), bitmaps);
    set_desktop(*scene, DESKTOP);
    std::ranges::fill(scene->video_surface.span(), VIDEO);
    return scene;
}

struct NearView {
    const char* name;
    int32_t distance;
    double spin, tilt, roll;
    int32_t turn;
    TurnSide side;
    bool left, top, right; // edges that the textured parts cross
};

void PrintTo(const NearView& v, std::ostream* os) {
    *os << v.name;
}

void set_view(Scene& scene, const NearView& v) {
    scene.view.view_distance = v.distance;
    set_spin_angle(scene.view, v.spin);
    set_tilt_angle(scene.view, v.tilt);
    set_roll_angle(scene.view, v.roll);
    scene.view.turn_angle = v.turn;
    scene.view.turn_side = v.side;
}

class NearFrames : public ::testing::TestWithParam<NearView> {};

TEST_P(NearFrames, CutAtTheOverlayEdges) {
    const NearView& v = GetParam();
    EmbeddedBitmaps bitmaps;
    auto scene = make_scene_of_size(bitmaps, 1024, 768);
    auto framed = make_scene_of_size(bitmaps, 1024 + 2 * MARGIN, 768 + 2 * MARGIN);
    set_view(*scene, v);
    set_view(*framed, v);
    // The turned half shows page_surface, which the first front-facing frame fills.
    CopySink sink, framed_sink;
    paint_frame(*scene, sink);
    paint_frame(*framed, framed_sink);
    paint_frame(*scene, sink);
    paint_frame(*framed, framed_sink);

    for (int32_t y = 0; y < 768; ++y)
        for (int32_t x = 0; x < 1024; ++x)
            ASSERT_EQ(sink.at(x, y), framed_sink.at(x + MARGIN, y + MARGIN)) << x << "," << y;

    // The view does reach past those edges with textured pixels: the margin beside each
    // holds colours that only the images, the video and page_surface have.
    const uint32_t flat_colours[] = {DESKTOP,
                                     0xF3F3F3, // paper
                                     colorref_to_pixel(PAGE_OUTLINE_COLOUR),
                                     colorref_to_pixel(0x080FFFF),
                                     colorref_to_pixel(0x0FF),
                                     colorref_to_pixel(0x080FF00),
                                     0};
    auto textured_in = [&](int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        for (int32_t y = y0; y < y1; ++y)
            for (int32_t x = x0; x < x1; ++x)
                if (std::ranges::find(flat_colours, framed_sink.at(x, y)) == std::end(flat_colours))
                    return true;
        return false;
    };
    const int32_t fw = framed_sink.width, fh = framed_sink.height;
    EXPECT_EQ(textured_in(0, 0, MARGIN, fh), v.left);
    EXPECT_EQ(textured_in(0, 0, fw, MARGIN), v.top);
    EXPECT_EQ(textured_in(fw - MARGIN, 0, fw, fh), v.right);
}

INSTANTIATE_TEST_SUITE_P(
    , NearFrames,
    ::testing::Values(NearView{"FrontNear", 450, 0.5, 0, 0, 0, TurnSide::left, false, true, false},
                      NearView{"SpunLeft", 450, -0.55, 0.1, 0, 0, TurnSide::left, true, true, true},
                      NearView{"Rolled", 520, 0, 0, 0.6, 0, TurnSide::left, false, true, true},
                      NearView{"CurlRight", 500, -0.4, 0, 0, 20000, TurnSide::right, true, true,
                               false},
                      NearView{"CurlLeft", 450, 0.5, 0, 0, 9000, TurnSide::left, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zembrik::test
