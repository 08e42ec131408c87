/*
 * Tests load_publication from resource bytes to finished publication: the text arena, the tag
 * index, the header and the element tables. The embedded publication is checked field by field,
 * and small texts then cover the edges: no bytes, an early zero byte, a full arena, a second load
 * and a text over the size limit. Sizes matter as much as contents here, since each block is sized
 * from a count with spare room added. The last test covers checked_size, the arithmetic that
 * guards such sizes against wrapping.
 */
#include "content/loader.h"
#include "resources/resource_table.h"

#include "content_test_support.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zembrik {
namespace {

TEST(Loader, EmbeddedPublicationWhole) {
    auto pub = std::make_unique<Publication>();
    test::RecordingSink sink;
    load_publication(*pub, embedded_publication(), &sink);
    const Publication& p = *pub;
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(sink.warnings.empty()) << sink.warnings.front().message;

    // 990 characters fit one grain of 2048 bytes. The 24 tag starts are the two ends of 12 pairs,
    // and they size the index: 24 * 64 + 2304 = 3840 bytes.
    EXPECT_EQ(p.text_length, 990u);
    EXPECT_EQ(p.text_arena.size(), 2048u);
    EXPECT_EQ(p.tag_count, 24u);
    EXPECT_EQ(p.tag_index.size() * sizeof(TagIndexEntry), 3840u);

    const PublicationHeader& h = p.header;
    EXPECT_STREQ(h.title, "3D Demo");
    EXPECT_EQ(h.page_count, 6u);
    EXPECT_EQ(h.page_width, 600);
    EXPECT_EQ(h.page_height, 450);
    EXPECT_EQ(h.half_width, 300);
    EXPECT_EQ(h.paper_colour, 0xF3F3F3u);
    EXPECT_EQ(h.mask_colour, 0xFF00FFu);

    // Five header pairs, then the two BITMAP, two IMAGE and three BOX pairs.
    const uint16_t kinds[] = {1, 2, 3, 4, 6, 8, 8, 11, 11, 12, 12, 12};
    // ASSERT, because the loop below reads 12 entries and would compare unrelated ones if the
    // count were off.
    ASSERT_EQ(p.tag_entry_count, 12u);
    for (uint32_t i = 0; i < 12; ++i) {
        const TagIndexEntry& e = p.tag_index[i];
        EXPECT_EQ(e.kind(), kinds[i]) << i;
        // An entry covers its pair from the "<" of the open tag to the ">" of the close tag, both
        // included, which is why the last character is at position + extent - 1.
        EXPECT_EQ(p.text().substr(e.position, 1), "<");
        EXPECT_EQ(p.text().substr(e.position + e.extent() - 1, 1), ">");
    }
    EXPECT_EQ(p.text().substr(p.tag_index[0].position, p.tag_index[0].extent()),
              "<TITLE>3D Demo</TITLE>");
    // The first entry behind the used ones is still zero.
    EXPECT_EQ(p.tag_index[12].kind_extent, 0u);

    // Key and path are read back through span() from a start and a length, so the lengths must
    // leave out the tag characters around them.
    const ElementTable& bitmaps = p.table(BITMAP_TABLE);
    ASSERT_EQ(bitmaps.count, 2u);
    const struct {
        std::string_view key, path;
    } bitmap_cases[] = {{"ski", "images\\ski.bmp"}, {"kasai", "images\\kasai.bmp"}};
    for (uint32_t i = 0; i < 2; ++i) {
        const auto& b = bitmaps.record<BitmapRecord>(i);
        EXPECT_EQ(p.span(b.key, b.key_length), bitmap_cases[i].key);
        EXPECT_EQ(p.span(b.path, b.path_length), bitmap_cases[i].path);
        EXPECT_EQ(b.width, 215);
        EXPECT_EQ(b.height, 170);
    }

    // Positions and sizes stay in the units of the text, thousandths of the page, and are not
    // turned into pixels by the load. x = 608 on a page 600 wide would be 364.8.
    const ElementTable& images = p.table(IMAGE_TABLE);
    ASSERT_EQ(images.count, 2u);
    const struct {
        uint16_t x, y, width, height;
        uint8_t layer;
        std::string_view path;
    } image_cases[] = {{608, 310, 327, 325, 0, "images\\ski.bmp"},
                       {95, 678, 307, 310, 1, "images\\kasai.bmp"}};
    for (uint32_t i = 0; i < 2; ++i) {
        const auto& r = images.record<ImageRecord>(i);
        const auto& c = image_cases[i];
        EXPECT_EQ(r.page, 1);
        EXPECT_EQ(r.multi, 0);
        EXPECT_EQ(r.flag, 0);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.layer, c.layer);
        // The image record leads to the same path that the bitmap table holds, so the image can be
        // matched to its bitmap by path.
        EXPECT_EQ(p.span(r.bitmap_path, r.bitmap_path_length), c.path);
    }

