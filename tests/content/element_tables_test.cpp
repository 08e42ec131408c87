/*
 * Loads mark-up and checks the records that come out of it, table by table. The first test fixes
 * each table's layout and empty state; the others check field values, the order of plain and multi
 * records, how TEXT and IMAGE find the STRING or BITMAP they name, and what missing fields give.
 * Records hold offsets and lengths for their strings, which the tests read back through
 * Publication::span, and NO_REF marks a reference that found nothing. Record indexes follow table
 * order, which can differ from the order in the text.
 */
#include "content_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace zembrik {
namespace {

template <class R> const R& rec(const Publication& pub, TableIndex t, uint32_t i) {
    EXPECT_LT(i, pub.table(t).count);
    return pub.table(t).record<R>(i);
}

TEST(ElementTables, DescriptorsAndEmptyStorage) {
    const struct {
        TableIndex table;
        uint32_t kind, record_size, field_count;
    } cases[] = {
        // TEMPLATEPAGES content splits into a list and a number.
        {STRING_TABLE, 7, 12, 2},         {BITMAP_TABLE, 8, 16, 4}, {TEXT_TABLE, 10, 36, 17},
        {IMAGE_TABLE, 11, 20, 8},         {BOX_TABLE, 12, 20, 8},   {LINK_TABLE, 13, 24, 8},
        {TEMPLATE_PAGES_TABLE, 15, 8, 2}, {FONT_TABLE, 21, 20, 3},
    };
    const auto pub = test::load("");
    for (const auto& c : cases) {
        const ElementTable& t = pub->table(c.table);
        EXPECT_EQ(t.kind, c.kind);
        EXPECT_EQ(t.record_size, c.record_size);
        EXPECT_EQ(t.field_list.size(), c.field_count);
        EXPECT_EQ(t.takes_multi, 1u);
        EXPECT_EQ(t.count, 0u);
        // The counter starts at one record, not at zero, so n plain elements give n + 1 records'
        // worth of bytes.
        EXPECT_EQ(t.counted_bytes, c.record_size);
        EXPECT_EQ(t.records.size(), c.record_size + TABLE_SPARE_BYTES);
        for (size_t i = 0; i < t.field_list.size(); ++i)
            EXPECT_EQ(t.field_list[i].field_number, i + 1);
    }
}

TEST(ElementTables, EachKindFillsItsRecord) {
    const std::string_view text =
        "<STRING intro>Hello, world</STRING>\r\n"
        "<BITMAP ski>images\\ski.bmp,215,170</BITMAP>\r\n"
        "<TEXT intro>1,10,20,300,2,side,40,0FFh,0FF00h,LEFT,YES,NO,YES,NO,NO,YES</TEXT>\r\n"
        "<IMAGE ski>1,608,310,327,325,7,YES</IMAGE>\r\n"
        "<BOX>1, 532,46,440,423,2,080FFFFh,0h</BOX>\r\n"
        "<LINK>3,PAGE,12,Back,0,0,50,50</LINK>\r\n"
        "<LINK>1,WEB,example-page,Home,1,2,100,200</LINK>\r\n"
        "<TEMPLATEPAGES 2>1,4,5</TEMPLATEPAGES>\r\n"
        "<FONT body>Arial,12</FONT>\r\n";
    const auto pub = test::load(text);
    const Publication& p = *pub;

    const auto& s = rec<StringRecord>(p, STRING_TABLE, 0);
    EXPECT_EQ(p.span(s.key, s.key_length), "intro");
    EXPECT_EQ(p.span(s.text, s.text_length), "Hello, world");

    const auto& b = rec<BitmapRecord>(p, BITMAP_TABLE, 0);
    EXPECT_EQ(p.span(b.key, b.key_length), "ski");
    EXPECT_EQ(p.span(b.path, b.path_length), "images\\ski.bmp");
    EXPECT_EQ(b.width, 215);
    EXPECT_EQ(b.height, 170);

    const auto& t = rec<TextRecord>(p, TEXT_TABLE, 0);
    EXPECT_EQ(p.span(t.body, t.body_length), "Hello, world");
    EXPECT_EQ(t.body, s.text); // a span of the STRING, not a copy
    // After the key, TEXT gives page, x, y, width, layer, second name and height, so 2 is the
    // layer and 40 the height. In IMAGE and BOX the height comes before the layer.
    EXPECT_EQ(t.page, 1);
    EXPECT_EQ(t.x, 10);
    EXPECT_EQ(t.y, 20);
    EXPECT_EQ(t.width, 300);
    EXPECT_EQ(t.layer, 2);
    EXPECT_EQ(p.span(t.second_name, t.second_name_length), "side");
    EXPECT_EQ(t.height, 40);
    // Colours stand in hex with a closing h: 0FFh is 0xFF and 0FF00h is 0xFF00.
    EXPECT_EQ(t.colour_1, 0xFFu);
    EXPECT_EQ(t.colour_2, 0xFF00u);
    // The LEFT and the six YES/NO fields after it are folded into this one number; RIGHT with six
    // NO gives 0x080 in the MULTI-TEXT test.
    EXPECT_EQ(t.style, 0x226u);
    EXPECT_EQ(t.multi, 0);

    const auto& i = rec<ImageRecord>(p, IMAGE_TABLE, 0);
    EXPECT_EQ(p.span(i.bitmap_path, i.bitmap_path_length), "images\\ski.bmp");
    EXPECT_EQ(i.bitmap_path, b.path);
    EXPECT_EQ(i.page, 1);
    EXPECT_EQ(i.x, 608);
    EXPECT_EQ(i.y, 310);
    EXPECT_EQ(i.width, 327);
    EXPECT_EQ(i.height, 325);
    EXPECT_EQ(i.layer, 7);
    EXPECT_EQ(i.flag, 1);

    const auto& x = rec<BoxRecord>(p, BOX_TABLE, 0);
    // The field is " 532": 240 * 1000 + 532 = 240532, and the 16 bits kept of it are 240532 - 3 *
    // 65536 = 43924.
    EXPECT_EQ(x.x, 43924); // the blank counts as the digit 240
    // The same 16 bits read as signed: 43924 - 65536 = -21612.
    EXPECT_EQ(static_cast<int16_t>(x.x), -21612);
    EXPECT_EQ(x.fill_colour, 0x80FFFFu);
    EXPECT_EQ(x.outline_colour, 0u);
    EXPECT_EQ(x.layer, 2);

    const auto& back = rec<LinkRecord>(p, LINK_TABLE, 0);
    EXPECT_EQ(back.page, 3);
    EXPECT_EQ(back.link_kind, 1);
    // For PAGE the target is the number 12 itself, with a length of 0; for WEB below, target and
    // length are a span of text instead.
    EXPECT_EQ(back.target, 12u);
    EXPECT_EQ(back.target_length, 0);
    EXPECT_EQ(p.span(back.text, back.text_length), "Back");
    EXPECT_EQ(back.width, 50);
    EXPECT_EQ(back.height, 50);
    const auto& web = rec<LinkRecord>(p, LINK_TABLE, 1);
    EXPECT_EQ(web.link_kind, 3);
    EXPECT_EQ(p.span(web.target, web.target_length), "example-page");
    EXPECT_EQ(p.span(web.text, web.text_length), "Home");
    EXPECT_EQ(web.x, 1);
    EXPECT_EQ(web.y, 2);
    EXPECT_EQ(web.height, 200);

    const auto& tp = rec<TemplatePagesRecord>(p, TEMPLATE_PAGES_TABLE, 0);
    EXPECT_EQ(tp.number, 2);
    EXPECT_EQ(p.span(tp.list, tp.list_length), "1,4,5");
    // The list is kept as text and its entries are counted: "1,4,5" gives 3.
    EXPECT_EQ(tp.entry_count, 3);

    const auto& f = rec<FontRecord>(p, FONT_TABLE, 0);
    EXPECT_EQ(p.span(f.key, f.key_length), "body");
    EXPECT_EQ(p.span(f.field_2, f.field_2_length), "Arial");
    EXPECT_EQ(p.span(f.field_3, f.field_3_length), "12");
}

TEST(ElementTables, PlainRecordsComeBeforeMultiWhereverTheyStand) {
    const auto pub = test::load("<MULTI-BOX>1,10,10,100,100,0,0FFh,0h</MULTI-BOX>"
                                "<BOX>2,1,1,1,1,0,0h,0h</BOX>"
                                "<MULTI-BOX>4,1,1,1,1,0,0h,0h</MULTI-BOX>"
                                "<BOX>3,1,1,1,1,0,0h,0h</BOX>");
    const ElementTable& boxes = pub->table(BOX_TABLE);
    ASSERT_EQ(boxes.count, 4u);
    // Two plain boxes on top of the one record that an empty table counts make 3.
    EXPECT_EQ(boxes.counted_bytes, 3u * 20); // multi forms are not counted
    // Plain boxes come first and multi ones after them, each group in text order: pages 1, 2, 4, 3
    // in the text become 2, 3, 1, 4 in the table.
    const struct {
        uint16_t page;
        uint8_t multi;
    } expected[] = {{2, 0}, {3, 0}, {1, 1}, {4, 1}};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes.record<BoxRecord>(i).page, expected[i].page) << i;
        EXPECT_EQ(boxes.record<BoxRecord>(i).multi, expected[i].multi) << i;
    }
    EXPECT_EQ(boxes.record<BoxRecord>(2).fill_colour, 0xFFu);
}

