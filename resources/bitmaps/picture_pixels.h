#pragma once
// Decoders' rows to our pixels: libraries give rows top-down, bytes R, G, B (and A);
// a DecodedBitmap holds 0x00RRGGBB words, rows bottom-up.
#include "render/bitmap_library.h"

#include <cstdint>
#include <span>

namespace zembrik {

// rgba holds width * height * 4 bytes, top row first; alpha is blended over black, the
// colour an image starts as. Fills out whole.
void rgba_over_black(std::span<const uint8_t> rgba, int32_t width, int32_t height,
                     DecodedBitmap& out);

// One top-down row of width * 3 bytes R, G, B into image row y (from the top) of out,
// which already has its size.
void put_rgb_row(std::span<const uint8_t> rgb, int32_t y, DecodedBitmap& out);

} // namespace zembrik
