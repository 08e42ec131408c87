#include "platform/qt/pixels.h"

#include <algorithm>

namespace zembrik::qt {
namespace {

constexpr uint32_t OPAQUE = 0xFF000000u; // the alpha byte Format_RGB32 expects

// The rectangle of image rows and columns that the surface, the caller's size and the
// image all hold, within `part`; empty when the image cannot take surface pixels.
Rect common_part(const DrawSurface& surface, int32_t width, int32_t height, Rect part,
                 const QImage& image) {
    if (surface.pixels == nullptr || image.isNull() || !takes_surface_pixels(image)) return {};
    const int32_t w = std::min({width, surface.width, static_cast<int32_t>(image.width())});
    const int32_t h = std::min({height, surface.height, static_cast<int32_t>(image.height())});
    return clipped_to(part, w, h);
}

const uint32_t* surface_row(const DrawSurface& surface, int32_t y) {
    return surface.pixels + storage_index(surface.width, surface.height, 0, y);
}

void copy_row(const uint32_t* src, uint32_t* dst, int32_t from, int32_t to) {
    for (int32_t x = from; x < to; ++x)
        dst[x] = src[x] | OPAQUE;
}

// Pixels compared at once without a branch: one 64-byte line of each row.
constexpr int32_t BLOCK = 16;

bool block_differs(const uint32_t* src, const uint32_t* dst) {
    uint32_t differ = 0;
    for (int32_t i = 0; i < BLOCK; ++i)
        differ |= (src[i] | OPAQUE) ^ dst[i];
    return differ != 0;
}

// The first column of [from, to) where the row's pixels differ, or `to`.
int32_t first_difference(const uint32_t* src, const uint32_t* dst, int32_t from, int32_t to) {
    int32_t x = from;
    while (to - x >= BLOCK && !block_differs(src + x, dst + x))
        x += BLOCK;
    while (x < to && (src[x] | OPAQUE) == dst[x])
        ++x;
    return x;
}

// One past the last column of [from, to) where the row's pixels differ, or `from`.
int32_t last_difference_end(const uint32_t* src, const uint32_t* dst, int32_t from, int32_t to) {
    int32_t x = to;
    while (x - from >= BLOCK && !block_differs(src + x - BLOCK, dst + x - BLOCK))
        x -= BLOCK;
    while (x > from && (src[x - 1] | OPAQUE) == dst[x - 1])
        --x;
    return x;
}

} // namespace

bool takes_surface_pixels(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

void copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height,
                           QImage& image) {
    copy_surface_to_image(surface, width, height, {0, 0, width, height}, image);
}

QRect copy_surface_to_image(const DrawSurface& surface, int32_t width, int32_t height, Rect part,
                            QImage& image) {
    // The caller's size, the surface and the image may disagree; copy what all three hold.
    const Rect copy = common_part(surface, width, height, part, image);
    if (copy.empty()) return {};
    // The image detached (if shared) once, not looked at again for every row.
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int32_t y = copy.top; y < copy.bottom; ++y)
        copy_row(surface_row(surface, y), reinterpret_cast<uint32_t*>(bits + stride * y), copy.left,
                 copy.right);
    return QRect(copy.left, copy.top, copy.width(), copy.height());
}

QRect update_image_from_surface(const DrawSurface& surface, int32_t width, int32_t height,
                                Rect part, QImage& image) {
    const Rect look = common_part(surface, width, height, part, image);
    if (look.empty()) return {};
    // Rows are read through constScanLine, so an unchanged image is never detached.
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    Rect differed{look.right, look.bottom, look.left, look.top}; // empty until a pixel differs
    uchar* writable = nullptr;
    for (int32_t y = look.top; y < look.bottom; ++y) {
        const uint32_t* src = surface_row(surface, y);
        const auto* shown = reinterpret_cast<const uint32_t*>(bits + stride * y);
        const int32_t first = first_difference(src, shown, look.left, look.right);
        if (first == look.right) continue;
        const int32_t end = last_difference_end(src, shown, first, look.right);
        if (writable == nullptr) {
            writable = image.bits(); // detaches a shared image once, before the first write
            bits = writable;
        }
        copy_row(src, reinterpret_cast<uint32_t*>(writable + stride * y), first, end);
        differed = {std::min(differed.left, first), std::min(differed.top, y),
                    std::max(differed.right, end), y + 1};
    }
    if (writable == nullptr) return {};
    return QRect(differed.left, differed.top, differed.width(), differed.height());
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
