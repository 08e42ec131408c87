#include "platform/qt/qt_port.h"

#include "platform/qt/about_box.h"
#include "platform/qt/app_icon.h"
#include "platform/qt/overlay_window.h"
#include "platform/qt/panel_window.h"
#include "platform/qt/pixels.h"
#include "platform/qt/trackbar.h"
#include "resources/resource_table.h"
#include "vocabulary/vocabulary.h"

#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstring>

namespace zembrik::qt {

// Presents that copy without comparing after one that found three quarters or more of
// its rectangle changed; a still view is back to copying only what differs by the next.
constexpr int32_t PLAIN_PRESENTS_AFTER_MOTION = 8;

QtPort::QtPort(BitmapLibrary& bitmaps, ClipDecoder& decoder)
    : bitmaps_(bitmaps), decoder_(decoder), icon_(make_app_icon()) {
    clock_.start();
    // The program ends when the application posts its quit, not when a window closes.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(icon_);
}

QtPort::~QtPort() {
    for (auto& [id, timer] : timers_)
        timer->stop();
    link_.events = nullptr; // nothing reports into a half-destroyed application
}

void QtPort::attach(PortEvents& events) {
    link_.events = &events;
}

int32_t QtPort::run_event_loop() {
    // A quit posted during start-up ends the loop as soon as it starts.
    if (quit_posted_) return quit_code_;
    loop_running_ = true;
    const int code = QApplication::exec();
    loop_running_ = false;
    return code;
}

ScreenSize QtPort::screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return {};
    const QRect g = screen->geometry();
    return {g.width(), g.height()};
}

uint32_t QtPort::milliseconds() {
    // Wraps like a millisecond tick counter does.
    return static_cast<uint32_t>(clock_.elapsed());
}

std::span<const uint8_t> QtPort::publication_resource() {
    return embedded_publication();
}

// ---- the panel -------------------------------------------------------------------

void QtPort::create_panel(const PanelSpec& spec) {
    if (panel_) return;
    panel_ = std::make_unique<PanelWindow>(link_, spec, icon_, [this] { panel_closed(); });
}

void QtPort::panel_closed() {
    if (panel_gone_) return;
    if (link_.events != nullptr) link_.events->on_panel_destroy();
    // The panel's timers end with it, whichever one the application left running.
    for (auto& [id, timer] : timers_)
        timer->stop();
    if (QWidget::mouseGrabber() == &panel_->client()) panel_->client().releaseMouse();
    panel_gone_ = true;
}

void QtPort::create_slider(SliderRole slider, Rect client, int32_t minimum, int32_t maximum,
                           int32_t position) {
    if (!panel_) return;
    auto* s = new Trackbar(&panel_->client(), [this, slider] {
        panel_changed_ = true;
        if (link_.events != nullptr) link_.events->on_slider_moved(slider);
    });
    s->setGeometry(client.left, client.top, client.width(), client.height());
    s->setRange(minimum, maximum);
    // A click on the groove moves a fifth of the range, as a Windows trackbar does.
    s->setPageStep((maximum - minimum) / 5 > 0 ? (maximum - minimum) / 5 : 1);
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(maximum - minimum);
    s->setValue(position);
    // A control keeps its own mouse messages; none reach the panel's grab zones.
    s->setAttribute(Qt::WA_NoMousePropagation);
    (slider == SliderRole::distance ? distance_slider_ : turn_slider_) = s;
}

int32_t QtPort::slider_position(SliderRole slider) {
    const Trackbar* s = slider == SliderRole::distance ? distance_slider_ : turn_slider_;
    return s != nullptr ? s->position() : 0;
}

void QtPort::create_button(Rect client, int32_t control_id, const char* text) {
    if (!panel_) return;
    auto* button =
        new QPushButton(QString::fromUtf8(text != nullptr ? text : ""), &panel_->client());
    button->setGeometry(client.left, client.top, client.width(), client.height());
    button->setAttribute(Qt::WA_NoMousePropagation);
    QObject::connect(button, &QPushButton::clicked, button, [this, control_id] {
        panel_changed_ = true;
        if (link_.events != nullptr) link_.events->on_button_clicked(control_id);
    });
}

void QtPort::create_edit_field(Rect client, int32_t /*control_id*/) {
    if (!panel_) return;
    auto* field = new QLineEdit(&panel_->client());
    field->setGeometry(client.left, client.top, client.width(), client.height());
    field->setAlignment(Qt::AlignCenter);
    field->setAttribute(Qt::WA_NoMousePropagation);
    // Out of sight below the client area, and out of reach of the keyboard too.
    field->setFocusPolicy(Qt::NoFocus);
    if (hit_field_ == nullptr) hit_field_ = field;
}

