/*
 * Turns raw bytes into code points and code points back into UTF-8. decode_text tries the strict
 * decoder on the whole input first, and a single malformed sequence sends all of it through the
 * one-byte table instead, so the two readings never mix within one text. Empty input counts as
 * UTF-8.
 */
#include "render/text_decode.h"

namespace zembrik {
namespace {

// Windows-1252 0x80..0x9F; the five holes read as the C1 controls they stand on.
constexpr char16_t CP1252_HIGH[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Strict UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool decode_utf8(std::string_view bytes, std::vector<char32_t>& out) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data());
    const std::size_t n = bytes.size();
    for (std::size_t i = 0; i < n;) {
        const uint8_t b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        int extra = 0;
        char32_t c = 0, least = 0;
        if ((b & 0xE0) == 0xC0) {
            extra = 1, c = b & 0x1F, least = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2, c = b & 0x0F, least = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3, c = b & 0x07, least = 0x10000;
        } else {
            // A continuation byte with no lead (0x80 to 0xBF), or 0xF8 and above.
            return false;
        }
        // The lead byte counts among the n - i bytes left, so equality is already too short: with
        // 2 left and extra 2, p[i + 2] would lie past the end.
        if (n - i <= static_cast<std::size_t>(extra)) return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // least catches overlong forms: C0 80 decodes to 0, below the 0x80 that two bytes must
        // reach.
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

} // namespace

TextEncoding decode_text(std::string_view bytes, std::vector<char32_t>& out) {
    out.clear();
    out.reserve(bytes.size());
    if (decode_utf8(bytes, out)) return TextEncoding::utf8;
    // The failed attempt may have left the characters before the bad byte in out.
    out.clear();
    for (const char ch : bytes) {
        const auto b = static_cast<uint8_t>(ch);
        out.push_back(b >= 0x80 && b < 0xA0 ? CP1252_HIGH[b - 0x80] : char32_t{b});
    }
    return TextEncoding::windows_1252;
}

std::string encode_utf8(std::span<const char32_t> text) {
    std::string s;
    s.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            s += static_cast<char>(c);
        } else if (c < 0x800) {
            s += static_cast<char>(0xC0 | (c >> 6));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            // For example, 0x20AC becomes E2 82 AC.
            s += static_cast<char>(0xE0 | (c >> 12));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (c >> 18));
            s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return s;
}

} // namespace zembrik
