#include "platform/qt/overlay_window.h"

#include <QPaintEvent>
#include <QPainter>

namespace zembrik::qt {

OverlayWindow::OverlayWindow(EventLink& link, const QImage& first_picture)
    // Never focused by the window manager: window managers lift a focused, undecorated,
    // screen-sized window above every layer, which would bury the topmost panel on a
    // 1024 x 768 screen. The keyboard stays with the panel.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      link_(link), picture_(first_picture.copy()) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QString());
}

void OverlayWindow::paintEvent(QPaintEvent* event) {
    // A paint the program did not ask for (an expose) composes a complete frame too.
    if (link_.events != nullptr) link_.events->on_overlay_paint();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, picture_);
}

} // namespace zembrik::qt
