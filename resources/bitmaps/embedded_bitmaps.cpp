/*
 * Decodes the bitmaps listed in FILES once, at construction, and answers lookups from the decoded
 * copies. load_bitmap hands out a pointer into its own entry, so the pixels it gives last only as
 * long as the EmbeddedBitmaps object.
 */
#include "resources/bitmaps/embedded_bitmaps.h"

#include <cstddef>
#include <iterator>

namespace zembrik::res {
extern const unsigned char bitmap_ski[];
extern const std::size_t bitmap_ski_size;
extern const unsigned char bitmap_kasai[];
extern const std::size_t bitmap_kasai_size;
} // namespace zembrik::res

namespace zembrik {
namespace {

const EmbeddedBitmapFile FILES[] = {
    {"SKI", {res::bitmap_ski, res::bitmap_ski_size}},
    {"KASAI", {res::bitmap_kasai, res::bitmap_kasai_size}},
};

char ascii_upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Resource names match without regard to case, ASCII only, as the Windows loader does.
bool same_name(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (ascii_upper(*a) != ascii_upper(*b)) return false;
    // Equal only when both strings end together: SK does not match SKI.
    return *a == *b;
}

} // namespace

std::span<const EmbeddedBitmapFile> embedded_bitmap_files() {
    return FILES;
}

EmbeddedBitmaps::EmbeddedBitmaps() {
    // The loop indexes both arrays with i, so a row added to FILES without resizing entries_ has
    // to stop the build.
    static_assert(std::size(FILES) == std::tuple_size_v<decltype(entries_)>);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].name = FILES[i].name;
        decode_bmp(FILES[i].bytes, entries_[i].image); // a bad file stays empty: not found
    }
}

bool EmbeddedBitmaps::load_bitmap(const char* name, BitmapImage& out) {
    if (name == nullptr) return false;
    for (const Entry& e : entries_) {
        if (!same_name(name, e.name) || e.image.pixels.empty()) continue;
        out = {e.image.width, e.image.height, e.image.pixels.data()};
        return true;
    }
    return false;
}

} // namespace zembrik