TEST(ElementTables, MultiFormsOfEveryKind) {
    const auto pub = test::load(
        "<MULTI-STRING s>multi</MULTI-STRING><MULTI-BITMAP b>m.bmp,1,2</MULTI-BITMAP>"
        "<MULTI-TEXT s>5,0,0,0,0,,0,0h,0h,RIGHT,NO,NO,NO,NO,NO,NO</MULTI-TEXT>"
        "<MULTI-IMAGE b>6,0,0,0,0,0,NO</MULTI-IMAGE>"
        "<MULTI-LINK>7,EMAIL,a@b,Mail,0,0,1,1</MULTI-LINK>"
        "<MULTI-TEMPLATEPAGES 3>9</MULTI-TEMPLATEPAGES><MULTI-FONT f>Sans,9</MULTI-FONT>");
    const Publication& p = *pub;
    for (int t = 0; t < TABLE_COUNT; ++t)
        EXPECT_EQ(p.tables[t].count, t == BOX_TABLE ? 0u : 1u) << t;
    const auto& text = rec<TextRecord>(p, TEXT_TABLE, 0);
    // With no plain STRING of this key, the reference finds the multi one.
    EXPECT_EQ(p.span(text.body, text.body_length), "multi");
    EXPECT_EQ(text.multi, 1);
    EXPECT_EQ(text.style, 0x080u);
    const auto& image = rec<ImageRecord>(p, IMAGE_TABLE, 0);
    EXPECT_EQ(p.span(image.bitmap_path, image.bitmap_path_length), "m.bmp");
    EXPECT_EQ(image.multi, 1);
    EXPECT_EQ(rec<LinkRecord>(p, LINK_TABLE, 0).multi, 1);
    EXPECT_EQ(rec<LinkRecord>(p, LINK_TABLE, 0).link_kind, 2);
    EXPECT_EQ(rec<TemplatePagesRecord>(p, TEMPLATE_PAGES_TABLE, 0).number, 3);
    const auto& font = rec<FontRecord>(p, FONT_TABLE, 0);
    EXPECT_EQ(p.span(font.field_2, font.field_2_length), "Sans");
}

