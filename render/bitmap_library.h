#pragma once
// Bitmap resources by name, as the page composition loads them, and the decoder that
// turns an author's picture files into bitmaps.
#include <cstdint>
#include <span>
#include <vector>

namespace zembrik {

// A decoded bitmap: pixel words 0x00RRGGBB, rows bottom-up, width * height words.
struct BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    const uint32_t* pixels = nullptr;
};

class BitmapLibrary {
  public:
    virtual ~BitmapLibrary() = default;
    // Finds the bitmap resource called name, without regard to case.
    virtual bool load_bitmap(const char* name, BitmapImage& out) = 0;
};

// A bitmap that owns its pixels: 0x00RRGGBB, rows bottom-up, width * height words.
struct DecodedBitmap {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};

// A picture wider or taller than this is refused before it is decoded: the largest
// image a page can show is smaller, and a bigger file would only cost memory.
constexpr int32_t MAX_PICTURE_SIDE = 4096;

enum class PictureResult { decoded, unknown_format, undecodable, too_large };

// Decodes a picture file from its bytes (the formats are the decoder's: BMP, PNG, JPEG).
class PictureDecoder {
  public:
    // Fills out on PictureResult::decoded; leaves it empty otherwise.
    virtual PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out) = 0;

  protected:
    ~PictureDecoder() = default;
};

} // namespace zembrik
