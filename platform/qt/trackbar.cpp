#include "platform/qt/trackbar.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zembrik::qt {
namespace {

// The action of each key on a horizontal trackbar, or none for other keys. Qt's own
// slider raises the value with Up and Page Up, a trackbar lowers it.
QAbstractSlider::SliderAction key_action(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        return QAbstractSlider::SliderSingleStepSub;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return QAbstractSlider::SliderSingleStepAdd;
    case Qt::Key_PageUp:
        return QAbstractSlider::SliderPageStepSub;
    case Qt::Key_PageDown:
        return QAbstractSlider::SliderPageStepAdd;
    case Qt::Key_Home:
        return QAbstractSlider::SliderToMinimum;
    case Qt::Key_End:
        return QAbstractSlider::SliderToMaximum;
    default:
        return QAbstractSlider::SliderNoAction;
    }
}

} // namespace

Trackbar::Trackbar(QWidget* parent, std::function<void()> on_action)
    : QSlider(Qt::Horizontal, parent), on_action_(std::move(on_action)) {
    QObject::connect(this, &QAbstractSlider::actionTriggered, this, [this](int) {
        if (on_action_) on_action_();
    });
}

void Trackbar::mouseReleaseEvent(QMouseEvent* event) {
    QSlider::mouseReleaseEvent(event);
    // The end of a drag or of a click, on the thumb or the groove; a click on the
    // thumb that moved nothing reports here only.
    if (event->button() == Qt::LeftButton && on_action_) on_action_();
}

void Trackbar::keyPressEvent(QKeyEvent* event) {
    const SliderAction action = key_action(event->key());
    if (action == SliderNoAction || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(action); // reports through actionTriggered, also at an end
    event->accept();
}

void Trackbar::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    const bool moving_key = key_action(event->key()) != SliderNoAction;
    if (!event->isAutoRepeat() && moving_key && on_action_) on_action_();
}

} // namespace zembrik::qt
