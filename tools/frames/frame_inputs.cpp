/*
 * Fills a surface either with one flat colour or with a decoded PNG laid over black.
 */
#include "tools/frames/frame_inputs.h"

#include "render/surface_ops.h"
#include "tools/frames/png_writer.h"

#include <algorithm>

namespace zembrik {

bool fill_picture(const PictureChoice& choice, DrawSurface& target, std::string& error) {
    if (choice.png_path.empty()) {
        std::ranges::fill(target.span(), choice.pixel);
        return true;
    }
    DrawSurface picture;
    // Read before the target is touched, so a failed read leaves its pixels as they were.
    if (!read_png(choice.png_path, picture, error)) return false;
    std::ranges::fill(target.span(), 0u);
    block_copy(target, 0, 0, picture.width, picture.height, picture, 0, 0);
    return true;
}

} // namespace zembrik
