// draw_video_frame against a scripted decoder: which frame is asked for, the one-to-one
// top-left copy, and what the surface keeps when there is nothing to draw.
#include "render/frame.h"
#include "shell/video_clip.h"
#include "tests/video/test_clips.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace zembrik {
namespace {

// Pixel of a scripted frame: index, column and row packed, so every copy is traceable.
constexpr uint32_t scripted_pixel(uint32_t index, int32_t x, int32_t y) {
    // The column takes bits 0 to 8, the row bits 9 to 17 and the index the bits above, so columns
    // and rows must stay below 512; the widest frame here is 500. Index 1, column 5, row 7 gives
    // 0x40000 + 0xE00 + 5 = 0x40E05.
    return (index << 18) | (static_cast<uint32_t>(y) << 9) | static_cast<uint32_t>(x);
}

// Stands in for a real decoder: it paints frames by formula, records what it was asked, and can
// refuse to open or run out of frames. Tests read the public fields directly.
class ScriptedDecoder final : public ClipDecoder {
  public:
    ScriptedDecoder(int32_t width, int32_t height, uint32_t frames, bool bottom_up = false)
        : width_(width), height_(height), frames_(frames), bottom_up_(bottom_up),
          pixels_(static_cast<std::size_t>(width) * height) {}

    bool open(const char* file_name, int32_t crop_width, int32_t crop_height) override {
        opened_name = file_name;
        opened_crop = {crop_width, crop_height};
        return open_result;
    }
    // Follows open_result, so the reported failure agrees with what open returned as long as a
    // test sets the flag before opening.
    ClipFailure open_failure() const override {
        return {open_result ? ClipProblem::none : ClipProblem::not_avi, {}};
    }
    bool decode(uint32_t index, ClipFrame& out) override {
        // Recorded before the range check, so requests past the last frame are counted too.
        requested.push_back(index);
        if (index >= frames_) return false;
        for (int32_t y = 0; y < height_; ++y) {
            // Only the storage row is mirrored; the pixel value keeps the image row y, so both
            // layouts show the same picture. In 50 rows bottom-up, image row 0 is stored in row
            // 49.
            const int32_t row = bottom_up_ ? height_ - 1 - y : y;
            for (int32_t x = 0; x < width_; ++x) {
                pixels_[static_cast<std::size_t>(row) * width_ + x] = scripted_pixel(index, x, y);
            }
        }
        out.width = width_;
        out.height = height_;
        // The stride counts pixels and is added to go one image row down, hence negative for
        // bottom-up storage. At 100 x 50 the top row starts at 4900 and 49 steps of -100 end at 0.
        out.stride = bottom_up_ ? -width_ : width_;
        // Points into pixels_, which the next decode overwrites, so the frame must be used before
        // then.
        out.top_row =
            pixels_.data() + (bottom_up_ ? static_cast<std::size_t>(height_ - 1) * width_ : 0);
        return true;
    }
    void close() override { closed = true; }

    bool open_result = true;
    std::string opened_name;
    std::pair<int32_t, int32_t> opened_crop{0, 0};
    std::vector<uint32_t> requested;
    bool closed = false;

  private:
    int32_t width_, height_;
    uint32_t frames_;
    bool bottom_up_;
    std::vector<uint32_t> pixels_;
};

// Unpacked as a scripted pixel this would be index 42, row 486, column 495. No frame here has that
// many rows, so an untouched pixel cannot pass for a copied one.
constexpr uint32_t SENTINEL = 0x00ABCDEF;

// One tick's video work, as the tick handler runs it.
void tick(VideoClip& clip, ClipDecoder& decoder, DrawSurface& surface, uint32_t time_ms) {
    // The clock must start before it advances, and the frame is drawn last so that it is the one
    // this tick's time selects.
    start_video_clock(clip, time_ms);
    advance_video_clock(clip, time_ms);
    draw_video_frame(clip, decoder, surface);
}

TEST(VideoDraw, FirstFrameDrawnIsFrameOneAndTicksFollowTheClock) {
    ScriptedDecoder decoder(224, 172, 70);
    VideoClip clip;
    start_video(clip);
    open_video(clip, decoder);
    EXPECT_EQ(decoder.opened_name, "globe.avi");
    EXPECT_EQ(decoder.opened_crop, std::make_pair(224, 172)); // the inset, no more
    DrawSurface surface = test::make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, SENTINEL);
    tick(clip, decoder, surface, 777);
    ASSERT_EQ(decoder.requested, std::vector<uint32_t>{1});
    EXPECT_EQ(test::pixel_at(surface, 5, 7), scripted_pixel(1, 5, 7));
    for (uint32_t i = 1; i < 72; ++i)
        tick(clip, decoder, surface, 777 + 40 * i);
    // Entry i belongs to the tick 40 * i ms after the first. Entry 70 falls at 2800 ms, the full
    // loop of 70 frames, and restarts at frame 1; entry 71 is 40 ms past that restart, and 40 / 40
    // is 1 again.
    ASSERT_EQ(decoder.requested.size(), 72u);
    EXPECT_EQ(decoder.requested[1], 1u);
    EXPECT_EQ(decoder.requested[69], 69u);
    EXPECT_EQ(decoder.requested[70], 1u);
    EXPECT_EQ(decoder.requested[71], 1u);
    EXPECT_EQ(test::pixel_at(surface, 223, 171), scripted_pixel(1, 223, 171));
}

