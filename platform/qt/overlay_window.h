#pragma once
// The borderless overlay. It never paints a background of its own: every paint asks
// the application for a frame and then shows the last presented one, which before the
// first frame is the desktop snapshot itself.
#include "platform/qt/event_link.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

namespace zembrik::qt {

class OverlayWindow final : public QWidget {
  public:
    // on_closed runs when the window manager asks the overlay to close.
    OverlayWindow(EventLink& link, const QImage& first_picture, std::function<void()> on_closed);

    // The persistent picture present() writes into and paintEvent shows.
    QImage& picture() { return picture_; }
    // Part of the picture now differs from what the window last showed.
    void picture_changed(const QRect& part) { unshown_ |= part; }
    // Shows the changed part of the picture at once, without asking for a new frame,
    // and only that part: the rest of the window already shows the same pixels.
    void show_changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // Copies `part` of the picture straight into the window's backing store and flushes
    // it, without a paint event or a painter; false (nothing shown) where the store is
    // not a plain 32-bit image of the picture's size on an exposed window.
    bool show_in_backing_store(const QRect& part);

    EventLink& link_;
    QImage picture_;
    QRect unshown_;
    bool showing_changed_ = false; // in show_changed: the frame is already in the picture
    std::function<void()> on_closed_;
};

} // namespace zembrik::qt
