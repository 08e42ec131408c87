#pragma once
// The element reading: finding elements by their open and close tags, and splitting
// an element's content into fields.
#include "content/element_tables.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik {

struct ElementTag {
    std::string text;        // the tag's characters, without a terminating zero
    uint32_t compared;       // how many of them must stand at the '<'
    uint32_t content_offset; // from the '<' to the first content character
};

struct ElementTags {
    ElementTag open;
    ElementTag close;
};

// The plain tags: recognised by all their characters but the last.
ElementTags plain_tags(const ElementTable& table);

// "<MULTI-" and "</MULTI-" forms of the plain tags.
ElementTags multi_tags(const ElementTable& table);

bool tag_at(std::string_view text, uint32_t pos, const ElementTag& tag);

struct FoundElement {
    uint32_t open;           // the open tag's '<'
    uint32_t content;        // first content character
    uint32_t content_length; // up to the close tag's '<'
};

// Every '<' of the text, and for each character the '<'s that it follows, so a pass
// visits only the '<'s that can begin its open tag.
struct TagStarts {
    std::vector<uint32_t> offsets;                  // text order
    std::array<std::vector<uint32_t>, 256> by_next; // indices into offsets
};

TagStarts index_tag_starts(std::string_view text);

// Runs one pass over the text: calls found(FoundElement) for each element and
// unclosed(open offset) for each open tag whose next '<' does not begin its close.
template <class Found, class Unclosed>
void for_each_element(std::string_view text, const TagStarts& starts, const ElementTags& tags,
                      Found&& found, Unclosed&& unclosed) {
    const std::vector<uint32_t>& offsets = starts.offsets;
    const auto next = static_cast<unsigned char>(tags.open.text.size() > 1 ? tags.open.text[1] : 0);
    for (const uint32_t i : starts.by_next[next]) {
        const uint32_t open = offsets[i];
        if (!tag_at(text, open, tags.open)) continue;
        if (i + 1 == offsets.size() || !tag_at(text, offsets[i + 1], tags.close)) {
            unclosed(open);
            continue;
        }
        const uint32_t close = offsets[i + 1];
        // An open tag cut short by its close ("<BOX</BOX>") has empty content rather
        // than content that starts inside the close tag.
        const uint32_t content =
            open + tags.open.content_offset < close ? open + tags.open.content_offset : close;
        found(FoundElement{open, content, close - content});
    }
}

constexpr uint32_t MAX_FIELDS = 17;

struct FieldSpan {
    uint32_t start;
    uint32_t length;
};

struct SplitFields {
    std::array<FieldSpan, MAX_FIELDS> field{};
    uint32_t count = 0;   // fields of the list
    uint32_t present = 0; // fields found before the content ran out of separators
    std::string_view text;

    std::string_view view(uint32_t i) const { return text.substr(field[i].start, field[i].length); }
};

// Each field but the last ends at its separator; the last runs to the end of the
// content. When a separator is missing, that field runs to the end of the content and
// the later fields are empty there: the search never leaves the element.
SplitFields split_fields(std::string_view text, uint32_t content, uint32_t content_length,
                         std::span<const FieldSpec> fields);

} // namespace zembrik
