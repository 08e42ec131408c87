#include "platform/qt/panel_window.h"

#include "platform/qt/window_hints.h"
#include "vocabulary/vocabulary.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace zembrik::qt {

namespace {

constexpr int FRAME_POLL_MS = 20;

} // namespace

PanelClient::PanelClient(EventLink& link, QWidget* parent) : QWidget(parent), link_(link) {
    // Moves without a button pressed are messages too.
    setMouseTracking(true);
    setAutoFillBackground(true);
    setCursor(Qt::ArrowCursor);
}

void PanelClient::paintEvent(QPaintEvent*) {
    if (link_.events != nullptr) link_.events->on_panel_paint();
}

void PanelClient::report(MouseMessage message, const QMouseEvent& event) {
    if (link_.events == nullptr) return;
    const QPoint p = event.position().toPoint();
    link_.events->on_panel_mouse(message, {p.x(), p.y()});
}

void PanelClient::mouseMoveEvent(QMouseEvent* event) {
    report(MouseMessage::move, *event);
}

void PanelClient::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        report(MouseMessage::left_down, *event);
    else if (event->button() == Qt::RightButton)
        report(MouseMessage::right_down, *event);
}

void PanelClient::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) report(MouseMessage::left_up, *event);
}

PanelWindow::PanelWindow(EventLink& link, const PanelSpec& spec, const QIcon& icon,
                         std::function<void()> on_closed)
    : QWidget(nullptr, Qt::Window | title_flags(TitleBoxes::close_only) | Qt::WindowStaysOnTopHint),
      outer_(spec.outer), on_closed_(std::move(on_closed)) {
    setWindowTitle(QString::fromUtf8(spec.caption));
    setWindowIcon(icon);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menu_bar_ = new QMenuBar(this);
    QMenu* menu = menu_bar_->addMenu(QString::fromUtf8(spec.menu_title));
    QAction* item = menu->addAction(QString::fromUtf8(spec.menu_item));
    const int32_t command = spec.menu_command;
    QObject::connect(item, &QAction::triggered, this, [&link, command] {
        if (link.events != nullptr) link.events->on_menu_command(command);
    });
    layout->setMenuBar(menu_bar_);
    client_ = new PanelClient(link, this);
    layout->addWidget(client_);

    // A caption and a close box: no minimise or maximise box.
    ask_for_tool_frame(*this, false);

    // Until the window manager tells its frame, assume none.
    setFixedSize(outer_.width(), outer_.height());
    move(outer_.left, outer_.top);
}

void PanelWindow::show_at_outer() {
    placing_ = true;
    show();
    // The frame is known only once the window manager has reparented the window, which
    // may take a few round trips, and not every window manager moves the window when it
    // frames it: look again every few milliseconds. After a while the placement is left
    // alone.
    auto* poll = new QTimer(this);
    QObject::connect(poll, &QTimer::timeout, this, [this, poll] {
        fit_frame();
        if (!placing_) poll->deleteLater();
    });
    poll->start(FRAME_POLL_MS);
    QTimer::singleShot(0, this, [this] { fit_frame(); });
    QTimer::singleShot(2000, this, [this] {
        fit_frame();
        placing_ = false;
    });
}

void PanelWindow::fit_frame() {
    if (!placing_ || fits_left_ == 0) return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(),
                           frame.right() - inner.right(), frame.bottom() - inner.bottom());
    const bool in_place = frame.topLeft() == QPoint(outer_.left, outer_.top);
    if (margins == applied_margins_ && in_place) {
        // A framed window in place is done; an unframed one may still get its frame.
        if (!margins.isNull()) placing_ = false;
        return;
    }
    --fits_left_;
    applied_margins_ = margins;
    const int w = outer_.width() - margins.left() - margins.right();
    const int h = outer_.height() - margins.top() - margins.bottom();
    if (w > 0 && h > 0) setFixedSize(w, h);
    move(outer_.left, outer_.top); // a window's position is that of its frame
}

void PanelWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) fit_frame();
}

void PanelWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (isVisible()) fit_frame();
}

void PanelWindow::closeEvent(QCloseEvent* event) {
    // The close box destroys the panel; the port decides what that means.
    event->accept();
    if (on_closed_) on_closed_();
}

} // namespace zembrik::qt
