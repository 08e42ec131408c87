/*
 * Reads one bounded integer, or two around a separator, and accepts only text that is used up
 * entirely.
 */
#include "tools/frames/option_numbers.h"

#include <charconv>

namespace zembrik {

bool parse_int(std::string_view s, int32_t lo, int32_t hi, int32_t& out) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the x of "12x"; the end comparison rejects it.
    if (ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool parse_pair(std::string_view s, char sep, int32_t lo, int32_t hi, int32_t& a, int32_t& b) {
    const std::size_t at = s.find(sep);
    if (at == std::string_view::npos) return false;
    // If only the second number fails, a has already been set.
    return parse_int(s.substr(0, at), lo, hi, a) && parse_int(s.substr(at + 1), lo, hi, b);
}

} // namespace zembrik
