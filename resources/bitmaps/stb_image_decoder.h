#pragma once
// PNG and JPEG through stb_image, the one file that holds its implementation.
#include "resources/bitmaps/bmp_decoder.h"

#include <cstdint>
#include <span>

namespace zembrik {

// The width and height that the file's header gives, without decoding.
bool stb_picture_size(std::span<const uint8_t> bytes, int32_t& width, int32_t& height);
// The whole picture as 0x00RRGGBB words, rows bottom-up; alpha blended over black.
bool stb_decode(std::span<const uint8_t> bytes, DecodedBitmap& out);

} // namespace zembrik
