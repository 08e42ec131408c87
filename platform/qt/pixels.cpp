#include "platform/qt/pixels.h"

#include <algorithm>

namespace zembrik::qt {

void copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                           QImage& image) {
    copy_surface_to_image(surface, width, height, {0, 0, width, height}, image);
}

QRect copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                            FrameRect part, QImage& image) {
    if (surface.pixels == nullptr || image.isNull() || image.format() != QImage::Format_RGB32)
        return {};
    // The caller's size, the surface and the image may disagree; copy what all three hold.
    const int32_t w = std::min({width, surface.width, static_cast<int32_t>(image.width())});
    const int32_t h = std::min({height, surface.height, static_cast<int32_t>(image.height())});
    const int32_t left = std::max(part.left, 0), right = std::min(part.right, w);
    const int32_t top = std::max(part.top, 0), bottom = std::min(part.bottom, h);
    if (left >= right || top >= bottom) return {};
    for (int32_t y = top; y < bottom; ++y) {
        const uint32_t* src = surface.pixels + storage_index(surface.width, surface.height, 0, y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int32_t x = left; x < right; ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
    return QRect(left, top, right - left, bottom - top);
}

void copy_image_to_surface(const QImage& image, int32_t x, int32_t y, DrawSurface& into,
                           uint32_t outside) {
    if (into.pixels == nullptr) return;
    const bool usable = !image.isNull() && (image.format() == QImage::Format_RGB32 ||
                                            image.format() == QImage::Format_ARGB32);
    for (int32_t row = 0; row < into.height; ++row) {
        uint32_t* dst = into.pixels + storage_index(into.width, into.height, 0, row);
        const int32_t sy = y + row;
        const bool row_inside = usable && sy >= 0 && sy < image.height();
        const auto* src =
            row_inside ? reinterpret_cast<const uint32_t*>(image.constScanLine(sy)) : nullptr;
        for (int32_t col = 0; col < into.width; ++col) {
            const int32_t sx = x + col;
            dst[col] = (src != nullptr && sx >= 0 && sx < image.width()) ? (src[sx] & 0x00FFFFFFu)
                                                                         : outside;
        }
    }
}

} // namespace zembrik::qt
