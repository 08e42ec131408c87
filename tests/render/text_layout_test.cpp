// Glyph placement checked against the font's own tables (DejaVu Sans: 2048 units to the
// em, ascender 1901; H advance 1540, ink 201..1339 wide and 0..1493 high; I advance 604,
// ink 201..403), not against the layout's arithmetic.
#include "render/text_layout.h"
#include "resources/fonts/carried_fonts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <random>
#include <string>
#include <vector>

namespace zembrik {
namespace {

std::vector<char32_t> chars(std::u32string_view s) {
    return {s.begin(), s.end()};
}

struct Ink {
    // The bounds start reversed, so the first inked pixel sets all four, and right stays at -1
    // when there is none.
    int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1; // inclusive
    bool any() const { return right >= 0; }
};

// Pixels of at least half coverage, inside rows [top, bottom).
Ink ink_of(const CoverageMask& m, int32_t top = 0, int32_t bottom = INT32_MAX) {
    // The band is clamped to the mask, so callers may pass rows above or below it.
    Ink ink;
    for (int32_t y = std::max(top, 0); y < std::min(bottom, m.height); ++y)
        for (int32_t x = 0; x < m.width; ++x)
            if (m.at(x, y) >= 128) {
                ink.left = std::min(ink.left, x), ink.right = std::max(ink.right, x);
                ink.top = std::min(ink.top, y), ink.bottom = std::max(ink.bottom, y);
            }
    return ink;
}

// Tests take a request with default style, change the fields they are about, and pass it to
// lay_out or to the engine itself.
class TextLayoutTest : public ::testing::Test {
  protected:
    TextLayoutRequest request(std::u32string_view s, int32_t size_px, int32_t w, int32_t h) {
        // Each request's text lives as long as the test: several may be laid out later.
        const std::vector<char32_t>& text = texts_.emplace_back(chars(s));
        TextLayoutRequest rq;
        rq.text = text;
        rq.font = carried_faces()[0].bytes;
        // Sizes are in 26.6 fixed point, 64 units to the pixel.
        rq.size = size_px * 64;
        // Box and mask have the same size, so the edge of the layout rectangle is also the edge of
        // the pixels.
        rq.box_width = rq.mask_width = w;
        rq.box_height = rq.mask_height = h;
        return rq;
    }
    TextLayout lay_out(const TextLayoutRequest& rq) {
        TextLayout out;
        // Every call gets a full budget, because the engine reduces the one it is given.
        int32_t budget = MAX_PAGE_GLYPHS;
        EXPECT_TRUE(engine_.lay_out(rq, budget, out));
        return out;
    }
    std::deque<std::vector<char32_t>> texts_;
    TextEngine engine_;
};

TEST_F(TextLayoutTest, InkOfAnHAtOneHundredPixelsIsWhereTheFontTablesPutIt) {
    const TextLayout out = lay_out(request(U"H", 100, 300, 200));
    // At 100 pixels the ink should span about 9.8 to 65.4 across and 19.9 to 92.8 down.
    const double unit = 100.0 / 2048;
    const Ink ink = ink_of(out.mask);
    ASSERT_TRUE(ink.any());
    EXPECT_NEAR(ink.left, 201 * unit, 1.0);
    // The last inked pixel is inclusive while the table gives an outline edge, hence the added 1.
    EXPECT_NEAR(ink.right + 1, 1339 * unit, 1.0);
    EXPECT_NEAR(ink.bottom + 1, 1901 * unit, 1.0);   // the baseline
    EXPECT_NEAR(ink.top, (1901 - 1493) * unit, 1.0); // cap height above it
}

TEST_F(TextLayoutTest, AlignmentsPlaceTheLineFromTheFontsAdvances) {
    // "HIH" has equal side bearings at both ends (201 units), so a centred line has equal
    // ink margins, and a right-aligned one ends its ink 201 units short of the edge.
    const double unit = 40.0 / 2048;
    // About 71.95 pixels. The ink is then expected to start near 3.9 for left, 167.9 for centre
    // and 332.0 for right.
    const double advance = (1540 + 604 + 1540) * unit;
    struct Case {
        TextAlign align;
        double ink_left;
    } cases[] = {{TextAlign::left, 201 * unit},
                 {TextAlign::center, (400 - advance) / 2 + 201 * unit},
                 {TextAlign::right, 400 - advance + 201 * unit}};
    for (const Case& c : cases) {
        TextLayoutRequest rq = request(U"HIH", 40, 400, 60);
        rq.style.align = c.align;
        const TextLayout out = lay_out(rq);
        const Ink ink = ink_of(out.mask);
        ASSERT_TRUE(ink.any());
        EXPECT_NEAR(ink.left, c.ink_left, 1.0) << static_cast<int>(c.align);
        // The ink is narrower than the advance by one side bearing at each end.
        EXPECT_NEAR(ink.right + 1, c.ink_left + advance - 2 * 201 * unit, 1.0);
        if (c.align == TextAlign::center) {
            // The right margin is counted from the last column, 399, so equal margins give a
            // difference of 0.
            EXPECT_LE(std::abs(ink.left - (400 - 1 - ink.right)), 1);
        }
    }
}

TEST_F(TextLayoutTest, JustifiedLinesTouchBothEdgesAndTheLastStaysLeft) {
    TextLayoutRequest rq =
        request(U"mum nun mom mun mun num mum nun mom nun mum nun mom mun mun num", 16, 200, 200);
    rq.style.align = TextAlign::justify;
    const TextLayout out = lay_out(rq);
    ASSERT_GE(out.lines.size(), 3u);
    const double bearing = 186 * 16.0 / 2048; // m, n and u all start 186 or 174 units in
    for (std::size_t i = 0; i < out.lines.size(); ++i) {
        const LaidOutLine& line = out.lines[i];
        // The baseline is brought from 26.6 to whole pixels. The band reaches 12 rows up and
        // includes the baseline row, less than the 18.6-pixel line height, so ink of the
        // neighbouring lines stays out. The words have no descenders.
        const int32_t top = (line.baseline >> 6) - 12, bottom = (line.baseline >> 6) + 1;
        const Ink ink = ink_of(out.mask, top, bottom);
        ASSERT_TRUE(ink.any()) << i;
        EXPECT_NEAR(ink.left, bearing, 1.5) << i;
        if (i + 1 < out.lines.size()) {
            // The stretched width must be exact in 26.6 units, whereas the ink is allowed a few
            // pixels for bearings and antialiasing.
            EXPECT_EQ(line.width, 200 * 64) << i;
            EXPECT_GE(ink.right, 200 - 3) << i; // m and n end 174 units short of their advance
        } else {
            EXPECT_LT(ink.right, 200 - 20) << "the paragraph's last line is not stretched";
        }
    }
}

TEST_F(TextLayoutTest, WrapsAtSpacesOrOnlyAtLineEnds) {
    const std::u32string_view text = U"one two three four five six seven eight nine ten";
    TextLayoutRequest wrapped = request(text, 16, 120, 300);
    const TextLayout a = lay_out(wrapped);
    EXPECT_GT(a.lines.size(), 2u);
    for (const LaidOutLine& line : a.lines) {
        // The width is compared in 26.6 units with the box of 120 pixels.
        EXPECT_LE(line.width, 120 * 64);
        // A line ends at a word's end: the character after it is a space or the end.
        EXPECT_TRUE(line.end == text.size() || text[line.end] == U' ') << line.end;
    }
    EXPECT_TRUE(ink_of(a.mask).right < 120);

    TextLayoutRequest kept = request(text, 16, 120, 300);
    kept.style.keep_lines = true;
    const TextLayout b = lay_out(kept);
    ASSERT_EQ(b.lines.size(), 1u);
    // The line keeps its full laid-out width, although only the part in the mask is drawn.
    EXPECT_GT(b.lines[0].width, 120 * 64);
    // Ink in the last column shows that the text runs on to the edge instead of stopping at the
    // last word that fits.
    EXPECT_EQ(ink_of(b.mask).right, 119) << "cut at the rectangle";
}

TEST_F(TextLayoutTest, EveryLineEndBreaksOnceAndAFinalOneOpensNoLine) {
    const TextLayout out = lay_out(request(U"a\r\nb\nc\rd\n", 16, 300, 300));
    ASSERT_EQ(out.lines.size(), 4u);
    // The text has a at 0, b at 3, c at 5 and d at 7. The pair at 1 and 2 counts as one break;
    // taken as two, it would open an empty line between a and b.
    const uint32_t firsts[] = {0, 3, 5, 7};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(out.lines[i].first, firsts[i]);
        // The end is exclusive and stops before the break characters.
        EXPECT_EQ(out.lines[i].end, firsts[i] + 1);
    }
    // One line height apart: ascender plus descender, 2384 units.
    EXPECT_NEAR((out.lines[1].baseline - out.lines[0].baseline) / 64.0, 2384 * 16.0 / 2048, 0.05);
}

TEST_F(TextLayoutTest, LinesPastTheRectangleAreCountedAndCut) {
    // Line height at 16 pixels: 18.6; a 40-pixel box holds two of five lines.
    const TextLayout out = lay_out(request(U"1\n2\n3\n4\n5", 16, 100, 40));
    // Lines that do not fit are still listed. The second ends at about 37.3 pixels and the third
    // would end at about 55.9, past 40, so three are lost.
    EXPECT_EQ(out.lines.size(), 5u);
    EXPECT_EQ(out.lines_lost, 3);
    EXPECT_TRUE(out.lines[1].fits);
    EXPECT_FALSE(out.lines[2].fits);
}

TEST_F(TextLayoutTest, ACombiningMarkStandsOverItsBase) {
    const TextLayout base = lay_out(request(U"e", 60, 100, 100));
    const TextLayout marked = lay_out(request(U"e\u0301", 60, 100, 100));
    const Ink e = ink_of(base.mask), both = ink_of(marked.mask);
    EXPECT_LT(both.top, e.top - 5) << "the acute above the e";
    // Only rows clear of the e itself are searched, so this ink belongs to the accent alone.
    const Ink above = ink_of(marked.mask, 0, e.top - 2);
    ASSERT_TRUE(above.any());
    // A mark placed as an ordinary following letter would lie to the right of the base and fail
    // these bounds.
    EXPECT_GE(above.left, e.left - 2);
    EXPECT_LE(above.right, e.right + 2);
    ASSERT_EQ(marked.lines.size(), 1u);
    // Both characters belong to the one line, though they show as a single letter.
    EXPECT_EQ(marked.lines[0].end, 2u);
}

TEST_F(TextLayoutTest, SyntheticBoldAndSlantWidenAndLeanTheInk) {
    const Ink plain = ink_of(lay_out(request(U"I", 80, 200, 120)).mask);
    TextLayoutRequest bold = request(U"I", 80, 200, 120);
    bold.embolden = true;
    TextLayoutRequest slant = request(U"I", 80, 200, 120);
    slant.slant = true;
    const Ink b = ink_of(lay_out(bold).mask), s = ink_of(lay_out(slant).mask);
    EXPECT_GE(b.right - b.left, plain.right - plain.left + 2);
    // Sheared by about 0.21: the top of a 58-pixel stem leans 12 pixels right.
    EXPECT_NEAR((s.right - s.left) - (plain.right - plain.left),
                0.2126 * (plain.bottom - plain.top), 2.0);
}

TEST_F(TextLayoutTest, AVeryLongWordIsBrokenBetweenCharactersAndStaysWithinTheBudget) {
    const std::u32string word(60000, U'w');
    // There is no space to break at, so each line has to end between two letters.
    TextLayoutRequest rq = request(word, 16, 300, 200);
    TextLayout out;
    int32_t budget = MAX_PAGE_GLYPHS;
    ASSERT_TRUE(engine_.lay_out(rq, budget, out));
    EXPECT_GT(out.lines.size(), 1000u);
    for (const LaidOutLine& line : out.lines)
        EXPECT_LE(line.width, 300 * 64);
    // Only the lines inside the box are drawn.
    EXPECT_LT(out.glyphs_drawn, 400);
    // The budget falls by exactly the glyphs drawn; lines outside the box cost nothing.
    EXPECT_EQ(budget, MAX_PAGE_GLYPHS - out.glyphs_drawn);

    // A budget that runs out is not a failure: the call still returns true, stops after ten glyphs
    // and reports it in budget_reached.
    int32_t small = 10;
    TextLayout capped;
    ASSERT_TRUE(engine_.lay_out(rq, small, capped));
    EXPECT_EQ(capped.glyphs_drawn, 10);
    EXPECT_TRUE(capped.budget_reached);
}

TEST_F(TextLayoutTest, BytesThatAreNoFontAreRefusedWithoutHarm) {
    const std::span<const uint8_t> real = carried_faces()[0].bytes;
    // The seed is fixed, so the damaged bytes are the same on every run.
    std::mt19937 random(21);
    std::vector<uint8_t> noise(4096);
    for (uint8_t& b : noise)
        b = static_cast<uint8_t>(random());
    std::vector<uint8_t> scrambled(real.begin(), real.end());
    // The first 400 bytes are kept and every 97th byte after them is replaced, so the damage lies
    // beyond the header.
    for (std::size_t i = 400; i < scrambled.size(); i += 97)
        scrambled[i] = static_cast<uint8_t>(random());
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {{"empty", {}},
                 {"noise", noise},
                 {"header only", {real.begin(), real.begin() + 12}},
                 {"truncated", {real.begin(), real.begin() + real.size() / 3}},
                 {"scrambled", scrambled}};
    for (const Case& c : cases) {
        // A new engine for each case, so nothing held from one font can affect the next.
        TextEngine engine;
        TextLayoutRequest rq = request(U"Hostile fonts", 20, 200, 50);
        rq.font = c.bytes;
        TextLayout out;
        int32_t budget = MAX_PAGE_GLYPHS;
        const bool read = engine.lay_out(rq, budget, out);
        // The mask has its full 200 x 50 size even when the font is refused, so a caller can read
        // it either way.
        EXPECT_EQ(out.mask.alpha.size(), 200u * 50u) << c.name;
        // The test does not demand a refusal, since damaged bytes may still be readable; it only
        // requires that a refused font draws nothing.
        if (!read) {
            EXPECT_EQ(out.glyphs_drawn, 0) << c.name;
        }
    }
}

TEST(TextStyle, TheRecordBitsMapToTheirFields) {
    struct Case {
        uint32_t bits;
        // The wanted styles are filled in by position, so they depend on the order of the fields
        // in TextStyle. Fields left out keep their defaults, and 0x020 alone gives a wholly
        // default style.
        TextStyle want;
    } cases[] = {
        {0x020, {}},
        {0x040, {TextAlign::center}},
        {0x080, {TextAlign::right}},
        {0x100 | 0x002, {TextAlign::justify, true}},
        {0x020 | 0x001 | 0x004, {TextAlign::left, false, true, true}},
        {0x020 | 0x010 | 0x008 | 0x200, {TextAlign::left, false, false, false, true, true, true}},
    };
    for (const Case& c : cases) {
        const TextStyle s = text_style(c.bits);
        // Fields are compared one by one so that a failure names the field; the bits are printed
        // in decimal.
        EXPECT_EQ(s.align, c.want.align) << c.bits;
        EXPECT_EQ(s.bold, c.want.bold) << c.bits;
        EXPECT_EQ(s.italic, c.want.italic) << c.bits;
        EXPECT_EQ(s.underline, c.want.underline) << c.bits;
        EXPECT_EQ(s.strike, c.want.strike) << c.bits;
        EXPECT_EQ(s.background, c.want.background) << c.bits;
        EXPECT_EQ(s.keep_lines, c.want.keep_lines) << c.bits;
    }
}

} // namespace
} // namespace zembrik
