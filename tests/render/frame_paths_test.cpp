// Whole frames drawn by the line engine's general path alone equal the frames its fast
// paths draw, in views that take each of them: the flat sheet's level images and video,
// an upright curl, leaning curls (lines mostly across, walked one by one, or mostly down
// the rows, walked as a band) and quads in perspective, close to the viewer.
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zembrik::test {
namespace {

struct PathsView {
    const char* name;
    int32_t distance;
    bool turned_about; // spin, tilt and roll set; else the start-up angles
    double spin, tilt, roll;
    int32_t turn;
    TurnSide side;
    uint32_t expected_paths; // the fast paths the frame must take
};

std::unique_ptr<Scene> scene_in(BitmapLibrary& bitmaps, const PathsView& v, uint32_t paths_off) {
    auto scene = std::make_unique<Scene>();
    scene->overlay_width = 1024;
    scene->overlay_height = 768;
    set_up_scene(*scene, embedded_publication(), bitmaps);
    scene->view.view_distance = v.distance;
    if (v.turned_about) {
        set_spin_angle(scene->view, v.spin);
        set_tilt_angle(scene->view, v.tilt);
        set_roll_angle(scene->view, v.roll);
    }
    scene->view.turn_angle = v.turn;
    scene->view.turn_side = v.side;
    scene->raster.paths_off = paths_off;
    return scene;
}

class FramePaths : public ::testing::TestWithParam<PathsView> {};

TEST_P(FramePaths, TheGeneralPathDrawsTheFramesTheFastPathsDraw) {
    const PathsView& v = GetParam();
    EmbeddedBitmaps bitmaps;
    auto fast = scene_in(bitmaps, v, 0);
    auto general = scene_in(bitmaps, v, ALL_FAST_PATHS);
    CopySink fast_sink, general_sink;
    // The turned half shows page_surface, which the first front-facing frame fills.
    for (int frame = 0; frame < 2; ++frame) {
        paint_frame(*fast, fast_sink);
        paint_frame(*general, general_sink);
    }
    EXPECT_EQ(fast->raster.paths_taken & v.expected_paths, v.expected_paths);
    EXPECT_EQ(general->raster.paths_taken & ALL_FAST_PATHS, 0u);
    EXPECT_EQ(fast->raster.last_texel, general->raster.last_texel);
    ASSERT_EQ(fast_sink.pixels.size(), general_sink.pixels.size());
    for (int32_t y = 0; y < 768; ++y)
        for (int32_t x = 0; x < 1024; ++x)
            ASSERT_EQ(fast_sink.at(x, y), general_sink.at(x, y)) << x << "," << y;
}

constexpr uint32_t UPRIGHT = path_bit(LinePath::upright_band);
constexpr uint32_t LEANING = path_bit(LinePath::column_band);
constexpr uint32_t ACROSS = path_bit(LinePath::across_band);
constexpr uint32_t LEVEL = path_bit(LinePath::level_rows);
constexpr uint32_t LINES = path_bit(LinePath::line_by_line);

INSTANTIATE_TEST_SUITE_P(
    , FramePaths,
    ::testing::Values(
        PathsView{"Start", 1024, false, 0, 0, 0, 0, TurnSide::left, LEVEL},
        PathsView{"TurnedUpright", 1024, false, 0, 0, 0, 15708, TurnSide::left, LEVEL | UPRIGHT},
        PathsView{"TurnedLeaning", 1024, true, 1.6, 0.1, -0.6, 15708, TurnSide::left, ACROSS},
        PathsView{"NearLeaning", 1500, true, 0.7, 0.3, -1.2, 9000, TurnSide::right,
                  LEANING | LINES},
        PathsView{"CloseUpright", 450, false, 0.5, 0, 0, 9000, TurnSide::left, LEVEL | UPRIGHT}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace zembrik::test
