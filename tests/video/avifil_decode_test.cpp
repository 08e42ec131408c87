// The AVIFIL32 decoder on the generated globe clip and on clips in every DIB layout a
// stream may hold, and the packed-DIB copy on its own for the layouts and damaged
// headers that the library does not hand out under every Windows.
#include "platform/win32/avifil_clip_decoder.h"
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

struct Layout {
    const char* name;
    test::PatternAvi spec;
};

// Stream layouts the library reads: palettes of both table sizes, 5-5-5, 24 and 32 bits,
// bottom-up and top-down rows, long headers, an optional colour table, frames larger
// than the inset (cropped), smaller (shown whole) and of widths whose rows carry padding.
const Layout STREAM_LAYOUTS[] = {
    {"8-bit, full table", {.width = 240, .height = 180, .bits = 8}},
    {"8-bit, 37 colours, top-down",
     {.width = 37, .height = 23, .bits = 8, .top_down = true, .colours_used = 37}},
    {"16-bit 5-5-5", {.width = 101, .height = 61, .bits = 16}},
    {"16-bit 5-5-5, top-down", {.width = 230, .height = 175, .bits = 16, .top_down = true}},
    {"24-bit", {.width = 225, .height = 173, .bits = 24}},
    {"24-bit, top-down, V5 header",
     {.width = 33, .height = 20, .bits = 24, .top_down = true, .header_bytes = 124}},
    {"24-bit with an optional 16-colour table",
     {.width = 50, .height = 40, .bits = 24, .colours_used = 16}},
    {"32-bit", {.width = 300, .height = 200, .bits = 32}},
    {"32-bit, top-down, V4 header",
     {.width = 64, .height = 48, .bits = 32, .top_down = true, .header_bytes = 108}},
};

// Bit-mask layouts, which a codec may hand out as its decoded frame but which a stream
// is not read in (see BitMaskStreamsAreRefused).
const Layout MASK_LAYOUTS[] = {
    {"16-bit 5-6-5 masks, top-down",
     {.width = 230, .height = 175, .bits = 16, .bit_masks = true, .top_down = true}},
    {"16-bit 5-6-5 masks, V5 header",
     {.width = 20, .height = 10, .bits = 16, .bit_masks = true, .header_bytes = 124}},
    {"32-bit masks, V4 header",
     {.width = 64, .height = 48, .bits = 32, .bit_masks = true, .header_bytes = 108}},
    {"32-bit masks", {.width = 64, .height = 48, .bits = 32, .bit_masks = true}},
};

void expect_pattern(const test::PatternAvi& spec, uint32_t index, const ClipFrame& frame) {
    ASSERT_EQ(frame.width, std::min(spec.width, VIDEO_WIDTH));
    ASSERT_EQ(frame.height, std::min(spec.height, VIDEO_HEIGHT));
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            ASSERT_EQ(frame.top_row[static_cast<std::ptrdiff_t>(y) * frame.stride + x],
                      test::pattern_colour(spec, x, y, index))
                << "at " << x << "," << y;
        }
    }
}

TEST(AvifilDecoder, EveryStreamLayoutLandsOneToOne) {
    for (const Layout& layout : STREAM_LAYOUTS) {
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
            expect_pattern(layout.spec, index, frame);
        }
    }
}

