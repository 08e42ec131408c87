#pragma once
// What an author hears about a value that reads as something else than it looks: the
// reading itself (value_syntax.h) stays as it is, these only say where it surprises.
// Each returns the warning's text, or nothing when the value reads as written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrik {

// An element decimal holding anything but digits (a blank, a sign, a letter); `stored`
// is the value the record keeps (cut to its field's width).
std::optional<std::string> element_decimal_warning(std::string_view field, uint32_t stored);

// An element colour that is not "0", capital hex digits and "h", or that overflows
// 32 bits.
std::optional<std::string> element_hex_warning(std::string_view field);

// A YES/NO field that is neither.
std::optional<std::string> yes_no_warning(std::string_view field);

// A header decimal (PAGES, one SIZE value) holding characters that are skipped, other
// than blanks (which only part the digits). tag names the value in the message.
std::optional<std::string> header_decimal_warning(std::string_view tag, std::string_view value);

// A header colour that is no colour name, decimal or "0...h" hex: it reads as black.
std::optional<std::string> header_colour_warning(std::string_view tag, std::string_view value);

// A colour as the mark-up writes it: "0", capital hex digits, "h" (0x31F: "031Fh").
std::string colour_text(uint32_t colour);

} // namespace zembrik
