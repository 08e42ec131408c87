#pragma once
// Number values of the zembrik-frames options, shared by the view and session options.
#include <cstdint>
#include <string_view>

namespace zembrik {

// The whole of s as a decimal integer in lo..hi; out is left alone on false.
bool parse_int(std::string_view s, int32_t lo, int32_t hi, int32_t& out);
// "A<sep>B" as two integers in lo..hi.
bool parse_pair(std::string_view s, char sep, int32_t lo, int32_t hi, int32_t& a, int32_t& b);

} // namespace zembrik
