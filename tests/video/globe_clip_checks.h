#pragma once
// Checks that every decoder must pass on the generated globe clip, whatever library
// reads it. Call them inside ASSERT_NO_FATAL_FAILURE: a failed step stops the test.
#include "render/frame.h"
#include "resources/globe/globe_render.h"
#include "shell/video_clip.h"
#include "tests/video/test_clips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zembrik::test {

// The clip at path, decoded through the whole inset path, must hold the very pixels the
// generator computes, cropped to the inset.
inline void expect_globe_clip_matches_the_generator(ClipDecoder& decoder, const char* path) {
    VideoClip clip;
    start_video(clip);
    clip.file_name = path;
    open_video(clip, decoder);
    ASSERT_TRUE(clip.has_stream);
    std::vector<uint32_t> expected(static_cast<std::size_t>(GLOBE_CLIP_WIDTH) * GLOBE_CLIP_HEIGHT);
    DrawSurface surface = make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, 0);
    for (uint32_t index : {1u, 2u, 35u, 69u, 1u}) {
        SCOPED_TRACE(index);
        clip.frame_index = index;
        draw_video_frame(clip, decoder, surface);
        render_globe_frame(index, GLOBE_CLIP_WIDTH, GLOBE_CLIP_HEIGHT, expected);
        for (int32_t y = 0; y < VIDEO_HEIGHT; ++y) {
            for (int32_t x = 0; x < VIDEO_WIDTH; ++x) {
                ASSERT_EQ(pixel_at(surface, x, y),
                          expected[static_cast<std::size_t>(y) * GLOBE_CLIP_WIDTH + x])
                    << "at " << x << "," << y;
            }
        }
    }
}

// With the globe clip open: frame 0 comes cropped to the inset.
inline void expect_first_frame_cropped_to_the_inset(ClipDecoder& decoder) {
    ClipFrame frame;
    ASSERT_TRUE(decoder.decode(0, frame));
    EXPECT_EQ(frame.width, VIDEO_WIDTH);
    EXPECT_EQ(frame.height, VIDEO_HEIGHT);
    EXPECT_GE(frame.stride, frame.width);
}

// With the globe clip open: the last frame decodes, none past it does, the decoder
// stays usable after such a request, and after a close nothing decodes.
inline void expect_nothing_past_the_end(ClipDecoder& decoder) {
    ClipFrame frame;
    EXPECT_TRUE(decoder.decode(GLOBE_CLIP_FRAMES - 1, frame));
    EXPECT_FALSE(decoder.decode(GLOBE_CLIP_FRAMES, frame));
    EXPECT_FALSE(decoder.decode(0xFFFFFFFFu, frame));
    EXPECT_TRUE(decoder.decode(3, frame)); // still usable afterwards
    decoder.close();
    EXPECT_FALSE(decoder.decode(3, frame));
}

} // namespace zembrik::test
