// QtPort on the offscreen platform: the window-system side of each port call reaches the
// application's events in the form the port promises.
#include "platform/qt/qt_port.h"

#include "platform/qt/overlay_window.h"
#include "shell/about_box.h"
#include "tests/platform/qt/no_resources.h"

#include <QApplication>
#include <QBackingStore>
#include <QDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace zembrik::qt {
namespace {

// Records what arrives; each event may also run a hook that acts on the port.
struct Recorder final : PortEvents {
    struct Mouse {
        MouseMessage message;
        uint32_t lparam;
    };
    std::vector<std::pair<int32_t, uint32_t>> timers;
    std::vector<SliderRole> sliders;
    std::vector<int32_t> buttons, menus;
    std::vector<Mouse> mice;
    std::vector<std::pair<int32_t, int32_t>> about_commands;
    int overlay_paints = 0, panel_paints = 0, destroys = 0, about_closes = 0, captures_lost = 0;
    std::function<void()> on_paint, on_tick, on_destroy, on_about;
    std::function<void(SliderRole)> on_slider;

    void on_timer(int32_t id, uint32_t t) override {
        timers.emplace_back(id, t);
        if (on_tick) on_tick();
    }
    void on_slider_moved(SliderRole s) override {
        sliders.push_back(s);
        if (on_slider) on_slider(s);
    }
    void on_button_clicked(int32_t id) override { buttons.push_back(id); }
    void on_menu_command(int32_t c) override { menus.push_back(c); }
    void on_panel_mouse(MouseMessage m, uint32_t l) override { mice.push_back({m, l}); }
    void on_panel_paint() override { ++panel_paints; }
    void on_overlay_paint() override {
        ++overlay_paints;
        if (on_paint) on_paint();
    }
    void on_panel_destroy() override {
        ++destroys;
        if (on_destroy) on_destroy();
    }
    void on_about_command(int32_t n, int32_t id) override {
        about_commands.emplace_back(n, id);
        if (on_about) on_about();
    }
    void on_about_close() override { ++about_closes; }
    void on_capture_lost() override { ++captures_lost; }
};

const PanelSpec PANEL = {"3D Publication", rect_at(600, 300, 147, 142), "&About", "&About", 1900};

class QtPortTest : public testing::Test {
  protected:
    NoBitmaps bitmaps;
    NoClipDecoder clip;
    QtPort port{bitmaps, clip};
    Recorder events;

    void SetUp() override { port.attach(events); }

    void make_panel() {
        port.create_panel(PANEL);
        port.create_slider(SliderRole::distance, rect_at(3, 10, 135, 23), 1100, 3000, 1320);
        port.create_slider(SliderRole::turn, rect_at(3, 34, 135, 23), 0, 31416, 15708);
        port.create_button(rect_at(39, 68, 63, 21), AUTO_BUTTON_ID, "Auto");
        port.create_edit_field(rect_at(5, 225, 60, 20), 700);
        port.create_edit_field(rect_at(5, 250, 60, 20), 701);
        port.show_panel();
        QApplication::processEvents();
    }
    static QWidget* panel_window() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->windowTitle() == QLatin1String("3D Publication") && w->isVisible()) return w;
        return nullptr;
    }
    static QSlider* slider(int index) {
        QWidget* panel = panel_window();
        if (panel == nullptr) return nullptr;
        const auto sliders = panel->findChildren<QSlider*>();
        return index < sliders.size() ? sliders[index] : nullptr;
    }
    // Runs the event loop until the events have called post_quit.
    int32_t run_until_quit() { return port.run_event_loop(); }
    // The overlay window on the screen.
    static OverlayWindow* shown_overlay() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* o = dynamic_cast<OverlayWindow*>(w); o != nullptr && o->isVisible()) return o;
        return nullptr;
    }
    // An overlay of the frame's size, the frame filled with one colour, whose paints
    // present the frame with `changed` (read at each paint): shown, painted once.
    OverlayWindow* show_frame_overlay(DrawSurface& frame, uint32_t colour, const Rect& changed) {
        port.create_overlay({0, 0, frame.width, frame.height});
        std::fill(frame.pixels, frame.pixels + frame.pixel_count(), colour);
        events.on_paint = [&] { port.present(frame, frame.width, frame.height, changed); };
        QApplication::processEvents();
        port.repaint(WindowRole::overlay);
        return shown_overlay();
    }
};

