#pragma once
// The borderless overlay. It never paints a background of its own: every paint asks
// the application for a frame and then shows the last presented one, which before the
// first frame is the desktop snapshot itself.
#include "platform/qt/event_link.h"

#include <QImage>
#include <QWidget>

namespace zembrik::qt {

class OverlayWindow final : public QWidget {
  public:
    OverlayWindow(EventLink& link, const QImage& first_picture);

    // The persistent picture present() writes into and paintEvent shows.
    QImage& picture() { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    EventLink& link_;
    QImage picture_;
};

} // namespace zembrik::qt
