#include "resources/bitmaps/bmp_decoder.h"

#include <cstddef>

namespace zembrik {
namespace {

constexpr std::size_t FILE_HEADER_SIZE = 14;
constexpr uint32_t INFO_HEADER_SIZE = 40;
constexpr uint32_t BI_RGB = 0;
constexpr std::size_t COLOUR_ENTRY_SIZE = 4;

uint32_t read_u16(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8;
}
uint32_t read_u32(std::span<const uint8_t> b, std::size_t at) {
    return read_u16(b, at) | read_u16(b, at + 2) << 16;
}

// The info header starts at offset 0 of `dib`; the pixels start at pixel_offset, which
// the caller has already checked to lie past the header.
bool decode_pixels(std::span<const uint8_t> dib, std::size_t pixel_offset, DecodedBitmap& out) {
    const int32_t width = static_cast<int32_t>(read_u32(dib, 4));
    const int32_t raw_height = static_cast<int32_t>(read_u32(dib, 8));
    const uint32_t planes = read_u16(dib, 12);
    const uint32_t bit_count = read_u16(dib, 14);
    const uint32_t compression = read_u32(dib, 16);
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
    if (pixel_offset > dib.size() || needed > dib.size() - pixel_offset) return false;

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
            dst[x] = static_cast<uint32_t>(dib[p]) | static_cast<uint32_t>(dib[p + 1]) << 8 |
                     static_cast<uint32_t>(dib[p + 2]) << 16;
        }
    }
    return true;
}

// 40 is BITMAPINFOHEADER; the V4 and V5 headers extend it with fields we ignore.
bool header_fits(std::span<const uint8_t> dib) {
    if (dib.size() < INFO_HEADER_SIZE) return false;
    const uint32_t header_size = read_u32(dib, 0);
    return header_size >= INFO_HEADER_SIZE && header_size <= dib.size();
}

} // namespace

bool decode_bmp(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (bytes.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE) return false;
    if (bytes[0] != 'B' || bytes[1] != 'M') return false;
    const std::span<const uint8_t> dib = bytes.subspan(FILE_HEADER_SIZE);
    if (!header_fits(dib)) return false;
    // The file header says where the pixels start, counted from the file's first byte.
    const uint32_t pixel_offset = read_u32(bytes, 10);
    if (pixel_offset < FILE_HEADER_SIZE + read_u32(dib, 0)) return false;
    if (decode_pixels(dib, pixel_offset - FILE_HEADER_SIZE, out)) return true;
    out = DecodedBitmap{};
    return false;
}

bool decode_dib(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (!header_fits(bytes)) return false;
    // Without a file header the pixels follow the header and its colour table (biClrUsed
    // entries; a 24- or 32-bit bitmap may carry one as a palette hint).
    const uint32_t colours_used = read_u32(bytes, 32);
    if (colours_used > (bytes.size() - read_u32(bytes, 0)) / COLOUR_ENTRY_SIZE) return false;
    const std::size_t pixel_offset =
        read_u32(bytes, 0) + static_cast<std::size_t>(colours_used) * COLOUR_ENTRY_SIZE;
    if (decode_pixels(bytes, pixel_offset, out)) return true;
    out = DecodedBitmap{};
    return false;
}

} // namespace zembrik
