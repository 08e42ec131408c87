#include "tools/frames/frame_inputs.h"

#include "tools/frames/png_writer.h"

#include <algorithm>

namespace zembrik {

bool fill_picture(const PictureChoice& choice, DrawSurface& target, std::string& error) {
    if (choice.png_path.empty()) {
        std::ranges::fill(target.span(), choice.pixel);
        return true;
    }
    DrawSurface picture;
    if (!read_png(choice.png_path, picture, error)) return false;
    std::ranges::fill(target.span(), 0u);
    const int32_t w = std::min(picture.width, target.width);
    const int32_t h = std::min(picture.height, target.height);
    for (int32_t y = 0; y < h; ++y)
        std::copy_n(picture.pixels + storage_index(picture.width, picture.height, 0, y), w,
                    target.pixels + storage_index(target.width, target.height, 0, y));
    return true;
}

} // namespace zembrik
