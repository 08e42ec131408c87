// PNG files through libpng, on both targets (the Linux build's files are the reference ones).
#include "tools/frames/png_writer.h"

#include "platform/utf8/utf8_text.h"
#include "tools/frames/png_pixels.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace zembrik {

bool write_png(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
               int32_t height, std::string& error) {
    std::vector<uint8_t> rgb;
    // Checked before the file is opened, so a refused picture leaves an existing file untouched.
    if (!rows_to_write(path, pixels, width, height, rgb, error)) return false;
    png_image image;
    // libpng's simplified API expects a zeroed structure with its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // Opened by its UTF-8 name (wide on Windows), then handed to libpng.
    std::FILE* f = open_file(path.c_str(), "wb");
    if (f == nullptr) {
        error = path + ": cannot open the file";
        return false;
    }
    // The 0 for the row stride means tightly packed rows, as rows_to_write lays them out.
    const bool written = png_image_write_to_stdio(&image, f, 0, rgb.data(), 0, nullptr) != 0;
    // Closed whether or not writing worked. The last buffered bytes may reach the disk only now,
    // so a full disk can show up here first; image.message is used only for libpng's own failure.
    const bool closed = std::fclose(f) == 0;
    if (!written || !closed) {
        error = path + ": " + (written ? "cannot write the file" : image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

bool read_png(const std::string& path, DrawSurface& out, std::string& error) {
    // Emptied first, so every failing return leaves out without a picture.
    release_surface(out);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    std::FILE* f = open_file(path.c_str(), "rb");
    if (f == nullptr) {
        error = path + ": cannot open the file";
        return false;
    }
    // Closed on every way out, once libpng is done with it.
    struct Closer {
        std::FILE* f;
        ~Closer() { std::fclose(f); }
    } closer{f};
    if (png_image_begin_read_from_stdio(&image, f) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    // Only the header has been read so far; an oversized picture is refused before memory for its
    // pixels is taken.
    if (!png_size_fits(image.width, image.height)) {
        error = path + ": picture too large";
        png_image_free(&image);
        return false;
    }
    // Replaces the file's own format that begin_read filled in. It must precede PNG_IMAGE_SIZE,
    // which depends on it: 640 x 480 in RGB takes 921600 bytes.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    // A transparent picture is composed over black.
    png_color black{0, 0, 0};
    if (png_image_finish_read(&image, &black, rgb.data(), 0, nullptr) == 0) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    surface_from_rgb_rows(rgb.data(), static_cast<int32_t>(image.width),
                          static_cast<int32_t>(image.height), out);
    return true;
}

} // namespace zembrik
