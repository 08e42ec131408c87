#include "tools/frames/frame_inputs.h"

#include "render/surface_ops.h"
#include "tools/frames/png_writer.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace zembrik {

bool read_file(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool fill_picture(const PictureChoice& choice, DrawSurface& target, std::string& error) {
    if (choice.png_path.empty()) {
        std::ranges::fill(target.span(), choice.pixel);
        return true;
    }
    DrawSurface picture;
    if (!read_png(choice.png_path, picture, error)) return false;
    std::ranges::fill(target.span(), 0u);
    block_copy(target, 0, 0, picture.width, picture.height, picture, 0, 0);
    return true;
}

} // namespace zembrik
