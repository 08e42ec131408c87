#pragma once
// Conversions between our bottom-up 0x00RRGGBB surfaces and Qt's top-down images. No
// Qt widgets here, so the rules can be checked without a display.
#include "render/draw_surface.h"
#include "vocabulary/vocabulary.h"

#include <QImage>
#include <QRect>

#include <cstdint>

namespace zembrik::qt {

// Whether an image's words are 0xFFRRGGBB for an opaque pixel (Format_RGB32, and the
// ARGB32 formats of an opaque window's store): the images the copies below write.
bool takes_surface_pixels(const QImage& image);

// Copies the overlapping top-left part of a bottom-up surface into a top-down image
// that takes_surface_pixels, setting the alpha byte Qt expects. Allocates nothing.
void copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                           QImage& image);
// The same for only the columns [part.left, part.right) of image rows [part.top,
// part.bottom), clipped to what all three hold; returns the rectangle copied (empty
// when none was).
QRect copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height, Rect part,
                            QImage& image);
// The same part, but written only where the image differs from the surface: returns the
// bounding rectangle of the pixels that differed, now copied (empty when none did). In a
// still view the part is the whole sheet while only the video inset moved, so the image
// and whatever shows it need only that much updated.
QRect update_image_from_surface(const DrawSurface& surface, int32_t width, int32_t height,
                                Rect part, QImage& image);

// Copies the top-left into.width x into.height of an image, starting at (x, y), into a
// bottom-up surface as 0x00RRGGBB; pixels outside the image become `outside`.
void copy_image_to_surface(const QImage& image, int32_t x, int32_t y, DrawSurface& into,
                           uint32_t outside);

} // namespace zembrik::qt