    // The layers come out as 2, 4, 3, so the records are not sorted by layer when they are loaded.
    const ElementTable& boxes = p.table(BOX_TABLE);
    ASSERT_EQ(boxes.count, 3u);
    const struct {
        uint16_t x, y, width, height;
        uint8_t layer;
        uint32_t fill;
    } box_cases[] = {{532, 46, 440, 423, 2, 0x80FFFF},
                     {662, 571, 247, 238, 4, 0x0000FF},
                     {372, 604, 334, 278, 3, 0x80FF00}};
    for (uint32_t i = 0; i < 3; ++i) {
        const auto& r = boxes.record<BoxRecord>(i);
        const auto& c = box_cases[i];
        EXPECT_EQ(r.page, 1);
        EXPECT_EQ(r.multi, 0);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.width);
        EXPECT_EQ(r.height, c.height);
        EXPECT_EQ(r.layer, c.layer);
        EXPECT_EQ(r.fill_colour, c.fill);
        EXPECT_EQ(r.outline_colour, 0u);
    }

    // One record more than the plain elements, plus the spare bytes.
    const struct {
        TableIndex table;
        uint32_t records;
    } blocks[] = {{STRING_TABLE, 1}, {BITMAP_TABLE, 3}, {TEXT_TABLE, 1},           {IMAGE_TABLE, 3},
                  {BOX_TABLE, 4},    {LINK_TABLE, 1},   {TEMPLATE_PAGES_TABLE, 1}, {FONT_TABLE, 1}};
    // Three boxes give four counted records, and a table without elements still gets one. The 8192
    // spare bytes are part of the block but not of counted_bytes.
    for (const auto& b : blocks) {
        const ElementTable& t = p.table(b.table);
        EXPECT_EQ(t.counted_bytes, b.records * t.record_size) << b.table;
        EXPECT_EQ(t.records.size(), b.records * t.record_size + 8192) << b.table;
    }
    for (TableIndex t : {STRING_TABLE, TEXT_TABLE, LINK_TABLE, TEMPLATE_PAGES_TABLE, FONT_TABLE})
        EXPECT_EQ(p.table(t).count, 0u) << t;
}

// The arena is the text length rounded up to a multiple of 2048, with one grain as the minimum, so
// length 0 still gets 2048. An exact multiple gets no extra grain: 2048 stays 2048, while 2049
// needs 4096.
TEST(Loader, TextArenaIsWholeGrains) {
    const struct {
        uint32_t text_length;
        size_t arena;
    } cases[] = {{0, 2048}, {1, 2048}, {990, 2048}, {2048, 2048}, {2049, 4096}, {4096, 4096}};
    for (const auto& c : cases)
        EXPECT_EQ(text_arena_size(c.text_length), c.arena) << c.text_length;

    // One character more than a grain: the last one lands at index 2048, the first byte of the
    // second grain, and the rest of that grain must be zero.
    const std::string text(2049, 'x');
    const auto pub = test::load(text);
    EXPECT_EQ(pub->text_arena.size(), 4096u);
    EXPECT_EQ(pub->text_arena[2048], 'x');
    EXPECT_EQ(pub->text_arena[2049], '\0');
}

TEST(Loader, TextEndsAtTheFirstZeroByte) {
    // The length is given because the constructor would otherwise stop at the zero: 16 characters,
    // the zero and 16 more make 33. What follows the zero must count neither as text nor as tags.
    const std::string text("<TITLE>A</TITLE>\0<PAGES>3</PAGES>", 33);
    const auto pub = test::load(text);
    EXPECT_EQ(pub->text_length, 16u);
    EXPECT_EQ(pub->tag_count, 2u);
    EXPECT_STREQ(pub->header.title, "A");
    EXPECT_EQ(pub->header.page_count, 0u);
}

