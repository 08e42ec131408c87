#pragma once
// The pixel side of our PNG files, shared by the PNG libraries each build uses: 8-bit
// RGB rows top-down, as every viewer expects, while surfaces keep theirs bottom-up.
#include "render/draw_surface.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrik {

// Larger than any surface we write or want to read (the overlay is 1024 x 768).
constexpr uint32_t PNG_MAX_SIDE = 8192;

// True when width x height is a picture we write or read and, for writing, pixels hold it.
bool png_size_fits(int64_t width, int64_t height);

// pixels: width * height words 0x00RRGGBB, rows bottom-up. Sets rgb to their R, G, B
// bytes, top row first; false with a message in error when the sizes are no picture we
// write to path or pixels do not hold them.
bool rows_to_write(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
                   int32_t height, std::vector<uint8_t>& rgb, std::string& error);

// A new surface of width x height from R, G, B bytes, top row first.
void surface_from_rgb_rows(const uint8_t* rgb, int32_t width, int32_t height, DrawSurface& out);

} // namespace zembrik
