#include "content/tag_index.h"

#include "content_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zembrik {
namespace {

struct Pair {
    uint32_t position;
    uint16_t kind;
    uint16_t extent;
    bool operator==(const Pair&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Pair& p) {
    return os << "(" << p.position << ", " << p.kind << ", " << p.extent << ")";
}

std::vector<Pair> pairs_of(const Publication& pub) {
    std::vector<Pair> pairs;
    for (uint32_t i = 0; i < pub.tag_entry_count; ++i) {
        const TagIndexEntry& e = pub.tag_index[i];
        pairs.push_back({e.position, e.kind(), e.extent()});
    }
    return pairs;
}

TEST(TagIndex, PairsInTextOrder) {
    const struct {
        std::string_view text;
        std::vector<Pair> pairs;
    } cases[] = {
        {"<TITLE>A</TITLE>", {{0, 1, 16}}},
        {"<PAGES>3</TITLE>", {{0, 1, 16}}},         // the close tag gives the kind
        {"<TITLE>A<PAGES>5</PAGES>", {{0, 2, 24}}}, // an open tag while one waits is passed over
        {"</SIZE><SIZE>1,2", {{7, 0, 0}}},          // a lone close is skipped; no close: kind 0
        {"<BITMAP>x</BITMAP>", {}},                 // the header reading needs "<BITMAP "
        {"<BITMAP k>x</BITMAP>", {{0, 8, 20}}},
        {"<FONT a>x</FONT>", {}}, // FONT is unknown to the header reading
        {"<MULTI-STRING a>x</MULTI-STRING>", {}},
        {"<MULTI-BOX>1</MULTI-BOX>", {{0, 18, 24}}},
        {"<TEMPLATEPAGES 2>1</TEMPLATEPAGES>", {{0, 15, 34}}},
        {"<TITLE>ab</TITLE", {{0, 0, 0}}}, // the close reaches past the end
        {"x<CLIP a>1</CLIP>\r\n<LANG>EN</LANG>", {{1, 9, 16}, {19, 5, 15}}},
        {"<", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto pub = test::load(c.text);
        EXPECT_EQ(pairs_of(*pub), c.pairs) << c.text;
    }
}

TEST(TagIndex, BlockSizeFollowsTheNumberOfTagStarts) {
    const auto pub = test::load("a<b<c< <TITLE>x</TITLE><");
    EXPECT_EQ(pub->tag_count, 6u);
    EXPECT_EQ(pub->tag_index.size() * sizeof(TagIndexEntry), 6u * 64 + 2304);
    for (size_t i = pub->tag_entry_count; i < pub->tag_index.size(); ++i)
        ASSERT_EQ(pub->tag_index[i].position | pub->tag_index[i].kind_extent, 0u) << i;
}

TEST(TagIndex, PairOfSixtyFourKilobytesIsRefused) {
    // Spans from the "<" of <TITLE> to the end of </TITLE>: exactly the first one that
    // no longer fits, and one well past it.
    for (const uint32_t span : {65536u, 70015u}) {
        const std::string long_title = "<TITLE>" + std::string(span - 15, 'a') + "</TITLE>";
        const auto refused = test::load(long_title + "<PAGES>2</PAGES>");
        EXPECT_EQ(pairs_of(*refused), (std::vector<Pair>{{span, 2, 16}})) << span;
        EXPECT_STREQ(refused->header.title, "3D Publication") << span;
        EXPECT_EQ(refused->header.page_count, 4u) << span;
    }

    // Just below the limit the pair stands, with its full extent.
    const std::string longest = "<TITLE>" + std::string(65535 - 15, 'a') + "</TITLE>";
    const auto kept = test::load(longest);
    EXPECT_EQ(pairs_of(*kept), (std::vector<Pair>{{0, 1, 65535}}));
    EXPECT_STREQ(kept->header.title, "aaaaaaaaaaaaaa");
}

} // namespace
} // namespace zembrik
