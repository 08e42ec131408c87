#include "platform/qt/overlay_window.h"

#include "platform/qt/pixels.h"
#include "platform/qt/window_hints.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>

#include <utility>

namespace zembrik::qt {

OverlayWindow::OverlayWindow(EventLink& link, const QImage& first_picture,
                             std::function<void()> on_closed)
    // Never focused by the window manager: window managers lift a focused, undecorated,
    // screen-sized window above every layer, which would bury the topmost panel on a
    // 1024 x 768 screen. The keyboard stays with the panel. A plain window, not a
    // Qt::Tool: Qt makes a tool window transient for the whole program, and a window
    // manager stacks such a window above every window of the program, the panel too.
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
      link_(link), first_picture_(first_picture), on_closed_(std::move(on_closed)) {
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

bool OverlayWindow::store_ready() {
    const QBackingStore* store = backingStore();
    const QWindow* window = windowHandle();
    return store != nullptr && window != nullptr && window->isExposed() && store->size() == size();
}

QImage* OverlayWindow::store_image() {
    QPaintDevice* device = backingStore()->paintDevice();
    auto* image = device != nullptr && device->devType() == QInternal::Image
                      ? static_cast<QImage*>(device)
                      : nullptr;
    const bool usable = image != nullptr && image->size() == size() &&
                        image->devicePixelRatio() == 1.0 && takes_surface_pixels(*image);
    return usable ? image : nullptr;
}

QRect OverlayWindow::present(const DrawSurface& frame, int32_t width, int32_t height, Rect part,
                             bool compare) {
    // Inside a paint event of the store, Qt has begun painting it and shows the event's
    // region when the event ends; anywhere else the store is begun and ended here (the
    // beginning waits until the server has read what it was given last).
    QBackingStore* store = backingStore();
    QImage* target = nullptr;
    bool began = false;
    if (painting_store_) {
        target = store_image();
    } else if (own_picture_.isNull() && store_ready()) {
        const Rect inside = clipped_to(part, this->width(), this->height());
        store->beginPaint(QRegion(inside.left, inside.top, inside.width(), inside.height()));
        began = true;
        target = store_image();
    }
    if (target == nullptr && (began || painting_store_ || !own_picture_.isNull())) {
        // A store of another kind: frames go into a picture that paint events draw.
        if (own_picture_.isNull())
            own_picture_ = first_picture_.convertToFormat(QImage::Format_RGB32);
        target = &own_picture_;
    }
    QRect written;
    if (target != nullptr) {
        written = compare ? update_image_from_surface(frame, width, height, part, *target)
                          : copy_surface_to_image(frame, width, height, part, *target);
        if (target != &own_picture_) frame_in_store_ = true;
    }
    if (began) store->endPaint();
    unshown_ |= written;
    return written;
}

void OverlayWindow::show_changed() {
    if (unshown_.isEmpty()) return;
    if (!own_picture_.isNull()) {
        showing_changed_ = true;
        repaint(unshown_); // synchronous: painted and flushed before this returns
        showing_changed_ = false;
    } else if (store_ready()) {
        // What the store holds goes to the screen as it is: no paint event, no painter.
        backingStore()->flush(QRegion(unshown_), windowHandle());
    }
    unshown_ = QRect();
}

void OverlayWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // A paint of the window (not a grab into a pixmap) paints the store; where the store
    // takes frames, the frame the application composes goes straight in.
    const QPaintEngine* engine = painter.paintEngine();
    QBackingStore* store = backingStore();
    const bool to_window =
        engine != nullptr && store != nullptr && engine->paintDevice() == store->paintDevice();
    const bool on_store = to_window && own_picture_.isNull() && store_image() != nullptr;
    painting_store_ = on_store;
    // A paint the program did not ask for (an expose) composes a complete frame too.
    if (!showing_changed_ && link_.events != nullptr) link_.events->on_overlay_paint();
    painting_store_ = false;
    // What an expose painted over the whole window needs no second showing.
    if (to_window && !showing_changed_ && event->region() == QRegion(rect())) unshown_ = QRect();
    if (on_store && frame_in_store_) return; // Qt shows the store's pixels as they are
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.setClipRegion(event->region());
    if (!own_picture_.isNull()) {
        painter.drawImage(0, 0, own_picture_);
    } else if (!frame_in_store_) {
        painter.drawImage(0, 0, first_picture_);
    } else {
        // A grab: the store holds what the window shows.
        QBackingStore* shown_store = backingStore();
        shown_store->beginPaint(event->region());
        if (const QImage* shown = store_image()) painter.drawImage(0, 0, *shown);
        shown_store->endPaint();
    }
}

void OverlayWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    frame_in_store_ = false; // a store of a new size holds nothing yet
}

} // namespace zembrik::qt
