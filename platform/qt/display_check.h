#pragma once
// Whether an X server answers: Qt's own start ends the program with an abort when none
// does, so the viewer asks first and says so itself.

namespace zembrik::qt {

// display_name as $DISPLAY holds it (null or empty: $DISPLAY itself).
bool x_display_answers(const char* display_name);

} // namespace zembrik::qt
