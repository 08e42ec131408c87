// The FFmpeg decoder's answers to bad files: the cases every decoder meets, and
// damaged and sound-first clips in FFmpeg's own encodings.
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "platform/ffmpeg/ffmpeg_clip_encoder.h"
#include "tests/video/bad_clip_cases.h"

#include <gtest/gtest.h>

namespace zembrik {
namespace test {

template <> struct DecoderTraits<FfmpegClipDecoder> {
    static std::size_t buffer_bound() {
        return (static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT +
                FfmpegClipDecoder::SCALER_BLOCK_PIXELS) *
               sizeof(uint32_t);
    }
    static constexpr bool reads_without_index = true;
};

INSTANTIATE_TYPED_TEST_SUITE_P(Ffmpeg, BadClip, FfmpegClipDecoder);

} // namespace test
namespace {

// An FFmpeg-encoded clip whose first stream is sound: refused, though a video stream
// follows.
TEST(FfmpegBadClip, EncodedSoundFirstLeavesTheInsetAsCreated) {
    test::TempFolder folder;
    const std::string path = folder.file("globe.avi");
    EncodedClipSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frame_count = 70;
    spec.audio_first = true;
    ASSERT_TRUE(write_encoded_clip(path.c_str(), spec, test::paint_marker));
    bool opened = true;
    const DrawSurface surface = test::play<FfmpegClipDecoder>(path, opened);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(test::untouched(surface));
}

// Damaged compressed frames are skipped; the good ones still decode.
TEST(FfmpegBadClip, DamagedFramesAreSkipped) {
    test::TempFolder folder;
    const std::string path = folder.file("globe.avi");
    EncodedClipSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frame_count = 70;
    ASSERT_TRUE(write_encoded_clip(path.c_str(), spec, test::paint_marker));
    std::vector<uint8_t> clip = test::read_bytes(path);
    const std::size_t movi = test::find_tag(clip, "movi");
    const std::size_t idx1 = test::find_tag(clip, "idx1");
    ASSERT_GT(movi, 0u);
    ASSERT_GT(idx1, movi);
    // Scramble the middle third of the frame data.
    uint32_t seed = 3;
    const std::size_t third = (idx1 - movi) / 3;
    for (std::size_t i = movi + third; i < movi + 2 * third; ++i) {
        seed = seed * 1664525u + 1013904223u;
        clip[i] = static_cast<uint8_t>(seed >> 24);
    }
    ASSERT_TRUE(test::write_bytes(path, clip));
    FfmpegClipDecoder decoder;
    ASSERT_TRUE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    ClipFrame frame;
    for (uint32_t i = 0; i < 70; ++i)
        decoder.decode(i, frame); // no crash, no hang
    ASSERT_TRUE(decoder.decode(1, frame));
    EXPECT_EQ(test::nearest_marker(frame.top_row[0], 70), 1u);
    ASSERT_TRUE(decoder.decode(69, frame));
    EXPECT_EQ(test::nearest_marker(frame.top_row[0], 70), 69u);
}

} // namespace
} // namespace zembrik
