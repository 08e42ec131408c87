#pragma once
// Grab mode: two invisible zones at the top of the panel enter it, the cursor then
// steers the sheet; a right click switches rotate and zoom, a left click leaves it.
#include "vocabulary/vocabulary.h"

#include <cstdint>

namespace zembrik {

constexpr int32_t GRAB_KIND_ROTATE = 1;
constexpr int32_t GRAB_KIND_ZOOM = 2;
constexpr int32_t ROTATE_STYLE_ROLL = 1;      // the roll follows the cursor bearing
constexpr int32_t ROTATE_STYLE_TILT_SPIN = 2; // tilt and spin follow the cursor offset

// Where entering grab mode puts the cursor, in 0..65535 absolute units: half the
// width and 7/16 of the height of the primary screen.
constexpr int32_t GRAB_CURSOR_AX = 32768;
constexpr int32_t GRAB_CURSOR_AY = 28672;

// Zones in panel client pixels, bounds exclusive: x and y in 5..20 (left zone) and
// x in 120..135, y in 5..20 (right zone).
constexpr uint32_t ZONE_LOW = 4, ZONE_HIGH = 21; // both zones' y, and the left zone's x
constexpr uint32_t RIGHT_ZONE_X_LOW = 119, RIGHT_ZONE_X_HIGH = 136;
// A client point inside each zone, its middle.
constexpr ScreenPoint LEFT_ZONE_MIDDLE{(ZONE_LOW + ZONE_HIGH) / 2, (ZONE_LOW + ZONE_HIGH) / 2};
constexpr ScreenPoint RIGHT_ZONE_MIDDLE{(RIGHT_ZONE_X_LOW + RIGHT_ZONE_X_HIGH) / 2,
                                        (ZONE_LOW + ZONE_HIGH) / 2};

struct GrabState {
    int32_t grab_active = 0;
    int32_t grab_kind = GRAB_KIND_ROTATE;
    int32_t rotate_style = ROTATE_STYLE_TILT_SPIN;
    int32_t over_left_zone = 0;
    int32_t over_right_zone = 0;
};

// The window-system effects of grab mode; the shell forwards them to the port.
class GrabEffects {
  public:
    virtual ~GrabEffects() = default;
    virtual void move_cursor_absolute(int32_t ax, int32_t ay) = 0;
    virtual void capture_mouse() = 0;
    virtual void release_capture() = 0;
    virtual void set_topmost(WindowRole window, bool topmost) = 0;
    virtual void set_focus(WindowRole window) = 0;
    virtual void show_arrow_cursor() = 0;
};

// Mouse messages of the panel; lparam is pack_mouse_lparam of the client position, its
// halves taken as unsigned so that captured positions left of or above the client area
// never fall in a zone.
void on_grab_mouse_move(GrabState& grab, uint32_t lparam);
void on_grab_left_button_up(GrabState& grab, GrabEffects& effects);
void on_grab_left_button_down(GrabState& grab, GrabEffects& effects);
void on_grab_right_button_down(GrabState& grab);
// The panel no longer holds the mouse (another program took it): grab mode ends, as
// nothing of ours would see the click that leaves it.
void on_grab_capture_lost(GrabState& grab, GrabEffects& effects);

// Enters grab mode when it is off, leaves it when it is on.
void toggle_grab(GrabState& grab, GrabEffects& effects);

} // namespace zembrik
