#include "platform/qt/display_check.h"

#include <xcb/xcb.h>

namespace zembrik::qt {

bool x_display_answers(const char* display_name) {
    if (display_name != nullptr && *display_name == '\0') display_name = nullptr;
    xcb_connection_t* connection = xcb_connect(display_name, nullptr);
    // xcb_connect never returns null: a failed connection is an object in an error state.
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

} // namespace zembrik::qt