TEST_F(QtPortTest, RepaintOfTheOverlayPaintsBeforeItReturnsAndShowsThePresentedFrame) {
    const Rect created = port.create_overlay(rect_at(0, 0, 64, 48));
    EXPECT_EQ(created, rect_at(0, 0, 64, 48));
    DrawSurface frame;
    create_surface(frame, 64, 48);
    // Image row 0 red, the last row blue, the rest green: the orientation shows.
    for (int32_t y = 0; y < 48; ++y)
        for (int32_t x = 0; x < 64; ++x)
            frame.pixels[storage_index(64, 48, x, y)] =
                y == 0 ? 0x00FF0000u : (y == 47 ? 0x000000FFu : 0x0000FF00u);
    events.on_paint = [&] { port.present(frame, 64, 48, {0, 0, 64, 48}); };
    QApplication::processEvents();
    const int before = events.overlay_paints;
    port.repaint(WindowRole::overlay);
    EXPECT_EQ(events.overlay_paints, before + 1);

    QWidget* overlay = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->size() == QSize(64, 48)) overlay = w;
    ASSERT_NE(overlay, nullptr);
    const QImage shown = overlay->grab().toImage();
    EXPECT_EQ(shown.pixel(5, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(shown.pixel(5, 47) & 0xFFFFFFu, 0x0000FFu);
    EXPECT_EQ(shown.pixel(63, 20) & 0xFFFFFFu, 0x00FF00u);
}

// The image the overlay's backing store paints into.
const uchar* store_bits(OverlayWindow& overlay) {
    QBackingStore* store = overlay.backingStore();
    store->beginPaint(QRegion(0, 0, 1, 1));
    const QPaintDevice* device = store->paintDevice();
    const uchar* bits = device != nullptr && device->devType() == QInternal::Image
                            ? static_cast<const QImage*>(device)->constBits()
                            : nullptr;
    store->endPaint();
    return bits;
}

// What the overlay's backing store holds: what the window shows, and what an expose
// shows again without asking for a frame.
QImage backing_store_pixels(OverlayWindow& overlay) {
    return overlay.screen()->grabWindow(overlay.winId()).toImage();
}

TEST_F(QtPortTest, EveryFrameGoesStraightIntoTheSameBackingStore) {
    port.create_overlay(rect_at(0, 0, 32, 16));
    DrawSurface frame;
    create_surface(frame, 32, 16);
    events.on_paint = [&] { port.present(frame, 32, 16, {0, 0, 32, 16}); };
    QApplication::processEvents(); // shown and exposed
    OverlayWindow* overlay = shown_overlay();
    ASSERT_NE(overlay, nullptr);
    port.repaint(WindowRole::overlay);
    const uchar* bits = store_bits(*overlay);
    ASSERT_NE(bits, nullptr);
    for (uint32_t shade : {0x00101010u, 0x00202020u, 0x00303030u}) {
        std::fill(frame.pixels, frame.pixels + frame.pixel_count(), shade);
        port.repaint(WindowRole::overlay);
        // Written in place: a store detached or made again would copy or lose the frame.
        EXPECT_EQ(store_bits(*overlay), bits);
        EXPECT_EQ(backing_store_pixels(*overlay).pixel(31, 15), 0xFF000000u | shade);
    }
}

TEST_F(QtPortTest, APresentCopiesOnlyTheChangedRectangleAndTheRepaintShowsIt) {
    DrawSurface frame;
    create_surface(frame, 40, 30);
    Rect changed{0, 0, 40, 30};
    OverlayWindow* overlay = show_frame_overlay(frame, 0x00112233u, changed);
    ASSERT_NE(overlay, nullptr);

    // The whole frame turns white, but only columns 5..11 of rows 3..8 are said to change
    // (and the rectangle may reach past the frame).
    std::fill(frame.pixels, frame.pixels + frame.pixel_count(), 0x00FFFFFFu);
    struct Case {
        Rect changed;
        QRect white;
    } cases[] = {{{5, 3, 12, 9}, QRect(5, 3, 7, 6)},
                 {{35, 25, INT32_MAX, INT32_MAX}, QRect(35, 25, 5, 5)}};
    for (const Case& c : cases) {
        changed = c.changed;
        port.repaint(WindowRole::overlay);
        const QImage shown = overlay->grab().toImage();
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const uint32_t expected = c.white.contains(x, y) ? 0xFFFFFFu : 0x112233u;
                ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, expected) << x << "," << y;
            }
        std::fill(frame.pixels, frame.pixels + frame.pixel_count(), 0x00112233u);
        changed = {0, 0, 40, 30};
        port.repaint(WindowRole::overlay);
        std::fill(frame.pixels, frame.pixels + frame.pixel_count(), 0x00FFFFFFu);
    }
}

