// The author's picture files: each format decodes to the same words the right way up,
// and what cannot be shown is refused with its reason, before a large one is decoded.
#include "author_files.h"
#include "render/draw_surface.h"
#include "resources/bitmaps/picture_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace zembrik::test {
namespace {

// Asks for the picture's visual top left through storage_index, so a decoder that stores the rows
// upside down returns the wrong colour here.
uint32_t top_left(const DecodedBitmap& b) {
    return b.pixels[storage_index(b.width, b.height, 0, 0)];
}

// The largest difference among the three low bytes; the top byte is ignored. Each byte becomes an
// int before the subtraction, since an unsigned difference would wrap below zero. For 0x102030 and
// 0x102530 the result is 5.
int channel_gap(uint32_t a, uint32_t b) {
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                         static_cast<int>((b >> shift) & 0xFF)));
    return worst;
}

TEST(PictureDecoder, EachFormatGivesItsColoursTheRightWayUp) {
    struct Case {
        PictureKind kind;
        uint32_t colour, corner; // as decoded
        int tolerance;           // JPEG is lossy
    };
    // Half alpha over black: (c * 128 + 127) / 255 for each channel.
    const auto half = [](uint32_t c) {
        // Adding 127 rounds to nearest where plain division would cut off: a channel of 3 gives
        // (384 + 127) / 255 = 2 instead of 1, and 255 gives 128. The top byte stays 0.
        uint32_t out = 0;
        for (int shift : {0, 8, 16})
            out |= ((((c >> shift) & 0xFF) * 128 + 127) / 255) << shift;
        return out;
    };
    const Case cases[] = {
        {PictureKind::bmp, PICTURE_COLOUR, PICTURE_CORNER, 0},
        {PictureKind::png, PICTURE_COLOUR, PICTURE_CORNER, 0},
        {PictureKind::png_half_alpha, half(PICTURE_COLOUR), half(PICTURE_CORNER), 0},
        {PictureKind::jpeg, PICTURE_COLOUR, PICTURE_CORNER, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        DecodedBitmap out;
        ASSERT_EQ(
            decode_picture(encode_picture(c.kind, 16, 8, PICTURE_COLOUR, PICTURE_CORNER), out),
            PictureResult::decoded);
        EXPECT_EQ(out.width, 16);
        EXPECT_EQ(out.height, 8);
        // Has to stop the test on failure, because the checks below index into the pixels.
        ASSERT_EQ(out.pixels.size(), 16u * 8u);
        EXPECT_LE(channel_gap(top_left(out), c.corner), c.tolerance);
        // Far from the corner, past JPEG's 8 x 8 block around it.
        EXPECT_LE(channel_gap(out.pixels[storage_index(16, 8, 15, 7)], c.colour), c.tolerance);
        // The picture is only 8 rows high, so a column of 8 or more is what leaves the corner's
        // block; this one stays on the top row.
        EXPECT_LE(channel_gap(out.pixels[storage_index(16, 8, 12, 0)], c.colour), c.tolerance);
    }
}

TEST(PictureDecoder, RefusesWhatItCannotShow) {
    std::vector<uint8_t> truncated_png =
        encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
    // The cut files keep their opening bytes, so the format is still recognised and the answer is
    // undecodable, not unknown_format.
    truncated_png.resize(truncated_png.size() / 2);
    std::vector<uint8_t> truncated_jpeg =
        encode_picture(PictureKind::jpeg, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
    truncated_jpeg.resize(40);
    std::vector<uint8_t> truncated_bmp =
        encode_picture(PictureKind::bmp, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
    truncated_bmp.resize(100);
    const std::string gif = "GIF89a\x01\x00\x01\x00";
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PictureResult result;
    };
    // The oversized pictures exceed the limit on one side and are tiny on the other, so the limit
    // holds for each side and not just for the area.
    const Case cases[] = {
        {"empty", {}, PictureResult::unknown_format},
        {"gif", {gif.begin(), gif.end()}, PictureResult::unknown_format},
        {"text", {'h', 'e', 'l', 'l', 'o'}, PictureResult::unknown_format},
        {"half a png", truncated_png, PictureResult::undecodable},
        {"a jpeg header only", truncated_jpeg, PictureResult::undecodable},
        {"a bmp cut short", truncated_bmp, PictureResult::undecodable},
        {"png too wide",
         encode_picture(PictureKind::png, MAX_PICTURE_SIDE + 1, 1, PICTURE_COLOUR, PICTURE_CORNER),
         PictureResult::too_large},
        {"jpeg too tall",
         encode_picture(PictureKind::jpeg, 8, MAX_PICTURE_SIDE + 8, PICTURE_COLOUR, PICTURE_CORNER),
         PictureResult::too_large},
        {"bmp too wide",
         encode_picture(PictureKind::bmp, MAX_PICTURE_SIDE + 1, 1, PICTURE_COLOUR, PICTURE_CORNER),
         PictureResult::too_large},
    };
    for (const Case& c : cases) {
        // Made afresh for each case, so pixels or a width found afterwards can only come from the
        // refused picture.
        DecodedBitmap out;
        EXPECT_EQ(decode_picture(c.bytes, out), c.result) << c.what;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
        EXPECT_EQ(out.width, 0) << c.what;
    }
}

// The limit is inclusive: a width of exactly MAX_PICTURE_SIDE decodes, while one pixel more is
// refused in the test above.
TEST(PictureDecoder, TakesPicturesRightAtTheLimit) {
    for (PictureKind kind : {PictureKind::png, PictureKind::bmp}) {
        DecodedBitmap out;
        EXPECT_EQ(
            decode_picture(
                encode_picture(kind, MAX_PICTURE_SIDE, 2, PICTURE_COLOUR, PICTURE_CORNER), out),
            PictureResult::decoded);
        EXPECT_EQ(out.width, MAX_PICTURE_SIDE);
    }
}

} // namespace
} // namespace zembrik::test
