#pragma once
// The header reading: every '<' that begins one of the 38 tag texts of kinds 1 to 19,
// paired in text order into the tag index.
#include "content/publication.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zembrik {

constexpr uint32_t TAG_INDEX_BYTES_PER_TAG = 64;
constexpr uint32_t TAG_INDEX_EXTRA_BYTES = 2304;
constexpr uint32_t PAIR_EXTENT_LIMIT = 65536;

struct HeaderTag {
    std::string_view text;
    uint16_t kind;
    bool open;
};

std::span<const HeaderTag> header_tags();

// The header tag that stands whole at pos, or nullptr.
const HeaderTag* match_header_tag(std::string_view text, uint32_t pos);

// Fills tag_count, tag_index and tag_entry_count of pub from its text. A pair of
// PAIR_EXTENT_LIMIT characters or more is refused: its extent cannot be held, so
// the header reading would look for its value in the wrong place.
void build_tag_index(Publication& pub, DiagnosticSink* sink);

} // namespace zembrik
