/*
 * Pins down how single values in a publication text are read: numbers, colours, keywords and
 * lists. Element values and header values have separate readers with different rules, so the same
 * characters can give different results: " 532" is 240532 to element_decimal, while header_decimal
 * skips blanks. Odd input gives a defined value instead of an error, and the tables fix that
 * value, wrapping included.
 */
#include "content/value_syntax.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrik {
namespace {

// Shared by the numeric, keyword and colour tests; style and link constants convert to the 32-bit
// expected value.
struct NumberCase {
    std::string_view input;
    uint32_t expected;
};

// A digit is the character code minus that of "0", kept in 8 bits. "A" is 65 - 48 = 17, and "/" is
// 47 - 48 = -1, which becomes 255.
TEST(ElementDecimal, EveryCharacterCountsAsADigit) {
    const NumberCase cases[] = {
        {"", 0},
        {"0", 0},
        {"532", 532},
        {" 532", 240532}, // a blank is the digit 240; stored in 16 bits it reads 43924
        {"A", 17},
        {"/", 255},
        {"4294967295", 0xFFFFFFFFu},
        {"4294967296", 0}, // wraps modulo 2^32
        {"00000000012", 12},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element_decimal(c.input), c.expected) << c.input;
    // 240532 - 3 * 65536 = 43924, which is what a 16-bit record field would hold.
    EXPECT_EQ(static_cast<uint16_t>(element_decimal(" 532")), 43924);
}

// Characters above the decimal digits have 55 subtracted, which suits capitals: "F" is 70 - 55 =
// 15, but "f" is 102 - 55 = 47. With the last character dropped, "h" and the empty text both leave
// no digits and give 0.
TEST(ElementHex, LastCharacterDroppedCapitalDigitsOnly) {
    const NumberCase cases[] = {
        {"", 0},
        {"h", 0},
        {"0h", 0},
        {"0FFh", 0xFF},
        {"080FFFFh", 0x80FFFF},
        {"0FF00FFx", 0xFF00FF},     // the dropped character is not examined
        {"0ffh", 47 * 16 + 47},     // small letters are not hex digits here
        {"123456789h", 0x23456789}, // only the last eight digits count
        {"FFFFFFFFh", 0xFFFFFFFFu},
    };
    for (const auto& c : cases)
        EXPECT_EQ(element_hex(c.input), c.expected) << c.input;
}

// The rows fit a comparison that leaves out the last character of the field. "N" and the empty
// field then have nothing left to differ and read as yes, "YESS" compares as "YES", and "YESSI"
// compares as "YESS", which is too long.
TEST(KeywordFields, YesNo) {
    const struct {
        std::string_view field;
        bool yes;
    } cases[] = {
        {"NO", false}, {"YES", true},  {"Y", true},     {"N", true},      {"", true},
        {"YE", true},  {"YEX", true},  {"YESS", true},  {"YESSI", false}, {"YESSIR", false},
        {"no", false}, {"yes", false}, {" YES", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reads_yes(c.field), c.yes) << '"' << c.field << '"';
}

// The order of trial matters for short fields: "C" leaves nothing to compare and so takes LEFT,
// the first one tried, while "CE" compares as "C" and reaches CENTER. A field that matches none
// falls back to LEFT.
TEST(KeywordFields, AlignmentTriesLeftCenterRightJustify) {
    const NumberCase cases[] = {
        {"LEFT", STYLE_LEFT},       {"CENTER", STYLE_CENTER}, {"RIGHT", STYLE_RIGHT},
        {"JUSTIFY", STYLE_JUSTIFY}, {"CENTRE", STYLE_LEFT},   {"C", STYLE_LEFT},
        {"", STYLE_LEFT},           {"RIGHTX", STYLE_RIGHT},  {"JUSTIFIED", STYLE_LEFT},
        {"CE", STYLE_CENTER},       {"right", STYLE_LEFT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(alignment_style(c.input), c.expected) << c.input;
}

// PAGE is both the first kind tried and the fallback, so "W" and "FTP" end there for different
// reasons: one matches too early, the other not at all.
TEST(KeywordFields, LinkKindTriesPageEmailWebFile) {
    const NumberCase cases[] = {
        {"PAGE", LINK_PAGE}, {"EMAIL", LINK_EMAIL}, {"WEB", LINK_WEB}, {"FILE", LINK_FILE},
        {"web", LINK_PAGE},  {"W", LINK_PAGE},      {"", LINK_PAGE},   {"FTP", LINK_PAGE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(link_kind_of(c.input), c.expected) << c.input;
}

TEST(HeaderDecimal, SkipsEverythingButDigits) {
    const NumberCase cases[] = {
        {"600", 600}, {"6x0", 60},       {"-5", 5},      {"", 0},
        {"abc", 0},   {"4294967296", 0}, {" 450 ", 450},
    };
    for (const auto& c : cases)
        EXPECT_EQ(header_decimal(c.input), c.expected) << c.input;
}

// Names must match exactly, in case and without blanks. Hex needs a leading decimal digit and a
// final h or H, so "FFh" gives 0 while "0ffh" gives 255; its digits may be small letters, unlike
// in element_hex. Text that fits no form gives 0.
TEST(HeaderColour, NamesDecimalsAndHex) {
    // Differs from the other expected values, so the PaperColor row can pass only if this argument
    // is returned.
    constexpr uint32_t paper = 0x123456;
    const NumberCase cases[] = {
        {"Red", 0x0000FF},
        {"red", 0},
        {"Navy", 0x800000},
        {"MedBlue", 0xFF3C00},
        {"DkRed", 0x0000E0},
        {"Silver", 0xC0C0C0},
        {"PaperColor", paper},
        {"0ffh", 0x0000FF},
        {"0F3F3F3h", 0xF3F3F3},
        {"0f3f3f3H", 0xF3F3F3},
        {"0h", 0},
        {"16777215", 0xFFFFFF},
        {"FFh", 0},
        {"0FFx", 0},
        {"h", 0},
        {"0G0h", 0},
        {"0123456789h", 0x23456789},
        {"Red ", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(header_colour(c.input, paper), c.expected) << c.input;
}

// The count is one more than the commas found, and a comma in last place is not counted: "1,2,"
// gives 2. An empty list still counts as one entry.
TEST(TemplateEntryCount, CommasBeforeTheLastCharacter) {
    const struct {
        std::string_view list;
        uint32_t expected;
    } cases[] = {{"1,2,3", 3}, {"1,2,", 2}, {"", 1}, {",", 1}, {",,", 2}, {"1", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(template_entry_count(c.list, static_cast<uint8_t>(c.list.size())), c.expected)
            << c.list;

    // The stored length is 8 bits; only that many characters are looked at.
    const std::string long_list = std::string(256, ',') + ",,,";
    // 259 characters are stored as 259 - 256 = 3. Of those three commas the last is left out,
    // which gives 1 + 2.
    EXPECT_EQ(template_entry_count(long_list, static_cast<uint8_t>(long_list.size())), 1 + 2);
}

} // namespace
} // namespace zembrik
