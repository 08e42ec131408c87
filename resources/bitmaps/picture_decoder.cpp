#include "resources/bitmaps/picture_decoder.h"

#include "resources/bitmaps/bmp_decoder.h"
#include "resources/bitmaps/stb_image_decoder.h"

#include <algorithm>
#include <cstdlib>

namespace zembrik {
namespace {

enum class Format { bmp, png, jpeg, unknown };

Format format_of(std::span<const uint8_t> b) {
    static constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Format::bmp;
    if (b.size() >= sizeof PNG_SIGNATURE &&
        std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), b.begin()))
        return Format::png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::jpeg;
    return Format::unknown;
}

int32_t read_i32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
        static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// The size a BMP header claims, read before the reader allocates for it.
bool bmp_too_large(std::span<const uint8_t> b) {
    constexpr std::size_t WIDTH_AT = 18, HEIGHT_AT = 22;
    if (b.size() < HEIGHT_AT + 4) return false; // too short: the reader refuses it
    const int64_t w = read_i32(b, WIDTH_AT);
    const int64_t h = std::llabs(static_cast<long long>(read_i32(b, HEIGHT_AT)));
    return w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE;
}

} // namespace

PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    switch (format_of(bytes)) {
    case Format::bmp:
        if (bmp_too_large(bytes)) return PictureResult::too_large;
        return decode_bmp(bytes, out) ? PictureResult::decoded : PictureResult::undecodable;
    case Format::png:
    case Format::jpeg: {
        int32_t width = 0, height = 0;
        if (!stb_picture_size(bytes, width, height)) return PictureResult::undecodable;
        if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) return PictureResult::too_large;
        return stb_decode(bytes, out) ? PictureResult::decoded : PictureResult::undecodable;
    }
    case Format::unknown:
        break;
    }
    return PictureResult::unknown_format;
}

} // namespace zembrik
