#include "platform/qt/overlay_window.h"

#include "platform/qt/window_hints.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <cstring>

namespace zembrik::qt {

OverlayWindow::OverlayWindow(EventLink& link, const QImage& first_picture,
                             std::function<void()> on_closed)
    // Never focused by the window manager: window managers lift a focused, undecorated,
    // screen-sized window above every layer, which would bury the topmost panel on a
    // 1024 x 768 screen. The keyboard stays with the panel. A plain window, not a
    // Qt::Tool: Qt makes a tool window transient for the whole program, and a window
    // manager stacks such a window above every window of the program, the panel too.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      link_(link), picture_(first_picture.copy()), on_closed_(std::move(on_closed)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setCursor(Qt::ArrowCursor);
    setWindowTitle(QString());
    ask_for_passive_window(*this);
}

void OverlayWindow::closeEvent(QCloseEvent* event) {
    // Closed by the window manager: the program ends as when the panel is closed.
    event->ignore();
    if (on_closed_) on_closed_();
}

void OverlayWindow::show_changed() {
    if (unshown_.isEmpty()) return;
    if (!show_in_backing_store(unshown_)) {
        showing_changed_ = true;
        repaint(unshown_); // synchronous: painted and flushed before this returns
        showing_changed_ = false;
    }
    unshown_ = QRect();
}

namespace {

// Formats whose words are those of Format_RGB32 where every pixel is opaque.
bool same_words_as_picture(const QImage& image) {
    const QImage::Format f = image.format();
    return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
           f == QImage::Format_ARGB32_Premultiplied;
}

} // namespace

bool OverlayWindow::show_in_backing_store(const QRect& part) {
    // The widget's own repaint would run a paint event and draw the picture with a
    // painter: a second pass through Qt, per frame, for what is a copy of rows.
    QBackingStore* store = backingStore();
    QWindow* window = windowHandle();
    if (store == nullptr || window == nullptr || !window->isExposed() ||
        store->size() != picture_.size() || !picture_.rect().contains(part))
        return false;
    const QRegion region(part);
    store->beginPaint(region); // waits until the server has read what it was given last
    QPaintDevice* device = store->paintDevice();
    auto* image = device != nullptr && device->devType() == QInternal::Image
                      ? static_cast<QImage*>(device)
                      : nullptr;
    const bool usable = image != nullptr && image->size() == picture_.size() &&
                        image->devicePixelRatio() == 1.0 && same_words_as_picture(*image);
    if (usable) {
        const auto bytes = static_cast<std::size_t>(part.width()) * 4;
        const auto left = static_cast<std::size_t>(part.left()) * 4;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(image->scanLine(y) + left, picture_.constScanLine(y) + left, bytes);
    }
    store->endPaint();
    if (usable) store->flush(region, window);
    return usable;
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