void QtPort::set_hit_field_text(const char* text) {
    if (hit_field_ == nullptr || text == nullptr) return;
    // Written every tick with one of two words: touch the control only on a change.
    if (std::strncmp(text, hit_text_, sizeof hit_text_ - 1) == 0) return;
    std::strncpy(hit_text_, text, sizeof hit_text_ - 1);
    hit_field_->setText(QString::fromUtf8(text));
    panel_changed_ = true;
}

void QtPort::show_panel() {
    if (panel_ && !panel_gone_) panel_->show_at_outer();
}
// ---- the overlay -----------------------------------------------------------------

bool QtPort::grab_screen(int32_t x, int32_t y, QImage& picture) {
    const char* reason = nullptr;
    QScreen* screen = QGuiApplication::primaryScreen();
    QPixmap grab;
    QRect wanted(x, y, picture.width(), picture.height());
    QRect inside;
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        reason = "a Wayland session lets no program read the screen";
    } else if (screen == nullptr) {
        reason = "there is no screen";
    } else {
        // Only the part of the rectangle that lies on the screen can be read.
        inside = wanted.intersected(screen->geometry());
        if (!inside.isEmpty())
            grab = screen->grabWindow(0, inside.x(), inside.y(), inside.width(), inside.height());
        if (grab.isNull()) reason = "the screen could not be read";
    }
    if (reason != nullptr) {
        if (!snapshot_warned_)
            std::fprintf(stderr, "zembrik: no desktop snapshot (%s); using a plain background\n",
                         reason);
        snapshot_warned_ = true;
        return false;
    }
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawPixmap(inside.topLeft() - wanted.topLeft(), grab);
    return true;
}

Rect QtPort::create_overlay(Rect requested) {
    if (overlay_ || requested.width() <= 0 || requested.height() <= 0) return overlay_rect_;
    // The snapshot comes first, while nothing of ours covers the desktop.
    QImage picture(requested.width(), requested.height(), QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(PLAIN_BACKGROUND | 0xFF000000u));
    grab_screen(requested.left, requested.top, picture);
    snapshot_ = picture;

    // Closing the overlay ends the program as closing the panel does.
    overlay_ = std::make_unique<OverlayWindow>(link_, picture, [this] {
        if (panel_ && !panel_gone_) panel_->close();
    });
    overlay_->setGeometry(requested.left, requested.top, requested.width(), requested.height());
    overlay_->show();
    overlay_rect_ = rect_at(requested.left, requested.top, overlay_->width(), overlay_->height());
    return overlay_rect_;
}

void QtPort::snapshot_screen(int32_t x, int32_t y, DrawSurface& into) {
    const Rect& o = overlay_rect_;
    const bool under_overlay = !snapshot_.isNull() && x >= o.left && y >= o.top &&
                               x + into.width <= o.right && y + into.height <= o.bottom;
    if (under_overlay) {
        // The overlay shows the snapshot there, so that is what the screen holds.
        copy_image_to_surface(snapshot_, x - o.left, y - o.top, into, PLAIN_BACKGROUND);
        return;
    }
    if (into.width <= 0 || into.height <= 0) return;
    QImage picture(into.width, into.height, QImage::Format_RGB32);
    picture.fill(QColor::fromRgb(PLAIN_BACKGROUND | 0xFF000000u));
    grab_screen(x, y, picture);
    copy_image_to_surface(picture, 0, 0, into, PLAIN_BACKGROUND);
}

void QtPort::present(const DrawSurface& back_buffer, int32_t width, int32_t height, Rect changed) {
    if (!overlay_) return;
    // The whole overlay changed: the window may have lost what it showed, so all of it
    // goes out again. A smaller rectangle lies on a window that shows the last frame,
    // and only what differs from it there need go out.
    const Rect part = clipped_to(changed, overlay_rect_.width(), overlay_rect_.height());
    const bool whole = part == rect_at(0, 0, overlay_rect_.width(), overlay_rect_.height());
    // A view in motion differs almost everywhere in its rectangle, frame after frame: once
    // the compare finds that, the next few presents copy without it.
    const bool compare = !whole && plain_presents_left_ == 0;
    if (plain_presents_left_ > 0) --plain_presents_left_;
    const QRect written = overlay_->present(back_buffer, width, height, changed, compare);
    if (compare && int64_t{written.width()} * written.height() * 4 >=
                       int64_t{part.width()} * part.height() * 3)
        plain_presents_left_ = PLAIN_PRESENTS_AFTER_MOTION;
}

QWidget* QtPort::window_of(WindowRole window) {
    if (window == WindowRole::overlay) return overlay_.get();
    return panel_ && !panel_gone_ ? &panel_->client() : nullptr;
}

