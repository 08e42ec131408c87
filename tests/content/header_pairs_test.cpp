/*
 * Checks how the header tag pairs of a publication text set the fields of PublicationHeader. Three
 * tests send tables of HeaderCase rows through expect_header, which loads a row's text and
 * compares seven header fields, so a row also shows that the fields it leaves out kept their
 * defaults. The other two fill in header fields by hand before calling load_publication, because
 * they check what a load takes over from the header it is given.
 */
#include "content_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zembrik {
namespace {

// What start-up leaves in the header before the load.
constexpr PublicationHeader START{};

// The defaults are the start-up values, so a row names just the fields its text changes.
// page_count defaults to 0 because the loader clears it. Designated initialisers must follow the
// declaration order, so reordering these fields breaks the rows.
struct HeaderCase {
    std::string_view text;
    std::string_view title = START.title;
    uint32_t page_count = 0;
    int32_t page_width = START.page_width;
    int32_t page_height = START.page_height;
    int32_t half_width = START.page_width / 2;
    uint32_t paper_colour = START.paper_colour;
    uint32_t mask_colour = START.mask_colour;
};

// The title is read up to its first zero character, so it must be terminated even after
// truncation. EXPECT rather than ASSERT lets one row report all its wrong fields.
void expect_header(const HeaderCase& c) {
    const auto pub = test::load(c.text);
    const PublicationHeader& h = pub->header;
    EXPECT_EQ(std::string_view(h.title), c.title) << c.text;
    EXPECT_EQ(h.page_count, c.page_count) << c.text;
    EXPECT_EQ(h.page_width, c.page_width) << c.text;
    EXPECT_EQ(h.page_height, c.page_height) << c.text;
    EXPECT_EQ(h.half_width, c.half_width) << c.text;
    EXPECT_EQ(h.paper_colour, c.paper_colour) << c.text;
    EXPECT_EQ(h.mask_colour, c.mask_colour) << c.text;
}

// The last pair of a kind wins, and the close tag chooses the field. A title keeps 14 characters:
// the row with 17 letters loses three. The page count is twice the number in the text, so 3 gives
// 6.
TEST(HeaderPairs, TitleAndPages) {
    const HeaderCase cases[] = {
        {.text = "<TITLE>A</TITLE>", .title = "A"},
        {.text = "<TITLE></TITLE>", .title = ""},
        {.text = "<TITLE>A</TITLE><TITLE>B</TITLE>", .title = "B"},
        {.text = "<TITLE>ABCDEFGHIJKLMNOPQ</TITLE>", .title = "ABCDEFGHIJKLMN"}, // truncated
        {.text = "<TITLE>ABCDEFGHIJKLMN</TITLE>", .title = "ABCDEFGHIJKLMN"},
        {.text = "<PAGES>3</PAGES>", .page_count = 6},
        {.text = "<PAGES></PAGES>", .page_count = 0},
        {.text = "<PAGES>2147483649</PAGES>", .page_count = 2}, // twice, modulo 2^32
        {.text = "<PAGES>3</TITLE>", .title = "3"},
        {.text = "<TITLE>A<PAGES>5</PAGES>", .page_count = 0},
        {.text = "<LANG></TITLE>"}, // the value would start inside the close tag
        {.text = "<LANG>EN</LANG><VIDEO>x</VIDEO><CLIP a>1</CLIP><FONT b>A,1</FONT>"},
    };
    for (const auto& c : cases)
        expect_header(c);
}

TEST(HeaderPairs, Size) {
    // half_width follows the width by integer division: 601 gives 300. An empty width before the
    // comma reads as 0, but an empty height after it makes the whole pair malformed.
    const HeaderCase cases[] = {
        {.text = "<SIZE>800,600</SIZE>", .page_width = 800, .page_height = 600, .half_width = 400},
        {.text = "<SIZE>601,450</SIZE>", .page_width = 601, .half_width = 300},
        {.text = "<SIZE>800,600</SIZE>x<SIZE>600,450</SIZE>"},
        {.text = "<SIZE> 8x0 , 6-0 </SIZE>", .page_width = 80, .page_height = 60, .half_width = 40},
        {.text = "<SIZE>,450</SIZE>", .page_width = 0, .half_width = 0},
        // Malformed: the earlier settings stay.
        {.text = "<SIZE>800</SIZE>"},
        {.text = "<SIZE>800,</SIZE>"},
        {.text = "<SIZE>800,600</SIZE><SIZE>700</SIZE>",
         .page_width = 800,
         .page_height = 600,
         .half_width = 400},
        // The "," must lie inside the pair.
        {.text = "<SIZE>800</SIZE>,600<TITLE>t</TITLE>", .title = "t"},
    };
    for (const auto& c : cases)
        expect_header(c);
}

TEST(HeaderPairs, HalfWidthWithoutSizeComesFromPageWidth) {
    auto pub = std::make_unique<Publication>();
    // Set before the load, which must not reset it: 801 / 2 gives 400 although no SIZE pair is
    // present.
    pub->header.page_width = 801;
    load_publication(*pub, test::bytes_of("<TITLE>x</TITLE>"));
    EXPECT_EQ(pub->header.page_width, 801);
    EXPECT_EQ(pub->header.half_width, 400);
}

// Red is the low byte and blue the high one. PaperColor stands for the paper colour at that point
// of the text, so a mask placed before Navy gets the start-up colour 0xFFFFFF.
TEST(HeaderPairs, Colours) {
    const HeaderCase cases[] = {
        {.text = "<PAPERCOLOR>Red</PAPERCOLOR>", .paper_colour = 0x0000FF},
        {.text = "<PAPERCOLOR>red</PAPERCOLOR>", .paper_colour = 0},
        {.text = "<PAPERCOLOR>0ffh</PAPERCOLOR>", .paper_colour = 0x0000FF},
        {.text = "<MASKCOLOR>0F3F3F3h</MASKCOLOR>", .mask_colour = 0xF3F3F3},
        {.text = "<PAPERCOLOR>Red</PAPERCOLOR><MASKCOLOR>PaperColor</MASKCOLOR>",
         .paper_colour = 0x0000FF,
         .mask_colour = 0x0000FF},
        {.text = "<PAPERCOLOR>Navy</PAPERCOLOR><MASKCOLOR>PaperColor</MASKCOLOR>",
         .paper_colour = 0x800000,
         .mask_colour = 0x800000},
        {.text = "<MASKCOLOR>PaperColor</MASKCOLOR><PAPERCOLOR>Navy</PAPERCOLOR>",
         .paper_colour = 0x800000,
         .mask_colour = 0xFFFFFF},
        {.text = "<PAPERCOLOR>Lime</PAPERCOLOR><PAPERCOLOR>PaperColor</PAPERCOLOR>",
         .paper_colour = 0x00FF00},
        // An empty value keeps the colour it had.
        {.text = "<PAPERCOLOR>Red</PAPERCOLOR><PAPERCOLOR></PAPERCOLOR>", .paper_colour = 0x0000FF},
        {.text = "<MASKCOLOR></MASKCOLOR>"},
    };
    for (const auto& c : cases)
        expect_header(c);
}

TEST(HeaderPairs, ATextWithoutHeaderTagsKeepsTheStartUpHeader) {
    auto pub = std::make_unique<Publication>();
    std::strcpy(pub->header.title, "Before");
    pub->header.page_count = 9;
    load_publication(*pub, test::bytes_of("<BOX>1,2,3,4,5,6,0h,0h</BOX>"));
    EXPECT_STREQ(pub->header.title, "Before");
    EXPECT_EQ(pub->header.page_count, 0u); // the loader itself clears it
}

} // namespace
} // namespace zembrik
