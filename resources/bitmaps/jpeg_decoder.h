#pragma once
// JPEG through libjpeg-turbo: baseline and progressive, grey or colour, to 0x00RRGGBB
// words, rows bottom-up, with the exact integer transform so every build gives the same
// pixels. A file whose data is corrupt is refused, not shown half-grey.
#include "render/bitmap_library.h"

#include <cstdint>
#include <span>

namespace zembrik {

// bytes start with the JPEG start-of-image marker (the caller told the format by it).
PictureResult decode_jpeg(std::span<const uint8_t> bytes, DecodedBitmap& out);

} // namespace zembrik
