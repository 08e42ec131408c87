#include "shell/about_box.h"

namespace zembrik {

#ifndef ZEMBRIK_VERSION
#error "ZEMBRIK_VERSION comes from the CMake project version"
#endif

AboutBoxSpec about_box_spec() {
    AboutBoxSpec spec;
    spec.caption = ABOUT_CAPTION;
    spec.font_name = ABOUT_FONT;
    spec.font_points = ABOUT_FONT_POINTS;
    spec.lines[0] = "Zembrik Publication";
    spec.lines[1] = "A page afloat in 3D";
    spec.lines[2] = "Tallowmere";
    spec.lines[3] = "Version " ZEMBRIK_VERSION;
    spec.lines[4] = "2026";
    spec.button_text = ABOUT_BUTTON_TEXT;
    spec.button_id = ABOUT_CLOSE_ID;
    spec.box = ABOUT_BOX_RECT;
    spec.icon = ABOUT_ICON_RECT;
    for (int i = 0; i < 5; ++i)
        spec.line_rects[i] = ABOUT_LINE_RECTS[i];
    spec.button = ABOUT_BUTTON_RECT;
    return spec;
}

bool about_command_closes(int32_t notification, int32_t control_id) {
    return notification == 0 && (control_id == ABOUT_CLOSE_ID || control_id == ABOUT_CLOSE_ALT_ID);
}

} // namespace zembrik
