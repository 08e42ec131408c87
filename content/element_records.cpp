/*
 * Builds fixed-size records from element content and keeps them in each table's byte block.
 * count_and_allocate must run on a table first, because it sizes the block and resets the count;
 * parse_element then splits one element, reads its fields through FieldReader and hands the
 * finished record to store. TEXT and IMAGE records take their spans from STRING and BITMAP
 * records, so those two tables must be filled and indexed before TEXT or IMAGE elements are
 * parsed. Odd input leads to warnings and still gives a record.
 */
#include "content/element_records.h"

#include "content/value_syntax.h"
#include "content/value_warnings.h"

#include <cstring>
#include <optional>
#include <string>

namespace zembrik {

namespace {

constexpr uint32_t SPAN_LENGTH_LIMIT = 0x10000; // lengths are kept in 16 bits

// One element being turned into a record: its fields and where to report.
struct FieldReader {
    ElementReading& reading;
    const SplitFields& split;

    // Field numbers start at 1, as in the field lists; 0 would wrap round and index outside the
    // array.
    std::string_view text(uint32_t number) const { return split.view(number - 1); }
    // An empty or missing field still has a position, so its ref is a real offset paired with
    // length 0. NO_REF appears only where a named record was not found.
    TextRef ref(uint32_t number) const { return split.field[number - 1].start; }

    // A longer text is reported, but the cast still keeps just the low 16 bits: 65,541 characters
    // are stored as length 5.
    uint16_t length16(uint32_t number) const {
        const uint32_t n = split.field[number - 1].length;
        if (n >= SPAN_LENGTH_LIMIT)
            warn(number,
                 "text of " + std::to_string(n) + " characters is too long for its 16-bit length");
        return static_cast<uint16_t>(n);
    }
    uint8_t length8(uint32_t number) const {
        return static_cast<uint8_t>(split.field[number - 1].length);
    }

    // The value kept in a field `mask` wide; what it reads as is said when it surprises.
    uint32_t decimal(uint32_t number, uint32_t mask = UINT32_MAX) const {
        const std::string_view f = text(number);
        // The mask is applied before the warning check, so the check sees the value that the
        // record will really hold. With a 16-bit mask, 70000 becomes 4464.
        const uint32_t value = element_decimal(f) & mask;
        if (f.size() > ELEMENT_DECIMAL_MAX_CHARS)
            warn(number,
                 "decimal field of " + std::to_string(f.size()) + " characters is longer than 10");
        else if (listening(number))
            warn_if(number, element_decimal_warning(f, value));
        return value;
    }
    uint16_t decimal16(uint32_t number) const {
        return static_cast<uint16_t>(decimal(number, UINT16_MAX));
    }
    uint8_t decimal8(uint32_t number) const {
        return static_cast<uint8_t>(decimal(number, UINT8_MAX));
    }
    uint32_t hex(uint32_t number) const {
        if (listening(number)) warn_if(number, element_hex_warning(text(number)));
        return element_hex(text(number));
    }
    bool yes(uint32_t number) const {
        if (listening(number)) warn_if(number, yes_no_warning(text(number)));
        return yes_no(text(number));
    }
    // A field's value is looked at for the author only when someone listens; fields past
    // the content's last separator were reported with the element.
    bool listening(uint32_t number) const {
        return reading.sink != nullptr && number <= split.present;
    }

    std::string_view reference_key() const {
        const std::string_view key = text(1);
        if (key.size() > REFERENCE_KEY_MAX_CHARS)
            warn(1, "reference key of " + std::to_string(key.size()) +
                        " characters is longer than 255; it names nothing");
        return key;
    }

