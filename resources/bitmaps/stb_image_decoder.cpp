#include "resources/bitmaps/stb_image_decoder.h"

#include <climits>
#include <cstddef>

// Only the two formats an author's page takes, decoded from memory: the files are read
// through the platform's file access, not by stb_image itself.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

namespace zembrik {
namespace {

bool fits_int(std::span<const uint8_t> bytes) {
    return !bytes.empty() && bytes.size() <= static_cast<std::size_t>(INT_MAX);
}

} // namespace

bool stb_picture_size(std::span<const uint8_t> bytes, int32_t& width, int32_t& height) {
    if (!fits_int(bytes)) return false;
    int w = 0, h = 0, channels = 0;
    if (stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels) == 0)
        return false;
    width = w;
    height = h;
    return w > 0 && h > 0;
}

bool stb_decode(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (!fits_int(bytes)) return false;
    constexpr int CHANNELS = 4; // RGBA whatever the file holds
    int w = 0, h = 0, channels = 0;
    stbi_uc* rgba = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                          &channels, CHANNELS);
    if (rgba == nullptr) return false;
    if (w <= 0 || h <= 0) {
        stbi_image_free(rgba);
        return false;
    }
    const std::size_t width = static_cast<std::size_t>(w), height = static_cast<std::size_t>(h);
    out.width = w;
    out.height = h;
    out.pixels.resize(width * height);
    for (std::size_t y = 0; y < height; ++y) {
        // stb_image gives rows top-down; our rows are bottom-up.
        const stbi_uc* src = rgba + y * width * CHANNELS;
        uint32_t* dst = out.pixels.data() + (height - 1 - y) * width;
        for (std::size_t x = 0; x < width; ++x, src += CHANNELS) {
            const uint32_t a = src[3];
            // (c * a + 127) / 255: over black, rounded, 0..255.
            const auto blend = [a](uint32_t c) { return (c * a + 127) / 255; };
            dst[x] = blend(src[0]) << 16 | blend(src[1]) << 8 | blend(src[2]);
        }
    }
    stbi_image_free(rgba);
    return true;
}

} // namespace zembrik
