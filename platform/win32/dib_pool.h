#pragma once
// 32-bit DIB sections behind the application's surfaces: the pixel array a DrawSurface
// wraps is the one GDI copies to and from the screen, so a present or a snapshot is one
// BitBlt with no conversion. The sections live as long as the pool.
#include "render/draw_surface.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace zembrik::win32 {

class DibPool final : public SurfaceStorage {
  public:
    DibPool() = default;
    DibPool(const DibPool&) = delete;
    DibPool& operator=(const DibPool&) = delete;
    ~DibPool() override;

    // Makes `surface` a black width x height surface on a new DIB section (rows
    // bottom-up, as the surface's layout has them). When the pool is full or GDI
    // refuses, the surface owns ordinary storage instead and has no context.
    void make(DrawSurface& surface, int32_t width, int32_t height) override;
    // The memory context that holds the section under these pixels, or null when they
    // are not a section of this pool.
    HDC context_of(const uint32_t* pixels) const;

  private:
    struct Section {
        HDC dc = nullptr;
        HBITMAP bitmap = nullptr;
        HGDIOBJ previous = nullptr;
        uint32_t* bits = nullptr;
    };
    // back_buffer, desktop_snapshot, the early screen grab, page_surface, video_surface
    // and room to spare.
    std::array<Section, 8> sections_{};
};

// The header of a 32-bit bottom-up BI_RGB bitmap of width x height.
BITMAPINFO dib_header(int32_t width, int32_t height);

} // namespace zembrik::win32
