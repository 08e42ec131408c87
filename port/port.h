#pragma once
// The port: what the application asks of a window system, in its own words, and the
// events that come back. Each adapter in platform/ (Qt, Win32, headless) is a thin
// translation of this header; nothing below platform/ sees a platform header.
#include "content/file_access.h"
#include "port/clip_decoder.h"
#include "render/bitmap_library.h"
#include "render/draw_surface.h"
#include "render/font_library.h"
#include "vocabulary/vocabulary.h"

#include <cstdint>
#include <span>

namespace zembrik {

struct ScreenSize {
    int32_t width = 0, height = 0;
};

enum class SliderRole { distance, turn };

// What moved a slider, as a trackbar tells it: a line or a page step (keys, a click on
// the groove), the thumb dragged or dropped, a jump to an end, or the end of an action
// (the button or key let go). Every kind carries the position after it.
enum class SliderAction {
    line_step,
    page_step,
    thumb_track,
    thumb_position,
    to_start,
    to_end,
    end
};
struct SliderReport {
    int32_t position = 0;
    SliderAction action = SliderAction::end;
};

enum class MouseMessage { move, left_down, left_up, right_down };

// How the About box was asked to close: its button, Esc, or the window's close (the
// window manager's close command).
enum class AboutClose { button, cancel, window };

// The panel window: caption, outer rectangle, and its one menu ("&About" > "&About").
struct PanelSpec {
    const char* caption = "";
    Rect outer;
    const char* menu_title = "";
    const char* menu_item = "";
    int32_t menu_command = 0;
};

// The About box, as what it shows: the program's icon beside two groups of centred
// lines, and one button. Each adapter lays it out in its toolkit's way (the Win32 one
// as its dialog template resource); a '&' in the button's text marks its mnemonic.
struct AboutBoxSpec {
    const char* caption = "";
    const char* font_name = ""; // the face asked for; an adapter may take a close one
    int32_t font_points = 0;
    const char* identity[3] = {}; // the program's name, what it is, who makes it
    const char* edition[2] = {};  // its version, its year
    const char* close_text = "";
};

// What the adapter reports back; the shell's application implements it.
class PortEvents {
  public:
    virtual ~PortEvents() = default;
    virtual void on_timer(int32_t timer_id, uint32_t time_ms) = 0;
    virtual void on_slider_moved(SliderRole slider, SliderReport report) = 0;
    virtual void on_button_clicked(int32_t control_id) = 0;
    virtual void on_menu_command(int32_t command) = 0;
    // client: the position in the panel's client pixels; left of or above the client
    // area (while the panel holds the capture) it is negative.
    virtual void on_panel_mouse(MouseMessage message, ScreenPoint client) = 0;
    virtual void on_panel_paint() = 0;
    virtual void on_overlay_paint() = 0;
    // The user closed the panel: the adapter destroys it after this returns.
    virtual void on_panel_destroy() = 0;
    // The panel lost the mouse capture to another window or program (not through
    // release_capture).
    virtual void on_capture_lost() = 0;
    // The open About box was asked to close; it closes when end_about_box is called.
    virtual void on_about_close_asked(AboutClose how) = 0;
};

class Port {
  public:
    virtual ~Port() = default;

    // Where the adapter reports events; set once, before start-up.
    virtual void attach(PortEvents& events) = 0;
    // Runs the event loop until post_quit; returns its exit code.
    virtual int32_t run_event_loop() = 0;

    // Screen, time, resources.
    virtual ScreenSize screen_size() = 0;
    virtual uint32_t milliseconds() = 0;
    virtual std::span<const uint8_t> publication_resource() = 0; // empty when missing
    virtual BitmapLibrary& bitmaps() = 0;
    // The faces the program carries: families by name, and the default.
    virtual FontLibrary& fonts() = 0;
    virtual ClipDecoder& clip_decoder() = 0;
    // Where the application's surfaces take their pixels: storage the adapter can show
    // and fill from the screen without a conversion where it has such (the default:
    // storage each surface owns). Such storage lasts as long as the port.
    virtual SurfaceStorage& surface_storage() { return owned_storage(); }
    // The author's files: the page file and its pictures, read and polled by path.
    virtual FileAccess& files() = 0;
    virtual PictureDecoder& picture_decoder() = 0;

    // The control panel and its controls, created hidden until show_panel.
    virtual void create_panel(const PanelSpec& spec) = 0;
    virtual void create_slider(SliderRole slider, Rect client, int32_t minimum, int32_t maximum,
                               int32_t position) = 0;
    virtual void create_button(Rect client, int32_t control_id, const char* text) = 0;
    virtual void create_edit_field(Rect client, int32_t control_id) = 0;
    virtual void set_hit_field_text(const char* text) = 0; // the first edit field
    virtual void show_panel() = 0;

    // The overlay: created and shown without painting anything; returns the rectangle
    // actually created. `snapshot` is made (through surface_storage()) at that size and
    // holds the screen under the window as it was before the window showed.
    virtual Rect create_overlay(Rect requested, DrawSurface& snapshot) = 0;
    // Shows the finished frame in the overlay (called from on_overlay_paint). Outside
    // `changed` the frame equals the one the window showed last, so an adapter need copy
    // and update only that rectangle; it is the whole frame after an expose, on the first
    // frame, and whenever the window may have lost what it showed.
    virtual void present(const DrawSurface& back_buffer, int32_t width, int32_t height,
                         Rect changed) = 0;

    // Invalidate the whole client area and update at once: the window's paint event
    // (on_panel_paint / on_overlay_paint) runs before this returns.
    virtual void repaint(WindowRole window) = 0;

    // Timers: every interval_ms, on_timer(timer_id, time).
    virtual void start_timer(int32_t timer_id, int32_t interval_ms) = 0;
    virtual void kill_timer(int32_t timer_id) = 0;

    // Cursor, capture, window order, focus.
    virtual ScreenPoint cursor_position() = 0;
    // To a place on the primary screen (fraction_to_pixel of each axis).
    virtual void move_cursor_to(ScreenFraction place) = 0;
    virtual void capture_mouse() = 0; // to the panel
    virtual void release_capture() = 0;
    virtual void set_topmost(WindowRole window, bool topmost) = 0;
    virtual void set_focus(WindowRole window) = 0;
    virtual void show_arrow_cursor() = 0;

    // The modal About box: returns when end_about_box has been called from one of its
    // events. Timers and paints go on while it is open.
    virtual void run_about_box(const AboutBoxSpec& spec) = 0;
    virtual void end_about_box() = 0;

    // Ends the event loop with this exit code.
    virtual void post_quit(int32_t exit_code) = 0;
};

} // namespace zembrik
