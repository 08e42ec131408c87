/*
 * Turns the panel's mouse messages into grab state and window effects. Moves record which zone the
 * cursor is over, and the next left button release there picks the rotate style and toggles grab
 * mode. While the mode is on, a right press swaps rotate and zoom, and a left press or a lost
 * capture ends it.
 */
#include "interaction/grab_mode.h"

namespace zembrik {

namespace {

bool inside(uint32_t v, uint32_t low, uint32_t high) {
    return low < v && v < high;
}

void enter_grab(GrabState& grab, GrabEffects& effects) {
    effects.move_cursor_absolute(GRAB_CURSOR_AX, GRAB_CURSOR_AY);
    // Ends a zoom left over from an earlier grab. rotate_style is not touched, so the caller
    // chooses it beforehand.
    grab.grab_kind = GRAB_KIND_ROTATE;
    grab.grab_active = 1;
    effects.capture_mouse();
    // The overlay comes in front of every ordinary window, the panel stays in front of
    // it, and the overlay ends up holding the keyboard focus.
    effects.set_topmost(WindowRole::overlay, true);
    effects.set_focus(WindowRole::overlay);
    effects.set_focus(WindowRole::panel);
    effects.set_topmost(WindowRole::panel, true);
    effects.set_topmost(WindowRole::overlay, false);
    effects.set_focus(WindowRole::overlay);
}

// Does not release the mouse capture: the left button handler does that itself, and after a lost
// capture there is none to release.
void leave_grab(GrabState& grab, GrabEffects& effects) {
    // grab_kind stays: leaving while zooming keeps the distance on the cursor.
    grab.grab_active = 0;
    effects.show_arrow_cursor();
    effects.set_topmost(WindowRole::overlay, false);
}

} // namespace

void on_grab_mouse_move(GrabState& grab, uint32_t lparam) {
    const uint32_t x = lparam_low_word(lparam);
    const uint32_t y = lparam_high_word(lparam);
    if (inside(x, ZONE_LOW, ZONE_HIGH)) {
        if (inside(y, ZONE_LOW, ZONE_HIGH)) {
            grab.over_left_zone = 1;
        } else {
            grab.over_left_zone = 0;
            grab.over_right_zone = 0;
        }
    } else if (inside(x, RIGHT_ZONE_X_LOW, RIGHT_ZONE_X_HIGH) && inside(y, ZONE_LOW, ZONE_HIGH)) {
        grab.over_right_zone = 1;
    } else {
        grab.over_left_zone = 0;
        grab.over_right_zone = 0;
    }
}

void on_grab_left_button_up(GrabState& grab, GrabEffects& effects) {
    if (grab.over_left_zone == 0 && grab.over_right_zone == 0) return;
    grab.rotate_style = grab.over_right_zone == 1 ? ROTATE_STYLE_TILT_SPIN : ROTATE_STYLE_ROLL;
    // The flags are used up here. Left set, they would make the release of the click that leaves
    // grab mode enter it again.
    grab.over_left_zone = 0;
    grab.over_right_zone = 0;
    toggle_grab(grab, effects);
}

void on_grab_left_button_down(GrabState& grab, GrabEffects& effects) {
    if (grab.grab_active != 1) return;
    // Leaving comes before the release, so a capture-lost notice that follows finds grab_active at
    // 0 and does not leave a second time.
    toggle_grab(grab, effects);
    effects.release_capture();
}

void on_grab_right_button_down(GrabState& grab) {
    if (grab.grab_active != 1) return;
    grab.grab_kind = grab.grab_kind == GRAB_KIND_ROTATE ? GRAB_KIND_ZOOM : GRAB_KIND_ROTATE;
}

void on_grab_capture_lost(GrabState& grab, GrabEffects& effects) {
    if (grab.grab_active == 1) leave_grab(grab, effects);
}

void toggle_grab(GrabState& grab, GrabEffects& effects) {
    if (grab.grab_active == 0) {
        enter_grab(grab, effects);
    } else {
        leave_grab(grab, effects);
    }
}

} // namespace zembrik
