// PNG files through the stb image reader and writer (builds without libpng: Windows).
// The pixels are the same as libpng's; the compressed bytes are not.
#include "tools/frames/png_writer.h"

#include "tools/frames/png_pixels.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_SIMD
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_SIMD
#include <stb_image.h>

#include <vector>

namespace zembrik {

bool write_png(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
               int32_t height, std::string& error) {
    if (!png_size_fits(width, height) ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture to write to " + path;
        return false;
    }
    const std::vector<uint8_t> rgb = rgb_rows(pixels, width, height);
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

bool read_png(const std::string& path, DrawSurface& out, std::string& error) {
    release_surface(out);
    int width = 0, height = 0, channels = 0;
    if (stbi_info(path.c_str(), &width, &height, &channels) == 0) {
        error = path + ": " + stbi_failure_reason();
        return false;
    }
    if (!png_size_fits(width, height)) {
        error = path + ": picture too large";
        return false;
    }
    stbi_uc* rgba = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (rgba == nullptr) {
        error = path + ": " + stbi_failure_reason();
        return false;
    }
    // A transparent picture is composed over black.
    std::vector<uint8_t> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                             3);
    for (std::size_t i = 0, n = rgb.size() / 3; i < n; ++i) {
        const uint32_t alpha = rgba[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + c] = static_cast<uint8_t>((rgba[4 * i + c] * alpha + 127) / 255);
    }
    stbi_image_free(rgba);
    surface_from_rgb_rows(rgb.data(), width, height, out);
    return true;
}

} // namespace zembrik
