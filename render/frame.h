#pragma once
// One frame: the sheet, its elements, the video inset and the curled half over the
// desktop snapshot, handed to the sink, then back_buffer reset from the snapshot.
#include "geometry/page_geometry.h"
#include "render/draw_surface.h"
#include "render/textured_line.h"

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

    // The window no longer holds the last frame presented here (an expose, a new
    // window): the next frame's changed rectangle is the whole overlay.
    void show_whole_next_frame() { last_drawn_ = DrawSurface::ALL_DAMAGED; }

  private:
    friend void paint_frame(Scene& scene, FrameSink& sink);
    // What the last frame presented here drew over the snapshot; everything before the
    // first.
    Rect last_drawn_ = DrawSurface::ALL_DAMAGED;
};

// Each frame is drawn from the scene alone: the rasteriser's last colour starts afresh
// with it, so no frame depends on the one before.
void paint_frame(Scene& scene, FrameSink& sink);

// The flat sheet in one step: place_flat_page, then fill_quad of page_quad with the
// paper colour and the page outline.
void draw_flat_page(Scene& scene);
// The sheet's world corners for the page size (set_page_geometry), the front test
// into front_visible, and page_quad's screen corners projected from this view.
void place_flat_page(Scene& scene);
// The quadrilateral through the quad's four screen points on back_buffer, filled with
// fill_colour and then outlined with outline_colour (both COLORREF).
void fill_quad(Scene& scene, const WorldQuad& quad, uint32_t fill_colour, uint32_t outline_colour);
// The video frame mapped onto the sheet's video rectangle, when the front is visible.
void draw_video_on_page(Scene& scene);

} // namespace zembrik
