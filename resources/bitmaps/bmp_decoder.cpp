#include "resources/bitmaps/bmp_decoder.h"

#include <cstddef>

namespace zembrik {
namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t BI_RGB = 0;

uint32_t read_u16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}
uint32_t read_u32(std::span<const uint8_t> b, std::size_t at) {
    return read_u16(b, at) | read_u16(b, at + 2) << 16;
}

} // namespace

bool decode_bmp(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (bytes.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const uint32_t pixel_offset = read_u32(bytes, 10);
    const uint32_t header_size = read_u32(bytes, 14);
    // 40 is BITMAPINFOHEADER; the V4 and V5 headers extend it with fields we ignore.
    if (header_size < INFO_HEADER_SIZE || header_size > bytes.size() - FILE_HEADER_SIZE)
        return false;
    const int32_t width = static_cast<int32_t>(read_u32(bytes, 18));
    const int32_t raw_height = static_cast<int32_t>(read_u32(bytes, 22));
    const uint32_t planes = read_u16(bytes, 26);
    const uint32_t bit_count = read_u16(bytes, 28);
    const uint32_t compression = read_u32(bytes, 30);
    if (planes != 1 || compression != BI_RGB) return false;
    if (bit_count != 24 && bit_count != 32) return false;
    // A negative height means rows are stored top-down; INT32_MIN has no positive twin.
    if (raw_height == INT32_MIN) return false;
    const bool top_down = raw_height < 0;
    const int32_t height = top_down ? -raw_height : raw_height;
    if (width <= 0 || height <= 0 || width > BMP_MAX_SIDE || height > BMP_MAX_SIDE) return false;

    const std::size_t bytes_per_pixel = bit_count / 8;
    const std::size_t row_bytes =
        (static_cast<std::size_t>(width) * bytes_per_pixel + 3) & ~std::size_t{3};
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    // The last row needs only its pixels, not its padding, to be present.
    const std::size_t needed = row_bytes * (h - 1) + w * bytes_per_pixel;
    if (pixel_offset < FILE_HEADER_SIZE + header_size || pixel_offset > bytes.size() ||
        needed > bytes.size() - pixel_offset)
        return false;

    out.width = width;
    out.height = height;
    out.pixels.resize(w * h);
    for (std::size_t row = 0; row < h; ++row) {
        // Our surfaces are bottom-up, so storage row r is file row r of a bottom-up file.
        const std::size_t file_row = top_down ? h - 1 - row : row;
        const std::size_t at = pixel_offset + file_row * row_bytes;
        uint32_t* dst = out.pixels.data() + row * w;
        for (std::size_t x = 0; x < w; ++x) {
            const std::size_t p = at + x * bytes_per_pixel;
            dst[x] = static_cast<uint32_t>(bytes[p]) | static_cast<uint32_t>(bytes[p + 1]) << 8 |
                     static_cast<uint32_t>(bytes[p + 2]) << 16;
        }
    }
    return true;
}

} // namespace zembrik
