// The port's windows as Win32 sees them: classes, styles, ids, ranges and placement,
// and the messages turned into the application's events. Runs under Wine on a virtual
// display of its own (see CMakeLists.txt).
#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_port.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "shell/about_box.h"
#include "shell/control_panel.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zembrik::win32 {
namespace {

// Drives a real Win32Port and checks the windows it makes and the events it raises. The fixture
// attaches an Events object, which stores the callbacks in a Recorded; a test makes the panel,
// sends it Win32 messages and reads the record. SendMessageA returns only once the window
// procedure has handled the message, so those results can be checked at once. Timers and the About
// box need a running message loop, so there the test acts through hooks called from inside the
// callbacks.
struct Recorded {
    std::vector<std::pair<int32_t, uint32_t>> timers;
    std::vector<SliderRole> sliders;
    std::vector<int32_t> buttons, menus;
    std::vector<std::pair<MouseMessage, uint32_t>> mice;
    std::vector<std::pair<int32_t, int32_t>> about_commands;
    int panel_paints = 0, overlay_paints = 0, destroys = 0, about_closes = 0, captures_lost = 0;
};

class Events final : public PortEvents {
  public:
    Recorded got;
    // Optional reactions, run after the event is recorded, so a hook can already find its own
    // event in got. They are how a test acts while a message loop has control.
    std::function<void(int32_t)> on_tick_hook;
    std::function<void()> on_about_hook;

    void on_timer(int32_t id, uint32_t time) override {
        got.timers.emplace_back(id, time);
        if (on_tick_hook) on_tick_hook(id);
    }
    void on_slider_moved(SliderRole s) override { got.sliders.push_back(s); }
    void on_button_clicked(int32_t id) override { got.buttons.push_back(id); }
    void on_menu_command(int32_t c) override { got.menus.push_back(c); }
    void on_panel_mouse(MouseMessage m, uint32_t lparam) override {
        got.mice.emplace_back(m, lparam);
    }
    void on_panel_paint() override { ++got.panel_paints; }
    void on_overlay_paint() override { ++got.overlay_paints; }
    void on_panel_destroy() override { ++got.destroys; }
    void on_about_command(int32_t n, int32_t id) override {
        got.about_commands.emplace_back(n, id);
        if (on_about_hook) on_about_hook();
    }
    void on_about_close() override { ++got.about_closes; }
    void on_capture_lost() override { ++got.captures_lost; }
};

std::string class_of(HWND w) {
    char name[64] = {};
    GetClassNameA(w, name, sizeof name);
    return name;
}

std::string text_of(HWND w) {
    // Text beyond 63 characters is cut; a window without a title gives an empty string.
    char text[64] = {};
    GetWindowTextA(w, text, sizeof text);
    return text;
}

// A child's rectangle in its parent's client pixels.
RECT client_rect_in_parent(HWND child) {
    RECT r{};
    // GetWindowRect answers in screen coordinates. Mapping from the null window, meaning the
    // screen, to the parent turns them into client pixels; the RECT is passed as two POINTs, hence
    // the count of 2.
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT win_rect(const Rect& r) {
    return {r.left, r.top, r.right, r.bottom};
}

// RECT is a plain C structure without a comparison operator.
bool same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Direct children only, from the front of the window order to the back. Tests index this list, so
// they depend on the two sliders, the button and the four edit fields coming in that order.
std::vector<HWND> children_of(HWND parent) {
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT))
        out.push_back(c);
    return out;
}

class Win32PortTest : public ::testing::Test {
  protected:
    // Events are attached before a window exists, so messages sent during creation already have a
    // receiver.
    Win32PortTest() : port(GetModuleHandleA(nullptr), bitmaps, clip) { port.attach(events); }

    // The panel and its controls as start-up makes them.
    HWND make_panel() {
        create_panel_and_controls(port);
        create_edit_fields(port);
        // Looked up by class and caption; null if creation failed, so callers should check before
        // relying on the handle.
        return FindWindowA("Dummy_Class", PANEL_CAPTION);
    }

    // Members are built in this order and destroyed in reverse, so what the port is given exists
    // before it and outlives it. Keep port last.
    EmbeddedBitmaps bitmaps;
    NoClipDecoder clip;
    Events events;
    Win32Port port;
};

