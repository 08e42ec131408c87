/*
 * Feeds faulty and well-formed mark-up to the loader and checks what reaches a RecordingSink: a
 * part of the message and the offset that comes with it. The last test loads faulty texts twice,
 * with and without a sink, and compares the two publications, so that reporting cannot influence
 * the result. Each text gets a fresh sink, so warnings do not carry over from one case to the
 * next.
 */
#include "content_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zembrik {
namespace {

TEST(Diagnostics, EachAuthoringFaultIsReportedWhereItStands) {
    // Offsets count from the start of the text. Those of 0 and 2 are where a tag's '<' stands,
    // while 5 to 7 point past the open tag's word: in "<TEXT nope>" the 6 is the n of "nope".
    const struct {
        std::string text;
        std::string_view message; // a part of it
        uint32_t offset;
    } cases[] = {
        {"xx<BOX>1,2,3,4,5,6,0h,0h", "has no close tag", 2},
        {"<BOX>1<BOX>1,2,3,4,5,6,0h,0h</BOX>", "has no close tag", 0},
        {"<TITLE>never closed", "has no close tag", 0},
        {"<TITLE>A</PAGES>", "is closed by </PAGES>", 0},
        {"<BOX>1,2,3</BOX>", "has 3 of its 8 fields", 5},
        {"<IMAGE nope>1,0,0,0,0,0,NO</IMAGE>", "names no BITMAP", 7},
        {"<TEXT nope>1</TEXT>", "names no STRING", 6},
        {"<TITLE>ABCDEFGHIJKLMNO</TITLE>", "longer than 14", 0},
        {"<TEXT " + std::string(256, 'k') + ">1</TEXT>", "longer than 255", 6},
        {"<BOX>12345678901,0,0,0,0,0,0h,0h</BOX>", "longer than 10", 5},
        // "<BOXES>" opens a BOX, which the author did not write.
        {"<BOXES>1,2,3,4,5,6,0h,0h</BOX>", "\"<BOXE\" is read as \"<BOX>\"", 0},
        {"<TITLE>" + std::string(65600, 't') + "</TITLE>", "65536 or more", 0},
        {"ab<FOO>x</FOO>", "unknown tag word \"<FOO\"", 2},
        {"ab</Bar>", "unknown tag word \"</Bar\"", 2},
        {"<SIZE>600</SIZE>", "SIZE value has no \",\"", 0},
        {"<SIZE>600,</SIZE>", "nothing after its", 0},
        {"<PAPERCOLOR></PAPERCOLOR>", "empty PAPERCOLOR", 0},
    };
    for (const auto& c : cases) {
        test::RecordingSink sink;
        test::load(c.text, &sink);
        if (c.message.empty()) {
            EXPECT_TRUE(sink.warnings.empty()) << c.text << ": " << sink.warnings.front().message;
            continue;
        }
        // Other warnings beside the wanted one are accepted, but the message part and the offset
        // must match in the same warning.
        bool found = false;
        for (const auto& w : sink.warnings)
            found =
                found || (w.message.find(c.message) != std::string::npos && w.offset == c.offset);
        EXPECT_TRUE(found) << c.text.substr(0, 60) << " wants \"" << c.message << "\" at "
                           << c.offset;
    }
}

TEST(Diagnostics, WellFormedTextGivesNone) {
    test::RecordingSink sink;
    // A '<' followed by a blank or a digit must not be taken for an unknown tag word.
    test::load("1 < 2 and a <3\r\n<TITLE>T</TITLE><STRING s>x</STRING>"
               "<TEXT s>1,0,0,0,0,,0,0h,0h,LEFT,NO,NO,NO,NO,NO,NO</TEXT>"
               "<FONT f>A,1</FONT><LANG>EN</LANG><CLIP c>1</CLIP>",
               &sink);
    // front() is reached only when the check fails, so there is a warning to read.
    EXPECT_TRUE(sink.warnings.empty()) << sink.warnings.front().message;
}

// Header and tag index are compared byte by byte, so any padding in them has to come out equal
// from both loads too.
void expect_same(const Publication& a, const Publication& b, const std::string& text) {
    EXPECT_EQ(std::memcmp(&a.header, &b.header, sizeof a.header), 0) << text;
    EXPECT_EQ(a.text_arena, b.text_arena);
    EXPECT_EQ(a.tag_count, b.tag_count);
    EXPECT_EQ(a.tag_entry_count, b.tag_entry_count);
    // Leaves the function on a mismatch, as the memcmp below reads a's length from both buffers.
    ASSERT_EQ(a.tag_index.size(), b.tag_index.size());
    EXPECT_EQ(std::memcmp(a.tag_index.data(), b.tag_index.data(),
                          a.tag_index.size() * sizeof(TagIndexEntry)),
              0);
    for (int t = 0; t < TABLE_COUNT; ++t) {
        EXPECT_EQ(a.tables[t].count, b.tables[t].count) << text;
        EXPECT_EQ(a.tables[t].counted_bytes, b.tables[t].counted_bytes);
        EXPECT_EQ(a.tables[t].records, b.tables[t].records) << text;
    }
}

TEST(Diagnostics, LoadIsTheSameWithOrWithoutASink) {
    const std::string texts[] = {
        "<TITLE>ABCDEFGHIJKLMNOPQRSTU</TITLE><SIZE>7</SIZE><PAPERCOLOR></PAPERCOLOR>",
        "<BOX>1,2<BOX>1,2,3</BOX><FOO><IMAGE x>1</IMAGE><TEXT y>2</TEXT>",
        "<STRING " + std::string(300, 'k') + ">v</STRING><TEXT " + std::string(300, 'k') +
            ">1,99999999999</TEXT>",
        "<PAGES>3</TITLE><TITLE>A<PAGES>5</PAGES></SIZE><MASKCOLOR>",
        "<BOX>1, 2,-3,4O,5,6,0ffh,0FF</BOX><SIZE>600,450,3</SIZE><PAGES>1O</PAGES>"
        "<PAPERCOLOR>white</PAPERCOLOR><BITMAP x>p,1,1</BITMAP><IMAGE x>1,1,1,1,1,1,N</IMAGE>",
    };
    for (const auto& text : texts) {
        test::RecordingSink sink;
        const auto heard = test::load(text, &sink);
        const auto silent = test::load(text);
        // A text that reports nothing would make the comparison below prove nothing about the
        // sink.
        EXPECT_FALSE(sink.warnings.empty()) << text;
        expect_same(*heard, *silent, text);
    }
}

} // namespace
} // namespace zembrik
