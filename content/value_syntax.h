#pragma once
// The value syntaxes of the mark-up: element decimal and hex, keyword fields, and the
// header decimal and colour. Each works on exactly the characters it is given.
#include <cstdint>
#include <optional>
#include <string_view>

namespace zembrik {

constexpr uint32_t ELEMENT_DECIMAL_MAX_CHARS = 10;

// Every character counts as the digit (c - 48) mod 256; the sum wraps modulo 2^32.
uint32_t element_decimal(std::string_view field);

// The last character (the "h") is dropped; digits below '@' count c - 48, others c - 55.
uint32_t element_hex(std::string_view field);

// True when the field is empty or one character long, or its characters but the last
// start the keyword.
bool keyword_matches(std::string_view field, std::string_view keyword);

bool yes_no(std::string_view field);

constexpr uint32_t STYLE_LEFT = 0x020;
constexpr uint32_t STYLE_CENTER = 0x040;
constexpr uint32_t STYLE_RIGHT = 0x080;
constexpr uint32_t STYLE_JUSTIFY = 0x100;

// LEFT, CENTER, RIGHT, JUSTIFY tried in that order; LEFT when none matches.
uint32_t alignment_style(std::string_view field);

constexpr uint8_t LINK_PAGE = 1;
constexpr uint8_t LINK_EMAIL = 2;
constexpr uint8_t LINK_WEB = 3;
constexpr uint8_t LINK_FILE = 4;

// PAGE, EMAIL, WEB, FILE tried in that order; PAGE when none matches.
uint8_t link_kind_of(std::string_view field);

// The digits of the value read as one number, every other character skipped.
uint32_t header_decimal(std::string_view value);

struct ColourName {
    std::string_view name;
    uint32_t colour; // 0x00BBGGRR
};

// The colour of a name, or nothing. "PaperColor" gives paper_colour.
std::optional<uint32_t> named_colour(std::string_view name, uint32_t paper_colour);

// The colour name that differs from name in case only ("white": "White"), or "".
std::string_view colour_name_ignoring_case(std::string_view name);

// A colour name, a plain decimal, "0" + hex digits + "h"/"H"; nothing for anything else.
std::optional<uint32_t> header_colour_reading(std::string_view value, uint32_t paper_colour);
// header_colour_reading, or else 0.
uint32_t header_colour(std::string_view value, uint32_t paper_colour);

// 1 + the commas among the first list_length characters, the last of them not counted.
uint16_t template_entry_count(std::string_view list, uint8_t list_length);

} // namespace zembrik
