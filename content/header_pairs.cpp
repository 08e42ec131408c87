/*
 * Applies the title, page count, page size and colours found in the tag index to the publication
 * header. apply_header_pairs walks the entries in index order, wraps each in a PairReader that
 * confines the search to that pair, and hands it to the function for its kind. When a setting
 * occurs more than once, the last usable pair wins; an unusable one is reported and leaves the
 * header as it was. After the walk, half_width is derived from the page width if no SIZE took
 * effect.
 */
#include "content/header_pairs.h"

#include "content/text_scan.h"
#include "content/value_syntax.h"
#include "content/value_warnings.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

namespace zembrik {

namespace {

constexpr uint16_t KIND_TITLE = 1;
constexpr uint16_t KIND_PAGES = 2;
constexpr uint16_t KIND_SIZE = 3;
constexpr uint16_t KIND_PAPERCOLOR = 4;
constexpr uint16_t KIND_MASKCOLOR = 6;

// Distance from a pair's '<' to its value: the open tag length of the pair's kind.
uint32_t value_offset(uint16_t kind) {
    // The numbers are tag lengths with both brackets: "<TITLE>" and "<PAGES>" have 7 characters,
    // "<SIZE>" 6, "<PAPERCOLOR>" 12 and "<MASKCOLOR>" 11. A new kind needs its length here, or its
    // value would start at the '<' itself.
    switch (kind) {
    case KIND_TITLE:
    case KIND_PAGES:
        return 7;
    case KIND_SIZE:
        return 6;
    case KIND_PAPERCOLOR:
        return 12;
    case KIND_MASKCOLOR:
        return 11;
    default:
        return 0;
    }
}

struct PairReader {
    std::string_view text;
    uint32_t position;
    uint32_t end; // one past the close tag
    DiagnosticSink* sink;

    uint32_t value_start(uint16_t kind) const { return position + value_offset(kind); }

    // The characters from `from` up to the next '<' inside the pair, or nothing when
    // that '<' lies outside it (the value start fell into the close tag).
    std::optional<std::string_view> up_to_next_tag(uint32_t from) const {
        // Guards a pair shorter than its open tag, where the value would start beyond the end. An
        // empty value is a different result from nothing: "<PAGES></PAGES>" gives an empty view,
        // and each caller decides whether to accept it.
        if (from > end) return std::nullopt;
        const uint32_t at = find_char(text, '<', from, end);
        if (at == end) return std::nullopt;
        return text.substr(from, at - from);
    }

