/*
 * Gives surfaces their pixels, in a vector the surface owns or in storage lent by the caller, and
 * lets go of them. After each change pixels points at the vector's data, at lent storage with the
 * vector emptied, or nowhere.
 */
#include "render/draw_surface.h"

namespace zembrik {

void create_surface(DrawSurface& surface, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        surface = DrawSurface{};
        return;
    }
    surface.width = width;
    surface.height = height;
    surface.owned.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0u);
    // Taken after assign, which may have moved the buffer.
    surface.pixels = surface.owned.data();
}

namespace {

class OwnedStorage final : public SurfaceStorage {
  public:
    void make(DrawSurface& surface, int32_t width, int32_t height) override {
        create_surface(surface, width, height);
    }
};

} // namespace

SurfaceStorage& owned_storage() {
    static OwnedStorage storage;
    return storage;
}

void wrap_surface(DrawSurface& surface, uint32_t* storage, int32_t width, int32_t height) {
    // Drops pixels owned before, since clear alone would keep their capacity.
    surface.owned.clear();
    surface.owned.shrink_to_fit();
    const bool ok = storage != nullptr && width > 0 && height > 0;
    surface.width = ok ? width : 0;
    surface.height = ok ? height : 0;
    surface.pixels = ok ? storage : nullptr;
}

DrawSurface clone_surface(const DrawSurface& source) {
    DrawSurface copy;
    copy.width = source.width;
    copy.height = source.height;
    // Wrapped pixels are copied as well, so the clone shares no storage with its source.
    if (source.pixels != nullptr) {
        copy.owned.assign(source.pixels, source.pixels + source.pixel_count());
        copy.pixels = copy.owned.data();
    }
    copy.damage = source.damage;
    return copy;
}

void release_surface(DrawSurface& surface) {
    surface.owned.clear();
    surface.owned.shrink_to_fit();
    surface.pixels = nullptr;
    surface.width = 0;
    surface.height = 0;
}

} // namespace zembrik
