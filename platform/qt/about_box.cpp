#include "platform/qt/about_box.h"

#include "platform/qt/window_hints.h"
#include "port/control_conventions.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <iterator>

namespace zembrik::qt {
namespace {

QFont about_font(const AboutBoxSpec& spec) {
    QFont font;
    // The named face where installed, else a close serif.
    font.setFamilies({QString::fromUtf8(spec.font_name), QStringLiteral("Roboto Slab"),
                      QStringLiteral("DejaVu Serif"), QStringLiteral("serif")});
    font.setStyleHint(QFont::Serif);
    font.setPointSize(spec.font_points > 0 ? spec.font_points : 12);
    return font;
}

void add_lines(QVBoxLayout& column, const char* const* lines, std::size_t count, QWidget* box) {
    for (std::size_t i = 0; i < count; ++i) {
        auto* label = new QLabel(QString::fromUtf8(lines[i] != nullptr ? lines[i] : ""), box);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        column.addWidget(label);
    }
}

} // namespace

AboutBox::AboutBox(EventLink& link, const AboutBoxSpec& spec, const QIcon& icon, QWidget* owner)
    : QDialog(owner, Qt::Dialog | title_flags(TitleBoxes::none)), link_(link) {
    setWindowTitle(QString::fromUtf8(spec.caption));
    setModal(true);
    const QFont font = about_font(spec);
    setFont(font);
    const int line = QFontMetrics(font).height();

    // The icon at its own size in the top-left corner, the lines centred beside it:
    // who the program is, a line's gap, which edition; the button centred below.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(line / 2, line / 2, line / 2, line / 2);
    grid->setHorizontalSpacing(line / 2);
    auto* icon_label = new QLabel(this);
    icon_label->setPixmap(icon.pixmap(32, 32));
    grid->addWidget(icon_label, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    add_lines(*column, spec.identity, std::size(spec.identity), this);
    column->addSpacing(line * 3 / 4);
    add_lines(*column, spec.edition, std::size(spec.edition), this);
    grid->addLayout(column, 0, 1);
    // Balances the icon, so the lines are centred in the box.
    grid->setColumnMinimumWidth(2, 32);

    auto* button = new QPushButton(QString::fromUtf8(spec.close_text), this);
    grid->addWidget(button, 1, 0, 1, 3, Qt::AlignHCenter);
    // Focused, the button takes Enter as a dialog's focused push button does.
    button->setAutoDefault(true);
    button->setFocus();
    button_ = button;
    const char letter = mnemonic_of(spec.close_text);
    mnemonic_key_ = letter != '\0' ? QChar(letter).toUpper().unicode() : 0;
    QObject::connect(button, &QPushButton::clicked, this,
                     [this] { ask_close(AboutClose::button); });
    grid->setSizeConstraint(QLayout::SetFixedSize);

    // A caption alone: no minimise, maximise or close box.
    ask_for_tool_frame(*this, true);

    // Centred in the work area of the screen it opens on.
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        QRect frame(QPoint(0, 0), sizeHint());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    // In a dialog a control's mnemonic letter works without Alt too, while the focus is
    // on a control that takes no typing, as the button is. With Alt, Qt's shortcut
    // usually takes the key before it gets here.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool plain = modifiers == Qt::NoModifier || modifiers == Qt::AltModifier;
    if (plain && mnemonic_key_ != 0 && mnemonic_key_ == event->key()) {
        button_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutBox::reject() {
    ask_close(AboutClose::cancel);
}

void AboutBox::closeEvent(QCloseEvent* event) {
    ask_close(AboutClose::window);
    // Closed only if the application ended the box while handling the request.
    if (isVisible())
        event->ignore();
    else
        event->accept();
}

} // namespace zembrik::qt