    void warn(const std::string& message) const {
        if (sink) sink->warning(position, message);
    }
    void warn_if(const std::optional<std::string>& message) const {
        if (message) warn(*message);
    }
};

void apply_title(PublicationHeader& header, const PairReader& pair) {
    const auto value = pair.up_to_next_tag(pair.value_start(KIND_TITLE));
    if (!value) return pair.warn("TITLE value has no end inside its pair; ignored");
    // One place is kept for the terminating zero, so a title of 20 characters keeps its first 14.
    constexpr size_t max_chars = TITLE_CAPACITY - 1;
    const size_t n = std::min(value->size(), max_chars);
    if (value->size() > max_chars)
        pair.warn("title of " + std::to_string(value->size()) +
                  " characters is longer than 14; truncated");
    // The value is a view without a terminator, so exactly n characters are copied and the zero is
    // added after them. An empty value clears the title.
    std::memcpy(header.title, value->data(), n);
    header.title[n] = '\0';
}

void apply_pages(PublicationHeader& header, const PairReader& pair) {
    const auto value = pair.up_to_next_tag(pair.value_start(KIND_PAGES));
    if (!value) return pair.warn("PAGES value has no end inside its pair; ignored");
    // The header holds twice the number written: a value of 6 gives a page_count of 12.
    header.page_count = 2u * header_decimal(*value);
    if (pair.sink) pair.warn_if(header_decimal_warning("PAGES", *value));
}

// True when SIZE took effect.
bool apply_size(PublicationHeader& header, const PairReader& pair) {
    const uint32_t start = pair.value_start(KIND_SIZE);
    const uint32_t comma = find_char(pair.text, ',', start, pair.end);
    // The start can lie past the pair when the pair is cut short, and then the search result means
    // nothing; both tests must pass before any text is taken.
    if (comma == pair.end || start > pair.end) {
        pair.warn("SIZE value has no \",\"; ignored");
        return false;
    }
    // The height is checked before anything is stored, so width, half width and height change
    // together or not at all.
    const auto height = pair.up_to_next_tag(comma + 1);
    if (!height || height->empty()) {
        pair.warn("SIZE value has nothing after its \",\"; ignored");
        return false;
    }
    const std::string_view width_text = pair.text.substr(start, comma - start);
    if (pair.sink) {
        pair.warn_if(header_decimal_warning("SIZE width", width_text));
        // The height runs to the close tag: a third value joins its digits.
        if (height->find(',') != std::string_view::npos)
            pair.warn("SIZE has a third value; its height \"" + std::string(height->substr(0, 64)) +
                      "\" reads as " + std::to_string(header_decimal(*height)));
        else
            pair.warn_if(header_decimal_warning("SIZE height", *height));
    }
    const uint32_t width = header_decimal(width_text);
    header.page_width = static_cast<int32_t>(width);
    // Rounds down: a width of 801 gives a half width of 400.
    header.half_width = static_cast<int32_t>(width >> 1);
    header.page_height = static_cast<int32_t>(header_decimal(*height));
    return true;
}

// paper_colour is passed by value because setting may refer to that same header field; the
// conversion then works with the colour from before the assignment.
void apply_colour(uint32_t& setting, uint16_t kind, const char* name, uint32_t paper_colour,
                  const PairReader& pair) {
    const auto value = pair.up_to_next_tag(pair.value_start(kind));
    if (!value || value->empty())
        return pair.warn(std::string("empty ") + name + " value; ignored");
    setting = header_colour(*value, paper_colour);
    if (pair.sink) pair.warn_if(header_colour_warning(name, *value));
}

} // namespace

void apply_header_pairs(Publication& pub, DiagnosticSink* sink) {
    const std::string_view text = pub.text();
    PublicationHeader& header = pub.header;
    // Stays false when no SIZE was usable. The width that the header already held is then halved
    // after the loop, for example 641 to 320.
    bool size_set = false;
    // Takes the smaller of the two counts, so the loop goes past neither.
    const uint32_t entries = std::min<uint32_t>(pub.tag_count, pub.tag_entry_count);
    for (uint32_t i = 0; i < entries; ++i) {
        const TagIndexEntry& e = pub.tag_index[i];
        const PairReader pair{text, e.position, e.position + e.extent(), sink};
        switch (e.kind()) {
        case KIND_TITLE:
            apply_title(header, pair);
            break;
        case KIND_SIZE:
            // The call stands on the left of || so that a later SIZE is still applied after an
            // earlier success. A later failure does not undo that success.
            size_set = apply_size(header, pair) || size_set;
            break;
        case KIND_PAPERCOLOR:
            apply_colour(header.paper_colour, KIND_PAPERCOLOR, "PAPERCOLOR", header.paper_colour,
                         pair);
            break;
        case KIND_PAGES:
            apply_pages(header, pair);
            break;
        case KIND_MASKCOLOR:
            // Gets the paper colour as it stands at this pair, so a PAPERCOLOR that comes later in
            // the index has no effect on this conversion.
            apply_colour(header.mask_colour, KIND_MASKCOLOR, "MASKCOLOR", header.paper_colour,
                         pair);
            break;
        default:
            break;
        }
    }
    // Later stages take half_width as half the page; without SIZE it would stay 0.
    if (!size_set)
        header.half_width = static_cast<int32_t>(static_cast<uint32_t>(header.page_width) >> 1);
}

} // namespace zembrik
