#pragma once
// Text coverage laid over a surface: each pixel moves towards the text's colour by its
// coverage, so grey edges blend into whatever lies beneath (paper, boxes, pictures).
#include "render/draw_surface.h"
#include "render/text_layout.h"

namespace zembrik {

// The mask's top-left pixel lands on surface pixel (x, y) (image rows from the top);
// whatever of the mask lies off the surface is skipped. pixel is 0x00RRGGBB.
void blend_coverage(DrawSurface& surface, int32_t x, int32_t y, const CoverageMask& mask,
                    uint32_t pixel);

// One channel: (under * (255 - a) + over * a) / 255, rounded to nearest.
constexpr uint32_t blend_channel(uint32_t under, uint32_t over, uint32_t a) {
    const uint32_t t = under * (255 - a) + over * a + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace zembrik
