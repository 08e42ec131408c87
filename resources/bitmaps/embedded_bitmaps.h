#pragma once
// The bitmap resources the programs carry (SKI and KASAI), decoded once at
// construction and looked up by name without regard to case.
#include "render/bitmap_library.h"
#include "resources/bitmaps/bmp_decoder.h"

#include <array>
#include <span>

namespace zembrik {

// The BMP file bytes of each embedded bitmap, as the Windows resources hold them.
struct EmbeddedBitmapFile {
    const char* name; // upper case, the resource name
    std::span<const uint8_t> bytes;
};
std::span<const EmbeddedBitmapFile> embedded_bitmap_files();

class EmbeddedBitmaps final : public BitmapLibrary {
  public:
    EmbeddedBitmaps();
    // Null, unknown names and a resource that failed to decode give false.
    bool load_bitmap(const char* name, BitmapImage& out) override;

  private:
    struct Entry {
        const char* name = nullptr;
        DecodedBitmap image;
    };
    std::array<Entry, 2> entries_;
};

} // namespace zembrik