// The copy is one to one from the frame's top-left corner: frame row y lands on image
// row y of the surface. What the frame lacks, the surface keeps.
TEST(VideoDraw, CopiesTheTopLeftPartOneToOne) {
    struct Case {
        int32_t frame_width, frame_height;
        bool bottom_up;
    };
    const Case cases[] = {
        {224, 172, false}, {320, 240, false}, {320, 240, true}, {100, 50, false},
        {100, 50, true},   {224, 1, false},   {1, 172, false},  {500, 20, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame_width << "x" << c.frame_height
                                        << (c.bottom_up ? " bottom-up" : ""));
        ScriptedDecoder decoder(c.frame_width, c.frame_height, 70, c.bottom_up);
        VideoClip clip;
        start_video(clip);
        open_video(clip, decoder);
        DrawSurface surface = test::make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, SENTINEL);
        tick(clip, decoder, surface, 0);
        // Every pixel of the inset is compared, so both a missed copy and a write beyond a smaller
        // frame show up. For 100 x 50, column 99 of row 49 is the last one copied.
        for (int32_t y = 0; y < VIDEO_HEIGHT; ++y) {
            for (int32_t x = 0; x < VIDEO_WIDTH; ++x) {
                const bool inside = x < c.frame_width && y < c.frame_height;
                ASSERT_EQ(test::pixel_at(surface, x, y),
                          inside ? scripted_pixel(1, x, y) : SENTINEL)
                    << "at " << x << "," << y;
            }
        }
    }
}

// A surface smaller than the inset (or none at all) gets only what fits.
TEST(VideoDraw, NeverWritesOutsideTheSurface) {
    ScriptedDecoder decoder(320, 240, 70);
    VideoClip clip;
    start_video(clip);
    open_video(clip, decoder);
    DrawSurface small = test::make_surface(30, 20, SENTINEL);
    tick(clip, decoder, small, 0);
    EXPECT_EQ(test::pixel_at(small, 0, 0), scripted_pixel(1, 0, 0));
    EXPECT_EQ(test::pixel_at(small, 29, 19), scripted_pixel(1, 29, 19));
    // The clip still has its stream and stands at frame 1, so the lack of pixels is the one reason
    // not to draw.
    DrawSurface none;
    draw_video_frame(clip, decoder, none); // must simply do nothing
    EXPECT_EQ(none.pixels, nullptr);
}

TEST(VideoDraw, WithoutAStreamNothingIsAskedOrDrawn) {
    ScriptedDecoder decoder(224, 172, 70);
    // Must be set before open_video, which learns from the result of open whether there is a
    // stream.
    decoder.open_result = false;
    VideoClip clip;
    start_video(clip);
    open_video(clip, decoder);
    EXPECT_FALSE(clip.has_stream);
    DrawSurface surface = test::make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, SENTINEL);
    for (uint32_t i = 0; i < 10; ++i)
        tick(clip, decoder, surface, 40 * i);
    EXPECT_TRUE(decoder.requested.empty());
    for (uint32_t p : surface.owned)
        ASSERT_EQ(p, SENTINEL);
}

// A clip of 30 frames: from frame 30 on there is nothing to draw, and the surface keeps
// frame 29 until the loop comes round to frame 1 again.
TEST(VideoDraw, ShortClipKeepsItsLastFrame) {
    ScriptedDecoder decoder(224, 172, 30);
    VideoClip clip;
    start_video(clip);
    open_video(clip, decoder);
    DrawSurface surface = test::make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, SENTINEL);
    uint32_t t = 0;
    for (int i = 0; i < 30; ++i, t += 40)
        tick(clip, decoder, surface, t);
    // The thirtieth tick comes 29 * 40 = 1160 ms after the first, which selects the last frame the
    // decoder has.
    ASSERT_EQ(clip.frame_index, 29u);
    // These ticks run from 1200 to 2760 ms and select frames 30 to 69. The decoder refuses each of
    // them, and the clock moves on regardless.
    for (int i = 0; i < 40; ++i, t += 40) {
        tick(clip, decoder, surface, t);
        ASSERT_EQ(test::pixel_at(surface, 10, 10), scripted_pixel(29, 10, 10)) << clip.frame_index;
    }
    // At 2800 ms the loop is complete, so the clock restarts and a frame the decoder has is drawn
    // again.
    tick(clip, decoder, surface, t);
    EXPECT_EQ(clip.frame_index, 1u);
    EXPECT_EQ(test::pixel_at(surface, 10, 10), scripted_pixel(1, 10, 10));
}

TEST(VideoDraw, CloseClosesTheDecoderAndStopsDrawing) {
    ScriptedDecoder decoder(224, 172, 70);
    VideoClip clip;
    start_video(clip);
    open_video(clip, decoder);
    DrawSurface surface = test::make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, SENTINEL);
    close_video(clip, decoder);
    EXPECT_TRUE(decoder.closed);
    // The decoder could still serve frame 1, so an empty request list shows that closing the clip
    // is what stops the drawing.
    tick(clip, decoder, surface, 0);
    EXPECT_TRUE(decoder.requested.empty());
    EXPECT_EQ(test::pixel_at(surface, 0, 0), SENTINEL);
}

} // namespace
} // namespace zembrik
