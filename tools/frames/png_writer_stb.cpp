// PNG files through stb (builds without libpng: Windows): stb_image_write for writing,
// and for reading the picture decoder's stb_image. The pixels are the same as
// libpng's; the compressed bytes are not.
#include "tools/frames/png_writer.h"

#include "platform/utf8/utf8_text.h"
#include "resources/bitmaps/stb_image_decoder.h"
#include "tools/frames/png_pixels.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace zembrik {

bool write_png(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
               int32_t height, std::string& error) {
    std::vector<uint8_t> rgb;
    if (!rows_to_write(path, pixels, width, height, rgb, error)) return false;
    // Three bytes per pixel and rows of width * 3 bytes, matching the packed output of
    // rows_to_write. stb reports failure as 0.
    if (stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) == 0) {
        error = path + ": cannot write the file";
        return false;
    }
    return true;
}

bool read_png(const std::string& path, DrawSurface& out, std::string& error) {
    // Done before anything can fail, so out is empty on every false return.
    release_surface(out);
    std::vector<uint8_t> bytes;
    std::FILE* in = open_file(path.c_str(), "rb");
    if (in == nullptr) {
        error = path + ": cannot open the file";
        return false;
    }
    uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, in)) > 0)
        bytes.insert(bytes.end(), buf, buf + n);
    // fread returns 0 both at the end of the file and on an error. Only ferror tells them apart,
    // and it has to be asked before fclose.
    const bool read = std::ferror(in) == 0;
    std::fclose(in);
    if (!read) {
        error = path + ": cannot read the file";
        return false;
    }
    static constexpr uint8_t PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    int32_t width = 0, height = 0;
    // stb_image knows other formats too, so the signature is what limits this to PNG. The length
    // test comes first, keeping std::equal from reading past the end of a short file.
    if (bytes.size() < sizeof PNG_SIGNATURE ||
        !std::equal(std::begin(PNG_SIGNATURE), std::end(PNG_SIGNATURE), bytes.begin()) ||
        !stb_picture_size(bytes, width, height)) {
        error = path + ": not a readable PNG file";
        return false;
    }
    // These sizes come from stb_picture_size, so a picture with too long a side is turned away
    // before the full decode.
    if (!png_size_fits(width, height)) {
        error = path + ": picture too large";
        return false;
    }
    // A transparent picture is composed over black.
    DecodedBitmap decoded;
    if (!stb_decode(bytes, decoded)) {
        error = path + ": not a readable PNG file";
        return false;
    }
    create_surface(out, decoded.width, decoded.height);
    // Copied without a flip, unlike surface_from_rgb_rows: the decoded words must already be in
    // the surface's own row order and number width times height.
    std::copy(decoded.pixels.begin(), decoded.pixels.end(), out.pixels);
    return true;
}

} // namespace zembrik
