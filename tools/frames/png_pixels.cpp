/*
 * Converts between surfaces of 0x00RRGGBB words, rows bottom-up, and packed R, G, B bytes, rows
 * top-down. storage_index does the flip in both directions. Writers enter through rows_to_write,
 * which checks sizes itself; readers must call png_size_fits before surface_from_rgb_rows, which
 * checks nothing.
 */
#include "tools/frames/png_pixels.h"

namespace zembrik {

// 64-bit parameters let unsigned 32-bit sizes from a PNG header arrive without turning negative.
bool png_size_fits(int64_t width, int64_t height) {
    return width > 0 && height > 0 && width <= PNG_MAX_SIDE && height <= PNG_MAX_SIDE;
}

namespace {

// The sizes checked by png_size_fits and against pixels.
std::vector<uint8_t> rgb_rows(std::span<const uint32_t> pixels, int32_t width, int32_t height) {
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             3);
    uint8_t* out = rgb.data();
    for (int32_t y = 0; y < height; ++y) { // image row y from the top
        const uint32_t* row = pixels.data() + storage_index(width, height, 0, y);
        for (int32_t x = 0; x < width; ++x) {
            *out++ = static_cast<uint8_t>(row[x] >> 16);
            *out++ = static_cast<uint8_t>(row[x] >> 8);
            *out++ = static_cast<uint8_t>(row[x]);
        }
    }
    return rgb;
}

} // namespace

bool rows_to_write(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
                   int32_t height, std::vector<uint8_t>& rgb, std::string& error) {
    // The size test runs first, so a negative side is refused before the casts could make it huge.
    if (!png_size_fits(width, height) ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture to write to " + path;
        return false;
    }
    rgb = rgb_rows(pixels, width, height);
    return true;
}

// rgb must hold width * height * 3 bytes. The bytes 12 34 56 in hex become the word 0x00123456.
void surface_from_rgb_rows(const uint8_t* rgb, int32_t width, int32_t height, DrawSurface& out) {
    create_surface(out, width, height);
    const uint8_t* in = rgb;
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = out.pixels + storage_index(width, height, 0, y);
        for (int32_t x = 0; x < width; ++x, in += 3)
            row[x] = static_cast<uint32_t>(in[0]) << 16 | static_cast<uint32_t>(in[1]) << 8 | in[2];
    }
}

} // namespace zembrik
