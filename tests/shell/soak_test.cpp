// A long headless run: automatic and cursor-driven ticks with grab modes switching.
// Every tick must present exactly one complete frame (the port copying only what
// changed), leave back_buffer equal to the snapshot, keep the view free of NaN, and
// allocate nothing.
#include "app_harness.h"
#include "author_files.h"
#include "fake_clip_decoder.h"
#include "tests/common/heap_block.h"

#ifdef ZEMBRIK_GLOBE_CLIP
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"

#include <filesystem>
#endif

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

// Allocation counters for the replaced operator new below. They are the one global
// state here, and only because the global allocator is global.
struct AllocationCount {
    uint64_t allocations = 0;
    int64_t live = 0;
};
AllocationCount g_count;

void* counted_alloc(std::size_t n) {
    ++g_count.allocations;
    ++g_count.live;
    return zembrik::test_heap::heap_block_alloc(n);
}

void* counted_aligned_alloc(std::size_t n, std::align_val_t a) {
    ++g_count.allocations;
    ++g_count.live;
    return zembrik::test_heap::heap_block_alloc(n, static_cast<std::size_t>(a));
}

void counted_free(void* p) {
    if (p == nullptr) return;
    --g_count.live;
    zembrik::test_heap::heap_block_free(p);
}

} // namespace

void* operator new(std::size_t n) {
    return counted_alloc(n);
}
void* operator new[](std::size_t n) {
    return counted_alloc(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    return counted_aligned_alloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return counted_aligned_alloc(n, a);
}
void operator delete(void* p) noexcept {
    counted_free(p);
}
void operator delete[](void* p) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    counted_free(p);
}

