#pragma once
// The eight element tables and their record layouts. Records keep their stated
// field order and widths; a text reference is a 32-bit offset into the text arena
// (NO_REF for none), so the sizes hold on 32- and 64-bit builds alike.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zembrik {

using TextRef = uint32_t;
constexpr TextRef NO_REF = 0xFFFFFFFFu;

constexpr uint32_t TABLE_SPARE_BYTES = 8192;

enum ValueType : uint8_t {
    VALUE_TEXT = 1,
    VALUE_HEX = 2,
    VALUE_DECIMAL = 4,
    VALUE_YES_NO = 16,
    VALUE_LINK_TEXT = 32,
};

struct FieldSpec {
    uint8_t field_number; // from 1
    uint8_t value_type;   // ValueType
    char separator;       // '>', ',' or '<' (runs to the end of the content)
    uint8_t zero;
};
static_assert(sizeof(FieldSpec) == 4);

struct StringRecord {
    TextRef text;
    TextRef key;
    uint16_t text_length;
    uint16_t key_length;
};

struct BitmapRecord {
    TextRef path;
    TextRef key;
    uint16_t path_length;
    uint16_t key_length;
    uint16_t width;
    uint16_t height;
};

struct TextRecord {
    uint16_t page;
    uint8_t layer;
    uint8_t multi;
    uint16_t x, y, width, height;
    TextRef body;
    uint16_t body_length;
    uint8_t second_name_length;
    TextRef second_name;
    uint32_t style;
    uint32_t colour_1;
    uint32_t colour_2;
};

struct ImageRecord {
    uint16_t page;
    uint8_t layer;
    uint8_t multi;
    uint16_t x, y, width, height;
    TextRef bitmap_path;
    uint16_t bitmap_path_length;
    uint16_t flag;
};

struct BoxRecord {
    uint16_t page;
    uint8_t layer;
    uint8_t multi;
    uint16_t x, y, width, height;
    uint32_t fill_colour;    // COLORREF
    uint32_t outline_colour; // COLORREF
};

struct LinkRecord {
    uint16_t page;
    uint8_t link_kind; // 1 PAGE, 2 EMAIL, 3 WEB, 4 FILE
    uint8_t multi;
    uint16_t x, y, width, height;
    uint32_t target; // page number when link_kind is 1, else a TextRef
    TextRef text;
    uint16_t target_length;
    uint16_t text_length;
};

struct TemplatePagesRecord {
    TextRef list;
    uint8_t list_length;
    uint8_t number;
    uint16_t entry_count;
};

struct FontRecord {
    TextRef key;
    TextRef field_3;
    TextRef field_2;
    uint16_t key_length;
    uint16_t field_3_length;
    uint16_t field_2_length;
};

static_assert(sizeof(StringRecord) == 12);
static_assert(sizeof(BitmapRecord) == 16);
static_assert(sizeof(TextRecord) == 36);
static_assert(sizeof(ImageRecord) == 20);
static_assert(sizeof(BoxRecord) == 20);
static_assert(sizeof(LinkRecord) == 24);
static_assert(sizeof(TemplatePagesRecord) == 8);
static_assert(sizeof(FontRecord) == 20);

// Table order, which is also the order of the loader's passes.
enum TableIndex : int {
    STRING_TABLE,
    BITMAP_TABLE,
    TEXT_TABLE,
    IMAGE_TABLE,
    BOX_TABLE,
    LINK_TABLE,
    TEMPLATE_PAGES_TABLE,
    FONT_TABLE,
    TABLE_COUNT
};

struct ElementTable {
    uint32_t count = 0;
    std::vector<std::byte> records; // the storage block, zero-filled; grows past its spare room
    uint32_t record_size = 0;
    uint32_t kind = 0;
    uint32_t counted_bytes = 0;
    const char* open_tag = nullptr;
    uint32_t open_tag_length = 0;
    const char* close_tag = nullptr;
    uint32_t close_tag_length = 0;
    uint32_t takes_multi = 1;

    // The fields that a record's content splits into, in order.
    std::span<const FieldSpec> field_list;

    // Typed view of record i (i < count). R must be the table's record type.
    template <class R> const R& record(uint32_t i) const {
        return *reinterpret_cast<const R*>(records.data() + static_cast<size_t>(i) * sizeof(R));
    }
    template <class R> R& record(uint32_t i) {
        return *reinterpret_cast<R*>(records.data() + static_cast<size_t>(i) * sizeof(R));
    }
};

// The descriptor of one table: tags, record size, field list; no storage, count 0.
ElementTable make_element_table(TableIndex t);

} // namespace zembrik
