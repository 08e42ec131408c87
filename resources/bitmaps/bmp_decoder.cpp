#include "resources/bitmaps/bmp_decoder.h"

#include "resources/bitmaps/dib_reader.h"

#include <cstddef>

namespace zembrik {
namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr std::size_t AT_PIXEL_OFFSET = 10; // in the file header
constexpr std::size_t AT_PLANES = 12;       // in the info header

uint32_t read_u32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
           static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// The whole picture, bottom-up as our surfaces are.
bool decode_layout(std::span<const uint8_t> dib, std::size_t pixels_at, DecodedBitmap& out) {
    out = DecodedBitmap{};
    DibLayout l;
    if (!read_dib_layout(dib, BMP_MAX_SIDE, pixels_at, l)) return false;
    // Files and resources come with one plane; a clip's frames are not read here.
    if (dib[AT_PLANES] != 1 || dib[AT_PLANES + 1] != 0) return false;
    const std::size_t w = static_cast<std::size_t>(l.width);
    out.width = l.width;
    out.height = l.height;
    out.pixels.resize(w * static_cast<std::size_t>(l.height));
    for (int32_t y = 0; y < l.height; ++y) {
        uint32_t* row = out.pixels.data() + static_cast<std::size_t>(l.height - 1 - y) * w;
        for (int32_t x = 0; x < l.width; ++x)
            row[x] = dib_pixel(l, dib, x, y);
    }
    return true;
}

} // namespace

bool decode_bmp(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (bytes.size() < FILE_HEADER_SIZE || bytes[0] != 'B' || bytes[1] != 'M') return false;
    // The file header says where the pixels start, counted from the file's first byte.
    const uint32_t pixel_offset = read_u32(bytes, AT_PIXEL_OFFSET);
    if (pixel_offset <= FILE_HEADER_SIZE) return false;
    return decode_layout(bytes.subspan(FILE_HEADER_SIZE), pixel_offset - FILE_HEADER_SIZE, out);
}

bool decode_dib(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    // Without a file header the pixels follow the header, masks and colour table.
    return decode_layout(bytes, 0, out);
}

} // namespace zembrik
