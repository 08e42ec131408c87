#pragma once
// The borderless overlay. It never paints a background of its own: every paint asks
// the application for a frame and then shows the last presented one, which before the
// first frame is the desktop snapshot itself. Frames go straight into the window's
// backing store, which therefore holds what the window shows.
#include "platform/qt/event_link.h"
#include "render/draw_surface.h"
#include "vocabulary/vocabulary.h"

#include <QImage>
#include <QRect>
#include <QWidget>

#include <functional>

namespace zembrik::qt {

class OverlayWindow final : public QWidget {
  public:
    // `first_picture` (the desktop snapshot) is what the window shows until a frame is
    // written; it is shared, not copied. on_closed runs when the window manager asks the
    // overlay to close.
    OverlayWindow(EventLink& link, const QImage& first_picture, std::function<void()> on_closed);

    // Writes the frame's `part` straight into the window's backing store (or, where the
    // store is not a plain 32-bit image of the window, into a picture of our own), only
    // where it differs from what is there when `compare`; returns the rectangle written.
    // Nothing is written while the window is not exposed: its expose composes a frame.
    QRect present(const DrawSurface& frame, int32_t width, int32_t height, Rect part, bool compare);
    // Shows what present() wrote since the last showing, without asking for a new frame,
    // and only that: the rest of the window already shows the same pixels.
    void show_changed();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The backing store's image, between its beginPaint and endPaint, when frames can be
    // copied into it as they are: a 32-bit image of the window's size at one device
    // pixel a pixel. Null otherwise.
    QImage* store_image();
    // Whether the store can be painted at all now: created, sized and on the screen.
    bool store_ready();

    EventLink& link_;
    QImage first_picture_;
    QImage own_picture_;           // made only where the store cannot take frames
    QRect unshown_;                // written since the window last showed it
    bool showing_changed_ = false; // in show_changed: the frame is already written
    bool painting_store_ = false;  // in a paint event that paints the store's own image
    bool frame_in_store_ = false;  // the store holds a frame, not the snapshot
    std::function<void()> on_closed_;
};

} // namespace zembrik::qt