namespace zembrik::test {
namespace {

constexpr int TICKS = 100000;
constexpr int PHASE_TICKS = 2500;

bool view_is_finite(const ViewState& v) {
    for (double d : {v.tilt_angle, v.tilt_cos, v.tilt_sin, v.spin_angle, v.spin_cos, v.spin_sin,
                     v.roll_angle, v.roll_cos, v.roll_sin}) {
        if (!std::isfinite(d)) return false;
    }
    return true;
}

// The phases a long session goes through, in turn.
enum class Phase { automatic, roll, tilt_spin, zoom, zoom_after_leaving, idle };
constexpr Phase PHASES[] = {Phase::automatic, Phase::roll,      Phase::tilt_spin,
                            Phase::zoom,      Phase::automatic, Phase::zoom_after_leaving,
                            Phase::tilt_spin, Phase::idle};

void enter(HeadlessPort& p, Application& app, Phase phase) {
    if (app.shell.auto_spin == 1) p.click_button(AUTO_BUTTON_ID);
    if (app.grab.grab_active == 1) p.panel_mouse(MouseMessage::left_down, -40, -300);
    switch (phase) {
    case Phase::automatic:
        p.click_button(AUTO_BUTTON_ID);
        break;
    case Phase::roll:
        p.panel_mouse(MouseMessage::move, 10, 10);
        p.panel_mouse(MouseMessage::left_up, 10, 10);
        break;
    case Phase::tilt_spin:
        p.panel_mouse(MouseMessage::move, 125, 10);
        p.panel_mouse(MouseMessage::left_up, 125, 10);
        break;
    case Phase::zoom:
    case Phase::zoom_after_leaving:
        p.panel_mouse(MouseMessage::move, 10, 10);
        p.panel_mouse(MouseMessage::left_up, 10, 10);
        p.panel_mouse(MouseMessage::right_down, 500, 200);
        if (phase == Phase::zoom_after_leaving) {
            p.panel_mouse(MouseMessage::left_down, 500, 200);
        }
        break;
    case Phase::idle:
        break;
    }
}

// What went wrong first, kept without allocating so that the allocation and leak
// counts stay exact; reported after the run.
struct FirstFailure {
    const char* what = nullptr;
    int tick = -1;
};

TEST(Soak, HundredThousandTicksStayCompleteFiniteAndAllocationFree) {
    const int64_t live_before = g_count.live;
    FirstFailure first;
    uint64_t allocations_in_ticks = 0;
    uint64_t decodes = 0;
    int32_t code = -1;
    {
        FakeClipDecoder clip(50); // shorter than the loop: some ticks find no frame
        HeadlessConfig config;
        config.screen = {640, 480};
        // A small window keeps the run short; the cursor still roams the whole screen,
        // most of it off the overlay's area.
        config.created_overlay = rect_at(0, 0, 320, 240);
        config.decoder = &clip;
        HeadlessPort port(config);
        auto fail = [&](const char* what, int tick) {
            if (first.what == nullptr) first = {what, tick};
        };

        code = run_app(port, [&](HeadlessPort& p, Application& app) {
            p.set_recording(false);
            // The port copies only each present's changed rectangle; what it shows must
            // still be the whole frame (back_buffer holds it while it is presented).
            int tick = -1;
            p.on_present = [&](const DrawSurface& shown) {
                if (!same_pixels(shown, app.scene.back_buffer)) fail("a stale pixel shown", tick);
            };
            const uint64_t allocations_before = g_count.allocations;
            for (int i = 0; i < TICKS && first.what == nullptr; ++i) {
                tick = i;
                if (i % PHASE_TICKS == 0) {
                    enter(p, app, PHASES[(i / PHASE_TICKS) % std::size(PHASES)]);
                }
                uint64_t expected_frames = p.present_count() + 1;
                if (i % 997 == 0) {
                    p.move_slider(SliderRole::turn, (i * 37) % 31417);
                    p.move_slider(SliderRole::distance, 1100 + (i * 13) % 1901);
                    expected_frames += 2;
                }
                const double t = i * 0.013;
                p.set_cursor(static_cast<int32_t>(320 + 330 * std::sin(t)),
                             static_cast<int32_t>(240 + 250 * std::cos(t * 1.7)));
                if (!p.run_next_timer()) fail("no timer", i);
                if (p.present_count() != expected_frames) fail("frame count", i);
                if (!view_is_finite(app.scene.view)) fail("non-finite view", i);
                if (!same_pixels(app.scene.back_buffer, app.scene.desktop_snapshot)) {
                    fail("back_buffer differs from the snapshot", i);
                }
            }
            allocations_in_ticks = g_count.allocations - allocations_before;
            p.close_panel();
        });
        decodes = clip.decodes;
    }
    const int64_t live_after = g_count.live; // everything made for the run is released

    EXPECT_EQ(first.what, nullptr) << first.what << " at tick " << first.tick;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(allocations_in_ticks, 0u);
    EXPECT_GT(decodes, static_cast<uint64_t>(TICKS) / 2);
    EXPECT_EQ(live_after, live_before);
}

// Counts the polls, so the run below shows it polled while it allocated nothing.
class CountingFiles final : public FileAccess {
  public:
    FileStamp file_stamp(const char* path) override {
        ++stamps;
        return files.file_stamp(path);
    }
    bool read_file(const char* path, uint64_t max_bytes, std::vector<uint8_t>& out) override {
        return files.read_file(path, max_bytes, out);
    }
    StdFileAccess files;
    uint64_t stamps = 0;
};

TEST(Soak, WatchingAPageFileAndItsPictureAllocatesNothingPerTick) {
    constexpr int WATCHED_TICKS = 20000; // 800 s of the script's clock
    AuthorFolder folder;
    folder.write("page.txt", "<PAGES>1</PAGES>\n<BITMAP pic>art\\pic.png,16,8</BITMAP>\n"
                             "<IMAGE pic>1,100,100,200,200,0,NO</IMAGE>\n");
    folder.write("art/pic.png",
                 encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER));
    CountingFiles files;
    HeadlessConfig config;
    config.created_overlay = {0, 0, 320, 240};
    config.files = &files;
    HeadlessPort port(config);
    LaunchOptions options;
    options.publication_path = folder.path("page.txt");
    auto app = std::make_unique<Application>(port, options);
    ASSERT_TRUE(app->open_page_file());
    uint64_t allocations = 0, stamps = 0;
    port.script = [&](HeadlessPort& p) {
        p.set_recording(false);
        p.click_button(AUTO_BUTTON_ID);
        const uint64_t allocations_before = g_count.allocations;
        const uint64_t stamps_before = files.stamps;
        for (int i = 0; i < WATCHED_TICKS; ++i)
            p.run_next_timer();
        allocations = g_count.allocations - allocations_before;
        stamps = files.stamps - stamps_before;
        p.close_panel();
    };
    app->start_up();
    EXPECT_EQ(app->run(), 0);
    EXPECT_EQ(allocations, 0u);
    // Both files, about every RELOAD_POLL_MS: ten ticks apart.
    const uint64_t polls = WATCHED_TICKS * static_cast<uint64_t>(TICK_INTERVAL_MS) / RELOAD_POLL_MS;
    EXPECT_GE(stamps, 2 * (polls - 1));
    EXPECT_LE(stamps, 2 * (polls + 1));
}

#ifdef ZEMBRIK_GLOBE_CLIP
// The same with globe.avi through FFmpeg: one packet and three frames are kept from
// open to close and handed between each other, so a tick that decodes allocates
// nothing of ours. FFmpeg's own buffers come from malloc, which this does not count;
// the tick benchmark counts those.
TEST(Soak, TicksDecodingThroughFfmpegAllocateNothing) {
    constexpr int FFMPEG_TICKS = 3000; // the clip loops, so seeks back to its start too
    const auto previous_folder = std::filesystem::current_path();
    std::filesystem::current_path(std::filesystem::path(ZEMBRIK_GLOBE_CLIP).parent_path());
    uint64_t allocations_in_ticks = 0;
    ClipDecodeStats decoded;
    int32_t code = -1;
    {
        FfmpegClipDecoder decoder;
        HeadlessConfig config;
        config.decoder = &decoder;
        HeadlessPort port(config);
        code = run_app(port, [&](HeadlessPort& p, Application&) {
            p.set_recording(false);
            p.click_button(AUTO_BUTTON_ID);
            p.run_next_timer(); // the clip's clock starts
            const uint64_t allocations_before = g_count.allocations;
            for (int i = 0; i < FFMPEG_TICKS; ++i) {
                if (!p.run_next_timer()) break;
            }
            allocations_in_ticks = g_count.allocations - allocations_before;
            decoded = decoder.stats();
            p.close_panel();
        });
    }
    std::filesystem::current_path(previous_folder);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(allocations_in_ticks, 0u);
    // The ticks did decode: a new frame most ticks, and the loop's return to frame 0.
    EXPECT_GT(decoded.frames_decoded, static_cast<uint64_t>(FFMPEG_TICKS) / 2);
    EXPECT_GT(decoded.seeks, 1u);
}
#endif

} // namespace
} // namespace zembrik::test
