#pragma once
// One loaded publication: the text arena, the tag index, the header and the eight
// element tables. A test makes a fresh one; two never share anything.
#include "content/diagnostics.h"
#include "content/element_tables.h"
#include "content/publication_header.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zembrik {

constexpr uint32_t TEXT_ARENA_GRAIN = 2048;

// The largest publication text the loader reads, in bytes. Every size derived from a
// text this long fits 32 bits (the tag index, at 64 bytes per '<', is the largest at
// 256 MiB), and the loader refuses a longer one whole.
constexpr uint32_t MAX_PUBLICATION_BYTES = 4u << 20; // 4 MiB

// count * unit + extra bytes, computed in 64 bits; std::length_error when the result
// would not fit a size_t of this build (4 GiB and more on a 32-bit build) or `limit`.
// Every block sized from a count of the text goes through it, so no size can wrap.
std::size_t checked_size(uint64_t count, uint64_t unit, uint64_t extra,
                         uint64_t limit = UINT64_MAX);

struct TagIndexEntry {
    uint32_t position;    // offset of the '<' of the pair's open tag in the text
    uint32_t kind_extent; // low 16 bits kind (0: no close found), high 16 bits extent
    uint16_t kind() const { return static_cast<uint16_t>(kind_extent & 0xFFFF); }
    uint16_t extent() const { return static_cast<uint16_t>(kind_extent >> 16); }
};
static_assert(sizeof(TagIndexEntry) == 8);

struct Publication {
    PublicationHeader header;
    std::vector<char> text_arena; // the text, then zeros up to a multiple of 2048
    uint32_t text_length = 0;
    uint32_t tag_count = 0;
    std::vector<TagIndexEntry> tag_index; // index block: tag_count * 64 + 2304 bytes
    uint32_t tag_entry_count = 0;         // entries written; the last may lack a close (kind 0)
    ElementTable tables[TABLE_COUNT];

    ElementTable& table(TableIndex t) { return tables[t]; }
    const ElementTable& table(TableIndex t) const { return tables[t]; }

    // The loaded text, without the zeros that pad the arena.
    std::string_view text() const { return {text_arena.data(), text_length}; }

    // The text that a span covers; empty for NO_REF or a span outside the text.
    std::string_view span(TextRef ref, uint32_t length) const {
        if (ref == NO_REF || ref > text_length || length > text_length - ref) return {};
        return {text_arena.data() + ref, length};
    }
};

// Loads the resource bytes (the text ends at the first zero byte or the end) into
// pub, whose header start-up has already prepared. Nothing can fail: an empty
// resource gives an empty publication, and so does a text longer than
// MAX_PUBLICATION_BYTES (with a warning). The optional sink hears authoring
// diagnostics; pub ends up the same with or without it.
void load_publication(Publication& pub, std::span<const uint8_t> resource,
                      DiagnosticSink* sink = nullptr);

} // namespace zembrik