    // Reports at the start of the field. Without a sink it does nothing, so callers need no check
    // of their own unless preparing the message is costly.
    void warn(uint32_t number, const std::string& message) const {
        if (reading.sink) reading.sink->warning(ref(number), message);
    }
    void warn_if(uint32_t number, const std::optional<std::string>& message) const {
        if (message) warn(number, *message);
    }
};

// A span of the text taken from a record of another table.
struct NamedSpan {
    TextRef ref;
    uint16_t length;
};

// The span_of overloads let named_span serve both tables: a STRING gives its text, a BITMAP its
// path. Only offset and length are copied, so the borrowing record points at the characters of the
// named element.
NamedSpan span_of(const StringRecord& s) {
    return {s.text, s.text_length};
}
NamedSpan span_of(const BitmapRecord& b) {
    return {b.path, b.path_length};
}

template <class R>
using FindRecord = const R* (*)(const Publication&, const KeyIndex&, std::string_view);

// TEXT and IMAGE borrow their span from the record that field 1 names. A key that names
// nothing gives NO_REF and a zero length, with a warning unless the key was already
// reported as too long.
template <class R>
NamedSpan named_span(const FieldReader& f, FindRecord<R> find, const KeyIndex& index,
                     const char* missing) {
    // The lookup sees only records already in the index, so the order of the passes decides which
    // names resolve. The message quotes at most 64 characters of the key.
    const std::string_view key = f.reference_key();
    if (const R* named = find(f.reading.pub, index, key)) return span_of(*named);
    if (key.size() <= REFERENCE_KEY_MAX_CHARS)
        f.warn(1, std::string(missing) + " \"" + std::string(key.substr(0, 64)) + "\"");
    return {NO_REF, 0};
}

// FontRecord shows why assigning the fields is not enough: they fill 18 of its 20 bytes, and the
// last two are padding. R must stay trivially copyable, because store copies it as raw bytes.
template <class R> R zeroed() {
    R r;
    std::memset(&r, 0, sizeof r); // padding too, so equal loads give equal bytes
    return r;
}

StringRecord string_record(const FieldReader& f) {
    auto r = zeroed<StringRecord>();
    r.text = f.ref(2);
    r.key = f.ref(1);
    r.text_length = f.length16(2);
    r.key_length = f.length16(1);
    return r;
}

BitmapRecord bitmap_record(const FieldReader& f) {
    auto r = zeroed<BitmapRecord>();
    r.path = f.ref(2);
    r.key = f.ref(1);
    r.path_length = f.length16(2);
    r.key_length = f.length16(1);
    r.width = f.decimal16(3);
    r.height = f.decimal16(4);
    return r;
}

TextRecord text_record(const FieldReader& f, uint8_t multi) {
    auto r = zeroed<TextRecord>();
    const NamedSpan body = named_span(f, find_string, f.reading.strings, "TEXT names no STRING");
    r.body = body.ref;
    r.body_length = body.length;
    r.page = f.decimal16(2);
    r.x = f.decimal16(3);
    r.y = f.decimal16(4);
    r.width = f.decimal16(5);
    r.layer = f.decimal8(6);
    r.second_name = f.ref(7);
    r.second_name_length = f.length8(7);
    r.height = f.decimal16(8);
    r.colour_1 = f.hex(9);
    r.colour_2 = f.hex(10);
    r.multi = multi;
    struct YesBit {
        uint32_t field;
        uint32_t bit;
    };
    // Bits do not follow field order: field 12 sets 0x002 and field 13 sets 0x001, so "yes" in
    // both adds 0x003.
    constexpr YesBit yes_bits[] = {{12, 0x002}, {13, 0x001}, {14, 0x004},
                                   {15, 0x010}, {16, 0x008}, {17, 0x200}};
    // This assignment has to come before the loop, which only adds bits to the alignment; the
    // other way round it would wipe them.
    r.style = alignment_style(f.text(11));
    for (const YesBit& y : yes_bits)
        if (f.yes(y.field)) r.style |= y.bit;
    return r;
}

ImageRecord image_record(const FieldReader& f, uint8_t multi) {
    auto r = zeroed<ImageRecord>();
    const NamedSpan path = named_span(f, find_bitmap, f.reading.bitmaps, "IMAGE names no BITMAP");
    r.bitmap_path = path.ref;
    r.bitmap_path_length = path.length;
    r.page = f.decimal16(2);
    r.x = f.decimal16(3);
    r.y = f.decimal16(4);
    r.width = f.decimal16(5);
    r.height = f.decimal16(6);
    r.layer = f.decimal8(7);
    r.flag = f.yes(8) ? 1 : 0;
    r.multi = multi;
    return r;
}

BoxRecord box_record(const FieldReader& f, uint8_t multi) {
    auto r = zeroed<BoxRecord>();
    r.page = f.decimal16(1);
    r.x = f.decimal16(2);
    r.y = f.decimal16(3);
    r.width = f.decimal16(4);
    r.height = f.decimal16(5);
    r.layer = f.decimal8(6);
    r.fill_colour = f.hex(7);
    r.outline_colour = f.hex(8);
    r.multi = multi;
    return r;
}

LinkRecord link_record(const FieldReader& f, uint8_t multi) {
    auto r = zeroed<LinkRecord>();
    r.page = f.decimal16(1);
    r.link_kind = link_kind_of(f.text(2));
    // The kind decides what target means, so it must be read first. For LINK_PAGE, field 3 is
    // converted and target holds the page number in full 32 bits; for other kinds target is an
    // offset into the text. Code that reads the record has to check link_kind before it uses
    // target as either.
    if (r.link_kind == LINK_PAGE) {
        r.target = f.decimal(3);
        r.target_length = 0;
    } else {
        r.target = f.ref(3);
        r.target_length = f.length16(3);
    }
    r.text = f.ref(4);
    r.text_length = f.length16(4);
    r.x = f.decimal16(5);
    r.y = f.decimal16(6);
    r.width = f.decimal16(7);
    r.height = f.decimal16(8);
    r.multi = multi;
    return r;
}

TemplatePagesRecord template_pages_record(const FieldReader& f) {
    auto r = zeroed<TemplatePagesRecord>();
    r.list = f.ref(2);
    r.list_length = f.length8(2);
    r.number = f.decimal8(1);
    // Uses the stored list_length, which must be set by now, so that the entry count is worked out
    // from the same length that the record keeps.
    r.entry_count = template_entry_count(f.text(2), r.list_length);
    return r;
}

FontRecord font_record(const FieldReader& f) {
    auto r = zeroed<FontRecord>();
    r.key = f.ref(1);
    r.field_3 = f.ref(3);
    r.field_2 = f.ref(2);
    r.key_length = f.length16(1);
    r.field_3_length = f.length16(3);
    r.field_2_length = f.length16(2);
    return r;
}

// Writes the record into slot count - 1, so the caller must have raised count already; a count of
// 0 would wrap. If the block is full it at least doubles. With 3 plain boxes the block has 4 * 20
// + 8192 = 8272 bytes, which holds 413 records; the 414th needs 8280, so the block grows to 16544.
// Growing may move the block, so references obtained from record() do not survive a call.
template <class R> void store(ElementTable& table, const R& r) {
    const size_t offset = checked_size(table.count - 1, sizeof(R), 0);
    if (offset + sizeof(R) > table.records.size())
        table.records.resize(
            std::max(checked_size(table.records.size(), 2, 0), offset + sizeof(R)));
    std::memcpy(table.records.data() + offset, &r, sizeof(R));
}

// Kinds have gaps and are not table indices: kind 10 is TEXT_TABLE, index 2. TABLE_COUNT stands
// for an unknown kind and must not be used as an index.
TableIndex table_of_kind(uint32_t kind) {
    switch (kind) {
    case 7:
        return STRING_TABLE;
    case 8:
        return BITMAP_TABLE;
    case 10:
        return TEXT_TABLE;
    case 11:
        return IMAGE_TABLE;
    case 12:
        return BOX_TABLE;
    case 13:
        return LINK_TABLE;
    case 15:
        return TEMPLATE_PAGES_TABLE;
    case 21:
        return FONT_TABLE;
    default:
        return TABLE_COUNT;
    }
}

// Indexed by TableIndex, so the names must keep the order of that enum.
const char* const TABLE_NAMES[TABLE_COUNT] = {"STRING", "BITMAP", "TEXT",          "IMAGE",
                                              "BOX",    "LINK",   "TEMPLATEPAGES", "FONT"};

} // namespace

void count_and_allocate(const ElementReading& reading, ElementTable& table) {
    // Starts at 1, which gives the one record of extra room; even a text without such elements
    // gets a block. Multi forms are not counted here and live on the spare bytes or on growth in
    // store. Unclosed tags are passed over silently.
    uint32_t n = 1;
    for_each_element(
        reading.pub.text(), reading.starts, plain_tags(table), [&](const FoundElement&) { ++n; },
        [](uint32_t) {});
    // counted_bytes keeps its 32 bits: the product is checked to fit them.
    table.counted_bytes = static_cast<uint32_t>(checked_size(n, table.record_size, 0, UINT32_MAX));
    table.records.assign(checked_size(n, table.record_size, TABLE_SPARE_BYTES), std::byte{0});
    // Parsing starts again from the first slot, so a repeated call drops the table's earlier
    // records.
    table.count = 0;
}

// Appends one record even when fields are missing; those read as empty text. The views in split
// point into the publication's text, which must not change during the call.
void parse_element(ElementReading& reading, ElementTable& table, uint32_t content,
                   uint32_t content_length, uint32_t plain) {
    const SplitFields split =
        split_fields(reading.pub.text(), content, content_length, table.field_list);
    const FieldReader f{reading, split};
    const TableIndex index = table_of_kind(table.kind);
    // Leaves before count changes, so an unknown kind adds no slot without a record.
    if (index == TABLE_COUNT) return;
    if (split.present < split.count && reading.sink)
        reading.sink->warning(content, std::string(TABLE_NAMES[index]) + " element has " +
                                           std::to_string(split.present) + " of its " +
                                           std::to_string(split.count) +
                                           " fields; the rest are empty");
    const uint8_t multi = plain ? 0 : 1;
    // Must come before the switch, because store derives the slot from the raised count.
    table.count += 1;
    switch (index) {
    case STRING_TABLE:
        store(table, string_record(f));
        break;
    case BITMAP_TABLE:
        store(table, bitmap_record(f));
        break;
    case TEXT_TABLE:
        store(table, text_record(f, multi));
        break;
    case IMAGE_TABLE:
        store(table, image_record(f, multi));
        break;
    case BOX_TABLE:
        store(table, box_record(f, multi));
        break;
    case LINK_TABLE:
        store(table, link_record(f, multi));
        break;
    case TEMPLATE_PAGES_TABLE:
        store(table, template_pages_record(f));
        break;
    case FONT_TABLE:
        store(table, font_record(f));
        break;
    default:
        break;
    }
}

} // namespace zembrik
