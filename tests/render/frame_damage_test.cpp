// Frames reset back_buffer only where they drew and tell the sink which rectangle
// changed since the frame it got before. A sink that copies only that rectangle into a
// window it keeps must hold exactly the frame, and back_buffer must be the snapshot again after
// every frame, through a run of views that grow, shrink, turn, flip and leave the
// screen.
#include "render/frame.h"

#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "tests/render/scene_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <numbers>

namespace zembrik::test {
namespace {

// A window that keeps its contents between frames and takes only the changed
// rectangle; `frame` is the whole frame, for comparison.
class RectSink final : public FrameSink {
  public:
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height) override {
        take_frame(back_buffer);
        window = frame;
        changed = {0, 0, width, height};
        ++full_presents;
    }
    void present_changed(const DrawSurface& back_buffer, int32_t width, int32_t height,
                         Rect rect) override {
        take_frame(back_buffer);
        ASSERT_EQ(width, back_buffer.width);
        ASSERT_EQ(height, back_buffer.height);
        ASSERT_TRUE(0 <= rect.left && rect.left <= rect.right && rect.right <= width);
        ASSERT_TRUE(0 <= rect.top && rect.top <= rect.bottom && rect.bottom <= height);
        if (window.empty()) window.assign(frame.size(), 0xFFFFFFFFu); // nothing shown yet
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            const std::size_t at = storage_index(width, height, rect.left, y);
            std::memcpy(window.data() + at, frame.data() + at,
                        static_cast<std::size_t>(rect.right - rect.left) * 4);
        }
        changed = rect;
    }
    std::vector<uint32_t> frame, window;
    Rect changed;
    int full_presents = 0;

  private:
    void take_frame(const DrawSurface& b) { frame.assign(b.pixels, b.pixels + b.pixel_count()); }
};

struct View {
    const char* what;
    double spin;
    int32_t distance;
    int32_t turn;
    TurnSide side;
};

// In order: each frame is compared with the one before it.
constexpr View VIEWS[] = {
    {"start", 0.0, 1024, 0, TurnSide::left},
    {"closer: a bigger sheet", 0.0, 700, 0, TurnSide::left},
    {"far: a small sheet, the old rows must be repainted", 0.0, 6000, 0, TurnSide::left},
    {"spun a little", 0.4, 1500, 0, TurnSide::left},
    {"turned left half", 0.4, 1500, 12000, TurnSide::left},
    {"turned right half", -0.3, 1200, 20000, TurnSide::right},
    {"back facing", std::numbers::pi, 1024, 0, TurnSide::left},
    {"back facing, turned", std::numbers::pi + 0.2, 900, 15000, TurnSide::left},
    {"back facing, the curl past the sheet's side", std::numbers::pi - 0.8, 900, 25000,
     TurnSide::left},
    {"very close: past the screen", 0.1, 400, 0, TurnSide::left},
    {"edge on", std::numbers::pi / 2, 1024, 0, TurnSide::left},
    {"far again", 0.0, 20000, 3000, TurnSide::right},
    {"start again", 0.0, 1024, 0, TurnSide::left},
};

class FrameDamage : public ::testing::Test {
  protected:
    void SetUp() override {
        // A desktop with detail, so a row reset from the wrong place shows.
        DrawSurface desktop;
        create_surface(desktop, scene->overlay_width, scene->overlay_height);
        for (std::size_t i = 0; i < desktop.pixel_count(); ++i)
            desktop.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFFu;
        set_desktop(*scene, desktop);
        for (std::size_t i = 0; i < scene->video_surface.pixel_count(); ++i)
            scene->video_surface.pixels[i] = 0x00300000u + static_cast<uint32_t>(i);
    }
    void set_view(const View& v) {
        set_spin_angle(scene->view, v.spin);
        scene->view.view_distance = v.distance;
        scene->view.turn_angle = v.turn;
        scene->view.turn_side = v.side;
    }
    bool back_buffer_is_snapshot() const {
        return std::ranges::equal(scene->back_buffer.span(), scene->desktop_snapshot.span());
    }
    EmbeddedBitmaps bitmaps;
    std::unique_ptr<Scene> scene = make_embedded_scene(bitmaps);
};

