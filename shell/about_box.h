#pragma once
// The About box: what it says, and which requests close it.
#include "port/port.h"

#include <cstdint>

namespace zembrik {

constexpr const char* ABOUT_CAPTION = "About The Zembrik";
constexpr const char* ABOUT_FONT = "Rockwell";
constexpr int32_t ABOUT_FONT_POINTS = 12;
constexpr const char* ABOUT_BUTTON_TEXT = "C&lose";

struct AboutState {
    bool open = false; // while the modal box runs
};

AboutBoxSpec about_box_spec();

// The button and the window's close close the box; Esc deliberately does not.
bool about_request_closes(AboutClose how);

} // namespace zembrik
