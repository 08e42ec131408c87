// The video clock: which frame each tick shows, for exact, coarse and stalled timers
// and across the millisecond counter's wrap-around.
#include "shell/video_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace zembrik {
namespace {

// Runs `ticks` ticks `interval` ms apart from `start_ms`, as the tick handler does
// (clock start, then advance), and returns the frame index after each.
std::vector<uint32_t> run_ticks(uint32_t start_ms, uint32_t interval, int ticks) {
    VideoClip clip;
    start_video(clip);
    std::vector<uint32_t> frames;
    uint32_t now = start_ms;
    for (int i = 0; i < ticks; ++i, now += interval) {
        start_video_clock(clip, now);
        advance_video_clock(clip, now);
        frames.push_back(clip.frame_index);
    }
    return frames;
}

TEST(VideoClock, StartsAtFrameZeroUntilTheFirstTick) {
    VideoClip clip;
    clip.frame_index = 12;
    start_video(clip);
    EXPECT_EQ(clip.frame_index, 0u);
    EXPECT_STREQ(clip.file_name, "globe.avi");
    EXPECT_EQ(clip.frames_per_second, 25u);
    EXPECT_EQ(clip.loop_frames, 70u);
}

TEST(VideoClock, ClockStartsOnTheFirstTickOnly) {
    VideoClip clip;
    start_video(clip);
    start_video_clock(clip, 5000);
    EXPECT_EQ(clip.clock_start, 5000u);
    EXPECT_EQ(clip.frame_index, 1u);
    advance_video_clock(clip, 5400);
    start_video_clock(clip, 9999);
    EXPECT_EQ(clip.clock_start, 5000u);
    EXPECT_EQ(clip.frame_index, 10u);
}

// 40 ms ticks: 1, 1, 2, ..., 69, then 1, 1, 2, ... again: 70 ticks a cycle. The same
// wherever the counter stands, including just before it wraps to 0.
TEST(VideoClock, ExactTicksLoopOverSeventyTicks) {
    for (uint32_t start : {0u, 1000u, 0xFFFFFFFFu - 1000u, 0xFFFFFFFFu - 39u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(start);
        const std::vector<uint32_t> frames = run_ticks(start, 40, 3 * 70 + 5);
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const uint32_t expected = i % 70 == 0 ? 1u : static_cast<uint32_t>(i % 70);
            ASSERT_EQ(frames[i], expected) << "tick " << i;
        }
    }
}

// Coarser timers skip frames so that the clip keeps its speed.
TEST(VideoClock, CoarseTicksSkipFrames) {
    struct Case {
        uint32_t interval;
        std::vector<uint32_t> first_frames;
    };
    const Case cases[] = {
        {100, {1, 2, 5, 7, 10, 12, 15, 17, 20, 22}},
        {55, {1, 1, 2, 4, 5, 6, 8, 9, 11, 12}},
        {1000, {1, 25, 50, 1, 25, 50, 1}}, // 75 frames' worth restarts at once
        // A timer a little fast still moves the clip on.
        {39, {1, 1, 1, 2, 3, 4, 5, 6, 7, 8}},
        {20, {1, 1, 1, 1, 2, 2, 3, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.interval);
        for (uint32_t start : {200u, 0xFFFFFFFFu - 150u}) {
            EXPECT_EQ(run_ticks(start, c.interval, static_cast<int>(c.first_frames.size())),
                      c.first_frames);
        }
    }
}

// Whatever the intervals, no tick after the first shows frame 0 or loop_frames or more,
// and between restarts the frame is the elapsed time in 40 ms steps.
TEST(VideoClock, IrregularTicksStayInRangeAndKeepSpeed) {
    VideoClip clip;
    start_video(clip);
    uint32_t now = 0xFFFFFFFFu - 5000u;
    uint32_t seed = 12345;
    start_video_clock(clip, now);
    for (int i = 0; i < 5000; ++i) {
        seed = seed * 1664525u + 1013904223u;
        now += (seed >> 24) % 130; // 0..129 ms, sometimes two ticks in one millisecond
        const uint32_t before_start = clip.clock_start;
        advance_video_clock(clip, now);
        ASSERT_GE(clip.frame_index, 1u);
        ASSERT_LT(clip.frame_index, 70u);
        if (clip.clock_start == before_start) {
            ASSERT_EQ(clip.frame_index, std::max(1u, (now - before_start) / 40));
        } else {
            ASSERT_EQ(clip.clock_start, now);
            ASSERT_EQ(clip.frame_index, 1u);
        }
    }
}

TEST(VideoClock, StalledTimerRestartsAtFrameOne) {
    VideoClip clip;
    start_video(clip);
    start_video_clock(clip, 100);
    advance_video_clock(clip, 100 + 69 * 40 + 39);
    EXPECT_EQ(clip.frame_index, 69u);
    advance_video_clock(clip, 100 + 60000);
    EXPECT_EQ(clip.frame_index, 1u);
    EXPECT_EQ(clip.clock_start, 100u + 60000u);
}

} // namespace
} // namespace zembrik
