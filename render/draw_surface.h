#pragma once
// 32-bit drawing surfaces: pixel words 0x00RRGGBB (blue in the low byte), rows stored
// bottom-up. Storage row 0 is the bottom image row; image row y (from the top) in
// column x has storage index width * (height - 1 - y) + x.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace zembrik {

struct DrawSurface {
    int32_t width = 0;
    int32_t height = 0;
    uint32_t* pixels = nullptr;   // width * height words, or null when not created
    std::vector<uint32_t> owned;  // empty when the pixels are wrapped storage

    std::size_t pixel_count() const {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    }
    std::span<uint32_t> span() { return {pixels, pixel_count()}; }
    std::span<const uint32_t> span() const { return {pixels, pixel_count()}; }

    // Damage: a storage-index range [damage_first, damage_end) holding every pixel that
    // the render primitives (textured lines, quad fill and outline, pattern fill, block
    // copy) wrote since clear_damage; empty when damage_first >= damage_end. It may be
    // wider than the writes. A surface starts wholly damaged (its contents are not known
    // to match anything); code that writes pixels any other way, or makes the surface
    // again, calls mark_all_damaged.
    int64_t damage_first = 0;
    int64_t damage_end = INT64_MAX;

    void add_damage(int64_t first, int64_t end) {
        if (first >= end) return;
        if (damage_first >= damage_end) {
            damage_first = first;
            damage_end = end;
            return;
        }
        if (first < damage_first) damage_first = first;
        if (end > damage_end) damage_end = end;
    }
    void mark_all_damaged() {
        damage_first = 0;
        damage_end = INT64_MAX;
    }
    void clear_damage() { damage_first = damage_end = 0; }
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
