#pragma once
// A small, bounds-checked reader for uncompressed Windows bitmaps (BI_RGB, 24 or 32
// bits per pixel, rows bottom-up or top-down). Anything else is refused, never guessed.
#include "render/bitmap_library.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zembrik {

// Widest and tallest bitmap the reader accepts; the resources are a few hundred pixels.
constexpr int32_t BMP_MAX_SIDE = 8192;

// Returns false, leaving out empty, when bytes are not a bitmap of the supported kind
// or are too short for what their header claims.
bool decode_bmp(std::span<const uint8_t> bytes, DecodedBitmap& out);

// The same for a packed bitmap without its 14-byte file header, as a Windows bitmap
// resource holds it: the info header, its colour table, then the pixels.
bool decode_dib(std::span<const uint8_t> bytes, DecodedBitmap& out);

} // namespace zembrik
