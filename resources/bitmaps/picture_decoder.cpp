/*
 * Picks a decoder from a file's leading bytes and passes on its result. The output is emptied
 * first, so a file refused here, by format or by BMP header size, leaves no earlier picture
 * behind. BMP has its size judged here because its reader's bool cannot tell a bad size from
 * broken data; the PNG and JPEG decoders return a PictureResult of their own.
 */
#include "resources/bitmaps/picture_decoder.h"

#include "resources/bitmaps/bmp_decoder.h"
#include "resources/bitmaps/jpeg_decoder.h"
#include "resources/bitmaps/png_decoder.h"

#include <algorithm>

namespace zembrik {
namespace {

enum class Format { bmp, png, jpeg, unknown };

// Each length test comes before the indexing, so an empty or one-byte file falls through to
// unknown instead of being read past its end.
Format format_of(std::span<const uint8_t> b) {
    static constexpr uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M') return Format::bmp;
    if (b.size() >= sizeof PNG_SIGNATURE &&
        std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), b.begin()))
        return Format::png;
    if (b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF) return Format::jpeg;
    return Format::unknown;
}

// Little-endian; the caller ensures that four bytes exist from at. Bytes 9C FF FF FF give -100, as
// in a top-down height.
int32_t read_i32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<int32_t>(
        static_cast<uint32_t>(b[at]) | static_cast<uint32_t>(b[at + 1]) << 8 |
        static_cast<uint32_t>(b[at + 2]) << 16 | static_cast<uint32_t>(b[at + 3]) << 24);
}

// The size a BMP header claims, judged before the reader allocates for it. A negative
// height is a top-down file; INT32_MIN has no positive twin and names no size at all.
PictureResult bmp_size_result(std::span<const uint8_t> b) {
    constexpr std::size_t WIDTH_AT = 18, HEIGHT_AT = 22;
    if (b.size() < HEIGHT_AT + 4) return PictureResult::undecodable;
    const int32_t w = read_i32(b, WIDTH_AT), h = read_i32(b, HEIGHT_AT);
    if (w <= 0 || h == 0 || h == INT32_MIN) return PictureResult::bad_size;
    if (w > MAX_PICTURE_SIDE || h > MAX_PICTURE_SIDE || h < -MAX_PICTURE_SIDE)
        return PictureResult::too_large;
    // Here decoded means only that the size is acceptable; no pixel has been read yet.
    return PictureResult::decoded;
}

} // namespace

PictureResult decode_picture(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    switch (format_of(bytes)) {
    case Format::bmp: {
        const PictureResult size = bmp_size_result(bytes);
        if (size != PictureResult::decoded) return size;
        return decode_bmp(bytes, out) ? PictureResult::decoded : PictureResult::undecodable;
    }
    case Format::png:
        return decode_png(bytes, out);
    case Format::jpeg:
        return decode_jpeg(bytes, out);
    case Format::unknown:
        break;
    }
    return PictureResult::unknown_format;
}

} // namespace zembrik
