#include "tools/frames/option_numbers.h"

#include <charconv>

namespace zembrik {

bool parse_int(std::string_view s, int32_t lo, int32_t hi, int32_t& out) {
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace zembrik
