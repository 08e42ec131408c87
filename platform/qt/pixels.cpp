#include "platform/qt/pixels.h"

#include <algorithm>

namespace zembrik::qt {

void copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                           QImage& image) {
    copy_surface_to_image(surface, width, height, {0, 0, width, height}, image);
}

QRect copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height, Rect part,
                            QImage& image) {
    if (surface.pixels == nullptr || image.isNull() || image.format() != QImage::Format_RGB32)
        return {};
    // The caller's size, the surface and the image may disagree; copy what all three hold.
    const int32_t w = std::min({width, surface.width, static_cast<int32_t>(image.width())});
    const int32_t h = std::min({height, surface.height, static_cast<int32_t>(image.height())});
    const Rect copy = clipped_to(part, w, h);
    if (copy.empty()) return {};
    for (int32_t y = copy.top; y < copy.bottom; ++y) {
        const uint32_t* src = surface.pixels + storage_index(surface.width, surface.height, 0, y);
        auto* dst = reinterpret_cast<uint32_t*>(image.scanLine(y));
        for (int32_t x = copy.left; x < copy.right; ++x)
            dst[x] = src[x] | 0xFF000000u;
    }
    return QRect(copy.left, copy.top, copy.width(), copy.height());
}

void copy_image_to_surface(const QImage& image, int32_t x, int32_t y, DrawSurface& into,
                           uint32_t outside) {
    if (into.pixels == nullptr) return;
    const bool usable = !image.isNull() && (image.format() == QImage::Format_RGB32 ||
                                            image.format() == QImage::Format_ARGB32);
    // Columns [inside_begin, inside_end) of `into` fall on the image's columns; 64-bit,
    // so an x far off either side cannot overflow.
    const int64_t image_width = usable ? image.width() : 0;
    const auto inside_begin = static_cast<int32_t>(std::clamp<int64_t>(-int64_t{x}, 0, into.width));
    const auto inside_end =
        static_cast<int32_t>(std::clamp<int64_t>(image_width - x, inside_begin, into.width));
    for (int32_t row = 0; row < into.height; ++row) {
        uint32_t* dst = into.pixels + storage_index(into.width, into.height, 0, row);
        const int32_t sy = y + row;
        if (!usable || sy < 0 || sy >= image.height()) {
            std::fill(dst, dst + into.width, outside);
            continue;
        }
        const auto* src = reinterpret_cast<const uint32_t*>(image.constScanLine(sy));
        std::fill(dst, dst + inside_begin, outside);
        for (int32_t col = inside_begin; col < inside_end; ++col)
            dst[col] = src[int64_t{x} + col] & 0x00FFFFFFu;
        std::fill(dst + inside_end, dst + into.width, outside);
    }
}

} // namespace zembrik::qt
