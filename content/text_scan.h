#pragma once
// Bounded reads over the loaded text. Nothing here looks at a byte at or past the
// text's end, even where the arena holds no zero after it.
#include <cstdint>
#include <string_view>
#include <vector>

namespace zembrik {

// True when tag stands at pos and lies wholly inside the text.
inline bool text_matches_at(std::string_view text, uint32_t pos, std::string_view tag) {
    if (pos > text.size() || tag.size() > text.size() - pos) return false;
    // Most candidates differ within three characters ("<", "/", the word's first
    // letter); settle those without the call.
    const size_t quick = tag.size() < 3 ? tag.size() : 3;
    for (size_t i = 0; i < quick; ++i)
        if (text[pos + i] != tag[i]) return false;
    return text.compare(pos + quick, tag.size() - quick, tag.substr(quick)) == 0;
}

// The first c in [from, end), or end when there is none.
inline uint32_t find_char(std::string_view text, char c, uint32_t from, uint32_t end) {
    if (end > text.size()) end = static_cast<uint32_t>(text.size());
    if (from >= end) return end;
    const size_t at = text.substr(0, end).find(c, from);
    return at == std::string_view::npos ? end : static_cast<uint32_t>(at);
}

// The offsets of every '<' in text order.
std::vector<uint32_t> tag_starts(std::string_view text);

} // namespace zembrik
