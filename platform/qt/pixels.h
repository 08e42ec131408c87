#pragma once
// Conversions between our bottom-up 0x00RRGGBB surfaces and Qt's top-down images,
// and the small integer packings the port speaks in. No Qt widgets here, so the rules
// can be checked without a display.
#include "render/draw_surface.h"
#include "render/frame.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace zembrik::qt {

// Copies the overlapping top-left part of a bottom-up surface into a top-down
// Format_RGB32 image, setting the alpha byte Qt expects. Allocates nothing.
void copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                           QImage& image);
// The same for only the columns [part.left, part.right) of image rows [part.top,
// part.bottom), clipped to what all three hold; returns the rectangle copied (empty
// when none was).
QRect copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                            FrameRect part, QImage& image);

// Copies the top-left into.width x into.height of an image, starting at (x, y), into a
// bottom-up surface as 0x00RRGGBB; pixels outside the image become `outside`.
void copy_image_to_surface(const QImage& image, int32_t x, int32_t y, DrawSurface& into,
                           uint32_t outside);

// Client x in the low 16 bits, client y in the high 16 bits; negative values keep
// their two's complement low 16 bits, as a mouse message under capture carries them.
constexpr uint32_t pack_mouse_lparam(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
}

// An absolute coordinate 0..65535 across `extent` pixels (values outside are clamped).
constexpr int32_t absolute_to_pixel(int32_t absolute, int32_t extent) {
    const int64_t a = absolute < 0 ? 0 : (absolute > 65535 ? 65535 : absolute);
    return static_cast<int32_t>(a * extent / 65536);
}

} // namespace zembrik::qt
