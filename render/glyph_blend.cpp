/*
 * Clips a coverage mask to the surface, then mixes one colour into the pixels beneath it, weighted
 * by the mask.
 */
#include "render/glyph_blend.h"

#include <algorithm>

namespace zembrik {

void blend_coverage(DrawSurface& surface, int32_t x, int32_t y, const CoverageMask& mask,
                    uint32_t pixel) {
    if (surface.pixels == nullptr) return;
    // Clip bounds in mask coordinates, 64-bit so that negating or subtracting an extreme x or y
    // cannot overflow. With x = -3, a mask 10 wide and a surface 5 wide, mask columns 3 to 7 land
    // on surface columns 0 to 4.
    const int64_t x0 = std::max<int64_t>(0, -int64_t{x});
    const int64_t y0 = std::max<int64_t>(0, -int64_t{y});
    const int64_t x1 = std::min<int64_t>(mask.width, int64_t{surface.width} - x);
    const int64_t y1 = std::min<int64_t>(mask.height, int64_t{surface.height} - y);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    for (int64_t my = y0; my < y1; ++my) {
        const auto sy = static_cast<int32_t>(y + my);
        uint32_t* row = surface.pixels + storage_index(surface.width, surface.height, 0, sy);
        const uint8_t* cov = mask.alpha.data() + my * mask.width;
        for (int64_t mx = x0; mx < x1; ++mx) {
            const uint32_t a = cov[mx];
            if (a == 0) continue;
            uint32_t& d = row[x + mx];
            d = blend_channel((d >> 16) & 0xFF, r, a) << 16 |
                blend_channel((d >> 8) & 0xFF, g, a) << 8 | blend_channel(d & 0xFF, b, a);
        }
    }
    // Covers the whole clipped rectangle, including pixels skipped for zero coverage.
    surface.add_damage({static_cast<int32_t>(x + x0), static_cast<int32_t>(y + y0),
                        static_cast<int32_t>(x + x1), static_cast<int32_t>(y + y1)});
}

} // namespace zembrik