// Nothing to read still gives usable blocks: one grain of text, the fixed 2304 bytes of the tag
// index and one record plus the spare bytes for each table. The header keeps its start-up values.
TEST(Loader, EmptyResourceGivesAnEmptyPublication) {
    auto pub = std::make_unique<Publication>();
    load_publication(*pub, {});
    EXPECT_EQ(pub->text_length, 0u);
    EXPECT_EQ(pub->text_arena.size(), 2048u);
    EXPECT_EQ(pub->tag_count, 0u);
    EXPECT_EQ(pub->tag_index.size() * sizeof(TagIndexEntry), 2304u);
    EXPECT_STREQ(pub->header.title, "3D Publication");
    EXPECT_EQ(pub->header.half_width, 300);
    for (const ElementTable& t : pub->tables) {
        EXPECT_EQ(t.count, 0u);
        EXPECT_EQ(t.records.size(), t.record_size + TABLE_SPARE_BYTES);
    }
}

// A text that fills its arena exactly has no zero after it; tags that would reach
// past its end must not match (the sanitizer build catches any read beyond).
TEST(Loader, NothingIsReadPastAFullArena) {
    // Puts blanks in front so that the tail ends on the last byte of the arena. The tail must not
    // be longer than 2048 characters, or the unsigned subtraction wraps.
    const auto padded = [](std::string_view tail) {
        return std::string(2048 - tail.size(), ' ') + std::string(tail);
    };
    const struct {
        // The two counts come from separate readings of the same text: boxes from the element
        // tables, pairs from the tag index. They can differ, as in the second row, where the
        // element is accepted but the pair is not.
        std::string tail;
        uint32_t boxes;
        uint32_t pairs;
    } cases[] = {
        {"<BOX>1,2,3,4,5,6,0FFh,0h</BOX>", 1, 1},
        {"<BOX>1,2,3,4,5,6,0FFh,0h</BOX", 1, 0}, // the element reading skips the last ">"
        {"<BOX>1,2,3,4,5,6,0FFh,0h</BO", 0, 0},
        {"<BOX>1,2,3,4,5,6,0FFh,0h<", 0, 0},
        {"<MULTI-BOX>1,2,3,4,5,6,0FFh,0h</MULTI-BOX", 1, 0},
        {"<TEMPLATEPAGES", 0, 0},
        {"<", 0, 0},
    };
    for (const auto& c : cases) {
        const std::string text = padded(c.tail);
        // Guards the premise of the test: with any other length the tail would not end at the end
        // of the arena.
        ASSERT_EQ(text.size(), 2048u);
        test::RecordingSink sink;
        const auto pub = test::load(text, &sink);
        EXPECT_EQ(pub->text_arena.size(), 2048u);
        EXPECT_EQ(pub->table(BOX_TABLE).count, c.boxes) << c.tail;
        // Entries are counted by kind and not by tag_entry_count, because an open tag without a
        // matching close can leave an entry of kind 0.
        uint32_t pairs = 0;
        for (uint32_t i = 0; i < pub->tag_entry_count; ++i)
            pairs += pub->tag_index[i].kind() != 0;
        EXPECT_EQ(pairs, c.pairs) << c.tail;
    }
}

// The extra "<" is counted in tag_count, giving 3 instead of 2, but adds no entry and leaves the
// first pair unchanged.
TEST(Loader, ALastLessThanIsIgnored) {
    const auto with = test::load("<BOX>1,2,3,4,5,6,0FFh,0h</BOX><");
    const auto without = test::load("<BOX>1,2,3,4,5,6,0FFh,0h</BOX>");
    EXPECT_EQ(with->table(BOX_TABLE).count, 1u);
    EXPECT_EQ(with->tag_count, 3u);
    EXPECT_EQ(with->tag_entry_count, without->tag_entry_count);
    EXPECT_EQ(with->tag_index[0].kind_extent, without->tag_index[0].kind_extent);
}

