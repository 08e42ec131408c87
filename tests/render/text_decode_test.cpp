/*
 * Checks the pieces of text drawing around the layout: turning bytes into characters and back,
 * mixing coverage into pixels, and reading a size field. Expected values are written as literals
 * or computed in floating point, apart from the code under test.
 */
#include "render/glyph_blend.h"
#include "render/page_texts.h"
#include "render/text_decode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zembrik {
namespace {

// The choice holds for the whole string: one invalid sequence makes every byte a Windows-1252
// character. F4 90 80 80 would be U+110000, past the last code point, so it is four characters.
// Byte 81, which has no character in that code page, comes through as U+0081.
TEST(DecodeText, ValidUtf8IsReadAsItAndAnythingElseAsWindows1252) {
    struct Case {
        std::string bytes;
        std::u32string want;
        TextEncoding encoding;
    } cases[] = {
        {"plain", U"plain", TextEncoding::utf8},
        {"\xCE\xB1\xD0\x96\xE2\x82\xAC\xF0\x9F\x98\x80", U"\u03B1\u0416\u20AC\U0001F600",
         TextEncoding::utf8},
        {"caf\xE9", U"caf\u00E9", TextEncoding::windows_1252}, // lone Latin-1 byte
        {"\x80 \x9F \x81", U"\u20AC \u0178 \u0081", TextEncoding::windows_1252},
        {"\xC0\xAF", U"\u00C0\u00AF", TextEncoding::windows_1252},           // overlong '/'
        {"\xED\xA0\x80", U"\u00ED\u00A0\u20AC", TextEncoding::windows_1252}, // a surrogate
        {"\xF4\x90\x80\x80", U"\u00F4\u0090\u20AC\u20AC", TextEncoding::windows_1252},
        {"\xE2\x82", U"\u00E2\u201A", TextEncoding::windows_1252}, // cut short
    };
    for (const Case& c : cases) {
        std::vector<char32_t> out;
        EXPECT_EQ(decode_text(c.bytes, out), c.encoding) << c.bytes;
        EXPECT_EQ(std::u32string(out.begin(), out.end()), c.want) << c.bytes;
    }
}

TEST(DecodeText, EncodingBackGivesTheValidBytes) {
    // The e with a separate U+0301 must come back as the same bytes, so decoding may not compose
    // characters.
    const std::string text = "Ελληνικά, Кириллица, e\xCC\x81, \xF0\x9F\x98\x80";
    std::vector<char32_t> chars;
    ASSERT_EQ(decode_text(text, chars), TextEncoding::utf8);
    EXPECT_EQ(encode_utf8(chars), text);
}

TEST(BlendChannel, RoundsTheExactMixToNearest) {
    // Every alpha is tried, and the steps of 5 and 3 both reach 255, so the extremes are included.
    for (uint32_t a = 0; a <= 255; ++a)
        for (uint32_t under = 0; under <= 255; under += 5)
            for (uint32_t over = 0; over <= 255; over += 3) {
                const double exact = (under * (255.0 - a) + over * a) / 255.0;
                // Half a unit leaves one possible integer, since a division by 255 never lands on
                // a tie. Under 10, over 30 and alpha 100 give 17.84, so only 18 passes.
                EXPECT_LE(std::abs(blend_channel(under, over, a) - exact), 0.5)
                    << under << " " << over << " " << a;
            }
}

TEST(BlendCoverage, WritesOnlyInsideTheSurfaceAndOnlyWhereThereIsInk) {
    DrawSurface s;
    create_surface(s, 4, 3);
    for (uint32_t& p : s.span())
        p = 0x00102030;
    // Mask column 2 and mask row 2 fall off the surface, so of the inked entries only the first
    // lands on it.
    CoverageMask m{3, 3, {255, 0, 128, 0, 0, 0, 255, 255, 255}};
    blend_coverage(s, 2, 1, m, 0x00FFFFFF); // columns 2..4 and rows 1..3: half off the surface
    auto at = [&](int32_t x, int32_t y) { return s.pixels[storage_index(4, 3, x, y)]; };
    EXPECT_EQ(at(2, 1), 0x00FFFFFFu);
    EXPECT_EQ(at(3, 1), 0x00102030u); // no coverage
    EXPECT_EQ(at(2, 2), 0x00102030u);
    // A write past column 3 that ran on in storage would turn up at the start of another row.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 2; ++x)
            EXPECT_EQ(at(x, y), 0x00102030u);
    EXPECT_EQ(at(3, 0), 0x00102030u);
    blend_coverage(s, -10, -10, m, 0); // wholly off: nothing
    // The first mask entry, 255, meets the corner pixel, and full coverage replaces it with black.
    blend_coverage(s, 3, 2, m, 0x0);
    EXPECT_EQ(at(3, 2), 0u);
}

// One pixel is 64 units, so 13.5 becomes 864. A point needs digits on both sides, and zero is a
// valid size.
TEST(ParseTextSize, WholeAndFractionalPixelsIn26Dot6) {
    struct Case {
        const char* field;
        bool ok;
        int32_t size;
    } cases[] = {{"16", true, 16 * 64},
                 {"13.5", true, 13 * 64 + 32},
                 {"0.25", true, 16},
                 {"0", true, 0},
                 {"100000", true, 100000 * 64},
                 {"", false, 0},
                 {"12pt", false, 0},
                 {"1.", false, 0},
                 {".5", false, 0},
                 {"-3", false, 0},
                 {" 12", false, 0},
                 {"99999999999", false, 0}};
    for (const Case& c : cases) {
        int32_t size = -1;
        EXPECT_EQ(parse_text_size(c.field, size), c.ok) << c.field;
        // The size is checked only after success; a refused field sets no expectation for it.
        if (c.ok) {
            EXPECT_EQ(size, c.size) << c.field;
        }
    }
}

} // namespace
} // namespace zembrik