TEST_F(QtPortTest, TheWindowShowsTheWholeFrameWhereverOnlyPartOfItDiffered) {
    DrawSurface frame;
    create_surface(frame, 40, 30);
    Rect changed{0, 0, 40, 30};
    OverlayWindow* overlay = show_frame_overlay(frame, 0x00112233u, changed);
    ASSERT_NE(overlay, nullptr);

    // Frames that differ from the last one in a few pixels of a larger changed
    // rectangle, then in none, then back: the window follows every one.
    struct Step {
        Rect changed;
        std::vector<QPoint> white; // the frame's pixels that are white, the rest 0x112233
    } steps[] = {{{0, 0, 40, 30}, {}},
                 {{2, 2, 38, 28}, {{3, 4}, {20, 4}, {36, 27}}},
                 {{2, 2, 38, 28}, {{3, 4}, {20, 4}, {36, 27}}},
                 {{2, 2, 38, 28}, {{20, 4}}},
                 {{0, 0, 40, 30}, {{0, 0}, {39, 29}}}};
    for (const Step& step : steps) {
        std::fill(frame.pixels, frame.pixels + frame.pixel_count(), 0x00112233u);
        for (const QPoint& p : step.white)
            frame.pixels[storage_index(40, 30, p.x(), p.y())] = 0x00FFFFFFu;
        changed = step.changed;
        port.repaint(WindowRole::overlay);
        const QImage shown = backing_store_pixels(*overlay);
        ASSERT_EQ(shown.size(), QSize(40, 30));
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool white = std::find(step.white.begin(), step.white.end(), QPoint(x, y)) !=
                                   step.white.end();
                ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, white ? 0xFFFFFFu : 0x112233u)
                    << x << "," << y;
            }
    }
}

TEST_F(QtPortTest, TheWindowFollowsFramesInMotionAndAfterTheyStop) {
    DrawSurface frame;
    create_surface(frame, 40, 30);
    Rect changed{0, 0, 40, 30};
    OverlayWindow* overlay = show_frame_overlay(frame, 0x00112233u, changed);
    ASSERT_NE(overlay, nullptr);
    // Frames whose rectangle changes everywhere (a spinning sheet), then still frames
    // in which one pixel of it changes: the window shows each one exactly.
    changed = {4, 4, 36, 26};
    for (int32_t i = 0; i < 24; ++i) {
        const bool moving = i < 12;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) {
                const bool inside = x >= 4 && x < 36 && y >= 4 && y < 26;
                uint32_t value = 0x00112233u;
                if (inside && moving) value = 0x00010101u * static_cast<uint32_t>(i + x + y);
                if (inside && !moving && x == 5 + i && y == 10) value = 0x00FFFFFFu;
                frame.pixels[storage_index(40, 30, x, y)] = value;
            }
        port.repaint(WindowRole::overlay);
        const QImage shown = backing_store_pixels(*overlay);
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x)
                ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, frame.pixels[storage_index(40, 30, x, y)])
                    << "frame " << i << " at " << x << "," << y;
    }
}

