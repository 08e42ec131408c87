/*
 * Turns mouse and key input on a Qt slider into the SliderAction reports of a trackbar. A key
 * press is looked up in SLIDER_KEYS and run as a Qt action; the actionTriggered signal then brings
 * it back through our_action to the callback, the same path that mouse actions take. Releases of
 * the left button or of a listed key are reported separately, as an end.
 */
#include "platform/qt/trackbar.h"

#include "port/control_conventions.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace zembrik::qt {
namespace {

// The trackbar rule of a Qt key, or none for other keys.
const SliderKeyRule* rule_of(int key) {
    for (const SliderKeyRule& rule : SLIDER_KEYS)
        if (Trackbar::qt_key(rule.key) == key) return &rule;
    return nullptr;
}

// The sign of the direction picks the Sub or Add form: a page_step with direction -1 becomes
// SliderPageStepSub. The jumps to either end ignore it.
QAbstractSlider::SliderAction qt_action(const SliderKeyRule& rule) {
    const bool down = rule.direction < 0;
    switch (rule.action) {
    case SliderAction::line_step:
        return down ? QAbstractSlider::SliderSingleStepSub : QAbstractSlider::SliderSingleStepAdd;
    case SliderAction::page_step:
        return down ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd;
    case SliderAction::to_start:
        return QAbstractSlider::SliderToMinimum;
    case SliderAction::to_end:
        return QAbstractSlider::SliderToMaximum;
    default:
        return QAbstractSlider::SliderNoAction;
    }
}

// Add and Sub fold into one action, so the callback learns the direction only from the slider's
// position.
SliderAction our_action(int qt) {
    switch (qt) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub:
        return SliderAction::line_step;
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
        return SliderAction::page_step;
    case QAbstractSlider::SliderToMinimum:
        return SliderAction::to_start;
    case QAbstractSlider::SliderToMaximum:
        return SliderAction::to_end;
    case QAbstractSlider::SliderMove:
        return SliderAction::thumb_track;
    default:
        return SliderAction::end;
    }
}

} // namespace

int Trackbar::qt_key(zembrik::SliderKey key) {
    switch (key) {
    case SliderKey::left:
        return Qt::Key_Left;
    case SliderKey::right:
        return Qt::Key_Right;
    case SliderKey::up:
        return Qt::Key_Up;
    case SliderKey::down:
        return Qt::Key_Down;
    case SliderKey::page_up:
        return Qt::Key_PageUp;
    case SliderKey::page_down:
        return Qt::Key_PageDown;
    case SliderKey::home:
        return Qt::Key_Home;
    case SliderKey::end:
        return Qt::Key_End;
    }
    return 0;
}

Trackbar::Trackbar(QWidget* parent, std::function<void(zembrik::SliderAction)> on_action)
    : QSlider(Qt::Horizontal, parent), on_action_(std::move(on_action)) {
    setSingleStep(SLIDER_LINE_STEP);
    QObject::connect(this, &QAbstractSlider::actionTriggered, this,
                     [this](int action) { report(our_action(action)); });
}

// setRange leaves the page step as it was, so both must be set together.
void Trackbar::set_range(int32_t minimum, int32_t maximum) {
    setRange(minimum, maximum);
    setPageStep(slider_page_step(minimum, maximum));
}

void Trackbar::mouseReleaseEvent(QMouseEvent* event) {
    // Qt finishes the drag first, so any last move is reported before the end.
    QSlider::mouseReleaseEvent(event);
    // The end of a drag or of a click, on the thumb or the groove; a click on the
    // thumb that moved nothing reports here only.
    if (event->button() == Qt::LeftButton) report(zembrik::SliderAction::end);
}

void Trackbar::keyPressEvent(QKeyEvent* event) {
    const SliderKeyRule* rule = rule_of(event->key());
    // Keypad arrows carry KeypadModifier and still count as plain keys; with Ctrl or Shift held,
    // the key goes to QSlider instead.
    if (rule == nullptr || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QSlider::keyPressEvent(event);
        return;
    }
    triggerAction(qt_action(*rule)); // reports through actionTriggered, also at an end
    event->accept();
}

void Trackbar::keyReleaseEvent(QKeyEvent* event) {
    QSlider::keyReleaseEvent(event);
    // A held key can send auto-repeat releases; only the real one ends the action.
    if (!event->isAutoRepeat() && rule_of(event->key()) != nullptr)
        report(zembrik::SliderAction::end);
}

} // namespace zembrik::qt
