#pragma once
// The flat, front-facing frame composed with pixman: solid triangles (OVER) for the
// sheet and the boxes, projective nearest-filter composites for the images and the
// video, and the same two overlay copies. Its own top-down buffers, made once.
#include "render/scene.h"

#include <cstdint>
#include <utility>
#include <vector>

union pixman_image;

namespace zembrik::bench {

class PixmanFrame {
  public:
    // Takes top-down copies of the sources from a scene set up and composed once.
    explicit PixmanFrame(const Scene& scene);
    ~PixmanFrame();
    PixmanFrame(const PixmanFrame&) = delete;
    PixmanFrame& operator=(const PixmanFrame&) = delete;

    // One frame with the scene's current view; the presented frame lands in window().
    void paint(Scene& scene);
    // Top-down 0x00RRGGBB, overlay size.
    const std::vector<uint32_t>& window() const { return window_; }

  private:
    struct Source {
        std::vector<uint32_t> pixels; // top-down
        pixman_image* image = nullptr;
        int32_t width = 0, height = 0;
    };
    void map_source(Source& source, const ScreenPoint (&quad)[4]);
    void fill(const ScreenPoint (&quad)[4], uint32_t colorref);
    pixman_image* solid(uint32_t colorref);

    int32_t width_, height_;
    std::vector<uint32_t> back_, snapshot_, window_;
    pixman_image* back_image_ = nullptr;
    Source images_[2];
    Source video_;
    std::vector<std::pair<uint32_t, pixman_image*>> solids_;
};

} // namespace zembrik::bench
