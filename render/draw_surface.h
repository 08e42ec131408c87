#pragma once
// 32-bit drawing surfaces: pixel words 0x00RRGGBB (blue in the low byte), rows stored
// bottom-up. Storage row 0 is the bottom image row; image row y (from the top) in
// column x has storage index width * (height - 1 - y) + x.
#include "vocabulary/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zembrik {

struct DrawSurface {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = nullptr;  // width * height words, or null when not created
    std::vector<uint32_t> owned; // empty when the pixels are wrapped storage

    std::size_t pixel_count() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::span<uint32_t> span() { return {pixels, pixel_count()}; }
    std::span<const uint32_t> span() const { return {pixels, pixel_count()}; }

    static constexpr Rect ALL_DAMAGED{0, 0, INT32_MAX, INT32_MAX};

    // Damage: a rectangle holding every pixel that the render primitives (textured lines,
    // quad fill and outline, pattern fill, block copy) wrote since clear_damage. It may
    // be larger than the writes, and its right and bottom may lie past the surface
    // (read it clipped). A surface starts wholly damaged (its contents are not known to
    // match anything); code that writes pixels any other way, or makes the surface
    // again, calls mark_all_damaged.
    Rect damage = ALL_DAMAGED;

    bool has_damage() const { return !damage.empty(); }
    // A rectangle inside the surface.
    void add_damage(const Rect& written) { damage = join(damage, written); }
    void mark_all_damaged() { damage = ALL_DAMAGED; }
    void clear_damage() { damage = {}; }
};

// Makes a black surface that owns its pixels; a non-positive size gives an empty one.
void create_surface(DrawSurface& surface, int32_t width, int32_t height);
// Wraps pixel storage that an adapter provides (width * height words, bottom-up).
void wrap_surface(DrawSurface& surface, uint32_t* storage, int32_t width, int32_t height);
void release_surface(DrawSurface& surface);

// COLORREF 0x00BBGGRR to a pixel word 0x00RRGGBB: red and blue change places.
constexpr uint32_t colorref_to_pixel(uint32_t c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Storage index of column x, image row y counted from the top. No bounds check.
constexpr std::size_t storage_index(int32_t width, int32_t height, int32_t x, int32_t y) {
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height - 1 - y) +
           static_cast<std::size_t>(x);
}

} // namespace zembrik
