#pragma once
// The About box: its texts and which of its commands close it.
#include "port/port.h"

#include <cstdint>

namespace zembrik {

constexpr const char* ABOUT_CAPTION = "About The Zembrik";
constexpr const char* ABOUT_FONT = "Rockwell";
constexpr int32_t ABOUT_FONT_POINTS = 12;
constexpr const char* ABOUT_BUTTON_TEXT = "C&lose";

// The template's layout in dialog units, the one source both adapters read.
constexpr Rect ABOUT_BOX_RECT = rect_at(10, 10, 160, 68);
constexpr Rect ABOUT_ICON_RECT = rect_at(4, 4, 21, 20);
constexpr Rect ABOUT_LINE_RECTS[5] = {rect_at(25, 4, 120, 8), rect_at(25, 12, 120, 8),
                                      rect_at(25, 20, 120, 8), rect_at(25, 34, 120, 8),
                                      rect_at(25, 42, 120, 8)};
constexpr Rect ABOUT_BUTTON_RECT = rect_at(60, 52, 40, 13);

struct AboutState {
    int32_t open = 0; // 1 while the modal box runs
};

AboutBoxSpec about_box_spec();

// A click (notification 0) on id 3872 or 3873 closes the box; every other command,
// Esc included, does nothing.
bool about_command_closes(int32_t notification, int32_t control_id);

} // namespace zembrik
