#pragma once
// A horizontal slider that behaves as the trackbar it stands for (port/control_conventions.h):
// its keys move it as a horizontal trackbar's do, its page is a fifth of its range, and
// it reports every user action, including one that leaves the position where it was
// (a click on the thumb, Home at the start), and the end of each.
#include "port/control_conventions.h"

#include <QSlider>

#include <functional>

namespace zembrik::qt {

class Trackbar final : public QSlider {
  public:
    // on_action runs after each action (a step, a page, a move of the thumb, an end)
    // with what it was, and with SliderAction::end after each release of the mouse or
    // of a key that moves the thumb, as a trackbar's scroll message follows each of
    // those. Setting the value from code reports nothing.
    Trackbar(QWidget* parent, std::function<void(zembrik::SliderAction)> on_action);

    // The range, with the page that goes with it.
    void set_range(int32_t minimum, int32_t maximum);

    // Where the thumb is, also in the middle of an action (before Qt hands the
    // position on as the value).
    int position() const { return sliderPosition(); }

    // The Qt key of a trackbar key.
    static int qt_key(zembrik::SliderKey key);

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    void report(zembrik::SliderAction action) {
        if (on_action_) on_action_(action);
    }
    std::function<void(zembrik::SliderAction)> on_action_;
};

} // namespace zembrik::qt
