// The author's picture files: each format decodes to the same words the right way up,
// and what cannot be shown is refused with its reason, before a large one is decoded;
// hostile files (the picture fuzzer's seeds) are refused or decoded whole.
#include "render/draw_surface.h"
#include "resources/bitmaps/picture_decoder.h"
#include "tests/shell/author_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zembrik::test {
namespace {

uint32_t top_left(const DecodedBitmap& b) {
    return b.pixels[storage_index(b.width, b.height, 0, 0)];
}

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
        ASSERT_EQ(out.pixels.size(), 16u * 8u);
        EXPECT_LE(channel_gap(top_left(out), c.corner), c.tolerance);
        // Far from the corner, past JPEG's 8 x 8 block around it.
        EXPECT_LE(channel_gap(out.pixels[storage_index(16, 8, 15, 7)], c.colour), c.tolerance);
        EXPECT_LE(channel_gap(out.pixels[storage_index(16, 8, 12, 0)], c.colour), c.tolerance);
    }
}

TEST(PictureDecoder, RefusesWhatItCannotShow) {
    std::vector<uint8_t> truncated_png =
        encode_picture(PictureKind::png, 16, 8, PICTURE_COLOUR, PICTURE_CORNER);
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
        DecodedBitmap out;
        EXPECT_EQ(decode_picture(c.bytes, out), c.result) << c.what;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
        EXPECT_EQ(out.width, 0) << c.what;
    }
}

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

void put_be32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (24 - 8 * i));
}
void put_le32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

// The reason given is the one that holds: a declared size too large is named so even
// when the file could not be decoded anyway, and a size no picture can have is not
// called too large.
TEST(PictureDecoder, SaysWhyASizeIsRefused) {
    const auto png = [](uint32_t width, uint32_t height) {
        auto b = encode_picture(PictureKind::png, 4, 4, PICTURE_COLOUR, PICTURE_CORNER);
        put_be32(b, 16, width); // IHDR, whose checksum then no longer holds
        put_be32(b, 20, height);
        return b;
    };
    const auto bmp = [](uint32_t width, uint32_t height) {
        auto b = encode_picture(PictureKind::bmp, 4, 4, PICTURE_COLOUR, PICTURE_CORNER);
        put_le32(b, 18, width);
        put_le32(b, 22, height);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        PictureResult result;
    };
    const Case cases[] = {
        {"png 100000 x 100000", png(100000, 100000), PictureResult::too_large},
        {"png 4097 wide", png(MAX_PICTURE_SIDE + 1, 4), PictureResult::too_large},
        {"png zero wide", png(0, 4), PictureResult::bad_size},
        {"png past 2^31", png(0x80000000u, 4), PictureResult::bad_size},
        {"png with a damaged header at a fine size", png(4, 5), PictureResult::undecodable},
        {"bmp height -2147483648", bmp(4, 0x80000000u), PictureResult::bad_size},
        {"bmp zero high", bmp(4, 0), PictureResult::bad_size},
        {"bmp negative width", bmp(static_cast<uint32_t>(-4), 4), PictureResult::bad_size},
        {"bmp top-down 5000 high", bmp(4, static_cast<uint32_t>(-5000)), PictureResult::too_large},
        {"bmp 100000 wide", bmp(100000, 4), PictureResult::too_large},
    };
    for (const Case& c : cases) {
        DecodedBitmap out;
        EXPECT_EQ(decode_picture(c.bytes, out), c.result) << c.what;
        EXPECT_TRUE(out.pixels.empty()) << c.what;
    }
}

std::vector<uint8_t> read_whole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every seed of the picture fuzzer, among them the inputs that made the earlier decoder
// read uninitialised tables, write past one, or allocate 1.5 GB: each is refused or
// decoded whole (the sanitizer build watches every read and write). The seeds that are
// sound pictures decode at their size.
TEST(PictureDecoder, EverySeedIsRefusedOrDecodedWhole) {
    const std::filesystem::path seeds =
        std::filesystem::path(ZEMBRIK_SOURCE_DIR) / "fuzz" / "seeds" / "fuzz_picture";
    const struct {
        const char* name;
        int32_t width, height;
    } sound[] = {
        {"rgb.png", 16, 8},  {"grey_palette.png", 16, 8}, {"interlaced_alpha.png", 12, 9},
        {"deep.png", 16, 8}, {"baseline.jpg", 16, 16},    {"progressive.jpg", 24, 16},
        {"grey.jpg", 16, 8}, {"rgb24.bmp", 5, 3},         {"palette8.bmp", 5, 3},
    };
    std::size_t files = 0, decoded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        DecodedBitmap out;
        const PictureResult result = decode_picture(read_whole(entry.path()), out);
        ++files;
        if (result == PictureResult::decoded) {
            ++decoded;
            ASSERT_GT(out.width, 0);
            ASSERT_LE(out.width, MAX_PICTURE_SIDE);
            ASSERT_LE(out.height, MAX_PICTURE_SIDE);
            EXPECT_EQ(out.pixels.size(), static_cast<std::size_t>(out.width) * out.height);
        } else {
            EXPECT_TRUE(out.pixels.empty());
            EXPECT_EQ(out.width, 0);
        }
        for (const auto& s : sound) {
            if (name != s.name) continue;
            EXPECT_EQ(result, PictureResult::decoded);
            EXPECT_EQ(out.width, s.width);
            EXPECT_EQ(out.height, s.height);
        }
    }
    EXPECT_GE(files, std::size(sound) + 60); // the hostile inputs are there too
    EXPECT_GE(decoded, std::size(sound));
}

} // namespace
} // namespace zembrik::test
