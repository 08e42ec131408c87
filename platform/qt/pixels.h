#pragma once
// Conversions between our bottom-up 0x00RRGGBB surfaces and Qt's top-down images. No
// Qt widgets here, so the rules can be checked without a display.
#include "render/draw_surface.h"

#include <QImage>

#include <cstdint>

namespace zembrik::qt {

// Copies the overlapping top-left part of a bottom-up surface into a top-down
// Format_RGB32 image, setting the alpha byte Qt expects. Allocates nothing.
void copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                           QImage& image);

// Copies the top-left into.width x into.height of an image, starting at (x, y), into a
// bottom-up surface as 0x00RRGGBB; pixels outside the image become `outside`.
void copy_image_to_surface(const QImage& image, int32_t x, int32_t y, DrawSurface& into,
                           uint32_t outside);

} // namespace zembrik::qt
