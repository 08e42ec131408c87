/*
 * Packs 8-bit RGBA or RGB rows into words, flipping top-down order to bottom-up. One function
 * sizes and fills a whole picture; the other writes one row into a picture already sized.
 */
#include "resources/bitmaps/picture_pixels.h"

#include <cstddef>

namespace zembrik {

void rgba_over_black(std::span<const uint8_t> rgba, int32_t width, int32_t height,
                     DecodedBitmap& out) {
    const std::size_t w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    out.width = width;
    out.height = height;
    out.pixels.assign(w * h, 0u);
    for (std::size_t y = 0; y < h; ++y) {
        const uint8_t* src = rgba.data() + y * w * 4;
        uint32_t* dst = out.pixels.data() + (h - 1 - y) * w;
        for (std::size_t x = 0; x < w; ++x, src += 4) {
            const uint32_t a = src[3];
            // (c * a + 127) / 255: over black, rounded, 0..255.
            const auto blend = [a](uint32_t c) { return (c * a + 127) / 255; };
            // c = 200 with a = 128 gives 25727 / 255 = 100; a = 0 gives 0 and a = 255 keeps c.
            dst[x] = blend(src[0]) << 16 | blend(src[1]) << 8 | blend(src[2]);
        }
    }
}

void put_rgb_row(std::span<const uint8_t> rgb, int32_t y, DecodedBitmap& out) {
    const std::size_t w = static_cast<std::size_t>(out.width);
    // The caller keeps y within 0 to out.height - 1; at height 3, y = 0 lands in word row 2.
    uint32_t* dst = out.pixels.data() + static_cast<std::size_t>(out.height - 1 - y) * w;
    const uint8_t* src = rgb.data();
    for (std::size_t x = 0; x < w; ++x, src += 3)
        dst[x] = static_cast<uint32_t>(src[0]) << 16 | static_cast<uint32_t>(src[1]) << 8 | src[2];
}

} // namespace zembrik
