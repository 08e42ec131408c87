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
// A picture file larger than this is refused before it is read: the largest picture
// the side limit lets through, a 4096 x 4096 BMP of 32-bit pixels (64 MiB), and 1 MiB
// for its headers (a PNG or JPEG of that size is far smaller).
constexpr uint64_t MAX_PICTURE_FILE_BYTES =
    uint64_t{MAX_PICTURE_SIDE} * MAX_PICTURE_SIDE * 4 + (uint64_t{1} << 20);
// The decoded pictures of one page together hold at most this many pixels (64 MiB):
// the largest picture, or many of the sizes a page shows. A small file can hold a huge
// picture of one colour, so without it 64 of them would ask for 4 GiB.
constexpr int64_t MAX_PAGE_PICTURE_PIXELS = int64_t{MAX_PICTURE_SIDE} * MAX_PICTURE_SIDE;

// bad_size: the header declares a width or height of zero, or none a picture can have.
enum class PictureResult { decoded, unknown_format, undecodable, too_large, bad_size };

// Decodes a picture file from its bytes (the formats are the decoder's: BMP, PNG, JPEG).
class PictureDecoder {
  public:
    // Fills out on PictureResult::decoded; leaves it empty otherwise.
    virtual PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out) = 0;

  protected:
    ~PictureDecoder() = default;
};

} // namespace zembrik
