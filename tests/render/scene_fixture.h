#pragma once
// Scenes for the render tests: the embedded publication through the real start-up
// steps, or small publications built record by record.
#include "content/publication.h"
#include "render/bitmap_library.h"
#include "render/frame.h"
#include "render/scene.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zembrik::test {

// A Scene is large; tests keep it on the heap.
std::unique_ptr<Scene> make_embedded_scene(BitmapLibrary& bitmaps);
// Start-up steps with a publication built by hand instead of loaded.
std::unique_ptr<Scene> make_scene(const Publication& pub, BitmapLibrary& bitmaps);

// Builds a publication's text arena and BITMAP, IMAGE and BOX tables by hand.
class PublicationBuilder {
  public:
    PublicationBuilder();
    PublicationBuilder& bitmap(const std::string& key, const std::string& path);
    // An empty path stands for an image whose key named no BITMAP.
    PublicationBuilder& image(uint16_t page, int16_t x, int16_t y, int16_t w, int16_t h,
                              const std::string& path);
    PublicationBuilder& box(uint16_t page, int16_t x, int16_t y, int16_t w, int16_t h,
                            uint32_t fill, uint32_t outline);
    const Publication& get() const { return pub_; }

  private:
    TextRef text(const std::string& s);
    template <class R> void append(TableIndex t, const R& r);
    Publication pub_;
};

// Bitmaps held in the test, keyed by exact name; remembers the names asked for.
class FakeBitmaps final : public BitmapLibrary {
  public:
    // A width x height picture whose pixel at (x, y from the top) is pixel_at(x, y, seed).
    void add(const std::string& name, int32_t width, int32_t height, uint32_t seed);
    bool load_bitmap(const char* name, BitmapImage& out) override;
    static uint32_t pixel_at(int32_t x, int32_t y, uint32_t seed);
    std::vector<std::string> asked;

  private:
    struct Picture {
        int32_t width, height;
        std::vector<uint32_t> pixels;
    };
    std::map<std::string, Picture> pictures_;
};

// Keeps a copy of every presented frame's pixels (the last one) and its size.
class CopySink final : public FrameSink {
  public:
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height) override;
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    int presents = 0;
    uint32_t at(int32_t x, int32_t y) const { return pixels[storage_index(width, height, x, y)]; }
};

// Pixel of a surface at column x, image row y from the top.
inline uint32_t pixel(const DrawSurface& s, int32_t x, int32_t y) {
    return s.pixels[storage_index(s.width, s.height, x, y)];
}

} // namespace zembrik::test
