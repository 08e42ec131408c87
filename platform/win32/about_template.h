#pragma once
// The About box as a Win32 dialog template (resource ABOUT_DIALOG_ID): its controls in
// dialog units of its font (a quarter of the average character width across, an eighth
// of the character height down) and the ids of its button, one source for the resource
// script generator, the port's dialog procedure and the tests.
#include "port/port.h"

#include <cstdint>

namespace zembrik::win32 {

constexpr Rect ABOUT_BOX_RECT = rect_at(10, 10, 160, 68); // DS_CENTER decides where it opens
constexpr Rect ABOUT_ICON_RECT = rect_at(4, 4, 21, 20);   // the icon keeps its own size
// Rows 2 to 6 of the template, top to bottom: the three identity lines, a gap, the two
// edition lines.
constexpr int32_t ABOUT_LINE_COUNT = 5;
constexpr Rect ABOUT_LINE_RECTS[ABOUT_LINE_COUNT] = {
    rect_at(25, 4, 120, 8), rect_at(25, 12, 120, 8), rect_at(25, 20, 120, 8),
    rect_at(25, 34, 120, 8), rect_at(25, 42, 120, 8)};
constexpr Rect ABOUT_BUTTON_RECT = rect_at(60, 52, 40, 13);

constexpr int32_t ABOUT_CLOSE_ID = 3872; // the button
constexpr int32_t ABOUT_CLOSE_ALT_ID =
    3873; // a click with this id closes too, though no control has it

// The text of template row 2 + i.
inline const char* about_line(const AboutBoxSpec& spec, int32_t i) {
    return i < 3 ? spec.identity[i] : spec.edition[i - 3];
}

} // namespace zembrik::win32
