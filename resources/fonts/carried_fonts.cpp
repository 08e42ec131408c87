/*
 * Serves fonts from byte arrays linked into the program, with no file access. One static table
 * describes the faces. A family name is matched against aliases whose numbers index that table,
 * and the library class passes the entry on as a FontFace, so the order of the table matters to
 * both lookups.
 */
#include "resources/fonts/carried_fonts.h"

#include <array>
#include <cstddef>

namespace zembrik::res {
extern const unsigned char font_DejaVuSans[];
extern const std::size_t font_DejaVuSans_size;
extern const unsigned char font_DejaVuSerif[];
extern const std::size_t font_DejaVuSerif_size;
extern const unsigned char font_DejaVuSansMono[];
extern const std::size_t font_DejaVuSansMono_size;
} // namespace zembrik::res

namespace zembrik {
namespace {

// Folds only ASCII A to Z, so the result does not depend on the locale. The size check comes first
// because the loop indexes b by a's length.
bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

} // namespace

std::span<const CarriedFace> carried_faces() {
    // Static, so the returned span and pointers into it stay valid after the call.
    static const std::array<CarriedFace, 3> faces{{
        {"DejaVu Sans", "DejaVuSans.ttf", {res::font_DejaVuSans, res::font_DejaVuSans_size}},
        {"DejaVu Serif", "DejaVuSerif.ttf", {res::font_DejaVuSerif, res::font_DejaVuSerif_size}},
        {"DejaVu Sans Mono",
         "DejaVuSansMono.ttf",
         {res::font_DejaVuSansMono, res::font_DejaVuSansMono_size}},
    }};
    return faces;
}

const CarriedFace* carried_face(std::string_view family) {
    struct Alias {
        const char* name;
        int face;
    };
    constexpr Alias aliases[] = {{"DejaVu Sans", 0},  {"sans-serif", 0}, {"sans", 0},
                                 {"DejaVu Serif", 1}, {"serif", 1},      {"DejaVu Sans Mono", 2},
                                 {"monospace", 2},    {"mono", 2}};
    for (const Alias& a : aliases)
        if (same_letters(family, a.name)) return &carried_faces()[static_cast<std::size_t>(a.face)];
    return nullptr;
}

// The style flags are ignored: a bold request for "serif" still gets DejaVuSerif.ttf and reports
// found.
FontFind CarriedFonts::find_face(std::string_view name, bool, bool, FontFace& out) {
    const CarriedFace* face = name.empty() ? &carried_faces()[0] : carried_face(name);
    if (face == nullptr) return FontFind::not_found;
    out = FontFace{face->bytes, 0, std::string("carried:") + face->file, false, false};
    return FontFind::found;
}

} // namespace zembrik
