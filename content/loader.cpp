/*
 * Turns resource bytes into a filled Publication. load_publication copies the text into the arena,
 * then runs two readings over it: the tag index, which yields the header settings, and the element
 * tables, which yield the records. The arena must be filled before either, because both work on
 * views into it, and the header is set before any element is parsed. Diagnostics go to an optional
 * sink; unknown tags are looked for after both readings.
 */
#include "content/loader.h"

#include "content/header_pairs.h"
#include "content/tag_index.h"
#include "content/text_scan.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace zembrik {

uint32_t publication_text_length(std::span<const uint8_t> resource) {
    // The length has to fit 32 bits, so a larger resource is searched only up to 4294967295 bytes;
    // without a zero there, the result still exceeds MAX_PUBLICATION_BYTES and the load refuses
    // it.
    const size_t limit = std::min<size_t>(resource.size(), std::numeric_limits<uint32_t>::max());
    if (limit == 0) return 0;
    const void* zero = std::memchr(resource.data(), 0, limit);
    return static_cast<uint32_t>(zero ? static_cast<const uint8_t*>(zero) - resource.data()
                                      : static_cast<ptrdiff_t>(limit));
}

std::size_t checked_size(uint64_t count, uint64_t unit, uint64_t extra, uint64_t limit) {
    const uint64_t fits = std::min<uint64_t>(limit, std::numeric_limits<std::size_t>::max());
    // Dividing the room left by unit tests the product without computing it, so it cannot wrap.
    // With a limit of 100, unit 8 and extra 20, (100 - 20) / 8 allows 10 units, and 10 * 8 + 20 is
    // exactly 100. When extra alone exceeds the limit, a count of 0 still passes here and the
    // second test throws.
    if (unit != 0 && count > (fits - std::min(extra, fits)) / unit)
        throw std::length_error("block of " + std::to_string(count) + " x " + std::to_string(unit) +
                                " bytes is too large");
    const uint64_t size = count * unit + extra;
    if (size > fits) throw std::length_error("block too large");
    return static_cast<std::size_t>(size);
}

size_t text_arena_size(uint32_t text_length) {
    // Rounds up: 2048 bytes need one grain, 2049 need two, or 4096 bytes. A length of 0 gives no
    // grains and is raised to one.
    const uint64_t grains = (uint64_t{text_length} + TEXT_ARENA_GRAIN - 1) / TEXT_ARENA_GRAIN;
    return checked_size(std::max<uint64_t>(grains, 1), TEXT_ARENA_GRAIN, 0);
}

void fill_element_tables(ElementReading& reading) {
    Publication& pub = reading.pub;
    const std::string_view text = pub.text();
    for (ElementTable& table : pub.tables)
        count_and_allocate(reading, table);

    for (int t = 0; t < TABLE_COUNT; ++t) {
        ElementTable& table = pub.tables[t];
        const auto pass = [&](const ElementTags& tags, uint32_t plain) {
            for_each_element(
                text, reading.starts, tags,
                [&](const FoundElement& e) {
                    parse_element(reading, table, e.content, e.content_length, plain);
                },
                [&](uint32_t open) {
                    if (reading.sink)
                        reading.sink->warning(open, "open tag " + tags.open.text +
                                                        " has no close tag " + tags.close.text +
                                                        " before the next \"<\"");
                });
        };
        pass(plain_tags(table), 1);
        if (table.takes_multi) pass(multi_tags(table), 0);
        // An index can be built only when its table is complete; tables later in the loop then
        // find it in reading while they are parsed.
        if (t == STRING_TABLE) reading.strings = build_key_index(pub, STRING_TABLE);
        if (t == BITMAP_TABLE) reading.bitmaps = build_key_index(pub, BITMAP_TABLE);
    }
}

std::vector<uint32_t> element_positions(const Publication& pub, TableIndex table) {
    const std::string_view text = pub.text();
    const TagStarts starts = index_tag_starts(text);
    const ElementTable& t = pub.table(table);
    std::vector<uint32_t> positions;
    const auto pass = [&](const ElementTags& tags) {
        for_each_element(
            text, starts, tags, [&](const FoundElement& e) { positions.push_back(e.open); },
            [](uint32_t) {});
    };
    // These passes must keep the order used in fill_element_tables, or the n-th offset would no
    // longer belong to the n-th record.
    pass(plain_tags(t));
    if (t.takes_multi) pass(multi_tags(t));
    return positions;
}

