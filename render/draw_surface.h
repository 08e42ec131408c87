#pragma once
// 32-bit drawing surfaces: pixel words 0x00RRGGBB (blue in the low byte), rows stored
// bottom-up. Storage row 0 is the bottom image row; image row y (from the top) in
// column x has storage index width * (height - 1 - y) + x.
#include "vocabulary/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace zembrik {

// Move-only: pixels may point into owned, so a copy would write into the original.
// A move hands the storage over (pixels follow it) and leaves the source empty; a test
// that needs a second surface with the same contents asks for clone_surface.
struct DrawSurface {
    DrawSurface() = default;
    DrawSurface(const DrawSurface&) = delete;
    DrawSurface& operator=(const DrawSurface&) = delete;
    DrawSurface(DrawSurface&& other) noexcept { take(other); }
    DrawSurface& operator=(DrawSurface&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }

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

  private:
    void take(DrawSurface& other) noexcept {
        const bool owning = other.pixels != nullptr && other.pixels == other.owned.data();
        width = other.width;
        height = other.height;
        owned = std::move(other.owned);
        // A moved vector keeps its buffer, but the pixels follow it explicitly.
        pixels = owning ? owned.data() : other.pixels;
        damage = other.damage;
        other.owned.clear();
        other.owned.shrink_to_fit();
        other.pixels = nullptr;
        other.width = other.height = 0;
        other.mark_all_damaged();
    }
};

// A picture read by the rasteriser: width x height words, rows bottom-up, in pixels
// (which may hold fewer words than that; readers check).
struct SourceImage {
    std::span<const uint32_t> pixels;
    int32_t width = 0;
    int32_t height = 0;
};

inline SourceImage source_image(const DrawSurface& surface) {
    return {surface.span(), surface.width, surface.height};
}

// Makes a black surface that owns its pixels; a non-positive size gives an empty one.
void create_surface(DrawSurface& surface, int32_t width, int32_t height);

// Where new surfaces take their pixels: storage each surface owns (create_surface), or
// storage an adapter provides for the surface to wrap (a Win32 DIB section, say).
class SurfaceStorage {
  public:
    virtual ~SurfaceStorage() = default;
    // Makes `surface` a black width x height surface; a non-positive size gives an
    // empty one.
    virtual void make(DrawSurface& surface, int32_t width, int32_t height) = 0;
};
// create_surface behind the interface; it keeps no state.
SurfaceStorage& owned_storage();
// Wraps pixel storage that an adapter provides (width * height words, bottom-up).
void wrap_surface(DrawSurface& surface, uint32_t* storage, int32_t width, int32_t height);
void release_surface(DrawSurface& surface);
// A surface that owns a copy of the source's pixels, with its size and damage.
DrawSurface clone_surface(const DrawSurface& source);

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