TEST(ElementTables, ReferencesFindTheFirstKeyInTableOrder) {
    const std::string_view text =
        "<IMAGE ski>1,0,0,0,0,0,NO</IMAGE>"              // names a BITMAP further on
        "<MULTI-BITMAP ski>multi.bmp,1,1</MULTI-BITMAP>" // multi: after every plain one
        "<BITMAP ski>first.bmp,1,1</BITMAP>"
        "<BITMAP ski>second.bmp,1,1</BITMAP>"
        "<IMAGE Ski>1,0,0,0,0,0,NO</IMAGE>" // case counts
        "<IMAGE sk>1,0,0,0,0,0,NO</IMAGE>"  // length counts
        "<STRING intro>one</STRING><STRING intro>two</STRING>"
        "<TEXT intro>1</TEXT><TEXT intr>1</TEXT><TEXT Intro>1</TEXT><TEXT intro >1</TEXT>";
    const auto pub = test::load(text);
    const Publication& p = *pub;
    const auto path = [&](uint32_t i) {
        const auto& r = rec<ImageRecord>(p, IMAGE_TABLE, i);
        return r.bitmap_path == NO_REF ? std::string("none")
                                       : std::string(p.span(r.bitmap_path, r.bitmap_path_length));
    };
    // This image stands before every BITMAP, so its reference can only be settled once the BITMAP
    // elements are read. The plain first.bmp wins over multi.bmp, though that stands earlier in
    // the text, and over second.bmp, which has the same key but comes later.
    EXPECT_EQ(path(0), "first.bmp");
    EXPECT_EQ(path(1), "none");
    EXPECT_EQ(path(2), "none");
    // A failed reference has length 0 beside its NO_REF.
    EXPECT_EQ(rec<ImageRecord>(p, IMAGE_TABLE, 1).bitmap_path_length, 0);

    const auto body = [&](uint32_t i) {
        const auto& r = rec<TextRecord>(p, TEXT_TABLE, i);
        return r.body == NO_REF ? std::string("none") : std::string(p.span(r.body, r.body_length));
    };
    EXPECT_EQ(body(0), "one");
    EXPECT_EQ(body(1), "none");
    EXPECT_EQ(body(2), "none");
    EXPECT_EQ(body(3), "none"); // no trimming: "intro " is another key
}

