/*
 * Holds the constant description of the eight tables: tags, record size and the ordered field list
 * of each. make_element_table copies one description into an empty ElementTable. From there the
 * tag functions build their search tags, count_and_allocate sizes the storage and split_fields
 * cuts content by the listed separators. The record builders address fields by position and choose
 * the conversion themselves, so a field list and its builder have to change together.
 */
#include "content/element_tables.h"

#include <array>
#include <span>

namespace zembrik {

namespace {

constexpr FieldSpec f(uint8_t number, uint8_t type, char separator) {
    return FieldSpec{number, type, separator, 0};
}

// The key sits inside the open tag, whose stored form ends in a space. In "<STRING
// k>body</STRING>" the content is therefore "k>body", and '>' separates key from text.
constexpr FieldSpec STRING_FIELDS[] = {f(1, VALUE_TEXT, '>'), f(2, VALUE_TEXT, '<')};

constexpr FieldSpec BITMAP_FIELDS[] = {f(1, VALUE_TEXT, '>'), f(2, VALUE_TEXT, ','),
                                       f(3, VALUE_DECIMAL, ','), f(4, VALUE_DECIMAL, '<')};

// These 17 fields use up MAX_FIELDS. split_fields drops whatever lies beyond that limit, so a
// longer list needs a larger constant.
constexpr FieldSpec TEXT_FIELDS[] = {
    f(1, VALUE_TEXT, '>'),    f(2, VALUE_DECIMAL, ','), f(3, VALUE_DECIMAL, ','),
    f(4, VALUE_DECIMAL, ','), f(5, VALUE_DECIMAL, ','), f(6, VALUE_DECIMAL, ','),
    f(7, VALUE_TEXT, ','),    f(8, VALUE_DECIMAL, ','), f(9, VALUE_HEX, ','),
    f(10, VALUE_HEX, ','),    f(11, VALUE_TEXT, ','),   f(12, VALUE_YES_NO, ','),
    f(13, VALUE_YES_NO, ','), f(14, VALUE_YES_NO, ','), f(15, VALUE_YES_NO, ','),
    f(16, VALUE_YES_NO, ','), f(17, VALUE_YES_NO, '<')};

constexpr FieldSpec IMAGE_FIELDS[] = {f(1, VALUE_TEXT, '>'),    f(2, VALUE_DECIMAL, ','),
                                      f(3, VALUE_DECIMAL, ','), f(4, VALUE_DECIMAL, ','),
                                      f(5, VALUE_DECIMAL, ','), f(6, VALUE_DECIMAL, ','),
                                      f(7, VALUE_DECIMAL, ','), f(8, VALUE_YES_NO, '<')};

// Here '>' belongs to the open tag, so content starts directly with field 1 and commas do all the
// separating.
constexpr FieldSpec BOX_FIELDS[] = {f(1, VALUE_DECIMAL, ','), f(2, VALUE_DECIMAL, ','),
                                    f(3, VALUE_DECIMAL, ','), f(4, VALUE_DECIMAL, ','),
                                    f(5, VALUE_DECIMAL, ','), f(6, VALUE_DECIMAL, ','),
                                    f(7, VALUE_HEX, ','),     f(8, VALUE_HEX, '<')};

constexpr FieldSpec LINK_FIELDS[] = {f(1, VALUE_DECIMAL, ','),   f(2, VALUE_TEXT, ','),
                                     f(3, VALUE_LINK_TEXT, ','), f(4, VALUE_LINK_TEXT, ','),
                                     f(5, VALUE_DECIMAL, ','),   f(6, VALUE_DECIMAL, ','),
                                     f(7, VALUE_DECIMAL, ','),   f(8, VALUE_DECIMAL, '<')};

constexpr FieldSpec TEMPLATE_PAGES_FIELDS[] = {f(1, VALUE_DECIMAL, '>'), f(2, VALUE_DECIMAL, '<')};

constexpr FieldSpec FONT_FIELDS[] = {f(1, VALUE_TEXT, '>'), f(2, VALUE_TEXT, ','),
                                     f(3, VALUE_TEXT, '<')};

// The pointers and the span refer to string literals and constant arrays, so tables made from a
// descriptor may keep them for the whole run.
struct Descriptor {
    uint32_t kind;
    // Has to be the size of the very type that the builder stores: allocation counts with this
    // number, while store steps by sizeof(R).
    uint32_t record_size;
    const char* open_tag;
    uint32_t open_tag_length;
    const char* close_tag;
    uint32_t close_tag_length;
    std::span<const FieldSpec> fields;
};

// The TEMPLATEPAGES open tag counts its terminating zero: 14 characters, length 15.
constexpr std::array<Descriptor, TABLE_COUNT> DESCRIPTORS{{
    {7, sizeof(StringRecord), "<STRING ", 8, "</STRING>", 9, STRING_FIELDS},
    {8, sizeof(BitmapRecord), "<BITMAP ", 8, "</BITMAP>", 9, BITMAP_FIELDS},
    {10, sizeof(TextRecord), "<TEXT ", 6, "</TEXT>", 7, TEXT_FIELDS},
    {11, sizeof(ImageRecord), "<IMAGE ", 7, "</IMAGE>", 8, IMAGE_FIELDS},
    {12, sizeof(BoxRecord), "<BOX>", 5, "</BOX>", 6, BOX_FIELDS},
    {13, sizeof(LinkRecord), "<LINK>", 6, "</LINK>", 7, LINK_FIELDS},
    {15, sizeof(TemplatePagesRecord), "<TEMPLATEPAGES", 15, "</TEMPLATEPAGES>", 16,
     TEMPLATE_PAGES_FIELDS},
    {21, sizeof(FontRecord), "<FONT ", 6, "</FONT>", 7, FONT_FIELDS},
}};

} // namespace

ElementTable make_element_table(TableIndex t) {
    // Entries are picked by position, so DESCRIPTORS must follow the TableIndex order, and t must
    // be below TABLE_COUNT.
    const Descriptor& d = DESCRIPTORS[t];
    ElementTable table;
    table.record_size = d.record_size;
    table.kind = d.kind;
    table.open_tag = d.open_tag;
    table.open_tag_length = d.open_tag_length;
    table.close_tag = d.close_tag;
    table.close_tag_length = d.close_tag_length;
    table.field_list = d.fields;
    table.takes_multi = 1;
    return table;
}

} // namespace zembrik
