#pragma once
// PNG through libpng: any bit depth and colour type, interlaced or not, to 0x00RRGGBB
// words, rows bottom-up, transparency blended over black. The size in the header is
// checked before libpng is asked to allocate anything for it.
#include "render/bitmap_library.h"

#include <cstdint>
#include <span>

namespace zembrik {

// bytes start with the PNG signature (the caller told the format by it).
PictureResult decode_png(std::span<const uint8_t> bytes, DecodedBitmap& out);

} // namespace zembrik
