/*
 * Builds the control panel through the port from the layout constants, and turns the turn slider's
 * position into the view's angle and side.
 */
#include "shell/control_panel.h"

namespace zembrik {

PanelSpec panel_spec(ScreenSize screen) {
    PanelSpec spec;
    spec.caption = PANEL_CAPTION;
    // On a 1024 x 768 screen the panel's corner is at 869, 293; a screen lower than 475 puts its
    // top above the edge.
    spec.outer = rect_at(screen.width - PANEL_RIGHT_OFFSET, screen.height - PANEL_BOTTOM_OFFSET,
                         PANEL_OUTER_WIDTH, PANEL_OUTER_HEIGHT);
    spec.menu_title = ABOUT_MENU_TITLE;
    spec.menu_item = ABOUT_MENU_ITEM;
    spec.menu_command = ABOUT_COMMAND;
    return spec;
}

void create_panel_and_controls(Port& port) {
    port.create_panel(panel_spec(port.screen_size()));
    port.create_slider(SliderRole::distance, DISTANCE_SLIDER_RECT, DISTANCE_SLIDER_MIN,
                       DISTANCE_SLIDER_MAX, DISTANCE_SLIDER_START);
    port.create_slider(SliderRole::turn, TURN_SLIDER_RECT, TURN_SLIDER_MIN, TURN_SLIDER_MAX,
                       TURN_SLIDER_START);
    port.create_button(AUTO_BUTTON_RECT, AUTO_BUTTON_ID, AUTO_BUTTON_TEXT);
}

void create_edit_fields(Port& port) {
    for (const EditFieldSpec& field : EDIT_FIELDS)
        port.create_edit_field(field.client, field.control_id);
}

void apply_turn_slider(ViewState& view, int32_t position) {
    view.turn_angle = position;
    // The side is taken before the angle can be reset, so a position past the limit stays on the
    // right.
    view.turn_side = view.turn_angle > TURN_SIDE_LIMIT ? TurnSide::right : TurnSide::left;
    // As unsigned, a negative angle becomes huge, so one comparison catches both ends.
    if (static_cast<uint32_t>(view.turn_angle) > static_cast<uint32_t>(MAX_TURN_ANGLE))
        view.turn_angle = 0;
}

} // namespace zembrik
