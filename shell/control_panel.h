#pragma once
// The control panel's layout and the meaning of its sliders: one source for the
// numbers every adapter and test sees.
#include "geometry/view_state.h"
#include "port/port.h"

#include <cstdint>

namespace zembrik {

constexpr const char* PANEL_CAPTION = "3D Publication"; // the title before loading
constexpr int32_t PANEL_OUTER_WIDTH = 147;
constexpr int32_t PANEL_OUTER_HEIGHT = 142;
constexpr int32_t PANEL_RIGHT_OFFSET = 155;  // left edge at screen width - 155
constexpr int32_t PANEL_BOTTOM_OFFSET = 475; // top edge at screen height - 475
constexpr const char* ABOUT_MENU_TITLE = "&About";
constexpr const char* ABOUT_MENU_ITEM = "&About";

constexpr Rect DISTANCE_SLIDER_RECT = rect_at(3, 10, 135, 23);
constexpr int32_t DISTANCE_SLIDER_MIN = 1100;
constexpr int32_t DISTANCE_SLIDER_MAX = 3000;
constexpr int32_t DISTANCE_SLIDER_START = 1320;

constexpr Rect TURN_SLIDER_RECT = rect_at(3, 34, 135, 23);
constexpr int32_t TURN_SLIDER_MIN = 0;
constexpr int32_t TURN_SLIDER_MAX = 31416;
constexpr int32_t TURN_SLIDER_START = 15708;
constexpr int32_t TURN_SIDE_LIMIT = 15708; // above it the right half curls

constexpr Rect AUTO_BUTTON_RECT = rect_at(39, 68, 63, 21);
constexpr const char* AUTO_BUTTON_TEXT = "Auto";

// Below the panel's client area, so never seen; ids 700 and 701 each occur twice and
// only the first field (the hit field) is ever written.
struct EditFieldSpec {
    Rect client;
    int32_t control_id;
};
constexpr EditFieldSpec EDIT_FIELDS[4] = {{rect_at(5, 225, 60, 20), 700},
                                          {rect_at(5, 250, 60, 20), 701},
                                          {rect_at(75, 225, 60, 20), 700},
                                          {rect_at(75, 250, 60, 20), 701}};

// The overlay asked for on every screen size.
constexpr Rect OVERLAY_REQUEST = rect_at(0, 0, 1024, 768);

PanelSpec panel_spec(ScreenSize screen);

// The panel window for this screen, its two sliders and the Auto button, in that
// order, as start-up makes them (the edit fields come later, after the overlay).
void create_panel_and_controls(Port& port);
// The panel's four edit fields.
void create_edit_fields(Port& port);

// The turn slider's position into turn_angle and turn_side: the side is chosen from
// the position, then positions past the wrap limit show a flat page.
void apply_turn_slider(ViewState& view, int32_t position);

} // namespace zembrik
