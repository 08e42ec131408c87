#include "resources/bitmaps/png_decoder.h"

#include "resources/bitmaps/picture_pixels.h"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <vector>

namespace zembrik {
namespace {

// Signature (8), IHDR's length and type (8), then its width and height, big-endian.
constexpr std::size_t IHDR_WIDTH_AT = 16, IHDR_HEIGHT_AT = 20, IHDR_END = 24;
// The largest ancillary chunk (text, ICC profile, ...) libpng may hold in memory;
// the pixels stream through and are not bound by it.
constexpr png_alloc_size_t MAX_CHUNK_BYTES = 1u << 20;
constexpr int CHANNELS = 4; // RGBA, whatever the file holds
// The chunks libpng knows that do not make the pixels (text, times, colour profiles,
// ...): skipped unread, like every unknown chunk. libpng takes a too-long one of them
// as a warning only and would buffer whatever length it declares.
constexpr png_byte SKIPPED_CHUNKS[] = "bKGD\0cHRM\0eXIf\0gAMA\0hIST\0iCCP\0iTXt\0oFFs\0pCAL\0"
                                      "pHYs\0sBIT\0sCAL\0sPLT\0sRGB\0tEXt\0tIME\0zTXt";
constexpr int SKIPPED_CHUNK_COUNT = sizeof SKIPPED_CHUNKS / 5;

uint32_t read_be32(std::span<const uint8_t> b, std::size_t at) {
    return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
           static_cast<uint32_t>(b[at + 2]) << 8 | static_cast<uint32_t>(b[at + 3]);
}

// libpng reports an error by calling back, and the callback must not return: it jumps
// back to the setjmp of whichever step is running. Each step is a function of its own
// whose locals have no destructors, so the jump leaves nothing behind.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    std::jmp_buf jump;
};

[[noreturn]] void on_error(png_structp png, png_const_charp) {
    std::longjmp(static_cast<PngRead*>(png_get_error_ptr(png))->jump, 1);
}
void on_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
    PngRead& r = *static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > r.bytes.size() - r.at) png_error(png, "file ends early");
    for (png_size_t i = 0; i < length; ++i)
        data[i] = r.bytes[r.at + i];
    r.at += length;
}

// Reads the header and sets the transforms that make every file 8-bit RGBA.
bool read_header(PngRead& r, uint32_t& width, uint32_t& height) {
    if (setjmp(r.jump) != 0) return false;
    png_set_read_fn(r.png, &r, read_bytes);
    png_set_user_limits(r.png, MAX_PICTURE_SIDE, MAX_PICTURE_SIDE);
    png_set_chunk_malloc_max(r.png, MAX_CHUNK_BYTES);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_NEVER, SKIPPED_CHUNKS, SKIPPED_CHUNK_COUNT);
    png_read_info(r.png, r.info);
    png_uint_32 w = 0, h = 0;
    int bit_depth = 0, colour_type = 0;
    png_get_IHDR(r.png, r.info, &w, &h, &bit_depth, &colour_type, nullptr, nullptr, nullptr);
    png_set_expand(r.png); // palette and grey under 8 bits to 8 bits, tRNS to alpha
    png_set_strip_16(r.png);
    png_set_gray_to_rgb(r.png);
    png_set_add_alpha(r.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    if (png_get_rowbytes(r.png, r.info) != static_cast<png_size_t>(w) * CHANNELS) return false;
    width = w;
    height = h;
    return true;
}

bool read_rows(PngRead& r, png_bytepp rows) {
    if (setjmp(r.jump) != 0) return false;
    png_read_image(r.png, rows);
    png_read_end(r.png, nullptr);
    return true;
}

PictureResult decode_with(PngRead& r, DecodedBitmap& out) {
    uint32_t width = 0, height = 0;
    if (!read_header(r, width, height)) return PictureResult::undecodable;
    const std::size_t w = width, h = height;
    std::vector<uint8_t> rgba(w * h * CHANNELS);
    std::vector<png_bytep> rows(h);
    for (std::size_t y = 0; y < h; ++y)
        rows[y] = rgba.data() + y * w * CHANNELS;
    if (!read_rows(r, rows.data())) return PictureResult::undecodable;
    rgba_over_black(rgba, static_cast<int32_t>(width), static_cast<int32_t>(height), out);
    return PictureResult::decoded;
}

} // namespace

PictureResult decode_png(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (bytes.size() < IHDR_END) return PictureResult::undecodable;
    // The declared size, read here so that a huge one is named for what it is.
    const uint32_t width = read_be32(bytes, IHDR_WIDTH_AT);
    const uint32_t height = read_be32(bytes, IHDR_HEIGHT_AT);
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return PictureResult::bad_size;
    if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) return PictureResult::too_large;

    PngRead r;
    r.bytes = bytes;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
    if (r.png == nullptr) return PictureResult::undecodable;
    r.info = png_create_info_struct(r.png);
    PictureResult result = PictureResult::undecodable;
    if (r.info != nullptr) result = decode_with(r, out);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    if (result != PictureResult::decoded) out = DecodedBitmap{};
    return result;
}

} // namespace zembrik
