#pragma once
// The author's pictures: BMP through our own reader, PNG and JPEG through stb_image.
// The format is told by the file's first bytes, not by its name.
#include "resources/bitmaps/bmp_decoder.h"

#include <cstdint>
#include <span>

namespace zembrik {

// A picture wider or taller than this is refused before it is decoded: the largest
// image a page can show is smaller, and a bigger file would only cost memory.
constexpr int32_t MAX_PICTURE_SIDE = 4096;

enum class PictureResult { decoded, unknown_format, undecodable, too_large };

// Fills out (0x00RRGGBB, rows bottom-up) on PictureResult::decoded; leaves it empty
// otherwise. A PNG's transparency is blended over black, the colour an image starts as.
PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out);

// A few words for a warning: "is not a BMP, PNG or JPEG file", ...
const char* picture_result_text(PictureResult result);

} // namespace zembrik
