#pragma once
// Small helpers shared by the rasteriser tests: guarded surfaces, distinct texels and
// independent reference rules for the path fill and the pen.
#include "render/draw_surface.h"
#include "geometry/view_state.h"

#include <cstdint>
#include <vector>

namespace zembrik::testing {

constexpr uint32_t SENTINEL = 0xDEADBEEFu; // never a pixel word (bits 24..31 set)
constexpr uint32_t CANARY = 0xCAFEF00Du;   // source guard bands: must never be copied

// A surface wrapped inside a bigger buffer whose bands hold SENTINEL.
class GuardedSurface {
public:
    static constexpr std::size_t BAND = 4096;

    GuardedSurface(int32_t width, int32_t height, uint32_t fill = 0)
        : storage_(static_cast<std::size_t>(width) * height + 2 * BAND, SENTINEL) {
        for (std::size_t i = 0; i < pixel_count(width, height); ++i) storage_[BAND + i] = fill;
        wrap_surface(surface, storage_.data() + BAND, width, height);
    }
    GuardedSurface(const GuardedSurface&) = delete;
    GuardedSurface& operator=(const GuardedSurface&) = delete;

    bool bands_intact() const {
        for (std::size_t i = 0; i < BAND; ++i)
            if (storage_[i] != SENTINEL || storage_[storage_.size() - 1 - i] != SENTINEL)
                return false;
        return true;
    }
    uint32_t at(int32_t x, int32_t y) const {
        return surface.pixels[storage_index(surface.width, surface.height, x, y)];
    }

    DrawSurface surface;

private:
    static std::size_t pixel_count(int32_t w, int32_t h) {
        return static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    }
    std::vector<uint32_t> storage_;
};

// A source image whose every pixel differs from every other and from 0, with CANARY
// bands on both sides of the span handed to the rasteriser.
class GuardedSource {
public:
    static constexpr std::size_t BAND = 1024;

    GuardedSource(int32_t width, int32_t height)
        : width(width), height(height),
          storage_(static_cast<std::size_t>(width) * height + 2 * BAND, CANARY) {
        for (std::size_t i = 0; i < size(); ++i) storage_[BAND + i] = texel_value(i);
        wrap_surface(surface, storage_.data() + BAND, width, height);
    }
    GuardedSource(const GuardedSource&) = delete;
    GuardedSource& operator=(const GuardedSource&) = delete;

    static uint32_t texel_value(std::size_t index) { return 0x00100000u + static_cast<uint32_t>(index); }
    static int64_t index_of(uint32_t value) { return static_cast<int64_t>(value) - 0x00100000; }

    std::size_t size() const { return static_cast<std::size_t>(width) * height; }
    std::span<const uint32_t> span() const { return {storage_.data() + BAND, size()}; }

    int32_t width, height;
    DrawSurface surface;

private:
    std::vector<uint32_t> storage_;
};

inline bool contains_value(const DrawSurface& s, uint32_t value) {
    for (std::size_t i = 0; i < s.pixel_count(); ++i)
        if (s.pixels[i] == value) return true;
    return false;
}

} // namespace zembrik::testing
