#pragma once
// The bitmap resources of a module (RT_BITMAP, found by name without regard to case),
// decoded on first use and kept for the library's life.
#include "render/bitmap_library.h"
#include "resources/bitmaps/bmp_decoder.h"

#include <windows.h>

#include <deque>
#include <span>
#include <string>

namespace zembrik::win32 {

class ResourceBitmaps final : public BitmapLibrary {
  public:
    explicit ResourceBitmaps(HINSTANCE module) : module_(module) {}
    // Null, names with no resource and resources that do not decode give false.
    bool load_bitmap(const char* name, BitmapImage& out) override;

  private:
    struct Entry {
        std::string name;
        DecodedBitmap image;
    };
    HINSTANCE module_;
    std::deque<Entry> loaded_; // a deque: handed-out pixels stay where they are
};

// The bytes of a module's resource, or an empty span when it has none of that name and
// type. Valid as long as the module is loaded.
std::span<const uint8_t> resource_bytes(HINSTANCE module, const char* name, const char* type);

} // namespace zembrik::win32
