// Loads arbitrary bytes as a publication, with and without a diagnostics sink, and
// checks what every later reader relies on: spans inside the text, records inside
// their storage, and the same result either way.
#include "content/publication.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using namespace zembrik;

// Checks each warning as it arrives. An offset equal to the text length is the end of the text and
// allowed; one past it, or an empty message, aborts.
class CountingSink final : public DiagnosticSink {
  public:
    explicit CountingSink(uint32_t text_length) : text_length_(text_length) {}
    void warning(uint32_t offset, std::string_view message) override {
        if (offset > text_length_ || message.empty()) std::abort();
    }

  private:
    uint32_t text_length_;
};

// An absent reference must come with length 0, so that a reader going by the length alone touches
// nothing.
void check_span(const Publication& pub, TextRef ref, uint32_t length) {
    if (ref == NO_REF) {
        if (length != 0) std::abort();
        return;
    }
    // Testing ref first keeps the subtraction from wrapping, and subtracting avoids a sum that
    // could. With a text of 10, ref 8 and length 3 fail because only 2 characters remain; ref 10
    // with length 0 passes.
    if (ref > pub.text_length || length > pub.text_length - ref) std::abort();
}

void check_records(const Publication& pub) {
    // This has to come before the loops below: they fetch records by index up to count, which
    // would read outside the storage if count were too large for it.
    for (const ElementTable& t : pub.tables)
        if (static_cast<size_t>(t.count) * t.record_size > t.records.size()) std::abort();
    const auto& strings = pub.table(STRING_TABLE);
    for (uint32_t i = 0; i < strings.count; ++i) {
        const auto& r = strings.record<StringRecord>(i);
        check_span(pub, r.key, r.key_length);
        check_span(pub, r.text, r.text_length);
    }
    const auto& bitmaps = pub.table(BITMAP_TABLE);
    for (uint32_t i = 0; i < bitmaps.count; ++i) {
        const auto& r = bitmaps.record<BitmapRecord>(i);
        check_span(pub, r.key, r.key_length);
        check_span(pub, r.path, r.path_length);
    }
    const auto& texts = pub.table(TEXT_TABLE);
    for (uint32_t i = 0; i < texts.count; ++i) {
        const auto& r = texts.record<TextRecord>(i);
        check_span(pub, r.body, r.body_length);
        check_span(pub, r.second_name, r.second_name_length);
        // 0x1E0 is the four alignment bits together (0x020, 0x040, 0x080, 0x100); a text must
        // carry exactly one of them.
        if (__builtin_popcount(r.style & 0x1E0) != 1) std::abort();
    }
    const auto& images = pub.table(IMAGE_TABLE);
    for (uint32_t i = 0; i < images.count; ++i) {
        const auto& r = images.record<ImageRecord>(i);
        check_span(pub, r.bitmap_path, r.bitmap_path_length);
    }
    const auto& links = pub.table(LINK_TABLE);
    for (uint32_t i = 0; i < links.count; ++i) {
        const auto& r = links.record<LinkRecord>(i);
        if (r.link_kind < 1 || r.link_kind > 4) std::abort();
        // For kind 1, LINK_PAGE, target is not held to the rules of a text span.
        if (r.link_kind != 1) check_span(pub, r.target, r.target_length);
        check_span(pub, r.text, r.text_length);
    }
    const auto& templates = pub.table(TEMPLATE_PAGES_TABLE);
    for (uint32_t i = 0; i < templates.count; ++i) {
        const auto& r = templates.record<TemplatePagesRecord>(i);
        check_span(pub, r.list, r.list_length);
    }
    const auto& fonts = pub.table(FONT_TABLE);
    for (uint32_t i = 0; i < fonts.count; ++i) {
        const auto& r = fonts.record<FontRecord>(i);
        check_span(pub, r.key, r.key_length);
        check_span(pub, r.field_2, r.field_2_length);
        check_span(pub, r.field_3, r.field_3_length);
    }
}

void check_index(const Publication& pub) {
    if (pub.text_arena.size() % TEXT_ARENA_GRAIN || pub.text_arena.size() < pub.text_length)
        std::abort();
    if (pub.tag_entry_count > pub.tag_count) std::abort();
    for (uint32_t i = 0; i < pub.tag_entry_count; ++i) {
        const TagIndexEntry& e = pub.tag_index[i];
        if (e.position >= pub.text_length || pub.text_arena[e.position] != '<') std::abort();
        // Entries of kind 0 are exempt from the extent check; for the others the extent, counted
        // from the '<', may reach the end of the text but not pass it.
        if (e.kind() != 0 && e.position + e.extent() > pub.text_length) std::abort();
    }
    // The title must have its ending zero within its capacity, or reading it as a C string would
    // run on past the array.
    if (std::memchr(pub.header.title, 0, TITLE_CAPACITY) == nullptr) std::abort();
}

// Compares raw bytes, so any padding in the header or the index entries counts too, and both loads
// must leave it alike. The index is compared over its whole size, including entries past
// tag_entry_count.
bool same(const Publication& a, const Publication& b) {
    if (std::memcmp(&a.header, &b.header, sizeof a.header) != 0) return false;
    if (a.tag_entry_count != b.tag_entry_count || a.tag_index.size() != b.tag_index.size())
        return false;
    // The sizes were found equal above, so this length fits both arrays.
    if (std::memcmp(a.tag_index.data(), b.tag_index.data(),
                    a.tag_index.size() * sizeof(TagIndexEntry)) != 0)
        return false;
    for (int t = 0; t < TABLE_COUNT; ++t)
        if (a.tables[t].count != b.tables[t].count || a.tables[t].records != b.tables[t].records)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    auto silent = std::make_unique<Publication>();
    load_publication(*silent, bytes);
    check_index(*silent);
    check_records(*silent);

    auto heard = std::make_unique<Publication>();
    // The sink's limit comes from the silent load, which therefore has to run first. The second
    // load gets the same bytes, and hearing its warnings must not change its result.
    CountingSink sink(silent->text_length);
    load_publication(*heard, bytes, &sink);
    if (!same(*silent, *heard)) std::abort();
    return 0;
}
