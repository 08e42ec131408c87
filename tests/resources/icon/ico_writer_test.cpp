/*
 * Encodes small computed pictures as an ICO and parses the resulting bytes by hand, so the layout
 * is checked without a second decoder. The fixture derives each pixel from its position, so a
 * flipped row, swapped channel or wrong offset shows up as a wrong byte. The read-back walks the
 * directory in order and carries a running offset, which proves the images lie back to back. Input
 * that cannot be encoded must give an empty result.
 */
#include "resources/icon/ico_writer.h"

#include <gtest/gtest.h>

namespace zembrik::icon {
namespace {

// Little-endian, low byte first: 0x34 0x12 reads as 0x1234. The checked at() throws past the end,
// so a short file fails the test rather than being read out of bounds.
uint32_t read16(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<uint32_t>(b.at(at) | b.at(at + 1) << 8);
}
uint32_t read32(const std::vector<uint8_t>& b, std::size_t at) {
    return read16(b, at) | read16(b, at + 2) << 16;
}

// A picture whose every pixel tells where it is: red = x, green = y, blue = side, and
// alpha clear on the diagonal, half on the pixel right of it, opaque elsewhere.
IconImage fixture(int32_t side) {
    IconImage image;
    image.side = side;
    for (int32_t y = 0; y < side; ++y) {
        for (int32_t x = 0; x < side; ++x) {
            image.rgba.push_back(static_cast<uint8_t>(x));
            image.rgba.push_back(static_cast<uint8_t>(y));
            image.rgba.push_back(static_cast<uint8_t>(side));
            // 127 is the highest alpha the mask still counts as clear, so this pixel tests the
            // threshold from just below.
            image.rgba.push_back(x == y ? 0 : x == y + 1 ? 127 : 255);
        }
    }
    return image;
}

TEST(IcoWriter, DirectoryPixelsAndMaskReadBack) {
    // 33 makes each mask row two words; 256 is stored as 0 in the directory.
    const std::vector<int32_t> sides{2, 33, 256};
    std::vector<IconImage> images;
    for (int32_t side : sides)
        images.push_back(fixture(side));
    const std::vector<uint8_t> ico = encode_ico(images);
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(read16(ico, 0), 0u);
    EXPECT_EQ(read16(ico, 2), 1u);
    ASSERT_EQ(read16(ico, 4), sides.size());

    // The first image follows the 6-byte header and one 16-byte entry per image: 6 + 16 * 3 = 54
    // here.
    uint32_t expected_offset = 6 + 16 * static_cast<uint32_t>(sides.size());
    for (std::size_t n = 0; n < sides.size(); ++n) {
        const auto side = static_cast<uint32_t>(sides[n]);
        const std::size_t entry = 6 + 16 * n;
        SCOPED_TRACE(side);
        EXPECT_EQ(ico.at(entry), side % 256);
        EXPECT_EQ(ico.at(entry + 1), side % 256);
        EXPECT_EQ(read16(ico, entry + 4), 1u);
        EXPECT_EQ(read16(ico, entry + 6), 32u);
        const uint32_t bytes = read32(ico, entry + 8);
        const uint32_t offset = read32(ico, entry + 12);
        EXPECT_EQ(offset, expected_offset);
        // Mask rows hold one bit a pixel, rounded up to 4 bytes: side 2 gives 4, side 33 gives 8,
        // side 256 gives 32.
        const uint32_t mask_row = (side + 31) / 32 * 4;
        // For side 33 this is 40 + 4356 + 264 = 4660 bytes.
        ASSERT_EQ(bytes, 40 + side * side * 4 + mask_row * side);
        ASSERT_LE(offset + bytes, ico.size());
        expected_offset += bytes;

        EXPECT_EQ(read32(ico, offset), 40u);
        EXPECT_EQ(read32(ico, offset + 4), side);
        // The height in an ICO's bitmap header counts the colour rows and the mask rows together.
        EXPECT_EQ(read32(ico, offset + 8), 2 * side);
        EXPECT_EQ(read16(ico, offset + 14), 32u);
        // Rows bottom-up as blue, green, red, alpha; the mask after them.
        const std::size_t pixels = offset + 40;
        const std::size_t mask = pixels + side * side * 4;
        for (uint32_t y = 0; y < side; ++y) {
            for (uint32_t x = 0; x < side; ++x) {
                const std::size_t p = pixels + ((side - 1 - y) * side + x) * 4;
                const uint8_t alpha = x == y ? 0 : x == y + 1 ? 127 : 255;
                ASSERT_EQ(ico.at(p), side % 256);
                ASSERT_EQ(ico.at(p + 1), y % 256);
                ASSERT_EQ(ico.at(p + 2), x % 256);
                ASSERT_EQ(ico.at(p + 3), alpha);
                const uint8_t bits = ico.at(mask + (side - 1 - y) * mask_row + x / 8);
                // The leftmost pixel is the top bit of its byte: at side 33, x = 32 is bit 7 of
                // byte 4.
                const bool shows_through = (bits >> (7 - x % 8)) & 1;
                ASSERT_EQ(shows_through, alpha < 128) << x << "," << y;
            }
        }
    }
    // Nothing may trail the last image.
    EXPECT_EQ(expected_offset, ico.size());
}

TEST(IcoWriter, RefusesWhatAnIcoCannotHold) {
    // 63 bytes where side 4 needs 4 * 4 * 4 = 64. In the list below, the 257 case puts a valid
    // image first, so one bad image must refuse the whole set.
    IconImage short_buffer = fixture(4);
    short_buffer.rgba.pop_back();
    const struct {
        const char* what;
        std::vector<IconImage> images;
    } cases[] = {
        {"no image", {}},
        {"side 0", {IconImage{}}},
        {"side above 256", {fixture(4), fixture(257)}},
        {"buffer shorter than its side", {short_buffer}},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(encode_ico(c.images).empty()) << c.what;
}

} // namespace
} // namespace zembrik::icon
