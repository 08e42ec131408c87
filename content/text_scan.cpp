/*
 * Finds every '<' of a text with memchr, jumping from hit to hit, so long runs without a tag cost
 * little; an empty text gives an empty list.
 */
#include "content/text_scan.h"

#include <cstring>

namespace zembrik {

std::vector<uint32_t> tag_starts(std::string_view text) {
    std::vector<uint32_t> starts;
    const char* begin = text.data();
    const char* end = begin + text.size();
    for (const char* p = begin; p < end;) {
        const void* hit = std::memchr(p, '<', static_cast<size_t>(end - p));
        if (!hit) break;
        const char* at = static_cast<const char*>(hit);
        starts.push_back(static_cast<uint32_t>(at - begin));
        p = at + 1;
    }
    return starts;
}

} // namespace zembrik