TEST_F(FrameDamage, ChangedRectangleCarriesEveryChangeAndTheResetRestoresTheSnapshot) {
    RectSink sink;
    bool some_rows_skipped = false, some_columns_skipped = false;
    for (const View& v : VIEWS) {
        set_view(v);
        paint_frame(*scene, sink);
        ASSERT_EQ(sink.window, sink.frame) << v.what;
        ASSERT_TRUE(back_buffer_is_snapshot()) << v.what;
        some_rows_skipped |= sink.changed.bottom - sink.changed.top < scene->overlay_height;
        some_columns_skipped |= sink.changed.right - sink.changed.left < scene->overlay_width;
    }
    EXPECT_EQ(sink.full_presents, 0);
    // The far sheets cover a small part of the screen: only their part goes.
    EXPECT_TRUE(some_rows_skipped);
    EXPECT_TRUE(some_columns_skipped);
}

TEST_F(FrameDamage, FirstFrameOfASinkChangesEverything) {
    paint_frame(*scene, *std::make_unique<RectSink>()); // a sink that then goes away
    set_view(VIEWS[2]);
    RectSink fresh;
    paint_frame(*scene, fresh);
    EXPECT_EQ(fresh.changed.left, 0);
    EXPECT_EQ(fresh.changed.top, 0);
    EXPECT_EQ(fresh.changed.right, scene->overlay_width);
    EXPECT_EQ(fresh.changed.bottom, scene->overlay_height);
    EXPECT_EQ(fresh.window, fresh.frame);
    paint_frame(*scene, fresh); // the same view again: only the sheet's part
    EXPECT_GT(fresh.changed.left, 0);
    EXPECT_GT(fresh.changed.top, 0);
    EXPECT_LT(fresh.changed.right, scene->overlay_width);
    EXPECT_LT(fresh.changed.bottom, scene->overlay_height);
    EXPECT_EQ(fresh.window, fresh.frame);
}

TEST_F(FrameDamage, EachSinkGetsTheChangesSinceItsOwnLastFrame) {
    // Sink a misses the frames that b shows; its next rectangle must still bring its window
    // from its own last frame (the start view) to the new one.
    RectSink a, b;
    set_view(VIEWS[0]);
    paint_frame(*scene, a);
    set_view(VIEWS[1]);
    paint_frame(*scene, b);
    set_view(VIEWS[8]);
    paint_frame(*scene, b);
    set_view(VIEWS[2]);
    paint_frame(*scene, a);
    EXPECT_EQ(a.window, a.frame);
    EXPECT_TRUE(back_buffer_is_snapshot());
}

TEST_F(FrameDamage, SinksWithoutRectanglesGetTheWholeFrame) {
    CopySink plain; // overrides only present
    for (const View& v : {VIEWS[0], VIEWS[2], VIEWS[4]}) {
        set_view(v);
        paint_frame(*scene, plain);
        RectSink reference; // a first frame: everything
        set_view(v);
        paint_frame(*scene, reference);
        EXPECT_EQ(plain.pixels, reference.frame) << v.what;
    }
    EXPECT_EQ(plain.presents, 3);
}

TEST_F(FrameDamage, OverlaySmallerThanTheSurfacesPresentsAndResetsTheOverlayWhole) {
    // Sizes that disagree are outside the tracked case: the whole overlay area is
    // presented and reset as before, whatever the damage says.
    scene->overlay_width = 800;
    scene->overlay_height = 600;
    RectSink sink;
    paint_frame(*scene, sink);
    EXPECT_EQ(sink.full_presents, 1);
    const DrawSurface& back = scene->back_buffer;
    for (int32_t y = 0; y < 600; y += 7)
        for (int32_t x = 0; x < 800; x += 7)
            ASSERT_EQ(pixel(back, x, y), pixel(scene->desktop_snapshot, x, y)) << x << "," << y;
}

} // namespace
} // namespace zembrik::test
