#include "tools/frames/png_writer.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace zembrik {
namespace {

// Larger than any surface we write or want to read (the overlay is 1024 x 768).
constexpr uint32_t PNG_MAX_SIDE = 8192;

} // namespace

bool write_png(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
               int32_t height, std::string& error) {
    if (width <= 0 || height <= 0 || static_cast<uint32_t>(width) > PNG_MAX_SIDE ||
        static_cast<uint32_t>(height) > PNG_MAX_SIDE ||
        pixels.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        error = "no picture to write to " + path;
        return false;
    }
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
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    if (png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool read_png(const std::string& path, DrawSurface& out, std::string& error) {
    release_surface(out);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    if (image.width == 0 || image.height == 0 || image.width > PNG_MAX_SIDE ||
        image.height > PNG_MAX_SIDE) {
        error = path + ": picture too large";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGB;
    const int32_t width = static_cast<int32_t>(image.width);
    const int32_t height = static_cast<int32_t>(image.height);
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A transparent picture is composed over black.
    png_color black{0, 0, 0};
    if (png_image_finish_read(&image, &black, rgb.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    create_surface(out, width, height);
    const uint8_t* in = rgb.data();
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = out.pixels + storage_index(width, height, 0, y);
        for (int32_t x = 0; x < width; ++x, in += 3)
            row[x] = static_cast<uint32_t>(in[0]) << 16 | static_cast<uint32_t>(in[1]) << 8 | in[2];
    }
    return true;
}

} // namespace zembrik