TEST_F(Win32PortTest, PanelClassWindowAndControlsCarryTheirWin32Words) {
    HWND panel = make_panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(IsWindowVisible(panel)) << "hidden until show_panel";

    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "Dummy_Class", &cls));
    EXPECT_EQ(cls.style, static_cast<UINT>(CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNWINDOW));
    // A class may name a system colour instead of a brush, as the colour's index plus one, so that
    // index 0 is not taken for "no brush".
    EXPECT_EQ(cls.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));
    EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_NE(cls.hIcon, nullptr);
    EXPECT_EQ(cls.hIconSm, cls.hIcon);
    EXPECT_EQ(cls.cbClsExtra, 0);
    EXPECT_EQ(cls.cbWndExtra, 0);

    const LONG style = GetWindowLongA(panel, GWL_STYLE);
    const LONG ex_style = GetWindowLongA(panel, GWL_EXSTYLE);
    EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
    EXPECT_TRUE(style & WS_SYSMENU);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; a
    // non-zero test would accept a mere border.
    EXPECT_EQ(style & WS_CAPTION, WS_CAPTION) << "an overlapped window has a caption";
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
    EXPECT_EQ(text_of(panel), PANEL_CAPTION);
    RECT outer{};
    GetWindowRect(panel, &outer);
    const ScreenSize screen = port.screen_size();
    // The panel is placed from the screen's right and bottom edges. On a 1024 x 768 screen it
    // spans 869 to 1016 across and 293 to 435 down.
    EXPECT_TRUE(same(outer, {screen.width - 155, screen.height - 475, screen.width - 155 + 147,
                             screen.height - 475 + 142}));

    HMENU menu = GetMenu(panel);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 0), static_cast<UINT>(ABOUT_COMMAND));

    const std::vector<HWND> controls = children_of(panel);
    ASSERT_EQ(controls.size(), 7u);
    // Ids 700 and 701 each occur twice, and both sliders have id 0, so a control is identified by
    // its place in the list and not by its id.
    const struct {
        const char* window_class;
        Rect client;
        int id;
    } wanted[] = {
        {TRACKBAR_CLASSA, DISTANCE_SLIDER_RECT, 0},   {TRACKBAR_CLASSA, TURN_SLIDER_RECT, 0},
        {"Button", AUTO_BUTTON_RECT, AUTO_BUTTON_ID}, {"Edit", EDIT_FIELDS[0].client, 700},
        {"Edit", EDIT_FIELDS[1].client, 701},         {"Edit", EDIT_FIELDS[2].client, 700},
        {"Edit", EDIT_FIELDS[3].client, 701},
    };
    for (std::size_t i = 0; i < controls.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "control " << i << " " << wanted[i].window_class);
        // Class names ignore case, and the system may report its own spelling of a predefined one.
        EXPECT_EQ(lstrcmpiA(class_of(controls[i]).c_str(), wanted[i].window_class), 0)
            << class_of(controls[i]);
        EXPECT_TRUE(same(client_rect_in_parent(controls[i]), win_rect(wanted[i].client)));
        EXPECT_EQ(GetDlgCtrlID(controls[i]), wanted[i].id);
    }
    const struct {
        HWND trackbar;
        int minimum, maximum, position;
    } sliders[] = {
        {controls[0], DISTANCE_SLIDER_MIN, DISTANCE_SLIDER_MAX, DISTANCE_SLIDER_START},
        {controls[1], TURN_SLIDER_MIN, TURN_SLIDER_MAX, TURN_SLIDER_START},
    };
    for (const auto& s : sliders) {
        EXPECT_EQ(SendMessageA(s.trackbar, TBM_GETRANGEMIN, 0, 0), s.minimum);
        EXPECT_EQ(SendMessageA(s.trackbar, TBM_GETRANGEMAX, 0, 0), s.maximum);
        EXPECT_EQ(SendMessageA(s.trackbar, TBM_GETPOS, 0, 0), s.position);
        EXPECT_TRUE(GetWindowLongA(s.trackbar, GWL_STYLE) & WS_BORDER);
    }
    EXPECT_EQ(text_of(controls[2]), AUTO_BUTTON_TEXT);
    const LONG edit_style = ES_CENTER | ES_AUTOHSCROLL | ES_NOHIDESEL;
    for (std::size_t i = 3; i < 7; ++i) {
        // Several bits are tested at once, so the masked value must equal the whole mask.
        EXPECT_EQ(GetWindowLongA(controls[i], GWL_STYLE) & edit_style, edit_style);
        EXPECT_TRUE(GetWindowLongA(controls[i], GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    }
    // Only the first field is the hit field.
    port.set_hit_field_text("Hit");
    // Fields 0 and 2 share id 700, so this also shows that the text goes to the right one of the
    // two.
    EXPECT_EQ(text_of(controls[3]), "Hit");
    for (std::size_t i = 4; i < 7; ++i)
        EXPECT_EQ(text_of(controls[i]), "");
}

TEST_F(Win32PortTest, OverlayIsAnUnframedGhostWithoutBackground) {
    make_panel();
    const Rect created = port.create_overlay(OVERLAY_REQUEST);
    EXPECT_EQ(created, OVERLAY_REQUEST);
    HWND overlay = FindWindowA("Ghost", nullptr);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(IsWindowVisible(overlay));
    WNDCLASSEXA cls{};
    cls.cbSize = sizeof cls;
    ASSERT_TRUE(GetClassInfoExA(GetModuleHandleA(nullptr), "Ghost", &cls));
    EXPECT_EQ(cls.style, static_cast<UINT>(CS_BYTEALIGNWINDOW));
    // Without a class brush the system does not erase the window before a paint, so no background
    // shows between frames.
    EXPECT_EQ(cls.hbrBackground, nullptr);
    EXPECT_EQ(cls.hIcon, nullptr);
    EXPECT_EQ(cls.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    const LONG style = GetWindowLongA(overlay, GWL_STYLE);
    const LONG ex_style = GetWindowLongA(overlay, GWL_EXSTYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_EQ(style & (WS_CAPTION | WS_BORDER | WS_THICKFRAME), 0);
    EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex_style & WS_EX_NOACTIVATE) << "never the active window";
    EXPECT_FALSE(ex_style & WS_EX_TOPMOST);
    EXPECT_NE(GetActiveWindow(), overlay);
    // A click on it does not activate it.
    EXPECT_EQ(SendMessageA(overlay, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(overlay),
                           MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)),
              MA_NOACTIVATE);
    EXPECT_EQ(text_of(overlay), "");
    // Every paint asks for a frame, a repaint before it returns.
    const int before = events.got.overlay_paints;
    port.repaint(WindowRole::overlay);
    // Exactly one more: the count is read straight after the call, with no message loop run in
    // between, so a merely queued paint would not show up here.
    EXPECT_EQ(events.got.overlay_paints, before + 1);
    // Activation is not passed on, and a destroyed overlay leaves the program running.
    EXPECT_EQ(SendMessageA(overlay, WM_ACTIVATE, WA_ACTIVE, 0), 0);
    DestroyWindow(overlay);
    // Only the panel's destruction may raise this event, since that is what ends the program.
    EXPECT_EQ(events.got.destroys, 0);
    port.repaint(WindowRole::overlay); // harmless once gone
}

// Whether `upper` comes before `lower` in the window order (front first).
bool in_front_of(HWND upper, HWND lower) {
    // Walks from the window just behind `upper` towards the back. The answer is false for a window
    // compared with itself, and when `lower` is not among the windows behind.
    for (HWND w = GetWindow(upper, GW_HWNDNEXT); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        if (w == lower) return true;
    return false;
}

TEST_F(Win32PortTest, GrabOrderKeepsThePanelInFrontAndGivesTheOverlayTheKeyboard) {
    HWND panel = make_panel();
    port.create_overlay(OVERLAY_REQUEST);
    port.show_panel();
    HWND overlay = FindWindowA("Ghost", nullptr);
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(in_front_of(panel, overlay)) << "the topmost panel starts in front";
    // Entering grab mode, in the order the application asks for it.
    port.set_topmost(WindowRole::overlay, true);
    EXPECT_TRUE(GetWindowLongA(overlay, GWL_EXSTYLE) & WS_EX_TOPMOST);
    port.set_focus(WindowRole::overlay);
    port.set_focus(WindowRole::panel);
    // Asked for while the overlay is still topmost, because being topmost alone does not order two
    // topmost windows. The overlay is lowered only afterwards, and must end up behind the panel.
    port.set_topmost(WindowRole::panel, true);
    port.set_topmost(WindowRole::overlay, false);
    // The application names the overlay here, yet the Win32 focus checked below has to be on the
    // panel.
    port.set_focus(WindowRole::overlay);
    EXPECT_FALSE(GetWindowLongA(overlay, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongA(panel, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(in_front_of(panel, overlay));
    // The overlay is never activated: the keyboard stays with the panel, so Alt+F4
    // closes the panel and with it the program.
    EXPECT_EQ(GetFocus(), panel);
    EXPECT_NE(GetActiveWindow(), overlay);
    // Leaving.
    port.show_arrow_cursor();
    // The overlay is no longer topmost at this point, and repeating the request must not lift it
    // over the panel.
    port.set_topmost(WindowRole::overlay, false);
    EXPECT_TRUE(in_front_of(panel, overlay));
}

TEST_F(Win32PortTest, ClosingTheOverlayClosesThePanel) {
    HWND panel = make_panel();
    port.create_overlay(OVERLAY_REQUEST);
    port.show_panel();
    HWND overlay = FindWindowA("Ghost", nullptr);
    ASSERT_NE(overlay, nullptr);
    // Alt+F4 on the overlay arrives as SC_CLOSE, which the default procedure turns into
    // WM_CLOSE.
    SendMessageA(overlay, WM_SYSCOMMAND, SC_CLOSE, 0);
    // The send returns after the whole chain has run, from the overlay's close to the panel's
    // destruction, so the count is final; 1 also rules out a second destroy event.
    EXPECT_EQ(events.got.destroys, 1) << "the panel's destroy handler ends the program";
    EXPECT_FALSE(IsWindow(panel));
}

TEST_F(Win32PortTest, ACaptureTakenByAnotherWindowIsReportedAndOurReleaseIsNot) {
    HWND panel = make_panel();
    port.create_overlay(OVERLAY_REQUEST);
    port.show_panel();
    HWND overlay = FindWindowA("Ghost", nullptr);
    ASSERT_NE(overlay, nullptr);
    port.capture_mouse();
    ASSERT_EQ(GetCapture(), panel);
    port.release_capture();
    // Windows sends WM_CAPTURECHANGED for a program's own release as well, so the port has to tell
    // the two cases apart.
    EXPECT_EQ(events.got.captures_lost, 0) << "released by the program itself";
    port.capture_mouse();
    SetCapture(overlay); // as a click elsewhere takes it
    // The panel is told within the SetCapture call itself, so no message loop is needed before
    // this check.
    EXPECT_EQ(events.got.captures_lost, 1);
    port.capture_mouse();
    // Called directly and not through the port, so the port did not ask for this release and must
    // report it.
    ReleaseCapture(); // as the system ends it
    EXPECT_EQ(events.got.captures_lost, 2);
}

TEST_F(Win32PortTest, PanelMessagesBecomeTheApplicationsEvents) {
    HWND panel = make_panel();
    ASSERT_NE(panel, nullptr);
    const std::vector<HWND> controls = children_of(panel);
    ASSERT_GE(controls.size(), 3u);
    HWND distance = controls[0], turn = controls[1], button = controls[2];
    // Scroll and command messages carry the sending control's handle in lparam, and that is what
    // tells the two sliders apart.
    auto lp = [](HWND w) { return reinterpret_cast<LPARAM>(w); };

    // Every trackbar notification, whatever its code, on either scroll message.
    SendMessageA(panel, WM_HSCROLL, TB_THUMBTRACK, lp(distance));
    SendMessageA(panel, WM_HSCROLL, TB_ENDTRACK, lp(turn));
    SendMessageA(panel, WM_VSCROLL, TB_PAGEUP, lp(turn));
    SendMessageA(panel, WM_HSCROLL, TB_LINEDOWN, lp(button)); // not a slider
    // Four messages were sent but three events are expected: the one carrying the button's handle
    // is dropped.
    EXPECT_EQ(events.got.sliders,
              (std::vector<SliderRole>{SliderRole::distance, SliderRole::turn, SliderRole::turn}));

    SendMessageA(panel, WM_COMMAND, ABOUT_COMMAND, 0);
    // For a control the high word is the notification code and lparam its handle. BN_CLICKED is 0,
    // the same high word as a menu command has, so a null lparam is what marks the menu.
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(AUTO_BUTTON_ID, BN_CLICKED), lp(button));
    // Neither this nor the next message may count as a click: this one has a different
    // notification code, the next one the button's id but a slider's handle.
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(AUTO_BUTTON_ID, BN_SETFOCUS), lp(button));
    SendMessageA(panel, WM_COMMAND, MAKEWPARAM(AUTO_BUTTON_ID, BN_CLICKED), lp(distance));
    EXPECT_EQ(events.got.menus, std::vector<int32_t>{ABOUT_COMMAND});
    EXPECT_EQ(events.got.buttons, std::vector<int32_t>{AUTO_BUTTON_ID});

    const struct {
        UINT message;
        MouseMessage as;
    } mice[] = {{WM_MOUSEMOVE, MouseMessage::move},
                {WM_LBUTTONDOWN, MouseMessage::left_down},
                {WM_LBUTTONUP, MouseMessage::left_up},
                {WM_RBUTTONDOWN, MouseMessage::right_down}};
    // A position left of and above the client area, as a captured mouse reports it.
    const LPARAM where = MAKELPARAM(static_cast<WORD>(-3), 7);
    // The packed position is 0x0007FFFD: y is 7 in the high word, and the low word 0xFFFD is -3
    // when read as signed 16 bits. It must arrive unchanged, so that the receiver can still
    // recover the sign.
    for (const auto& m : mice)
        SendMessageA(panel, m.message, 0, where);
    ASSERT_EQ(events.got.mice.size(), std::size(mice));
    for (std::size_t i = 0; i < std::size(mice); ++i) {
        EXPECT_EQ(events.got.mice[i].first, mice[i].as);
        EXPECT_EQ(events.got.mice[i].second, static_cast<uint32_t>(where));
    }

    const int paints = events.got.panel_paints;
    port.show_panel();
    port.repaint(WindowRole::panel);
    // Showing the panel may itself cause paints, so only an increase is required, not an exact
    // number.
    EXPECT_GT(events.got.panel_paints, paints);

    DestroyWindow(panel);
    EXPECT_EQ(events.got.destroys, 1);
    port.repaint(WindowRole::panel); // harmless once gone
    port.set_hit_field_text("Miss");
}

TEST_F(Win32PortTest, TimersCarryTheirIdAndTimeAndTheLoopEndsWithTheQuitCode) {
    make_panel();
    // The first tick swaps the tick timer for the auto timer, whose tick then quits. Each timer is
    // stopped on its first tick, as a Win32 timer repeats until it is killed; that is why two
    // events are expected in all.
    events.on_tick_hook = [&](int32_t id) {
        if (id == TICK_TIMER_ID) {
            port.kill_timer(TICK_TIMER_ID);
            port.start_timer(AUTO_TIMER_ID, 5);
        } else {
            port.kill_timer(AUTO_TIMER_ID);
            port.post_quit(7);
        }
    };
    port.start_timer(TICK_TIMER_ID, 5);
    const uint32_t started = port.milliseconds();
    // Control stays in the loop until the second hook posts the quit, and the code given there
    // must come back.
    EXPECT_EQ(port.run_event_loop(), 7);
    ASSERT_EQ(events.got.timers.size(), 2u);
    EXPECT_EQ(events.got.timers[0].first, TICK_TIMER_ID);
    EXPECT_EQ(events.got.timers[1].first, AUTO_TIMER_ID);
    // The message's time, on the millisecond counter.
    EXPECT_LE(started, events.got.timers[0].second);
    // Both ticks may carry the same time, so equality is allowed. The plain comparisons hold as
    // long as the 32-bit counter, which wraps after about 49.7 days, does not wrap during the
    // test.
    EXPECT_LE(events.got.timers[0].second, events.got.timers[1].second);
    EXPECT_LE(events.got.timers[1].second, port.milliseconds());
}

TEST_F(Win32PortTest, AboutBoxIgnoresEscAndEndsWhenTheApplicationEndsIt) {
    make_panel();
    port.show_panel();
    // Also serves as a marker: once it is set, later ticks do nothing, so each command is sent
    // once.
    HWND box = nullptr;
    bool open_during_esc = false;
    events.on_about_hook = [&] {
        // Only the close button's id ends the box; IDCANCEL is just recorded. Taking the last
        // entry works because the event is stored before the hook runs.
        if (events.got.about_commands.back().second == ABOUT_CLOSE_ID) port.end_about_box();
    };
    events.on_tick_hook = [&](int32_t) {
        if (box != nullptr) return;
        // Searched for by caption alone. If the box is not up yet, the result is null and the next
        // tick tries again.
        box = FindWindowA(nullptr, ABOUT_CAPTION);
        if (box == nullptr) return;
        // Esc: the dialog manager sends IDCANCEL, which the application ignores.
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        // EndDialog hides a dialog before it is destroyed, so existing is not proof enough that
        // the box is still open; it must be visible too.
        open_during_esc = IsWindow(box) && IsWindowVisible(box);
        SendMessageA(box, WM_COMMAND, MAKEWPARAM(ABOUT_CLOSE_ID, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(box, ABOUT_CLOSE_ID)));
    };
    // Has to start before the box is run, since that call blocks and only a tick can press the
    // button that ends it.
    port.start_timer(TICK_TIMER_ID, 5);
    port.run_about_box(about_box_spec()); // returns once ended; the ticks run meanwhile
    ASSERT_NE(box, nullptr) << "no About box appeared";
    EXPECT_TRUE(open_during_esc);
    // The leading 0 of each pair is the notification code, and BN_CLICKED is 0 as well.
    EXPECT_EQ(events.got.about_commands,
              (std::vector<std::pair<int32_t, int32_t>>{{0, IDCANCEL}, {0, ABOUT_CLOSE_ID}}));
    EXPECT_FALSE(IsWindow(box));
}

} // namespace
} // namespace zembrik::win32
