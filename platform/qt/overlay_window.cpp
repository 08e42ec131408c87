#include "platform/qt/overlay_window.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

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

void OverlayWindow::show_changed() {
    if (unshown_.isEmpty()) return;
    showing_changed_ = true;
    repaint(unshown_); // synchronous: painted and flushed before this returns
    showing_changed_ = false;
    unshown_ = QRect();
}

void OverlayWindow::paintEvent(QPaintEvent* event) {
    // A paint the program did not ask for (an expose) composes a complete frame too.
    if (!showing_changed_ && link_.events != nullptr) link_.events->on_overlay_paint();
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(event->region());
    painter.drawImage(0, 0, picture_);
    // What an expose painted over the whole window needs no second showing.
    if (!showing_changed_ && event->region() == QRegion(rect())) unshown_ = QRect();
}

} // namespace zembrik::qt