TEST_F(QtPortTest, AWholeChangedRectangleShowsEverythingAgainThoughNothingDiffers) {
    DrawSurface frame;
    create_surface(frame, 24, 16);
    Rect changed{0, 0, 24, 16};
    OverlayWindow* overlay = show_frame_overlay(frame, 0x00445566u, changed);
    ASSERT_NE(overlay, nullptr);
    // The window loses what it showed, behind the port's back.
    QBackingStore* store = overlay->backingStore();
    ASSERT_NE(store, nullptr);
    store->beginPaint(QRegion(0, 0, 24, 16));
    {
        QPainter painter(store->paintDevice());
        painter.fillRect(0, 0, 24, 16, Qt::black);
    }
    store->endPaint();
    ASSERT_EQ(backing_store_pixels(*overlay).pixel(5, 5) & 0xFFFFFFu, 0u);
    // The same frame, said to be changed over a part: compared with what the window
    // holds, that part goes out again, and only that part.
    changed = {2, 2, 10, 10};
    port.repaint(WindowRole::overlay);
    const QImage part = backing_store_pixels(*overlay);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) {
            const bool inside = x >= 2 && x < 10 && y >= 2 && y < 10;
            ASSERT_EQ(part.pixel(x, y) & 0xFFFFFFu, inside ? 0x445566u : 0u) << x << "," << y;
        }
    // Over the whole overlay: the window may have lost it, so all of it goes out.
    changed = {0, 0, 24, 16};
    port.repaint(WindowRole::overlay);
    const QImage shown = backing_store_pixels(*overlay);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            ASSERT_EQ(shown.pixel(x, y) & 0xFFFFFFu, 0x445566u) << x << "," << y;
}

TEST_F(QtPortTest, SnapshotOffTheScreenFallsBackToThePlainBackground) {
    // Nothing of this rectangle lies on the screen, so nothing can be read.
    port.create_overlay(rect_at(50000, 50000, 8, 6));
    DrawSurface snapshot;
    create_surface(snapshot, 8, 6);
    port.snapshot_screen(50000, 50000, snapshot);
    for (uint32_t p : snapshot.span())
        ASSERT_EQ(p, PLAIN_BACKGROUND);
    // A part of the snapshot, from inside the overlay, is the same picture.
    DrawSurface part;
    create_surface(part, 3, 2);
    port.snapshot_screen(50002, 50001, part);
    for (uint32_t p : part.span())
        ASSERT_EQ(p, PLAIN_BACKGROUND);
}

TEST_F(QtPortTest, QuitPostedBeforeTheLoopEndsItAtOnce) {
    port.post_quit(7);
    EXPECT_EQ(run_until_quit(), 7);
}

TEST_F(QtPortTest, TimersCarryTheirIdAndARisingTimeAndStopWhenKilled) {
    port.start_timer(TICK_TIMER_ID, 1);
    port.start_timer(AUTO_TIMER_ID, 1);
    port.kill_timer(AUTO_TIMER_ID);
    events.on_tick = [&] {
        if (events.timers.size() == 3) port.post_quit(0);
    };
    EXPECT_EQ(run_until_quit(), 0);
    ASSERT_EQ(events.timers.size(), 3u);
    for (std::size_t i = 0; i < events.timers.size(); ++i) {
        EXPECT_EQ(events.timers[i].first, TICK_TIMER_ID);
        if (i > 0) {
            EXPECT_GE(events.timers[i].second, events.timers[i - 1].second);
        }
    }
}

TEST_F(QtPortTest, SlidersButtonAndHitFieldTranslateBothWays) {
    make_panel();
    EXPECT_EQ(port.slider_position(SliderRole::distance), 1320);
    EXPECT_EQ(port.slider_position(SliderRole::turn), 15708);
    // Creating the controls reports nothing, nor does a position set from code.
    EXPECT_TRUE(events.sliders.empty());
    QSlider* turn = slider(1);
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(turn->maximum(), 31416);
    turn->setValue(31416);
    EXPECT_TRUE(events.sliders.empty());
    EXPECT_EQ(port.slider_position(SliderRole::turn), 31416);

    auto* button = panel_window()->findChild<QPushButton*>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QLatin1String("Auto"));
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(events.buttons, (std::vector<int32_t>{AUTO_BUTTON_ID}));

    const auto fields = panel_window()->findChildren<QLineEdit*>();
    ASSERT_EQ(fields.size(), 2);
    port.set_hit_field_text("Hit");
    port.set_hit_field_text("Miss");
    EXPECT_EQ(fields[0]->text(), QLatin1String("Miss"));
    EXPECT_TRUE(fields[1]->text().isEmpty());
}