TEST(ElementTables, TooLongReferenceKeyNamesNothing) {
    // 256 characters are one more than a reference key may have, and substr(1) gives 255, the
    // longest that works. Both STRING elements exist with matching keys, so only the length keeps
    // the first TEXT from finding its own.
    const std::string key(256, 'k');
    const std::string text = "<STRING " + key + ">long</STRING><TEXT " + key + ">1</TEXT>" +
                             "<STRING " + key.substr(1) + ">ok</STRING><TEXT " + key.substr(1) +
                             ">1</TEXT>";
    const auto pub = test::load(text);
    EXPECT_EQ(pub->table(TEXT_TABLE).record<TextRecord>(0).body, NO_REF);
    const auto& found = pub->table(TEXT_TABLE).record<TextRecord>(1);
    EXPECT_EQ(pub->span(found.body, found.body_length), "ok");
}

TEST(ElementTables, TooFewFieldsStopAtTheElementsOwnClose) {
    // Each close tag is followed by text that would fill the missing fields if splitting ran on
    // past the element: 9s for numbers, 0FFh for colours, ">text" for the STRING.
    const auto pub = test::load("<BOX>1,2,3</BOX>,9,9,9,9,0FFh,0FFh"
                                "<IMAGE>1</IMAGE>,9,9,9,9,9,9"
                                "<STRING k></STRING>>text");
    const auto& box = pub->table(BOX_TABLE).record<BoxRecord>(0);
    EXPECT_EQ(box.page, 1);
    EXPECT_EQ(box.x, 2);
    EXPECT_EQ(box.y, 3);
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
    EXPECT_EQ(box.fill_colour, 0u);
    EXPECT_EQ(box.outline_colour, 0u);
    const auto& image = pub->table(IMAGE_TABLE).record<ImageRecord>(0);
    // Without a '>' the whole content "1" is the key, so the page field is missing and reads as 0,
    // not 1.
    EXPECT_EQ(image.page, 0);
    EXPECT_EQ(image.flag, 1); // an empty YES/NO field means yes
    const auto& s = pub->table(STRING_TABLE).record<StringRecord>(0);
    EXPECT_EQ(pub->span(s.key, s.key_length), "k");
    EXPECT_EQ(s.text_length, 0);
}

TEST(ElementTables, MultiFormsBeyondTheSpareRoomAreKept) {
    // 410 BOX records fit the spare room of an empty table; write more.
    constexpr uint32_t n = 1000;
    std::string text = "<BOX>1,0,0,0,0,0,0h,0h</BOX>";
    for (uint32_t i = 0; i < n; ++i)
        text += "<MULTI-BOX>1," + std::to_string(i) + ",0,0,0,0,0FFh,0h</MULTI-BOX>";
    const auto pub = test::load(text);
    const ElementTable& boxes = pub->table(BOX_TABLE);
    ASSERT_EQ(boxes.count, n + 1);
    // The plain box adds to the one record counted at the start, so this stays at 2 however many
    // multi forms follow.
    EXPECT_EQ(boxes.counted_bytes, 2u * 20);
    // Ends the test when the storage is too short, before the loop reads records from it.
    ASSERT_GE(boxes.records.size(), (n + 1) * sizeof(BoxRecord));
    for (uint32_t i = 0; i < n; ++i) {
        const auto& r = boxes.record<BoxRecord>(i + 1);
        // Each multi box was given its own number as x, so a lost, repeated or misplaced record
        // shows here. Record 0 is the plain box, hence i + 1.
        ASSERT_EQ(r.x, i);
        ASSERT_EQ(r.multi, 1);
        ASSERT_EQ(r.fill_colour, 0xFFu);
    }
}

} // namespace
} // namespace zembrik