void QtPort::repaint(WindowRole window) {
    QWidget* w = window_of(window);
    if (w == nullptr || !w->isVisible()) return;
    if (window == WindowRole::panel) {
        // The panel draws nothing of its own: repainted at every tick it would paint all
        // its controls again for nothing. Painted at once after one of them changed;
        // otherwise only its (empty) paint is reported, as the repaint would.
        if (panel_changed_) {
            panel_changed_ = false;
            w->repaint(); // synchronous: the paint event runs before this returns
        } else if (link_.events != nullptr) {
            link_.events->on_panel_paint();
        }
        return;
    }
    // The overlay's paint, then only what its present changed goes to the screen: a
    // whole 1024 x 768 repaint costs more than composing the frame.
    if (link_.events != nullptr) link_.events->on_overlay_paint();
    overlay_->show_changed();
}

// ---- timers ----------------------------------------------------------------------

void QtPort::start_timer(int32_t timer_id, int32_t interval_ms) {
    QTimer* timer = nullptr;
    for (auto& [id, t] : timers_)
        if (id == timer_id) timer = t.get();
    if (timer == nullptr) {
        auto made = std::make_unique<QTimer>();
        timer = made.get();
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [this, timer_id] {
            if (link_.events != nullptr) link_.events->on_timer(timer_id, milliseconds());
        });
        timers_.emplace_back(timer_id, std::move(made));
    }
    // Starting a running timer again restarts its interval.
    timer->start(interval_ms > 0 ? interval_ms : 1);
}

void QtPort::kill_timer(int32_t timer_id) {
    for (auto& [id, timer] : timers_)
        if (id == timer_id) timer->stop();
}

// ---- cursor, capture, order, focus -----------------------------------------------

ScreenPoint QtPort::cursor_position() {
    const QPoint p = QCursor::pos();
    return {p.x(), p.y()};
}

void QtPort::move_cursor_absolute(int32_t ax, int32_t ay) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect g = screen->geometry();
    QCursor::setPos(screen, g.x() + absolute_to_pixel(ax, g.width()),
                    g.y() + absolute_to_pixel(ay, g.height()));
}

// An X11 pointer grab keeps every click, wherever the cursor is, until it is released:
// the panel never loses it to another program, so there is no capture loss to report.
void QtPort::capture_mouse() {
    QWidget* client = window_of(WindowRole::panel);
    if (client != nullptr && client->isVisible()) client->grabMouse();
}

void QtPort::release_capture() {
    QWidget* client = window_of(WindowRole::panel);
    if (client != nullptr && QWidget::mouseGrabber() == client) client->releaseMouse();
}

void QtPort::set_topmost(WindowRole window, bool topmost) {
    QWidget* w = window_of(window);
    if (w == nullptr) return;
    QWidget* top = w->window();
    // On the native window only: changing the widget's flags would hide and re-show
    // it, and the window manager's "above" state changes without a flicker.
    if (QWindow* handle = top->windowHandle()) handle->setFlag(Qt::WindowStaysOnTopHint, topmost);
    // Made topmost, a window also comes to the front of the topmost ones; made
    // ordinary, it stays in front of the ordinary ones.
    if (topmost) top->raise();
}

void QtPort::set_focus(WindowRole window) {
    QWidget* w = window_of(window);
    if (w == nullptr || !w->isVisible()) return;
    // The overlay takes no focus (see OverlayWindow): the keyboard stays with the panel.
    if (w->window()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) return;
    w->window()->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
}

void QtPort::show_arrow_cursor() {
    while (QGuiApplication::overrideCursor() != nullptr)
        QGuiApplication::restoreOverrideCursor();
    if (QWidget* client = window_of(WindowRole::panel)) client->setCursor(Qt::ArrowCursor);
    if (overlay_) overlay_->setCursor(Qt::ArrowCursor);
}

// ---- About box, quit -------------------------------------------------------------

void QtPort::run_about_box(const AboutBoxSpec& spec) {
    if (about_ != nullptr) return; // one box at a time: it is modal
    QWidget* owner = panel_ && !panel_gone_ ? panel_.get() : nullptr;
    AboutBox box(link_, spec, icon_, owner);
    about_ = &box;
    box.exec(); // a nested loop: timers and paints go on
    about_ = nullptr;
}

void QtPort::end_about_box() {
    if (about_ != nullptr) about_->end();
}

void QtPort::post_quit(int32_t exit_code) {
    if (!quit_posted_) {
        quit_posted_ = true;
        quit_code_ = exit_code;
    }
    // Outside the loop Qt would keep the quit pending for the next loop of any kind,
    // the About box's included; run_event_loop sees the flag instead.
    if (loop_running_) QCoreApplication::exit(exit_code);
}

} // namespace zembrik::qt
