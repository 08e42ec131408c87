/*
 * Decides whether a mark-up value reads differently from how it looks, and words the warning if
 * so. The decimal and hex checks look for the first character that does not belong, while the
 * header colour check asks header_colour_reading itself. Numbers given as the reading come from
 * the value_syntax.h readers or from the caller's stored value, so a message agrees with what the
 * program uses. The functions share no state and may be called in any order.
 */
#include "content/value_warnings.h"

#include "content/value_syntax.h"

#include <algorithm>
#include <cstdio>

namespace zembrik {

namespace {

// A field as quoted in a message: at most 64 characters of it.
std::string quoted(std::string_view field) {
    std::string q = "\"";
    q += field.substr(0, 64);
    if (field.size() > 64) q += "...";
    q += '"';
    return q;
}

bool digit(char c) {
    return c >= '0' && c <= '9';
}

// Lower-case letters are left out because element_hex subtracts 55 from them too: 'A' gives 10,
// but 'a' gives 42.
bool capital_hex_digit(char c) {
    return digit(c) || (c >= 'A' && c <= 'F');
}

std::string what_char(char c) {
    if (c == ' ') return "a blank";
    if (c == '\t') return "a tab";
    if (c == '-' || c == '+') return "a sign";
    // Without the cast, a byte from 0x80 up would be negative where char is signed and pass for a
    // control character.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "a control character";
    return std::string("\"") + c + "\"";
}

} // namespace

std::string colour_text(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "0%Xh", static_cast<unsigned>(colour));
    return text;
}

std::optional<std::string> element_decimal_warning(std::string_view field, uint32_t stored) {
    const auto stray = std::find_if_not(field.begin(), field.end(), digit);
    if (stray == field.end()) return std::nullopt;
    return "number " + quoted(field) + " holds " + what_char(*stray) +
           "; every character counts as a digit, so it reads as " + std::to_string(stored) +
           " (write digits only)";
}

std::optional<std::string> element_hex_warning(std::string_view field) {
    if (field.size() <= 1) return std::nullopt; // "" and "0" read as 0, as written
    const std::string reads = "it reads as " + colour_text(element_hex(field));
    const char last = field.back();
    if (last != 'h' && last != 'H')
        return "colour " + quoted(field) +
               " does not end in h; its last character is dropped and " + reads;
    const std::string_view digits = field.substr(0, field.size() - 1);
    const auto stray = std::find_if_not(digits.begin(), digits.end(), capital_hex_digit);
    // The first stray character picks the wording. In "0ffh" each f counts 47, and 47 * 16 + 47 =
    // 799, shown as 031Fh.
    if (stray != digits.end()) {
        if (*stray >= 'a' && *stray <= 'f')
            return "colour " + quoted(field) +
                   " has lower-case hex digits, which read as other digits: " + reads +
                   " (write capitals)";
        return "colour " + quoted(field) + " holds " + what_char(*stray) +
               ", which is no hex digit: " + reads;
    }
    // Leading zeros add nothing, so digits count from the first other one: "0123456789h" has 9 and
    // is reported, "0000000FFh" has 2 and is not. Digits that are all zeros give npos, which must
    // be ruled out before the subtraction.
    const auto first_significant = digits.find_first_not_of('0');
    if (first_significant != std::string_view::npos && digits.size() - first_significant > 8)
        return "colour " + quoted(field) + " has more than 8 hex digits: " + reads;
    return std::nullopt;
}

std::optional<std::string> yes_no_warning(std::string_view field) {
    if (field == "YES" || field == "NO") return std::nullopt;
    return quoted(field) + " is neither YES nor NO; it reads as " + (yes_no(field) ? "YES" : "NO");
}

std::optional<std::string> header_decimal_warning(std::string_view tag, std::string_view value) {
    const auto stray =
        std::find_if(value.begin(), value.end(), [](char c) { return !digit(c) && c != ' '; });
    if (stray == value.end()) return std::nullopt;
    return std::string(tag) + " value " + quoted(value) + " holds " + what_char(*stray) +
           "; all but its digits are skipped, so it reads as " +
           std::to_string(header_decimal(value));
}

std::optional<std::string> header_colour_warning(std::string_view tag, std::string_view value) {
    constexpr uint32_t PAPER = 1; // a stand-in: only whether the value has a reading counts
    if (header_colour_reading(value, PAPER)) return std::nullopt;
    std::string message = std::string(tag) + " value " + quoted(value) +
                          " is no colour name, decimal or 0...h hex value; it reads as black";
    // The hint is added only when the value misses a known name by case alone; otherwise the name
    // comes back empty.
    const std::string_view name = colour_name_ignoring_case(value);
    if (!name.empty()) message += " (colour names count case: " + std::string(name) + ")";
    return message;
}

} // namespace zembrik
