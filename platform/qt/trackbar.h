#pragma once
// A horizontal slider that behaves as the trackbar it stands for: it reports every
// user action, including one that leaves the position where it was (a click on the
// thumb, Home at the start), and its keys move it as a horizontal trackbar's do.
#include <QSlider>

#include <functional>

namespace zembrik::qt {

class Trackbar final : public QSlider {
  public:
    // on_action runs after each action (a step, a page, a move of the thumb, an end)
    // and after each release of the mouse or of a key that moves the thumb, as a
    // trackbar's scroll message follows each of those. Setting the value from code
    // reports nothing.
    Trackbar(QWidget* parent, std::function<void()> on_action);

    // Where the thumb is, also in the middle of an action (before Qt hands the
    // position on as the value).
    int position() const { return sliderPosition(); }

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    std::function<void()> on_action_;
};

} // namespace zembrik::qt
