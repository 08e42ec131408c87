// Warning lines: where each offset stands (line and column from one pass over the text)
// and the order and form of the lines.
#include "content/warning_report.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zembrik {
namespace {

// The definition, counted from the start of the text for each offset.
LineColumn counted(std::string_view text, uint32_t offset) {
    LineColumn lc{1, 1};
    for (uint32_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.column = 1;
        } else {
            ++lc.column;
        }
    }
    return lc;
}

TEST(LineIndex, LinesAndColumnsOfOffsets) {
    const struct {
        std::string text;
        uint32_t offset;
        uint32_t line, column;
    } cases[] = {
        {"", 0, 1, 1},       {"", 7, 1, 1}, // past the end: the end
        {"abc", 0, 1, 1},    {"abc", 2, 1, 3},
        {"abc", 3, 1, 4},    {"a\nb", 1, 1, 2},             // the '\n' ends its own line
        {"a\nb", 2, 2, 1},   {"a\r\n\r\n  <BOX>", 7, 3, 3}, // '\r' is a column like any byte
        {"\n\n\n", 3, 4, 1}, {"\n\n\n", 99, 4, 1},
    };
    for (const auto& c : cases) {
        const LineColumn lc = LineIndex(c.text).at(c.offset);
        EXPECT_EQ(lc.line, c.line) << c.text << " @" << c.offset;
        EXPECT_EQ(lc.column, c.column) << c.text << " @" << c.offset;
    }
}

TEST(LineIndex, AgreesWithCountingFromTheStart) {
    std::mt19937 rng(42);
    for (int t = 0; t < 50; ++t) {
        std::string text(rng() % 300, 'x');
        for (char& c : text)
            c = "ab\n\r<"[rng() % 5];
        const LineIndex index(text);
        for (uint32_t offset = 0; offset <= text.size() + 2; ++offset) {
            const LineColumn expected = counted(text, offset), got = index.at(offset);
            ASSERT_EQ(got.line, expected.line) << "text " << t << " @" << offset;
            ASSERT_EQ(got.column, expected.column) << "text " << t << " @" << offset;
        }
    }
}

TEST(WarningLines, SortedByOffsetWithPlaceAndPrintableText) {
    const std::string text = "<TITLE>T</TITLE>\r\n\r\n  <BOX>1,2</BOX>\n<X>";
    const std::vector<CollectedWarning> warnings = {
        {37, "last \x7F"}, {22, "box \x01 here"}, {0, "first"}, {22, "box again"}};
    EXPECT_EQ(warning_lines("f.txt", text, warnings), "f.txt:1:1: warning: first\n"
                                                      "f.txt:3:3: warning: box ? here\n"
                                                      "f.txt:3:3: warning: box again\n"
                                                      "f.txt:4:1: warning: last ?\n");
}

// Warnings at one offset come out in the order they were made, however many share it:
// a sort that is not stable keeps small lists in order and mixes up large ones.
TEST(WarningLines, TiesKeepTheirOrder) {
    const std::string text(64, 'x');
    std::vector<CollectedWarning> warnings;
    for (uint32_t n = 0; n < 300; ++n)
        warnings.push_back({(n * 37) % 5 * 10, std::to_string(n)});
    const std::string lines = warning_lines("f.txt", text, warnings);
    int32_t last[5] = {-1, -1, -1, -1, -1};
    uint32_t previous_offset = 0, count = 0;
    std::size_t at = 0;
    while (at < lines.size()) {
        const std::size_t end = lines.find('\n', at);
        const std::string line = lines.substr(at, end - at);
        at = end + 1;
        const uint32_t column = static_cast<uint32_t>(std::stoul(line.substr(8)));
        const int32_t n = std::stoi(line.substr(line.rfind(' ') + 1));
        const uint32_t offset = column - 1;
        ASSERT_GE(offset, previous_offset) << line;
        ASSERT_GT(n, last[offset / 10]) << line;
        last[offset / 10] = n;
        previous_offset = offset;
        ++count;
    }
    EXPECT_EQ(count, warnings.size());
}

} // namespace
} // namespace zembrik
