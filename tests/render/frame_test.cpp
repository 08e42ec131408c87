#include "render/frame.h"

#include "render/page_composition.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <set>

namespace zembrik::test {
namespace {

constexpr uint32_t DESKTOP = 0x203040;
constexpr uint32_t VIDEO = 0x10C020;
constexpr uint32_t PAPER = 0xF3F3F3;
// Written out rather than taken from the renderer, so a changed constant shows.
constexpr uint32_t OUTLINE = 0x444444; // the sheet's one-pixel edge: 0x44 in every channel
// The video frame's place in page_surface, where the curl takes it from.
constexpr int32_t INSET_LEFT = 40, INSET_TOP = 50, INSET_WIDTH = 224, INSET_HEIGHT = 172;
constexpr uint32_t BOX_1 = colorref_to_pixel(0x080FFFF);

class Frames : public ::testing::Test {
  protected:
    void SetUp() override {
        set_desktop(*scene, DESKTOP);
        std::ranges::fill(scene->video_surface.span(), VIDEO);
    }
    bool back_buffer_is_snapshot() const {
        return std::ranges::equal(scene->back_buffer.span(), scene->desktop_snapshot.span());
    }
    EmbeddedBitmaps bitmaps;
    std::unique_ptr<Scene> scene = make_embedded_scene(bitmaps);
    CopySink sink;
};

TEST_F(Frames, StartViewPlacesSheetAndVideoInset) {
    paint_frame(*scene, sink);
    const ScreenPoint sheet[4] = {{219, 164}, {805, 164}, {805, 604}, {219, 604}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(scene->geometry.page_quad.s[i], sheet[i]) << i;
    WorldQuad video = scene->geometry.video_quad;
    project_quad(scene->view, video);
    const ScreenPoint inset[4] = {{258, 189}, {512, 189}, {512, 384}, {258, 384}};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(video.s[i], inset[i]) << i;

    ASSERT_EQ(sink.presents, 1);
    ASSERT_EQ(sink.width, 1024);
    ASSERT_EQ(sink.height, 768);
    EXPECT_EQ(sink.at(100, 100), DESKTOP);
    EXPECT_EQ(sink.at(218, 300), DESKTOP);
    EXPECT_EQ(sink.at(219, 300), OUTLINE);
    EXPECT_EQ(sink.at(795, 594), PAPER); // a corner of the page without elements
    EXPECT_EQ(sink.at(400, 300), VIDEO); // inside the inset
    EXPECT_EQ(sink.at(541, 193), BOX_1); // the first box, right of the inset
    EXPECT_EQ(sink.at(100, 700), DESKTOP);
}

TEST_F(Frames, VideoInsetIsSolidInsideItsCorners) {
    // Inset corners (258, 189)..(512, 384). Lines are three pixels thick and reach
    // up from their row, and the last one sits a little short of the bottom edge, so
    // the video covers columns 259..512 and rows 186..380; paper lies around it.
    paint_frame(*scene, sink);
    for (int32_t y = 186; y <= 380; y += 3)
        for (int32_t x = 259; x <= 512; x += 3)
            ASSERT_EQ(sink.at(x, y), VIDEO) << x << "," << y;
    for (const ScreenPoint p : {ScreenPoint{257, 300}, ScreenPoint{514, 300}, ScreenPoint{300, 184},
                                ScreenPoint{300, 382}})
        EXPECT_EQ(sink.at(p.x, p.y), PAPER) << p.x << "," << p.y;
}

// What each face and turn puts on the screen.
struct FrameCase {
    const char* name;
    bool back;
    int32_t turn;
};

class FrameCases : public Frames, public ::testing::WithParamInterface<FrameCase> {
  protected:
    // Renders the case and returns the set of colours presented.
    std::set<uint32_t> render() {
        if (GetParam().back) set_spin_angle(scene->view, std::numbers::pi);
        scene->view.turn_angle = GetParam().turn;
        paint_frame(*scene, sink);
        return {sink.pixels.begin(), sink.pixels.end()};
    }
};

TEST_P(FrameCases, BackBufferIsTheSnapshotAfterEveryFrame) {
    for (int i = 0; i < 3; ++i) {
        render();
        EXPECT_TRUE(back_buffer_is_snapshot()) << "frame " << i;
        EXPECT_NE(sink.pixels, std::vector<uint32_t>(scene->desktop_snapshot.span().begin(),
                                                     scene->desktop_snapshot.span().end()));
    }
    EXPECT_EQ(sink.presents, 3);
}

TEST_P(FrameCases, FrontShowsElementsBackShowsOnlyPaper) {
    const std::set<uint32_t> colours = render();
    EXPECT_TRUE(colours.contains(PAPER));
    EXPECT_TRUE(colours.contains(OUTLINE));
    if (GetParam().back) {
        EXPECT_EQ(colours, (std::set<uint32_t>{DESKTOP, PAPER, OUTLINE}));
        EXPECT_TRUE(scene->composition.first_composition); // never composed
    } else {
        EXPECT_TRUE(colours.contains(BOX_1));
        EXPECT_TRUE(colours.contains(VIDEO));
        EXPECT_GT(colours.size(), 1000u); // the two pictures
        EXPECT_FALSE(scene->composition.first_composition);
    }
}

TEST_P(FrameCases, TurnedFramesCopyTheVideoIntoPageSurface) {
    render();
    const DrawSurface& page = scene->page_surface;
    const bool turned = GetParam().turn != 0;
    const int32_t right = INSET_LEFT + INSET_WIDTH, bottom = INSET_TOP + INSET_HEIGHT;
    for (int32_t y = INSET_TOP; y < bottom; ++y)
        for (int32_t x = INSET_LEFT; x < right; ++x)
            ASSERT_EQ(pixel(page, x, y) == VIDEO, turned) << x << "," << y;
    // Nothing of it lands on the ring of pixels around.
    for (int32_t y = INSET_TOP - 1; y <= bottom; ++y) {
        EXPECT_NE(pixel(page, INSET_LEFT - 1, y), VIDEO) << y;
        EXPECT_NE(pixel(page, right, y), VIDEO) << y;
    }
    for (int32_t x = INSET_LEFT - 1; x <= right; ++x) {
        EXPECT_NE(pixel(page, x, INSET_TOP - 1), VIDEO) << x;
        EXPECT_NE(pixel(page, x, bottom), VIDEO) << x;
    }
}

INSTANTIATE_TEST_SUITE_P(, FrameCases,
                         ::testing::Values(FrameCase{"FrontFlat", false, 0},
                                           FrameCase{"FrontTurned", false, 10000},
                                           FrameCase{"BackFlat", true, 0},
                                           FrameCase{"BackTurned", true, 10000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixels that differ between two frames.
std::vector<std::pair<int32_t, int32_t>> differences(const CopySink& a, const CopySink& b) {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t y = 0; y < a.height; ++y)
        for (int32_t x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) out.emplace_back(x, y);
    return out;
}

TEST_F(Frames, FrontTurnedDrawsTheCurledHalfOverTheFlatPage) {
    paint_frame(*scene, sink);
    // Below a quarter turn the half stands out over the left of the spine (overlay
    // x 512), beyond it over the right; either side's columns may be shown.
    const struct {
        TurnSide side;
        int32_t turn;
        bool left;
    } cases[] = {{TurnSide::left, 10000, true},
                 {TurnSide::right, 10000, true},
                 {TurnSide::left, 25000, false},
                 {TurnSide::right, 25000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "side " << static_cast<int>(c.side) << " turn " << c.turn);
        scene->view.turn_side = c.side;
        scene->view.turn_angle = c.turn;
        CopySink turned;
        paint_frame(*scene, turned);
        const auto changed = differences(sink, turned);
        ASSERT_FALSE(changed.empty());
        // Rising toward the viewer, the half reaches above the flat sheet's top edge.
        int32_t above = 0;
        for (auto [x, y] : changed) {
            if (y < 164) ++above;
            if (c.left) {
                ASSERT_LE(x, 515) << x << "," << y;
            } else {
                ASSERT_GE(x, 509) << x << "," << y;
            }
        }
        EXPECT_GT(above, 0);
    }
}

TEST_F(Frames, BackTurnedLaysTheSheetOverTheCurledHalf) {
    set_spin_angle(scene->view, std::numbers::pi);
    paint_frame(*scene, sink);
    // Seen at a slant from behind, the half standing up from the front face sticks out
    // beside the narrowed sheet.
    const double spins[] = {std::numbers::pi, std::numbers::pi - 1.2, std::numbers::pi + 1.2};
    for (const double spin : spins) {
        SCOPED_TRACE(spin);
        set_spin_angle(scene->view, spin);
        scene->view.turn_angle = 0;
        CopySink flat, turned;
        paint_frame(*scene, flat);
        scene->view.turn_angle = 15708;
        paint_frame(*scene, turned);
        // Wherever the flat sheet lies (paper or outline), the turned frame shows it too.
        for (int32_t y = 0; y < flat.height; ++y)
            for (int32_t x = 0; x < flat.width; ++x) {
                if (flat.at(x, y) != DESKTOP) {
                    ASSERT_EQ(turned.at(x, y), flat.at(x, y)) << x << "," << y;
                }
            }
        if (spin != std::numbers::pi) {
            EXPECT_FALSE(differences(flat, turned).empty());
        }
    }
}

TEST_F(Frames, PageSurfaceWaitsForTheFirstFrontFacingFrame) {
    set_spin_angle(scene->view, std::numbers::pi);
    for (int i = 0; i < 3; ++i)
        paint_frame(*scene, sink);
    EXPECT_TRUE(std::ranges::all_of(scene->page_surface.span(), [](uint32_t p) { return p == 0; }));
    // Turned while still from the back: only the video enters it.
    scene->view.turn_angle = 5000;
    paint_frame(*scene, sink);
    EXPECT_EQ(pixel(scene->page_surface, 5, 5), 0u);
    EXPECT_EQ(pixel(scene->page_surface, INSET_LEFT, INSET_TOP), VIDEO);

    set_spin_angle(scene->view, 0.0);
    paint_frame(*scene, sink);
    EXPECT_EQ(pixel(scene->page_surface, 5, 5), PAPER);
    EXPECT_EQ(pixel(scene->page_surface, 330, 30), BOX_1);
}

TEST_F(Frames, MissingVideoSurfaceDrawsNoInset) {
    release_surface(scene->video_surface);
    scene->view.turn_angle = 8000;
    paint_frame(*scene, sink);
    EXPECT_EQ(sink.at(400, 300), PAPER);
    EXPECT_TRUE(back_buffer_is_snapshot());
}

} // namespace
} // namespace zembrik::test
