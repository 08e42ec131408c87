#pragma once
// The boxes a window's title bar offers, asked of the window manager.
#include <QtCore/qnamespace.h>

class QWidget;

namespace zembrik::qt {

enum class TitleBoxes { close_only, none };

// Qt window flags for a top-level window with a title bar and the given boxes: no
// minimise or maximise box either way. They become the Motif hints.
Qt::WindowFlags title_flags(TitleBoxes boxes);

// The rest of the request, for window managers that draw minimise and maximise on
// every normal window and dialog whatever the Motif hints say (openbox among them):
// the window is a torn-off tool window, which they frame with a close box alone.
// Call it on a top-level window before it is first shown; without X11, it does nothing.
void ask_for_tool_frame(QWidget& window, bool dialog);

// For a frameless window that only shows pictures (the overlay): a utility window
// kept off the taskbar and the pager, which the window manager never gives the focus
// (no WM_TAKE_FOCUS; the widget's Qt::WindowDoesNotAcceptFocus clears the input hint).
// Call it before the window is first shown; without X11, it does nothing.
void ask_for_passive_window(QWidget& window);

} // namespace zembrik::qt
