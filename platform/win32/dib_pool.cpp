/*
 * Gives surfaces pixels that GDI can draw from, each section staying selected in its own memory
 * context, and finds that context again by pixel address. A slot is taken once its dc is set and
 * is released only by the destructor, after which surfaces wrapped on it must not be used.
 */
#include "platform/win32/dib_pool.h"

namespace zembrik::win32 {

BITMAPINFO dib_header(int32_t width, int32_t height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height; // positive: bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

DibPool::~DibPool() {
    for (Section& s : sections_) {
        if (s.dc == nullptr) continue;
        // A bitmap still selected into a context cannot be deleted, so the earlier one goes back
        // first.
        SelectObject(s.dc, s.previous);
        DeleteObject(s.bitmap);
        DeleteDC(s.dc);
    }
}

void DibPool::make(DrawSurface& surface, int32_t width, int32_t height) {
    Section* free = nullptr;
    for (Section& s : sections_)
        if (free == nullptr && s.dc == nullptr) free = &s;
    if (free == nullptr || width <= 0 || height <= 0) {
        create_surface(surface, width, height);
        return;
    }
    const BITMAPINFO info = dib_header(width, height);
    HDC dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap =
        dc != nullptr ? CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    // The slot is still untouched here, so a failure leaves it free for the next call.
    if (bitmap == nullptr || bits == nullptr) {
        if (dc != nullptr) DeleteDC(dc);
        create_surface(surface, width, height);
        return;
    }
    free->dc = dc;
    free->bitmap = bitmap;
    free->bits = static_cast<uint32_t*>(bits);
    free->previous = SelectObject(dc, bitmap);
    // A new section is zero-filled: black, as a new surface is.
    wrap_surface(surface, free->bits, width, height);
    surface.mark_all_damaged();
}

HDC DibPool::context_of(const uint32_t* pixels) const {
    if (pixels == nullptr) return nullptr;
    // Only the address of a section's first pixel matches, not one further inside.
    for (const Section& s : sections_)
        if (s.bits == pixels) return s.dc;
    return nullptr;
}

} // namespace zembrik::win32
