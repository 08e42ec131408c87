#pragma once
// The About box: its texts and which of its commands close it.
#include "platform/port.h"

#include <cstdint>

namespace zembrik {

constexpr const char* ABOUT_CAPTION = "About The Zembrik";
constexpr const char* ABOUT_FONT = "Rockwell";
constexpr int32_t ABOUT_FONT_POINTS = 12;
constexpr const char* ABOUT_BUTTON_TEXT = "C&lose";

struct AboutState {
    int32_t open = 0; // 1 while the modal box runs
};

AboutBoxSpec about_box_spec();

// A click (notification 0) on id 3872 or 3873 closes the box; every other command,
// Esc included, does nothing.
bool about_command_closes(int32_t notification, int32_t control_id);

} // namespace zembrik
