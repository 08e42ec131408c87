#include "platform/qt/about_box.h"

#include "platform/qt/window_hints.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <iterator>

namespace zembrik::qt {
namespace {

// Dialog units: a quarter of the font's average character width across, an eighth of
// its height down.
struct DialogUnits {
    int base_x = 0, base_y = 0;
    QRect map(const Rect& r) const {
        return {r.left * base_x / 4, r.top * base_y / 8, r.width() * base_x / 4,
                r.height() * base_y / 8};
    }
};

DialogUnits dialog_units(const QFont& font) {
    const QFontMetrics metrics(font);
    const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    const int average = (metrics.horizontalAdvance(alphabet) / 26 + 1) / 2;
    return {average > 0 ? average : 1, metrics.height() > 0 ? metrics.height() : 1};
}

QFont about_font(const AboutBoxSpec& spec) {
    QFont font;
    // The named face where installed, else a close serif.
    font.setFamilies({QString::fromUtf8(spec.font_name), QStringLiteral("Roboto Slab"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(spec.font_points > 0 ? spec.font_points : 12);
    return font;
}

} // namespace

AboutBox::AboutBox(EventLink& link, const AboutBoxSpec& spec, const QIcon& icon, QWidget* owner)
    : QDialog(owner, Qt::Dialog | title_flags(TitleBoxes::none)), link_(link) {
    setWindowTitle(QString::fromUtf8(spec.caption));
    setModal(true);
    const QFont font = about_font(spec);
    setFont(font);
    const DialogUnits units = dialog_units(font);
    setFixedSize(units.map(spec.box).size());

    auto* icon_label = new QLabel(this);
    const QRect icon_rect = units.map(spec.icon);
    icon_label->setGeometry(icon_rect.x(), icon_rect.y(), 32, 32); // an icon keeps its size
    icon_label->setPixmap(icon.pixmap(32, 32));

    for (std::size_t i = 0; i < std::size(spec.lines); ++i) {
        auto* label = new QLabel(QString::fromUtf8(spec.lines[i] ? spec.lines[i] : ""), this);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setGeometry(units.map(spec.line_rects[i]));
    }

    auto* button = new QPushButton(QString::fromUtf8(spec.button_text), this);
    button->setGeometry(units.map(spec.button));
    // Focused, the button takes Enter as a dialog's focused push button does.
    button->setAutoDefault(true);
    button->setFocus();
    button_ = button;
    const int32_t id = spec.button_id;
    QObject::connect(button, &QPushButton::clicked, this, [this, id] {
        if (link_.events != nullptr) link_.events->on_about_command(0, id);
    });

    // A caption alone: no minimise, maximise or close box.
    ask_for_tool_frame(*this, true);

    // Centred in the work area of the screen it opens on.
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame(QPoint(0, 0), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // In a dialog a control's mnemonic letter works without Alt too, while the focus is
    // on a control that takes no typing, as the button is. With Alt, Qt's shortcut
    // usually takes the key before it gets here.
    const QKeySequence mnemonic = QKeySequence::mnemonic(button_->text());
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::AltModifier;
    if (plain && !mnemonic.isEmpty() && static_cast<int>(mnemonic[0].key()) == event->key()) {
        button_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutBox::reject() {
    if (link_.events != nullptr) link_.events->on_about_command(0, ABOUT_CANCEL_ID);
}

void AboutBox::closeEvent(QCloseEvent* event) {
    if (link_.events != nullptr) link_.events->on_about_close();
    // Closed only if the application ended the box while handling the request.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

} // namespace zembrik::qt
