#pragma once
// PNG files for our surfaces: 8-bit RGB, rows top-down as every viewer expects, while
// surfaces keep theirs bottom-up.
#include "render/draw_surface.h"

#include <cstdint>
#include <span>
#include <string>

namespace zembrik {

// pixels: width * height words 0x00RRGGBB, rows bottom-up. False with a message in
// error when the file cannot be written or the sizes do not fit the pixels.
bool write_png(const std::string& path, std::span<const uint32_t> pixels, int32_t width,
               int32_t height, std::string& error);
inline bool write_png(const std::string& path, const DrawSurface& surface, std::string& error) {
    return write_png(path, surface.span(), surface.width, surface.height, error);
}

// Reads any PNG into a new surface (alpha dropped, no blending). False with a message
// in error when it cannot; out is then empty.
bool read_png(const std::string& path, DrawSurface& out, std::string& error);

} // namespace zembrik
