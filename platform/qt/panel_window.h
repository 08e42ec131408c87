#pragma once
// The control panel: a fixed-size, always-on-top window with a menu bar and a client
// area that holds the controls and reports its mouse messages in client pixels.
#include "platform/qt/event_link.h"

#include <QWidget>

#include <functional>

class QMenuBar;

namespace zembrik::qt {

// The area below the menu bar: the parent of every control, the receiver of the
// panel's mouse messages (also while it holds the mouse grab) and of its paints.
class PanelClient final : public QWidget {
  public:
    PanelClient(EventLink& link, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void report(MouseMessage message, const QMouseEvent& event);
    EventLink& link_;
};

class PanelWindow final : public QWidget {
  public:
    PanelWindow(EventLink& link, const PanelSpec& spec, const QIcon& icon,
                std::function<void()> on_closed);

    PanelClient& client() { return *client_; }
    // Shows the window with its frame (as the window manager draws it) on `outer`.
    void show_at_outer();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Once the window manager has framed the window, shrinks the client so that the
    // frame, not the client, has the requested outer size and place. Only while the
    // window is being placed: afterwards the user may move it where they like.
    void fit_frame();

    Rect outer_;
    QMargins applied_margins_;
    bool placing_ = false;
    int fits_left_ = 6; // a window manager that keeps moving the frame is not chased
    QMenuBar* menu_bar_ = nullptr;
    PanelClient* client_ = nullptr;
    std::function<void()> on_closed_;
};

} // namespace zembrik::qt
