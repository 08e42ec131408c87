#pragma once
// Windows icon files: several sizes of one picture in one .ico, each stored as a 32-bit
// DIB with its alpha channel and a 1-bit mask (the form every Windows version reads).
#include "resources/icon/icon_painter.h"

#include <cstdint>
#include <vector>

namespace zembrik::icon {

constexpr int32_t MAX_ICO_SIDE = 256; // the directory stores 1..255, and 0 for 256

// The .ico bytes for the images in the given order; empty when there is no image, or one
// is not square, larger than MAX_ICO_SIDE or holds fewer bytes than its side says.
std::vector<uint8_t> encode_ico(const std::vector<IconImage>& images);

} // namespace zembrik::icon
