#pragma once
// The author's pictures: BMP through our own reader, PNG through libpng, JPEG through
// libjpeg-turbo.
// The format is told by the file's first bytes, not by its name.
#include "render/bitmap_library.h"

#include <cstdint>
#include <span>

namespace zembrik {

// Fills out (0x00RRGGBB, rows bottom-up) on PictureResult::decoded; leaves it empty
// otherwise. A PNG's transparency is blended over black, the colour an image starts as.
PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out);

// The same, for the adapters to hand out through the port.
class FilePictureDecoder final : public PictureDecoder {
  public:
    PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out) override {
        return zembrik::decode_picture(bytes, out);
    }
};

} // namespace zembrik