// Counts the paint events a widget receives.
struct PaintCounter final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A tick repaints the panel: its controls are painted again only after one of them
// changed, while the panel's own paint is reported at every repaint.
TEST_F(QtPortTest, PanelRepaintPaintsItsControlsOnlyAfterOneChanged) {
    make_panel();
    QSlider* distance = slider(0);
    ASSERT_NE(distance, nullptr);
    PaintCounter counter;
    distance->installEventFilter(&counter);
    port.repaint(WindowRole::panel); // whatever start-up left unpainted
    const struct {
        const char* what;
        std::function<void()> change; // null: nothing changes
        bool painted;
    } cases[] = {
        {"nothing changed", nullptr, false},
        {"nothing changed again", nullptr, false},
        {"the hit field's text changed", [&] { port.set_hit_field_text("Hit"); }, true},
        {"the same text written again", [&] { port.set_hit_field_text("Hit"); }, false},
        {"a slider moved by the user", [&] { QTest::keyClick(slider(1), Qt::Key_Left); }, true},
        {"the button clicked",
         [&] { QTest::mouseClick(panel_window()->findChild<QPushButton*>(), Qt::LeftButton); },
         true},
        {"nothing changed after all that", nullptr, false},
    };
    for (const auto& c : cases) {
        if (c.change) c.change();
        QApplication::processEvents(); // the control's own update, if it asked for one
        const int paints_before = counter.paints;
        const int reported_before = events.panel_paints;
        port.repaint(WindowRole::panel);
        EXPECT_EQ(counter.paints > paints_before, c.painted) << c.what;
        EXPECT_EQ(events.panel_paints, reported_before + 1) << c.what;
    }
}

// Where the thumb of a slider lies, in its own pixels.
QRect thumb_rect(QSlider* s) {
    QStyleOptionSlider opt;
    opt.initFrom(s);
    opt.orientation = s->orientation();
    opt.minimum = s->minimum();
    opt.maximum = s->maximum();
    opt.sliderPosition = s->sliderPosition();
    opt.sliderValue = s->value();
    opt.singleStep = s->singleStep();
    opt.pageStep = s->pageStep();
    opt.tickPosition = s->tickPosition();
    opt.tickInterval = s->tickInterval();
    opt.upsideDown = s->invertedAppearance();
    opt.subControls = QStyle::SC_All;
    return s->style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, s);
}

// Each user action reports, and the position the application reads in the report is
// the one the action left; the keys move as a horizontal trackbar's.
TEST_F(QtPortTest, SlidersReportEveryUserActionWithItsPositionAsTrackbarsDo) {
    make_panel();
    std::vector<int32_t> seen; // the turn slider's position at each report
    events.on_slider = [&](SliderRole role) {
        if (role == SliderRole::turn) seen.push_back(port.slider_position(SliderRole::turn));
    };
    QSlider* turn = slider(1);
    ASSERT_NE(turn, nullptr);
    const int page = 31416 / 5;
    const struct {
        const char* what;
        int start;
        Qt::Key key;
        int expected;
    } cases[] = {
        {"Left", 15708, Qt::Key_Left, 15707},
        {"Up", 15708, Qt::Key_Up, 15707},
        {"Right", 15708, Qt::Key_Right, 15709},
        {"Down", 15708, Qt::Key_Down, 15709},
        {"Page Up", 15708, Qt::Key_PageUp, 15708 - page},
        {"Page Down", 15708, Qt::Key_PageDown, 15708 + page},
        {"Home", 15708, Qt::Key_Home, 0},
        {"End", 15708, Qt::Key_End, 31416},
        // an action that moves nothing still reports
        {"Home at the start", 0, Qt::Key_Home, 0},
        {"Left at the start", 0, Qt::Key_Left, 0},
        {"End at the end", 31416, Qt::Key_End, 31416},
    };
    for (const auto& c : cases) {
        turn->setValue(c.start);
        turn->setFocus();
        seen.clear();
        events.sliders.clear();
        QTest::keyClick(turn, c.key);
        EXPECT_FALSE(seen.empty()) << c.what;
        for (int32_t p : seen)
            EXPECT_EQ(p, c.expected) << c.what;
        EXPECT_EQ(port.slider_position(SliderRole::turn), c.expected) << c.what;
        EXPECT_EQ(std::count(events.sliders.begin(), events.sliders.end(), SliderRole::distance), 0)
            << c.what;
    }

    // A click on the thumb moves nothing and reports the position as it stands.
    turn->setValue(15708);
    seen.clear();
    const QPoint thumb = thumb_rect(turn).center();
    QTest::mouseClick(turn, Qt::LeftButton, {}, thumb);
    EXPECT_FALSE(seen.empty());
    for (int32_t p : seen)
        EXPECT_EQ(p, 15708);
    EXPECT_EQ(turn->sliderPosition(), 15708);

    // A click on the groove beside the thumb moves a page toward the click.
    seen.clear();
    QTest::mouseClick(turn, Qt::LeftButton, {}, QPoint(thumb_rect(turn).left() - 6, thumb.y()));
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 15708 - page);
    EXPECT_EQ(port.slider_position(SliderRole::turn), 15708 - page);
}

