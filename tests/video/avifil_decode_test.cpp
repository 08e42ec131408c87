// The AVIFIL32 decoder on the generated globe clip and on clips in every DIB layout a
// stream may hold (the packed-DIB copy on its own is tested with the DIB reader).
#include "platform/win32/avifil_clip_decoder.h"
#include "tests/video/dib_layouts.h"
#include "tests/video/globe_clip_checks.h"
#include "tests/video/pattern_avi.h"
#include "tests/video/test_clips.h"

#include <gtest/gtest.h>

#include <windows.h>
// vfw.h needs the Windows types first.
#include <vfw.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace zembrik {
namespace {

TEST(AvifilDecoder, GlobeClipMatchesTheGenerator) {
    AvifilClipDecoder decoder;
    ASSERT_NO_FATAL_FAILURE(
        test::expect_globe_clip_matches_the_generator(decoder, ZEMBRIK_GLOBE_CLIP));
}

TEST(AvifilDecoder, ReportsTheCroppedFrameAndNothingPastTheEnd) {
    AvifilClipDecoder decoder;
    ASSERT_TRUE(decoder.open(ZEMBRIK_GLOBE_CLIP, VIDEO_WIDTH, VIDEO_HEIGHT));
    ASSERT_NO_FATAL_FAILURE(test::expect_first_frame_cropped_to_the_inset(decoder));
    EXPECT_EQ(decoder.buffer_bytes(),
              static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT * sizeof(uint32_t));
    test::expect_nothing_past_the_end(decoder);
    // Open again after a close, and a second open replaces the first clip.
    ASSERT_TRUE(decoder.open(ZEMBRIK_GLOBE_CLIP, VIDEO_WIDTH, VIDEO_HEIGHT));
    ClipFrame frame;
    EXPECT_TRUE(decoder.decode(GLOBE_CLIP_FRAMES - 1, frame));
}

TEST(AvifilDecoder, EveryStreamLayoutLandsOneToOne) {
    for (const test::DibLayoutCase& layout : test::STREAM_LAYOUTS) {
        SCOPED_TRACE(layout.name);
        test::TempFolder folder;
        const std::string path = folder.file("globe.avi");
        ASSERT_TRUE(test::write_bytes(path, test::pattern_avi(layout.spec)));
        AvifilClipDecoder decoder;
        ASSERT_TRUE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
        ClipFrame frame;
        for (uint32_t index : {0u, 5u, layout.spec.frames - 1, 2u}) {
            SCOPED_TRACE(index);
            ASSERT_TRUE(decoder.decode(index, frame));
            test::expect_pattern(layout.spec, index, frame);
        }
    }
}

// The frame object has no conversion for bit-mask streams: Wine's hands out rows that
// are not the stream's, labelled BI_RGB. Such clips are refused, and the inset stays
// as it is.
TEST(AvifilDecoder, BitMaskStreamsAreRefused) {
    for (const test::DibLayoutCase& layout : test::MASK_LAYOUTS) {
        SCOPED_TRACE(layout.name);
        test::TempFolder folder;
        const std::string path = folder.file("globe.avi");
        ASSERT_TRUE(test::write_bytes(path, test::pattern_avi(layout.spec)));
        AvifilClipDecoder decoder;
        EXPECT_FALSE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
        ClipFrame frame;
        EXPECT_FALSE(decoder.decode(0, frame));
    }
}

// The sound-first clip that the decoder refuses is a readable clip whose video is the
// second stream, so the refusal is about the order and not a damaged file.
TEST(AvifilDecoder, SoundFirstClipHoldsItsVideoAsTheSecondStream) {
    test::TempFolder folder;
    const std::string path = folder.file("globe.avi");
    ASSERT_TRUE(test::write_bytes(path, test::pattern_avi({.frames = 70, .sound_first = true})));
    AvifilClipDecoder decoder;
    EXPECT_FALSE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));

    AVIFileInit();
    PAVIFILE file = nullptr;
    ASSERT_EQ(AVIFileOpenA(&file, path.c_str(), OF_READ, nullptr), AVIERR_OK);
    PAVISTREAM first = nullptr, video = nullptr;
    ASSERT_EQ(AVIFileGetStream(file, &first, 0, 0), AVIERR_OK);
    AVISTREAMINFOA info{};
    AVIStreamInfoA(first, &info, sizeof info);
    EXPECT_EQ(info.fccType, streamtypeAUDIO);
    ASSERT_EQ(AVIFileGetStream(file, &video, streamtypeVIDEO, 0), AVIERR_OK);
    EXPECT_EQ(AVIStreamLength(video), 70);
    AVIStreamRelease(video);
    AVIStreamRelease(first);
    AVIFileRelease(file);
    AVIFileExit();
}

} // namespace
} // namespace zembrik
