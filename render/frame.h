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

    // The same frame, with the rectangle where it can differ from the previous frame
    // that paint_frame gave this sink: outside it both are the desktop snapshot. The
    // first frame a sink gets has the whole overlay changed. A sink may copy only this
    // rectangle (or its rows) when its window still holds that previous frame; one whose
    // window lost its contents (an expose, a resize, a new window) copies the whole
    // frame, which is what this default does.
    virtual void present_changed(const DrawSurface& back_buffer, int32_t width, int32_t height,
                                 Rect changed) {
        (void)changed;
        present(back_buffer, width, height);
    }

  private:
    friend void paint_frame(Scene& scene, FrameSink& sink);
    // What the last frame presented here drew over the snapshot; everything before the
    // first.
    Rect last_drawn_ = DrawSurface::ALL_DAMAGED;
};

void paint_frame(Scene& scene, FrameSink& sink);
void draw_flat_page(Scene& scene);
void fill_quad(Scene& scene, const WorldQuad& quad, uint32_t fill_colour, uint32_t outline_colour);
void draw_video_on_page(Scene& scene);

} // namespace zembrik
