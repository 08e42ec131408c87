#pragma once
// One frame: the sheet, its elements, the video inset and the curled half over the
// desktop snapshot, handed to the sink, then back_buffer reset from the snapshot.
#include "geometry/page_geometry.h"
#include "render/draw_surface.h"

#include <cstdint>

namespace zembrik {

struct Scene;

constexpr uint32_t PAGE_OUTLINE_COLOUR = 0x444444;
constexpr int32_t VIDEO_WIDTH = 224;
constexpr int32_t VIDEO_HEIGHT = 172;
constexpr int32_t VIDEO_PAGE_X = 40; // where the video frame lies in page_surface
constexpr int32_t VIDEO_PAGE_Y = 50;

// Where the finished frame goes (the window, a PNG, a test).
class FrameSink {
public:
    virtual ~FrameSink() = default;
    virtual void present(const DrawSurface& back_buffer, int32_t width, int32_t height) = 0;
};

void paint_frame(Scene& scene, FrameSink& sink);
void draw_flat_page(Scene& scene);
void fill_quad(Scene& scene, const WorldQuad& quad, uint32_t fill_colour, uint32_t outline_colour);
void draw_video_on_page(Scene& scene);

} // namespace zembrik
