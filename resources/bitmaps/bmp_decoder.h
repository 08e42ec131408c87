#pragma once
// Whole bitmaps through the one DIB reader (resources/bitmaps/dib_reader.h): BMP files
// and the packed DIBs of bitmap resources, in every layout that reader takes.
#include "render/bitmap_library.h"

#include <cstdint>
#include <span>
#include <vector>

namespace zembrik {

// Widest and tallest bitmap these accept; the resources are a few hundred pixels, and
// an author's picture is held to MAX_PICTURE_SIDE before it comes here.
constexpr int32_t BMP_MAX_SIDE = 8192;

// Returns false, leaving out empty, when bytes are not a bitmap of a supported kind
// or are too short for what their header claims.
bool decode_bmp(std::span<const uint8_t> bytes, DecodedBitmap& out);

// The same for a packed bitmap without its 14-byte file header, as a Windows bitmap
// resource holds it: the info header, its masks and colour table, then the pixels.
bool decode_dib(std::span<const uint8_t> bytes, DecodedBitmap& out);

} // namespace zembrik
