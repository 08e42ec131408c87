#pragma once
// A STRING's bytes as characters: UTF-8 when the whole text is valid UTF-8, else
// Windows-1252, the code page older files were written in (every byte is a character
// there, so nothing is lost).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik {

enum class TextEncoding { utf8, windows_1252 };

// Replaces out with the characters of bytes; says which reading was taken.
TextEncoding decode_text(std::string_view bytes, std::vector<char32_t>& out);

// UTF-8 for reports (inspect, warnings).
std::string encode_utf8(std::span<const char32_t> text);

} // namespace zembrik