TEST_F(QtPortTest, PanelMouseMessagesArriveInClientPixelsAlsoUnderCapture) {
    make_panel();
    QWidget* client = slider(0)->parentWidget();
    QTest::mouseMove(client, QPoint(12, 7));
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(12, 7));
    QTest::mouseRelease(client, Qt::LeftButton, {}, QPoint(12, 7));
    QTest::mousePress(client, Qt::RightButton, {}, QPoint(127, 7));
    ASSERT_GE(events.mice.size(), 4u);
    const auto& m = events.mice;
    const std::size_t n = m.size();
    EXPECT_EQ(m[n - 4].message, MouseMessage::move);
    EXPECT_EQ(m[n - 4].lparam, 0x0007000Cu);
    EXPECT_EQ(m[n - 3].message, MouseMessage::left_down);
    EXPECT_EQ(m[n - 2].message, MouseMessage::left_up);
    EXPECT_EQ(m[n - 1].message, MouseMessage::right_down);
    EXPECT_EQ(m[n - 1].lparam, 0x0007007Fu);

    // Held by the panel, a press above and left of it comes as negative coordinates.
    port.capture_mouse();
    EXPECT_EQ(QWidget::mouseGrabber(), client);
    QTest::mousePress(client, Qt::LeftButton, {}, QPoint(-5, -9));
    EXPECT_EQ(events.mice.back().lparam, 0xFFF7FFFBu);
    port.release_capture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(QtPortTest, ClosingThePanelReportsItOnceAndStopsItsTimers) {
    make_panel();
    events.on_destroy = [&] { port.post_quit(0); };
    port.start_timer(AUTO_TIMER_ID, 1);
    QWidget* panel = panel_window();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->close());
    EXPECT_EQ(events.destroys, 1);
    EXPECT_FALSE(panel->isVisible());
    // The loop ends on the posted quit; the timer the application left running is gone
    // with the panel, so no tick arrives afterwards.
    const std::size_t ticks = events.timers.size();
    EXPECT_EQ(run_until_quit(), 0);
    EXPECT_EQ(events.timers.size(), ticks);
    // Later calls on the destroyed panel are harmless.
    port.repaint(WindowRole::panel);
    port.set_hit_field_text("Hit");
    port.capture_mouse();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(QtPortTest, TheOverlayTakesNoFocusAndClosingItClosesThePanel) {
    make_panel();
    port.create_overlay({0, 0, 64, 48});
    QApplication::processEvents();
    OverlayWindow* overlay = shown_overlay();
    ASSERT_NE(overlay, nullptr);
    const Qt::WindowFlags flags = overlay->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowDoesNotAcceptFocus));
    // A tool window would be made transient for the program, and stacked above the panel.
    EXPECT_NE(flags & Qt::WindowType_Mask, Qt::Tool);
    events.on_destroy = [&] { port.post_quit(0); };
    overlay->close();
    EXPECT_EQ(events.destroys, 1);
    EXPECT_EQ(panel_window(), nullptr) << "the panel closed with the overlay";
    EXPECT_EQ(run_until_quit(), 0);
}

