/*
 * Checks the steps that turn mark-up into fields: building a table's open and close tags, pairing
 * those tags over a text, and cutting an element's content into fields. The contents helper
 * indexes the tag starts of a text and collects what for_each_element finds with them, while
 * expect_split calls split_fields directly. No Publication is loaded, so these tests do not depend
 * on how records are filled.
 */
#include "content/element_reader.h"
#include "content/text_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrik {
namespace {

TEST(ElementTags, PlainAndMultiFormsOfEveryTable) {
    const struct {
        TableIndex table;
        std::string_view open, close, multi_open, multi_close;
        // Counted from the '<': "<STRING " has 8 characters, so its content starts at 8.
        // "<TEMPLATEPAGES" has 14 but gives 15, one more for the character that follows the word.
        uint32_t open_content_offset, multi_content_offset;
    } cases[] = {
        {STRING_TABLE, "<STRING ", "</STRING>", "<MULTI-STRING ", "</MULTI-STRING>", 8, 14},
        {BITMAP_TABLE, "<BITMAP ", "</BITMAP>", "<MULTI-BITMAP ", "</MULTI-BITMAP>", 8, 14},
        {TEXT_TABLE, "<TEXT ", "</TEXT>", "<MULTI-TEXT ", "</MULTI-TEXT>", 6, 12},
        {IMAGE_TABLE, "<IMAGE ", "</IMAGE>", "<MULTI-IMAGE ", "</MULTI-IMAGE>", 7, 13},
        {BOX_TABLE, "<BOX>", "</BOX>", "<MULTI-BOX>", "</MULTI-BOX>", 5, 11},
        {LINK_TABLE, "<LINK>", "</LINK>", "<MULTI-LINK>", "</MULTI-LINK>", 6, 12},
        {TEMPLATE_PAGES_TABLE, "<TEMPLATEPAGES", "</TEMPLATEPAGES>", "<MULTI-TEMPLATEPAGES",
         "</MULTI-TEMPLATEPAGES>", 15, 21},
        {FONT_TABLE, "<FONT ", "</FONT>", "<MULTI-FONT ", "</MULTI-FONT>", 6, 12},
    };
    for (const auto& c : cases) {
        const ElementTable table = make_element_table(c.table);
        const ElementTags plain = plain_tags(table);
        const ElementTags multi = multi_tags(table);
        EXPECT_EQ(plain.open.text, c.open);
        EXPECT_EQ(plain.close.text, c.close);
        EXPECT_EQ(multi.open.text, c.multi_open);
        EXPECT_EQ(multi.close.text, c.multi_close);
        EXPECT_EQ(plain.open.content_offset, c.open_content_offset) << c.open;
        EXPECT_EQ(multi.open.content_offset, c.multi_content_offset) << c.multi_open;
    }
}

// Offsets of the content of every element of one pass over text.
std::vector<std::string> contents(std::string_view text, const ElementTags& tags,
                                  std::vector<uint32_t>* unclosed = nullptr) {
    // Gets one string per closed element, in the order reported; an open tag without its close
    // adds only its offset to unclosed.
    std::vector<std::string> found;
    const TagStarts starts = index_tag_starts(text);
    for_each_element(
        text, starts, tags,
        [&](const FoundElement& e) {
            found.emplace_back(text.substr(e.content, e.content_length));
        },
        [&](uint32_t open) {
            if (unclosed) unclosed->push_back(open);
        });
    return found;
}

TEST(ElementPass, RecognisesATagByAllButItsLastCharacter) {
    const ElementTags box = plain_tags(make_element_table(BOX_TABLE));
    // In "<BOX>1,2,3<BOX>4</BOX>" the first open tag meets another open tag before any close, so
    // it is dropped and only the second gives content. In "<BOX</BOX>" the content would start at
    // 5 while the close stands at 4, which is why the length has to be held at 0.
    const struct {
        std::string_view text;
        std::vector<std::string> expected;
    } cases[] = {
        {"<BOX>a</BOX>", {"a"}},
        {"<BOX a</BOX>", {"a"}},
        {"<BOXES></BOX>", {"S>"}}, // "<BOX" matches; the content starts five on
        {"<BOX>a</BOXX", {"a"}},
        {"<BOX>a</BOX", {"a"}}, // the close's last character is never needed
        {"<BOX>a</BO", {}},     // reaches past the end: no match
        {"<BOX>a</box>", {}},   // case counts
        {"<BOX>1,2,3<BOX>4</BOX>", {"4"}},
        {"<BOX>a</BOX><BOX>b</BOX>", {"a", "b"}},
        {"<BOX</BOX>", {""}}, // open tag cut short: empty content, never negative
        {"<BO", {}},
        {"<", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(contents(c.text, box), c.expected) << c.text;
}

TEST(ElementPass, ReportsOpenTagsWhoseNextTagIsNotTheirClose) {
    const ElementTags box = plain_tags(make_element_table(BOX_TABLE));
    std::vector<uint32_t> unclosed;
    // The open tag at 0 meets a second one at 6, which is closed; the third, at 19, runs into the
    // end of the text.
    contents("<BOX>1<BOX>2</BOX> <BOX>3", box, &unclosed);
    EXPECT_EQ(unclosed, (std::vector<uint32_t>{0, 19}));
}

TEST(ElementPass, TemplatePagesSkipsTheCharacterAfterItsWord) {
    const ElementTable table = make_element_table(TEMPLATE_PAGES_TABLE);
    // The blank at offset 14 is passed over and the content starts at 15 with the number. Its '>'
    // stays in the content, for split_fields to cut at.
    EXPECT_EQ(contents("<TEMPLATEPAGES 2>1,4</TEMPLATEPAGES>", plain_tags(table)),
              std::vector<std::string>{"2>1,4"});
    EXPECT_EQ(contents("<MULTI-TEMPLATEPAGES 2>1,4</MULTI-TEMPLATEPAGES>", multi_tags(table)),
              std::vector<std::string>{"2>1,4"});
    // The multi form needs its whole word, as the plain one does.
    EXPECT_TRUE(
        contents("<MULTI-TEMPLATEPAGE 2>1</MULTI-TEMPLATEPAGES>", multi_tags(table)).empty());
}

TEST(ElementPass, MultiFormIsSeparateFromPlain) {
    const ElementTable table = make_element_table(BOX_TABLE);
    // Tags are matched from their '<', so the BOX inside "<MULTI-BOX>" does not count as a plain
    // one.
    const std::string_view text = "<MULTI-BOX>m</MULTI-BOX><BOX>p</BOX>";
    EXPECT_EQ(contents(text, plain_tags(table)), std::vector<std::string>{"p"});
    EXPECT_EQ(contents(text, multi_tags(table)), std::vector<std::string>{"m"});
}

struct SplitCase {
    std::string_view content;
    std::vector<std::string> fields;
    // How many fields the content really holds; the others are empty views. Empty content still
    // counts as one field.
    uint32_t present;
};

void expect_split(TableIndex t, const SplitCase& c) {
    const ElementTable table = make_element_table(t);
    // Text after the content must never reach a field.
    const std::string text = std::string(c.content) + "</X>9,9,9>9,9";
    const SplitFields split =
        split_fields(text, 0, static_cast<uint32_t>(c.content.size()), table.field_list);
    std::vector<std::string> got;
    for (uint32_t i = 0; i < split.count; ++i)
        got.emplace_back(split.view(i));
    EXPECT_EQ(got, c.fields) << c.content;
    EXPECT_EQ(split.present, c.present) << c.content;
    // An empty view hides a wrong start, so the bounds of absent fields are checked as well.
    for (uint32_t i = 0; i < split.count; ++i)
        EXPECT_LE(split.field[i].start + split.field[i].length, c.content.size()) << c.content;
}

TEST(FieldSplitting, BoxFields) {
    // Eight fields need seven commas, so the content is cut at the first seven and the last field
    // takes the rest: "8,9,10".
    const SplitCase cases[] = {
        {"1,2,3,4,5,6,0FFh,0h", {"1", "2", "3", "4", "5", "6", "0FFh", "0h"}, 8},
        {"1,2,3,4,5,6,7,8,9,10", {"1", "2", "3", "4", "5", "6", "7", "8,9,10"}, 8}, // surplus
        {"1, 2,3,4,5,6,7,", {"1", " 2", "3", "4", "5", "6", "7", ""}, 8},           // no trim
        {"1,2,3", {"1", "2", "3", "", "", "", "", ""}, 3},                          // too few
        {"", {"", "", "", "", "", "", "", ""}, 1},
    };
    for (const auto& c : cases)
        expect_split(BOX_TABLE, c);
}

TEST(FieldSplitting, KeyedFieldsEndAtTheFirstGreaterThan) {
    // The '>' ends the key only, and commas cut only while fields remain: STRING has two fields,
    // so the comma in "Hello, world" stays in the text.
    expect_split(STRING_TABLE, {"intro>Hello, world", {"intro", "Hello, world"}, 2});
    expect_split(STRING_TABLE, {"a>b>c", {"a", "b>c"}, 2});
    expect_split(STRING_TABLE, {"nokey", {"nokey", ""}, 1});
    expect_split(BITMAP_TABLE,
                 {"ski>images\\ski.bmp,215,170", {"ski", "images\\ski.bmp", "215", "170"}, 4});
    expect_split(FONT_TABLE, {"body>Arial,12", {"body", "Arial", "12"}, 3});
    expect_split(TEMPLATE_PAGES_TABLE, {"2>1,4,5", {"2", "1,4,5"}, 2});
}

} // namespace
} // namespace zembrik
