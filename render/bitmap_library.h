#pragma once
// Bitmap resources by name, as the page composition loads them.
#include <cstdint>

namespace zembrik {

// A decoded bitmap: pixel words 0x00RRGGBB, rows bottom-up, width * height words.
struct BitmapImage {
    int32_t width = 0;
    int32_t height = 0;
    const uint32_t* pixels = nullptr;
};

class BitmapLibrary {
public:
    virtual ~BitmapLibrary() = default;
    // Finds the bitmap resource called name, without regard to case.
    virtual bool load_bitmap(const char* name, BitmapImage& out) = 0;
};

} // namespace zembrik
