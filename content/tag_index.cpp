/*
 * Pairs the header tags of the text. Each '<' is matched against a fixed list, and the pairing
 * remembers at most one open tag until a close tag comes. That close may be of any kind and its
 * kind is the one stored, so "<TITLE>A<PAGES>3</PAGES>" gives a single entry of kind 2 that starts
 * at <TITLE>. The index is sized from the number of '<' before pairing begins, so pub's text must
 * be loaded first.
 */
#include "content/tag_index.h"

#include "content/text_scan.h"

#include <array>
#include <string>

namespace zembrik {

namespace {

// No text here is the beginning of another, so their order does not affect which one matches. Some
// open tags include the space after the word; "<TEMPLATEPAGES" includes nothing after it, so any
// character may follow.
constexpr std::array<HeaderTag, 38> HEADER_TAGS{{
    {"<TITLE>", 1, true},          {"</TITLE>", 1, false},       {"<PAGES>", 2, true},
    {"</PAGES>", 2, false},        {"<SIZE>", 3, true},          {"</SIZE>", 3, false},
    {"<PAPERCOLOR>", 4, true},     {"</PAPERCOLOR>", 4, false},  {"<LANG>", 5, true},
    {"</LANG>", 5, false},         {"<MASKCOLOR>", 6, true},     {"</MASKCOLOR>", 6, false},
    {"<STRING ", 7, true},         {"</STRING>", 7, false},      {"<BITMAP ", 8, true},
    {"</BITMAP>", 8, false},       {"<CLIP ", 9, true},          {"</CLIP>", 9, false},
    {"<TEXT ", 10, true},          {"</TEXT>", 10, false},       {"<IMAGE ", 11, true},
    {"</IMAGE>", 11, false},       {"<BOX>", 12, true},          {"</BOX>", 12, false},
    {"<LINK>", 13, true},          {"</LINK>", 13, false},       {"<VIDEO>", 14, true},
    {"</VIDEO>", 14, false},       {"<TEMPLATEPAGES", 15, true}, {"</TEMPLATEPAGES>", 15, false},
    {"<MULTI-TEXT ", 16, true},    {"</MULTI-TEXT>", 16, false}, {"<MULTI-IMAGE ", 17, true},
    {"</MULTI-IMAGE>", 17, false}, {"<MULTI-BOX>", 18, true},    {"</MULTI-BOX>", 18, false},
    {"<MULTI-LINK>", 19, true},    {"</MULTI-LINK>", 19, false},
}};

// Kinds whose tags only the header reading knows; the element reading reports the
// rest of the unclosed open tags itself.
bool header_only_kind(uint16_t kind) {
    return kind <= 6 || kind == 9 || kind == 14;
}

// Gives "<STRING " and "<TEMPLATEPAGES" the ">" they lack, for messages.
std::string tag_name(const HeaderTag& t) {
    std::string name(t.text);
    if (name.back() == ' ') name.pop_back();
    if (name.back() != '>') name += '>';
    return name;
}

} // namespace

std::span<const HeaderTag> header_tags() {
    return HEADER_TAGS;
}

const HeaderTag* match_header_tag(std::string_view text, uint32_t pos) {
    for (const HeaderTag& t : HEADER_TAGS)
        if (text_matches_at(text, pos, t.text)) return &t;
    return nullptr;
}

void build_tag_index(Publication& pub, DiagnosticSink* sink) {
    const std::string_view text = pub.text();
    const std::vector<uint32_t> starts = tag_starts(text);
    pub.tag_count = static_cast<uint32_t>(starts.size());
    const size_t block_bytes =
        checked_size(pub.tag_count, TAG_INDEX_BYTES_PER_TAG, TAG_INDEX_EXTRA_BYTES);
    // Eight entries per '<' plus 288 more, as an entry takes 8 bytes; a text without tags still
    // gets a block.
    pub.tag_index.assign(block_bytes / sizeof(TagIndexEntry), TagIndexEntry{0, 0});
    pub.tag_entry_count = 0;

    // Every pair holds at least one '<', so the entries stay far inside the block.
    const HeaderTag* waiting = nullptr;
    uint32_t waiting_at = 0;
    for (uint32_t pos : starts) {
        const HeaderTag* tag = match_header_tag(text, pos);
        if (!tag) continue;
        if (tag->open) {
            if (waiting) continue;
            waiting = tag;
            waiting_at = pos;
            pub.tag_index[pub.tag_entry_count++] = TagIndexEntry{pos, 0};
            continue;
        }
        if (!waiting) continue;
        // Measured from the open '<' through the end of the close tag: "<PAGES>12</PAGES>" gives
        // 17, stored with kind 2 as 2 | (17 << 16).
        const uint32_t extent = pos + static_cast<uint32_t>(tag->text.size()) - waiting_at;
        if (extent >= PAIR_EXTENT_LIMIT) {
            // The entry was written when the open tag was met, so it is withdrawn here and its
            // slot is free for the next open tag.
            --pub.tag_entry_count;
            pub.tag_index[pub.tag_entry_count] = TagIndexEntry{0, 0};
            if (sink)
                sink->warning(waiting_at, "pair of " + tag_name(*waiting) + " and " +
                                              tag_name(*tag) + " spans " + std::to_string(extent) +
                                              " characters, 65536 or more; ignored");
        } else {
            pub.tag_index[pub.tag_entry_count - 1].kind_extent =
                static_cast<uint32_t>(tag->kind) | (extent << 16);
            if (sink && tag->kind != waiting->kind && header_only_kind(waiting->kind))
                sink->warning(waiting_at, tag_name(*waiting) + " is closed by " + tag_name(*tag) +
                                              "; the pair acts as " + tag_name(*tag));
        }
        waiting = nullptr;
    }
    if (sink && waiting && header_only_kind(waiting->kind))
        sink->warning(waiting_at, "open tag " + tag_name(*waiting) + " has no close tag");
}

} // namespace zembrik
