// The FFmpeg decoder on the generated globe clip and on FFmpeg-encoded clips: exact
// pixels, frame k whatever the key-frame layout, forward decoding between ticks, and the
// bounded buffer.
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "platform/ffmpeg/ffmpeg_clip_encoder.h"
#include "tests/video/globe_clip_checks.h"
#include "tests/video/test_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace zembrik {
namespace {

TEST(FfmpegDecoder, GlobeClipMatchesTheGenerator) {
    FfmpegClipDecoder decoder;
    ASSERT_NO_FATAL_FAILURE(
        test::expect_globe_clip_matches_the_generator(decoder, ZEMBRIK_GLOBE_CLIP));
    // The globe turns: frames differ at its centre.
    ClipFrame a, b;
    ASSERT_TRUE(decoder.decode(1, a));
    const uint32_t centre_1 = a.top_row[86 * a.stride + 112];
    ASSERT_TRUE(decoder.decode(30, b));
    EXPECT_NE(centre_1, b.top_row[86 * b.stride + 112]);
}

TEST(FfmpegDecoder, ReportsTheCroppedFrameAndNothingPastTheEnd) {
    FfmpegClipDecoder decoder;
    ASSERT_TRUE(decoder.open(ZEMBRIK_GLOBE_CLIP, VIDEO_WIDTH, VIDEO_HEIGHT));
    ASSERT_NO_FATAL_FAILURE(test::expect_first_frame_cropped_to_the_inset(decoder));
    test::expect_nothing_past_the_end(decoder);
}

struct CodecCase {
    const char* encoder;
    int32_t key_frame_interval;
};

class EncodedClip : public testing::TestWithParam<CodecCase> {
  protected:
    void SetUp() override {
        path_ = folder_.file("clip.avi");
        EncodedClipSpec spec;
        spec.encoder = GetParam().encoder;
        spec.width = 96;
        spec.height = 64;
        spec.frame_count = 70;
        spec.key_frame_interval = GetParam().key_frame_interval;
        ASSERT_TRUE(write_encoded_clip(path_.c_str(), spec, test::paint_marker));
    }
    uint32_t decoded_marker(FfmpegClipDecoder& decoder, uint32_t index) {
        ClipFrame frame;
        if (!decoder.decode(index, frame)) return 0xFFFFFFFFu;
        EXPECT_EQ(frame.width, 96);
        EXPECT_EQ(frame.height, 64);
        return test::nearest_marker(frame.top_row[32 * frame.stride + 48], 70);
    }
    test::TempFolder folder_;
    std::string path_;
};

// Frame k is frame k of the stream in any order of requests, with key frames every
// frame or only every so often.
TEST_P(EncodedClip, AnyOrderGivesTheRightFrame) {
    FfmpegClipDecoder decoder;
    ASSERT_TRUE(decoder.open(path_.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    const uint32_t order[] = {0, 1, 1, 2, 13, 12, 69, 68, 5, 40, 41, 45, 30, 0, 69, 11, 10, 9};
    for (uint32_t index : order)
        EXPECT_EQ(decoded_marker(decoder, index), index) << index;
}

// Ticks one after the other decode forward: one seek for the first frame, one for the
// restart, and about one decoded frame per tick rather than a run from the start.
TEST_P(EncodedClip, SequentialTicksDecodeForward) {
    FfmpegClipDecoder decoder;
    ASSERT_TRUE(decoder.open(path_.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    const int32_t gop = GetParam().key_frame_interval;
    for (uint32_t round = 0; round < 2; ++round) {
        EXPECT_EQ(decoded_marker(decoder, 1), 1u);
        for (uint32_t index = 1; index < 70; ++index) {
            ASSERT_EQ(decoded_marker(decoder, index), index);
        }
    }
    EXPECT_LE(decoder.stats().seeks, 2u);
    EXPECT_LE(decoder.stats().frames_decoded, 2u * (70 + static_cast<uint32_t>(gop)));
}

INSTANTIATE_TEST_SUITE_P(Codecs, EncodedClip,
                         testing::Values(CodecCase{"mjpeg", 1}, CodecCase{"mpeg4", 12},
                                         CodecCase{"mpeg4", 100}, CodecCase{"cinepak", 10},
                                         CodecCase{"msvideo1", 1}),
                         [](const testing::TestParamInfo<CodecCase>& info) {
                             return std::string(info.param.encoder) + "_key_every_" +
                                    std::to_string(info.param.key_frame_interval);
                         });

// Compressed frames go through the scaler, whose vector code writes whole blocks past the
// end of a row and leaves the word's top byte set. Every pixel of every frame, the last
// column and row included, must hold its own colour with a zero top byte: at a width
// that is no multiple of the block (100) the row padding is in use, at 96 it is not.
TEST(FfmpegDecoder, ScaledFramesAreWholeAndCleanToTheLastColumn) {
    const struct {
        const char* encoder; // mjpeg, mpeg4: YUV 4:2:0; cinepak: RGB24; msvideo1: RGB555
        int32_t width;
        int32_t height;
    } cases[] = {
        {"mjpeg", 100, 36},    {"mpeg4", 100, 36}, {"cinepak", 100, 36},
        {"msvideo1", 100, 36}, {"mjpeg", 96, 36},  {"mjpeg", 228, 180}, // cropped to the inset
    };
    constexpr uint32_t FRAMES = 6;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.encoder) + " " + std::to_string(c.width) + "x" +
                     std::to_string(c.height));
        test::TempFolder folder;
        const std::string path = folder.file("clip.avi");
        EncodedClipSpec spec;
        spec.encoder = c.encoder;
        spec.width = c.width;
        spec.height = c.height;
        spec.frame_count = FRAMES;
        ASSERT_TRUE(write_encoded_clip(path.c_str(), spec, test::paint_marker));
        FfmpegClipDecoder decoder;
        ASSERT_TRUE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
        const int32_t width = std::min(c.width, VIDEO_WIDTH);
        const int32_t height = std::min(c.height, VIDEO_HEIGHT);
        for (uint32_t index = 0; index < FRAMES; ++index) {
            ClipFrame frame;
            ASSERT_TRUE(decoder.decode(index, frame)) << index;
            ASSERT_EQ(frame.width, width);
            ASSERT_EQ(frame.height, height);
            ASSERT_GE(frame.stride, frame.width);
            for (int32_t y = 0; y < height; ++y) {
                for (int32_t x = 0; x < width; ++x) {
                    const uint32_t p =
                        frame.top_row[static_cast<std::size_t>(y) * frame.stride + x];
                    ASSERT_EQ(p >> 24, 0u) << "frame " << index << " at " << x << "," << y;
                    ASSERT_EQ(test::nearest_marker(p, FRAMES), index) << "at " << x << "," << y;
                }
            }
        }
    }
}

// However large the frame, the decoder converts and keeps only the inset's part.
TEST(FfmpegDecoder, BufferStaysAtTheInsetSize) {
    test::TempFolder folder;
    const std::string path = folder.file("large.avi");
    ASSERT_TRUE(test::write_bytes(path, test::marker_dib_clip(1280, 720, 3)));
    FfmpegClipDecoder decoder;
    ASSERT_TRUE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    ClipFrame frame;
    ASSERT_TRUE(decoder.decode(2, frame));
    EXPECT_EQ(frame.width, VIDEO_WIDTH);
    EXPECT_EQ(frame.height, VIDEO_HEIGHT);
    EXPECT_EQ(frame.top_row[VIDEO_HEIGHT * frame.stride - 1], test::marker_colour(2));
    EXPECT_LE(decoder.buffer_bytes(), (static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT +
                                       FfmpegClipDecoder::SCALER_BLOCK_PIXELS) *
                                          sizeof(uint32_t));
}

} // namespace
} // namespace zembrik
