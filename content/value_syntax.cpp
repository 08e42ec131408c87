/*
 * Turns value text into numbers, flags, styles and colours. Element fields are computed character
 * by character without checks, and their hex and keyword forms leave the last character out, while
 * header values skip or reject what is not a digit. Nothing throws: an unusable value becomes a
 * default, a computed number or, for colours, an empty optional.
 */
#include "content/value_syntax.h"

#include <algorithm>
#include <array>

namespace zembrik {

// "12" gives 12. Any character counts as its code minus 48 in 8 bits, so "1," gives 10 + 252 =
// 262.
uint32_t element_decimal(std::string_view field) {
    uint32_t value = 0;
    for (char c : field) {
        const uint8_t digit = static_cast<uint8_t>(static_cast<uint8_t>(c) - 48);
        value = value * 10u + digit;
    }
    return value;
}

// "FFh" loses its last character, whatever it is, and gives 15 * 16 + 15 = 255.
uint32_t element_hex(std::string_view field) {
    if (field.size() <= 1) return 0;
    field.remove_suffix(1);
    uint32_t value = 0;
    for (char c : field) {
        const uint32_t code = static_cast<uint8_t>(c);
        // Unsigned wrap keeps characters below '0' as the negative digits they are.
        const uint32_t digit = code < 64 ? code - 48u : code - 55u;
        value = value * 16u + digit;
    }
    return value;
}

// Accepts any beginning of the keyword: with its last character left out, "CEN," is tested as
// "CEN" and matches CENTER. A field of one character or none has nothing to test and matches every
// keyword, so it takes the first choice in a list and counts as YES.
bool keyword_matches(std::string_view field, std::string_view keyword) {
    if (field.size() <= 1) return true;
    const size_t examined = field.size() - 1;
    return examined <= keyword.size() && field.substr(0, examined) == keyword.substr(0, examined);
}

bool yes_no(std::string_view field) {
    return keyword_matches(field, "YES");
}

uint32_t alignment_style(std::string_view field) {
    struct Alignment {
        std::string_view keyword;
        uint32_t style;
    };
    constexpr std::array<Alignment, 4> alignments{{{"LEFT", STYLE_LEFT},
                                                   {"CENTER", STYLE_CENTER},
                                                   {"RIGHT", STYLE_RIGHT},
                                                   {"JUSTIFY", STYLE_JUSTIFY}}};
    for (const auto& a : alignments)
        if (keyword_matches(field, a.keyword)) return a.style;
    return STYLE_LEFT;
}

uint8_t link_kind_of(std::string_view field) {
    constexpr std::array<std::string_view, 4> kinds{"PAGE", "EMAIL", "WEB", "FILE"};
    // The result is computed from the position, so the list must keep the order of the link kinds
    // that count up from LINK_PAGE.
    for (size_t i = 0; i < kinds.size(); ++i)
        if (keyword_matches(field, kinds[i])) return static_cast<uint8_t>(LINK_PAGE + i);
    return LINK_PAGE;
}

uint32_t header_decimal(std::string_view value) {
    uint32_t result = 0;
    // Other characters are passed over, so "1,024" gives 1024 and a value without digits gives 0.
    for (char c : value)
        if (c >= '0' && c <= '9') result = result * 10u + static_cast<uint32_t>(c - '0');
    return result;
}

namespace {

constexpr std::string_view PAPER_COLOUR_NAME = "PaperColor";

constexpr std::array<ColourName, 22> COLOUR_NAMES{{
    {"DkBlue", 0x800000},   {"LtBlue", 0xFF0000},    {"MedBlue", 0xFF3C00}, {"DkRed", 0x0000E0},
    {"LightRed", 0x0000FF}, {"PureWhite", 0xFFFFFF}, {"Black", 0x000000},   {"Navy", 0x800000},
    {"Blue", 0xFF0000},     {"Green", 0x008000},     {"Teal", 0x808000},    {"Lime", 0x00FF00},
    {"Aqua", 0xFFFF00},     {"Maroon", 0x000080},    {"Purple", 0x800080},  {"Olive", 0x008080},
    {"Gray", 0x808080},     {"Silver", 0xC0C0C0},    {"Red", 0x0000FF},     {"Fuchsia", 0xFF00FF},
    {"Yellow", 0x00FFFF},   {"White", 0xFFFFFF},
}};

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<uint32_t> named_colour(std::string_view name, uint32_t paper_colour) {
    if (name == PAPER_COLOUR_NAME) return paper_colour;
    for (const auto& n : COLOUR_NAMES)
        if (n.name == name) return n.colour;
    return std::nullopt;
}

// Returns the list's own spelling, so "papercolor" gives "PaperColor"; an empty view means no
// match. Only A to Z are folded.
std::string_view colour_name_ignoring_case(std::string_view name) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    const auto same = [&](std::string_view a) {
        return a.size() == name.size() &&
               std::equal(a.begin(), a.end(), name.begin(),
                          [&](char x, char y) { return lower(x) == lower(y); });
    };
    if (same(PAPER_COLOUR_NAME)) return PAPER_COLOUR_NAME;
    for (const auto& n : COLOUR_NAMES)
        if (same(n.name)) return n.name;
    return {};
}

uint32_t header_colour(std::string_view value, uint32_t paper_colour) {
    return header_colour_reading(value, paper_colour).value_or(0);
}

std::optional<uint32_t> header_colour_reading(std::string_view value, uint32_t paper_colour) {
    if (auto named = named_colour(value, paper_colour)) return *named;

    bool all_digits = true;
    for (char c : value)
        all_digits = all_digits && c >= '0' && c <= '9';
    // An empty value also ends here and gives 0.
    if (all_digits) return header_decimal(value);

    if (value.size() >= 2 && value.front() == '0' && (value.back() == 'h' || value.back() == 'H')) {
        uint32_t result = 0;
        // Reads what stands between the leading 0 and the h: "0FFh" gives 255, and "0h" has no
        // digits there and gives 0.
        for (char c : value.substr(1, value.size() - 2)) {
            const int d = hex_digit(c);
            if (d < 0) return std::nullopt;
            result = result * 16u + static_cast<uint32_t>(d);
        }
        return result;
    }
    return std::nullopt;
}

uint16_t template_entry_count(std::string_view list, uint8_t list_length) {
    uint16_t entries = 1;
    // The last counted character is left out, so "1,2,3" with a length of 5 or 6 has two commas
    // examined and gives 3. Testing for 0 first keeps the subtraction from wrapping.
    const size_t examined = list_length == 0 ? 0 : std::min<size_t>(list_length - 1u, list.size());
    for (size_t i = 0; i < examined; ++i)
        if (list[i] == ',') ++entries;
    return entries;
}

} // namespace zembrik
