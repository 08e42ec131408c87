#pragma once
// The program's icon: a sheet of paper in perspective with a globe on its left half and
// its right half curling up. Painted by our own code, so every target and every size
// shows the same picture: the hicolor PNGs, the Windows .ico and the Qt window icon.
#include <cstdint>
#include <vector>

namespace zembrik::icon {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top-down.
struct IconImage {
    int32_t side = 0;
    std::vector<uint8_t> rgba;
};

constexpr int32_t MIN_ICON_SIDE = 1;
constexpr int32_t MAX_ICON_SIDE = 512;

// The icon at side x side pixels (side clamped to MIN_ICON_SIDE..MAX_ICON_SIDE), drawn on
// a 32-unit square and scaled, antialiased by averaging a grid of samples per pixel.
IconImage paint_icon(int32_t side);

} // namespace zembrik::icon