TEST_F(QtPortTest, AboutBoxIgnoresEscAndEndsOnlyWhenTheApplicationEndsIt) {
    make_panel();
    const AboutBoxSpec spec = about_box_spec(); // texts and layout as the application gives them
    QDialog* box = nullptr;
    events.on_about = [&] {
        if (events.about_commands.back().second == spec.button_id) port.end_about_box();
    };
    port.start_timer(TICK_TIMER_ID, 1);
    QTimer::singleShot(0, [&] {
        box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QLatin1String("About The Zembrik"));
        EXPECT_FALSE(box->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(box->isVisible()); // Esc only reports IDCANCEL
        // The ticks go on while the box is open.
        QTimer::singleShot(
            30, [&] { QTest::mouseClick(box->findChild<QPushButton*>(), Qt::LeftButton); });
    });
    const std::size_t ticks_before = events.timers.size();
    port.run_about_box(spec);
    EXPECT_EQ(events.about_commands,
              (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, spec.button_id}}));
    EXPECT_GT(events.timers.size(), ticks_before);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The keys that work the box as a dialog's do: Enter on the focused "C&lose" and its
// mnemonic, with or without Alt, report the button's command; Esc reports IDCANCEL.
TEST_F(QtPortTest, AboutBoxButtonTakesEnterAndItsMnemonic) {
    make_panel();
    const AboutBoxSpec spec = about_box_spec();
    events.on_about = [&] {
        if (events.about_commands.back().second == spec.button_id) port.end_about_box();
    };
    const struct {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    } cases[] = {
        {"Enter", Qt::Key_Return, Qt::NoModifier, true},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, true},
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"l", Qt::Key_L, Qt::NoModifier, true},
        {"Alt+L", Qt::Key_L, Qt::AltModifier, true},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, false},
        {"another letter", Qt::Key_C, Qt::NoModifier, false},
    };
    for (const auto& c : cases) {
        events.about_commands.clear();
        bool open_after_key = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            auto* button = box->findChild<QPushButton*>();
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(box->focusWidget(), button) << c.what;
            QTest::keyClick(button, c.key, c.modifiers);
            // Qt's own mnemonics answer only through a shortcut; give it its turn.
            QApplication::processEvents();
            open_after_key = box->isVisible();
            if (open_after_key) button->click();
        });
        port.run_about_box(spec);
        EXPECT_EQ(open_after_key, !c.closes) << c.what;
        ASSERT_FALSE(events.about_commands.empty()) << c.what;
        if (c.closes) {
            EXPECT_EQ(events.about_commands.front(), (std::pair<int32_t, int32_t>{0, 3872}))
                << c.what;
        } else if (c.key == Qt::Key_Escape) {
            EXPECT_EQ(events.about_commands.front(), (std::pair<int32_t, int32_t>{0, 2})) << c.what;
        } else {
            EXPECT_EQ(events.about_commands.size(), 1u) << c.what; // only the closing click
        }
    }
}

// The title bars asked for: the panel a caption and a close box, the About box a
// caption alone.
TEST_F(QtPortTest, PanelAndAboutBoxAskForNoMinimiseOrMaximiseBox) {
    make_panel();
    const Qt::WindowFlags panel = panel_window()->windowFlags();
    EXPECT_TRUE(panel.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(panel.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(panel.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(panel.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(panel.testFlag(Qt::WindowMaximizeButtonHint));

    const AboutBoxSpec spec = about_box_spec();
    events.on_about = [&] { port.end_about_box(); };
    Qt::WindowFlags about;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        about = box->windowFlags();
        box->findChild<QPushButton*>()->click();
    });
    port.run_about_box(spec);
    EXPECT_TRUE(about.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(about.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType box : {Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                     Qt::WindowMaximizeButtonHint, Qt::WindowSystemMenuHint})
        EXPECT_FALSE(about.testFlag(box)) << box;
}

} // namespace
} // namespace zembrik::qt
