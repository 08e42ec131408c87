/*
 * Tests the decoders that turn BMP bytes into 32-bit pixel words, both as a whole file and as the
 * same data without its file header. One small bitmap, built byte by byte, feeds the tests, and
 * its colours encode their own position, so a swapped row, column or channel changes the result.
 * The refusal tests apply one edit at a time to a copy of a valid block and hand it to the decoder
 * under test. The header-less form is checked against the file form, so its absolute colours rest
 * on the file tests.
 */
#include "resources/bitmaps/bmp_decoder.h"

#include <gtest/gtest.h>

#include <span>
#include <vector>

namespace zembrik {
namespace {

// Stores the low 16 bits of v little-endian, whatever the host's byte order. The caller must
// ensure that at + 1 lies inside b, since the vector index is not checked.
void put16(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}
// The low half goes first, so 0x80000000 is stored as 00 00 00 80.
void put32(std::vector<uint8_t>& b, std::size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A 3 x 2 file; pixel (x, y from the top) has blue x, green y, red 0x80 + x + 3 y.
std::vector<uint8_t> make_bmp(int bits, bool top_down) {
    const std::size_t bpp = static_cast<std::size_t>(bits) / 8;
    // Rows are padded to a multiple of four bytes. Three 24-bit pixels take 9 bytes and round up
    // to 12; three 32-bit pixels take exactly 12. Both depths therefore give a file of 54 + 2 * 12
    // = 78 bytes.
    const std::size_t row = (3 * bpp + 3) & ~std::size_t{3};
    // Fields not set below stay zero, which for the compression field means uncompressed and for
    // the colour count means no table entries.
    std::vector<uint8_t> b(54 + row * 2, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 2, static_cast<uint32_t>(b.size()));
    // Pixels start right after the 14-byte file header and the 40-byte info header.
    put32(b, 10, 54);
    put32(b, 14, 40);
    put32(b, 18, 3);
    // A negative height marks rows stored from the top down; -2 is written as 0xFFFFFFFE.
    put32(b, 22, top_down ? static_cast<uint32_t>(-2) : 2u);
    put16(b, 26, 1);
    put16(b, 28, static_cast<uint32_t>(bits));
    for (std::size_t y = 0; y < 2; ++y) {
        // In a bottom-up file the top image row, y 0, is stored second, at byte 54 + 12 = 66.
        const std::size_t file_row = top_down ? y : 1 - y;
        for (std::size_t x = 0; x < 3; ++x) {
            uint8_t* p = &b[54 + file_row * row + x * bpp];
            p[0] = static_cast<uint8_t>(x);
            p[1] = static_cast<uint8_t>(y);
            p[2] = static_cast<uint8_t>(0x80 + x + 3 * y);
            // The value is nonzero so that a decoder copying it into the top byte of the pixel
            // word fails the comparison, which expects zero there.
            if (bpp == 4) p[3] = 0xFF; // the fourth byte carries nothing
        }
    }
    return b;
}

// Every layout make_bmp writes.
const struct Layout {
    int bits;
    bool top_down;
} LAYOUTS[] = {{24, false}, {24, true}, {32, false}, {32, true}};

::testing::Message layout_name(const Layout& layout) {
    return ::testing::Message() << layout.bits << (layout.top_down ? " top-down" : " bottom-up");
}

// Each edit of a valid block must make the decoder refuse it and leave out empty.
struct Damage {
    const char* name;
    // A plain function pointer is enough because the edits are lambdas without captures.
    void (*edit)(std::vector<uint8_t>&);
};

void expect_each_refused(const std::vector<uint8_t>& valid, std::span<const Damage> cases,
                         bool (*decode)(std::span<const uint8_t>, DecodedBitmap&)) {
    for (const Damage& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from a fresh copy keeps one edit from hiding the effect of the next.
        std::vector<uint8_t> b = valid;
        c.edit(b);
        DecodedBitmap out;
        // A stale width is planted so that the check for 0 proves the decoder clears its output on
        // refusal, rather than leaving it untouched.
        out.width = 9;
        EXPECT_FALSE(decode(b, out));
        EXPECT_EQ(out.width, 0);
        EXPECT_TRUE(out.pixels.empty());
    }
}

TEST(BmpDecoder, ReadsEachLayoutIntoBottomUpPixelWords) {
    for (const Layout& c : LAYOUTS) {
        SCOPED_TRACE(layout_name(c));
        DecodedBitmap out;
        ASSERT_TRUE(decode_bmp(make_bmp(c.bits, c.top_down), out));
        ASSERT_EQ(out.width, 3);
        ASSERT_EQ(out.height, 2);
        // Stops here on a wrong size, because the loop below indexes words 0 to 5 without a check.
        ASSERT_EQ(out.pixels.size(), 6u);
        for (uint32_t y = 0; y < 2; ++y)
            for (uint32_t x = 0; x < 3; ++x)
                EXPECT_EQ(out.pixels[(1 - y) * 3 + x], (0x80 + x + 3 * y) << 16 | y << 8 | x)
                    << x << "," << y;
    }
}

TEST(BmpDecoder, RefusesWhatItCannotReadSafely) {
    // The valid file has 78 bytes, and its pixels end at 54 + 12 + 9 = 75. Width 5 makes rows of
    // 16 bytes and needs 54 + 16 + 15 = 85; a pixel offset of 60 needs 81.
    const Damage cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"header only", [](std::vector<uint8_t>& b) { b.resize(40); }},
        {"wrong magic", [](std::vector<uint8_t>& b) { b[1] = 'A'; }},
        {"4 bits", [](std::vector<uint8_t>& b) { put16(b, 28, 4); }},
        {"8 bits without its colour table", [](std::vector<uint8_t>& b) { put16(b, 28, 8); }},
        {"compressed", [](std::vector<uint8_t>& b) { put32(b, 30, 1); }},
        {"two planes", [](std::vector<uint8_t>& b) { put16(b, 26, 2); }},
        {"core header", [](std::vector<uint8_t>& b) { put32(b, 14, 12); }},
        {"header past end", [](std::vector<uint8_t>& b) { put32(b, 14, 4000); }},
        {"zero width", [](std::vector<uint8_t>& b) { put32(b, 18, 0); }},
        {"negative width",
         [](std::vector<uint8_t>& b) { put32(b, 18, static_cast<uint32_t>(-3)); }},
        {"zero height", [](std::vector<uint8_t>& b) { put32(b, 22, 0); }},
        {"most negative height", [](std::vector<uint8_t>& b) { put32(b, 22, 0x80000000u); }},
        {"huge", [](std::vector<uint8_t>& b) { put32(b, 18, 100000); }},
        {"wider than its data", [](std::vector<uint8_t>& b) { put32(b, 18, 5); }},
        {"one byte short",
         [](std::vector<uint8_t>& b) {
             // Three of the four bytes removed are padding of the last row. Only the fourth
             // belongs to a pixel: 74 bytes remain where 75 are needed.
             b.pop_back();
             b.pop_back();
             b.pop_back();
             b.pop_back();
         }},
        {"pixels past end", [](std::vector<uint8_t>& b) { put32(b, 10, 60); }},
        {"pixels inside header", [](std::vector<uint8_t>& b) { put32(b, 10, 20); }},
        {"offset overflow", [](std::vector<uint8_t>& b) { put32(b, 10, 0xFFFFFFF0u); }},
    };
    expect_each_refused(make_bmp(24, false), cases, decode_bmp);
}

TEST(BmpDecoder, LastRowNeedsNoPadding) {
    // 3 pixels of 24 bits leave 3 padding bytes on each row; a file cut after the last
    // row's pixels still holds every pixel.
    std::vector<uint8_t> b = make_bmp(24, false);
    b.resize(b.size() - 3);
    DecodedBitmap out;
    ASSERT_TRUE(decode_bmp(b, out));
    // The top image row comes last in a bottom-up file.
    EXPECT_EQ(out.pixels[5], (0x80u + 2) << 16 | 2u);
}

// The resource form of a file: everything after its 14-byte file header.
std::vector<uint8_t> without_file_header(const std::vector<uint8_t>& file) {
    // Info header fields move down by 14 in this form: the bit count goes from 28 to 14, the
    // height from 22 to 8.
    return {file.begin() + 14, file.end()};
}

TEST(DibDecoder, ReadsWhatTheFileFormReadsWithoutItsFileHeader) {
    for (const Layout& c : LAYOUTS) {
        SCOPED_TRACE(layout_name(c));
        const std::vector<uint8_t> file = make_bmp(c.bits, c.top_down);
        DecodedBitmap from_file, from_dib;
        ASSERT_TRUE(decode_bmp(file, from_file));
        ASSERT_TRUE(decode_dib(without_file_header(file), from_dib));
        EXPECT_EQ(from_dib.width, from_file.width);
        EXPECT_EQ(from_dib.height, from_file.height);
        EXPECT_EQ(from_dib.pixels, from_file.pixels);
    }
}

TEST(DibDecoder, FindsThePixelsAfterAColourTable) {
    // A 24-bit bitmap may carry a palette hint: biClrUsed entries between the header
    // and the pixels, which a reader at a fixed offset would take for pixels.
    const std::vector<uint8_t> plain = without_file_header(make_bmp(24, false));
    std::vector<uint8_t> with_table(plain.begin(), plain.begin() + 40);
    // Two table entries of four bytes each match the 8 filler bytes inserted next, moving the
    // pixels from byte 40 to 48. The 0xEE filler occurs nowhere in the real pixels, so reading it
    // as colour breaks the comparison.
    put32(with_table, 32, 2);
    with_table.insert(with_table.end(), 8, 0xEE);
    with_table.insert(with_table.end(), plain.begin() + 40, plain.end());
    DecodedBitmap expected, out;
    ASSERT_TRUE(decode_dib(plain, expected));
    ASSERT_TRUE(decode_dib(with_table, out));
    EXPECT_EQ(out.pixels, expected.pixels);
}

TEST(DibDecoder, RefusesWhatItCannotReadSafely) {
    // Offsets here count from the info header. The valid block has 64 bytes and its pixels end at
    // 61, so cutting four bytes leaves it one short.
    const Damage cases[] = {
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"short header", [](std::vector<uint8_t>& b) { b.resize(39); }},
        {"a file, header and all",
         [](std::vector<uint8_t>& b) {
             b = make_bmp(24, false); // "BM" read as a header size
         }},
        {"core header", [](std::vector<uint8_t>& b) { put32(b, 0, 12); }},
        {"header past end", [](std::vector<uint8_t>& b) { put32(b, 0, 4000); }},
        {"colour table past end", [](std::vector<uint8_t>& b) { put32(b, 32, 3); }},
        {"colour count overflow", [](std::vector<uint8_t>& b) { put32(b, 32, 0xFFFFFFFFu); }},
        {"compressed", [](std::vector<uint8_t>& b) { put32(b, 16, 1); }},
        {"8 bits without its colour table", [](std::vector<uint8_t>& b) { put16(b, 14, 8); }},
        {"1 bit", [](std::vector<uint8_t>& b) { put16(b, 14, 1); }},
        {"zero height", [](std::vector<uint8_t>& b) { put32(b, 8, 0); }},
        {"one byte short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 4); }},
    };
    expect_each_refused(without_file_header(make_bmp(24, false)), cases, decode_dib);
}

} // namespace
} // namespace zembrik