// The frame object has no conversion for bit-mask streams: Wine's hands out rows that
// are not the stream's, labelled BI_RGB. Such clips are refused, and the inset stays
// as it is.
TEST(AvifilDecoder, BitMaskStreamsAreRefused) {
    for (const Layout& layout : MASK_LAYOUTS) {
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

// --- The packed-DIB copy on its own -------------------------------------------------

constexpr uint32_t UNTOUCHED = 0x00C0FFEE;

TEST(PackedDib, EveryLayoutCopiesTheTopLeftOneToOne) {
    std::vector<Layout> layouts(std::begin(STREAM_LAYOUTS), std::end(STREAM_LAYOUTS));
    layouts.insert(layouts.end(), std::begin(MASK_LAYOUTS), std::end(MASK_LAYOUTS));
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        const std::vector<uint8_t> dib = test::pattern_dib(layout.spec, 3);
        EXPECT_EQ(packed_dib_size(dib.data()), dib.size());
        std::vector<uint32_t> out(static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT, UNTOUCHED);
        UnpackedSize shown;
        ASSERT_TRUE(unpack_packed_dib(dib, VIDEO_WIDTH, VIDEO_HEIGHT, out, shown));
        const ClipFrame frame{shown.width, shown.height, VIDEO_WIDTH, out.data()};
        expect_pattern(layout.spec, 3, frame);
        // Nothing written right of or below the shown part.
        for (int32_t y = 0; y < VIDEO_HEIGHT; ++y) {
            for (int32_t x = 0; x < VIDEO_WIDTH; ++x) {
                if (x < shown.width && y < shown.height) continue;
                ASSERT_EQ(out[static_cast<std::size_t>(y) * VIDEO_WIDTH + x], UNTOUCHED);
            }
        }
    }
}

void put_u32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

struct Damage {
    const char* name;
    test::PatternAvi spec;
    std::size_t at; // byte offset to overwrite, or SIZE_MAX
    uint32_t value;
    std::size_t keep; // bytes kept, or SIZE_MAX for all
};

// Headers that lie about the bytes behind them, and layouts we do not read: refused
// with the output untouched, and never read past the block.
TEST(PackedDib, DamagedHeadersAreRefused) {
    const test::PatternAvi rgb{.width = 40, .height = 30, .bits = 24};
    const test::PatternAvi pal{.width = 40, .height = 30, .bits = 8, .colours_used = 20};
    const test::PatternAvi masks{.width = 40, .height = 30, .bits = 16, .bit_masks = true};
    constexpr std::size_t ALL = SIZE_MAX;
    const Damage cases[] = {
        {"shorter than a header", rgb, ALL, 0, 39},
        {"header size below 40", rgb, 0, 36, ALL},
        {"header size past the block", rgb, 0, 1 << 20, ALL},
        {"zero width", rgb, 4, 0, ALL},
        {"negative width", rgb, 4, static_cast<uint32_t>(-40), ALL},
        {"zero height", rgb, 8, 0, ALL},
        {"width past the cap", rgb, 4, MAX_CLIP_SIDE + 1, ALL},
        {"bottom-up height past the cap", rgb, 8, MAX_CLIP_SIDE + 1, ALL},
        {"top-down height past the cap", rgb, 8, static_cast<uint32_t>(-(MAX_CLIP_SIDE + 1)), ALL},
        {"taller than its rows", rgb, 8, 31, ALL},
        {"4 bits a pixel", rgb, 14, 4, ALL},
        {"run-length coded", pal, 16, 1, ALL},
        {"compressed (a codec's fourcc)", rgb, 16, 0x47504A4D, ALL},
        {"bit masks at 24 bits", rgb, 16, 3, ALL},
        {"a palette larger than 8 bits hold", pal, 32, 257, ALL},
        {"a colour table past the block", pal, 32, 200, ALL},
        {"image size below the rows", rgb, 20, 40 * 3 * 29, ALL},
        {"masks cut off", masks, ALL, 0, 44},
        {"a mask with a gap", masks, 44, 0x05E0, ALL},
        {"last row cut short", rgb, ALL, 0, 40 + 120 * 30 - 1},
        {"palette rows cut short", pal, ALL, 0, 40 + 20 * 4 + 40 * 30 - 1},
    };
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        std::vector<uint8_t> dib = test::pattern_dib(d.spec, 0);
        if (d.at != ALL) put_u32(dib, d.at, d.value);
        if (d.keep != ALL) dib.resize(d.keep);
        // The block is copied to its own allocation, so reading past it shows under
        // address checkers.
        std::vector<uint8_t> exact(dib);
        std::vector<uint32_t> out(static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT, UNTOUCHED);
        UnpackedSize shown;
        EXPECT_FALSE(unpack_packed_dib(exact, VIDEO_WIDTH, VIDEO_HEIGHT, out, shown));
        EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](uint32_t p) { return p == UNTOUCHED; }));
    }
}

TEST(PackedDib, PaletteIndicesPastTheTableShowBlack) {
    test::PatternAvi spec{.width = 8, .height = 2, .bits = 8, .colours_used = 4};
    std::vector<uint8_t> dib = test::pattern_dib(spec, 0);
    const std::size_t rows_at = 40 + 4 * 4;
    dib[rows_at + 8 + 5] = 200; // image row 0 (stored second), column 5
    std::vector<uint32_t> out(16, UNTOUCHED);
    UnpackedSize shown;
    ASSERT_TRUE(unpack_packed_dib(dib, 8, 2, out, shown));
    EXPECT_EQ(out[5], 0u);
    EXPECT_EQ(out[4], test::pattern_colour(spec, 4, 0, 0));
    EXPECT_EQ(out[8 + 5], test::pattern_colour(spec, 5, 1, 0));
}

} // namespace
} // namespace zembrik