// The second text has no TITLE, so the title of the first load stays, while the boxes and the old
// index entries are gone. The page count is the exception in the header: it is set anew, here to 1
// * 2.
TEST(Loader, LoadingAgainReplacesEverythingButTheHeader) {
    auto pub = std::make_unique<Publication>();
    load_publication(*pub, test::bytes_of("<BOX>1,2,3,4,5,6,0FFh,0h</BOX><TITLE>One</TITLE>"));
    load_publication(*pub, test::bytes_of("<PAGES>1</PAGES>"));
    EXPECT_EQ(pub->table(BOX_TABLE).count, 0u);
    EXPECT_EQ(pub->tag_entry_count, 1u);
    EXPECT_STREQ(pub->header.title, "One");
    EXPECT_EQ(pub->header.page_count, 2u);
}

// The largest publication loads; one byte more loads nothing, says so, and allocates
// only what an empty publication holds.
TEST(Loader, TextsBeyondTheLargestPublicationAreRefusedWhole) {
    const struct {
        std::size_t length;
        bool loads;
    } cases[] = {{MAX_PUBLICATION_BYTES, true}, {MAX_PUBLICATION_BYTES + 1, false}};
    // Both lengths use the same kind of text, so the length alone decides between loading and
    // refusing.
    for (const auto& c : cases) {
        // '<' at every 16th byte: a tag index sized by its count, as a real text gets.
        std::string text(c.length, 'a');
        for (std::size_t i = 0; i < text.size(); i += 16)
            text[i] = '<';
        test::RecordingSink sink;
        auto pub = test::load(text, &sink);
        if (c.loads) {
            EXPECT_EQ(pub->text_length, c.length);
            // Starts at 0, 16, 32 and so on give the length divided by 16, rounded up: 17
            // characters would hold two.
            EXPECT_EQ(pub->tag_count, (c.length + 15) / 16);
            // Rules out just this message; a text full of unmatched "<" may cause other warnings.
            EXPECT_FALSE(sink.has("largest publication"));
        } else {
            EXPECT_EQ(pub->text_length, 0u);
            EXPECT_EQ(pub->tag_count, 0u);
            EXPECT_EQ(pub->text_arena.size(), 2048u);
            // Must come before front(), which needs a list that is not empty. A refusal concerns
            // the whole text, so its warning stands at offset 0.
            ASSERT_TRUE(sink.has("largest publication")) << c.length;
            EXPECT_EQ(sink.warnings.front().offset, 0u);
        }
    }
}

// Sizes from counts are computed in 64 bits and checked against what the build's
// size_t (or a field) holds, instead of wrapping.
TEST(CheckedSize, FitsOrThrows) {
    // The limit is passed in rather than taken from size_t, so the 32-bit rows test the same thing
    // in a 64-bit build.
    constexpr uint64_t U32 = UINT32_MAX;
    // The result is count * unit + extra, and a result equal to the limit still fits. 67108828 *
    // 64 + 2304 is exactly 2^32, one more than U32, so it throws. In the last row the product,
    // 2^64 - 2, still fits in 64 bits and just adding 2 wraps it to 0, so product and sum each
    // need their own check.
    const struct {
        uint64_t count, unit, extra, limit;
        bool fits;
    } cases[] = {
        {0, 64, 2304, U32, true},
        {10, 64, 2304, U32, true},
        // the tag index of 2^26 '<' wraps a 32-bit size_t: (2^32 - 1 - 2304) / 64
        // whole entries fit, one more does not
        {67108827, 64, 2304, U32, true},
        {67108828, 64, 2304, U32, false},
        {uint64_t{1} << 26, 64, 2304, U32, false},
        {1, 0, U32, U32, true},
        {0, 0, U32 + 1, U32, false}, // the extra alone
        {UINT64_MAX, 2, 0, UINT64_MAX, false},
        {UINT64_MAX / 2, 2, 2, UINT64_MAX, false}, // the sum
    };
    for (const auto& c : cases) {
        if (c.fits) {
            // Plain arithmetic is enough for the expected value, since the rows that fit stay
            // within 32 bits.
            EXPECT_EQ(checked_size(c.count, c.unit, c.extra, c.limit), c.count * c.unit + c.extra)
                << c.count << " x " << c.unit << " + " << c.extra;
        } else {
            EXPECT_THROW(checked_size(c.count, c.unit, c.extra, c.limit), std::length_error)
                << c.count << " x " << c.unit << " + " << c.extra;
        }
    }
}

} // namespace
} // namespace zembrik
