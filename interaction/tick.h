#pragma once
// The 40 ms tick: advance the video, steer the view from the cursor or by the automatic
// steps (the tick's kind), then repaint the panel, run the hit test and repaint the
// overlay, which composes the frame before the tick returns.
#include "geometry/page_geometry.h"
#include "geometry/view_state.h"
#include "interaction/grab_mode.h"
#include "vocabulary/vocabulary.h"

#include <cstdint>

namespace zembrik {

constexpr double TWO_PI_APPROX = 6.2831853;
constexpr double PI = 3.14159265358979323846;
constexpr double AUTO_TILT_STEP = PI / 100;
constexpr double AUTO_SPIN_STEP = PI / 150;
constexpr double AUTO_ROLL_STEP = PI / 200;
constexpr int32_t AUTO_TURN_STEP = 1000; // 1/10000 radian per tick
constexpr int32_t AUTO_DISTANCE_STEP = 10;
constexpr uint32_t AUTO_DISTANCE_LOW = 1100;
constexpr uint32_t AUTO_DISTANCE_HIGH = 2000;
constexpr double ROTATION_GAIN = 4.0;
constexpr double ZOOM_GAIN = 400.0;
constexpr int32_t ZOOM_BASE = 650; // also the distance used outside the limits
constexpr uint32_t ZOOM_LIMIT_HIGH = 65535;

constexpr int32_t CURSOR_AXIS_VERTICAL = 1;
constexpr int32_t CURSOR_AXIS_HORIZONTAL = 2;

// Kept between ticks for the whole run.
struct TickState {
    int32_t cursor_axis = CURSOR_AXIS_VERTICAL;
    int32_t distance_rising = 1;
};

// The cursor offset from the overlay centre; dy grows upward. 64-bit so that any
// screen coordinate an adapter reports subtracts without overflow.
struct CursorOffset {
    int64_t dx = 0;
    int64_t dy = 0;
};

// What a tick asks of the rest of the program, in the order it asks; the shell
// supplies it.
class TickEffects {
  public:
    virtual ~TickEffects() = default;
    // Starts the video clock at time_ms when it has not run yet (first tick only).
    virtual void start_video_clock(uint32_t time_ms) = 0;
    // advance_video_clock, then draw_video_frame.
    virtual void advance_video() = 0;
    virtual ScreenPoint cursor_position() = 0;
    virtual void repaint_panel() = 0;
    virtual void show_hit_text(const char* text) = 0;
    virtual void repaint_overlay() = 0;
};

// Arc cosine in 0..pi as atan2(sqrt(1 - x*x), x). The argument is clamped into -1..1
// first: a cursor beyond the 1024 x 768 overlay (on a larger screen) gives offsets
// past the centre distance, and a NaN (0 / 0 on an empty overlay) counts as 0, the
// centre line, so no NaN ever reaches the view.
double arc_cosine(double x);

CursorOffset cursor_offset(const ViewState& view, ScreenPoint cursor);
// The new cursor_axis for this offset; a zero dx or dy keeps `previous`. On the
// diagonals the right half gives 2 and the left half 1.
int32_t classify_cursor_axis(CursorOffset offset, int32_t previous);
// The angle of the offset from straight up, growing clockwise, in the form `axis`
// selects.
double cursor_bearing(CursorOffset offset, int32_t axis);

// The automatic steps: three rotations, the turn and the distance sweep.
void automatic_view_step(ViewState& view, TickState& tick);
// The cursor steps: classify, bearing, then rotate or zoom as the grab state says.
void cursor_view_step(ViewState& view, const GrabState& grab, TickState& tick, ScreenPoint cursor);
// view_distance for a bearing in zoom kind.
int32_t zoom_distance(double bearing);

// One tick of the given kind; time_ms only starts the video clock.
void on_tick(ViewState& view, const GrabState& grab, TickState& tick, const PageGeometry& geometry,
             TickKind kind, uint32_t time_ms, TickEffects& effects);

} // namespace zembrik
