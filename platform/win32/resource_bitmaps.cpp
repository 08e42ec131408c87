/*
 * Finds a module's resources as bytes and turns its bitmaps into decoded images, looking first
 * among those already loaded. The images handed out point into the kept entries, so the caller
 * copies and frees nothing.
 */
#include "platform/win32/resource_bitmaps.h"

namespace zembrik::win32 {

std::span<const uint8_t> resource_bytes(HINSTANCE module, const char* name, const char* type) {
    HRSRC found = FindResourceA(module, name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    return {static_cast<const uint8_t*>(bytes), SizeofResource(module, found)};
}

bool ResourceBitmaps::load_bitmap(const char* name, BitmapImage& out) {
    if (name == nullptr || *name == '\0') return false;
    for (const Entry& e : loaded_) {
        if (lstrcmpiA(e.name.c_str(), name) != 0) continue;
        // An empty entry records an earlier decoding failure, so the resource is not decoded
        // again.
        if (e.image.pixels.empty()) return false;
        out = {e.image.width, e.image.height, e.image.pixels.data()};
        return true;
    }
    // A bitmap resource is the file without its 14-byte file header.
    const std::span<const uint8_t> dib = resource_bytes(module_, name, RT_BITMAP);
    // A missing resource leaves no entry and is looked up anew each time.
    if (dib.empty()) return false;
    Entry& e = loaded_.emplace_back();
    e.name = name;
    decode_dib(dib, e.image); // one that does not decode stays empty: not found
    if (e.image.pixels.empty()) return false;
    out = {e.image.width, e.image.height, e.image.pixels.data()};
    return true;
}

} // namespace zembrik::win32