namespace {

bool word_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

bool letter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// An element tag is known by all its characters but the last, so "<BOXX>" opens a BOX;
// the author wrote something else and hears which tag it was read as.
void report_misspelt_tag(std::string_view text, uint32_t pos, const ElementTag& tag,
                         DiagnosticSink& sink) {
    // For "<BOXX>" read as "<BOX>" with 4 characters compared, last points at the second X, which
    // differs from ">", and the warning quotes "<BOXX".
    const uint32_t last = pos + tag.compared;
    if (tag.compared >= tag.text.size() || last >= text.size() ||
        text[last] == tag.text[tag.compared])
        return;
    const std::string_view read_as = std::string_view(tag.text).substr(0, tag.compared);
    sink.warning(pos, "tag \"" + std::string(text.substr(pos, tag.compared + 1)) +
                          "\" is read as \"" + tag.text + "\": the character after \"" +
                          std::string(read_as) + "\" is skipped, whatever it is");
}

} // namespace

void report_unknown_tags(const Publication& pub, std::span<const uint32_t> starts,
                         DiagnosticSink& sink) {
    const std::string_view text = pub.text();
    std::vector<ElementTags> element_tags;
    for (const ElementTable& table : pub.tables) {
        element_tags.push_back(plain_tags(table));
        if (table.takes_multi) element_tags.push_back(multi_tags(table));
    }
    for (uint32_t pos : starts) {
        uint32_t word = pos + 1;
        if (word < text.size() && text[word] == '/') ++word;
        // Only what looks like a tag counts: "a < b" in free text is left alone.
        if (word >= text.size() || !letter(text[word])) continue;
        // Header tags must match whole, element tags only in their compared characters, so a tag
        // that fails here may still be known below.
        if (match_header_tag(text, pos)) continue;
        const ElementTag* known = nullptr;
        for (const ElementTags& t : element_tags) {
            if (tag_at(text, pos, t.open)) known = &t.open;
            if (tag_at(text, pos, t.close)) known = &t.close;
            if (known) break;
        }
        if (known) {
            report_misspelt_tag(text, pos, *known, sink);
            continue;
        }
        uint32_t end = word;
        // The cap of 64 characters keeps the warning short when a long run of word characters
        // follows.
        while (end < text.size() && end - word < 64 && word_char(text[end]))
            ++end;
        sink.warning(pos, "unknown tag word \"" + std::string(text.substr(pos, end - pos)) + "\"");
    }
}

void load_publication(Publication& pub, std::span<const uint8_t> resource, DiagnosticSink* sink) {
    pub.text_length = publication_text_length(resource);
    const bool resource_text_empty = pub.text_length == 0; // a text too long says so itself
    if (pub.text_length > MAX_PUBLICATION_BYTES) {
        if (sink)
            sink->warning(0, "the text is " + std::to_string(pub.text_length) +
                                 " bytes, more than the largest publication of " +
                                 std::to_string(MAX_PUBLICATION_BYTES) + "; nothing loaded");
        pub.text_length = 0;
    }
    // Refilling with zeros first clears what an earlier load left and provides the padding after
    // the text.
    pub.text_arena.assign(text_arena_size(pub.text_length), '\0');
    if (pub.text_length) std::memcpy(pub.text_arena.data(), resource.data(), pub.text_length);
    for (int t = 0; t < TABLE_COUNT; ++t)
        pub.tables[t] = make_element_table(static_cast<TableIndex>(t));

    // The page count must not survive from an earlier load; the other settings keep what they held
    // unless a pair replaces them.
    pub.header.page_count = 0;
    build_tag_index(pub, sink);
    apply_header_pairs(pub, sink);

    ElementReading reading{pub, sink, index_tag_starts(pub.text()), {}, {}};
    fill_element_tables(reading);
    if (sink) report_unknown_tags(pub, reading.starts.offsets, *sink);
    if (sink && resource_text_empty)
        sink->warning(0, "the publication is empty: its pages are bare paper");
}

} // namespace zembrik
