/*
 * Builds the About box's texts as a plain value for the port to show, and decides which close
 * requests may end the box.
 */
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
    spec.identity[0] = "Zembrik Publication";
    spec.identity[1] = "A page afloat in 3D";
    spec.identity[2] = "Tallowmere";
    // Adjacent literals join at compile time, so the macro must expand to a quoted string.
    spec.edition[0] = "Version " ZEMBRIK_VERSION;
    spec.edition[1] = "2026";
    spec.close_text = ABOUT_BUTTON_TEXT;
    return spec;
}

bool about_request_closes(AboutClose how) {
    return how == AboutClose::button || how == AboutClose::window;
}

} // namespace zembrik
