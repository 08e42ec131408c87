#pragma once
// The platform port: what the application asks of a window system, in its own words,
// and the events that come back. Each adapter (Qt, Win32, headless) is a thin
// translation of this header; nothing above platform/ sees a platform header.
#include "content/file_access.h"
#include "render/bitmap_library.h"
#include "render/draw_surface.h"
#include "render/font_library.h"
#include "vocabulary/vocabulary.h"

#include <cstdint>
#include <span>
#include <string>

namespace zembrik {

struct ScreenSize {
    int32_t width = 0, height = 0;
};

enum class SliderRole { distance, turn };
enum class MouseMessage { move, left_down, left_up, right_down };

// The panel window: caption, outer rectangle, and its one menu ("&About" > "&About").
struct PanelSpec {
    const char* caption = "";
    Rect outer;
    const char* menu_title = "";
    const char* menu_item = "";
    int32_t menu_command = 0;
};

// The About box: caption, font, the centred text lines and the close button, laid out
// in dialog units of its font (a quarter of the average character width across, an
// eighth of the character height down).
struct AboutBoxSpec {
    const char* caption = "";
    const char* font_name = "";
    int32_t font_points = 0;
    const char* lines[5] = {}; // rows 2 to 6 of the template, top to bottom
    const char* button_text = "";
    int32_t button_id = 0;
    Rect box;           // where it opens is decided on opening: centred in the work area
    Rect icon;          // the program's icon, at its own size, from this corner
    Rect line_rects[5]; // one per line of `lines`
    Rect button;
};

// One decoded frame of a clip: pixel words 0x00RRGGBB, top row first, `stride`
// words from one row to the next (negative when the rows lie bottom-up in memory).
// A decoder may hand out only a top-left part of a larger frame. Valid until the next
// decode or close.
struct ClipFrame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    const uint32_t* top_row = nullptr;
};

// Frames declared larger than this are refused by every decoder: their buffers grow with
// the declared size, so it bounds a decoder's memory.
constexpr int32_t MAX_CLIP_SIDE = 4096;

// Why a clip did not open, as the viewer tells the user.
enum class ClipProblem {
    none,       // it opened, or nothing was tried
    unreadable, // the file cannot be read
    not_avi,    // the file is no AVI file (or is damaged before its first frame)
    not_video,  // its first stream is not video, or declares no frame size
    too_large,  // its frames are declared larger than MAX_CLIP_SIDE a side
    no_decoder, // nothing here decodes its video
};

struct ClipFailure {
    ClipProblem problem = ClipProblem::none;
    std::string detail; // the compression's name for no_decoder, where known
};

// Reads the first stream of an AVI clip. Holds at most one decoded frame.
class ClipDecoder {
  public:
    virtual ~ClipDecoder() = default;
    // Opens file_name as an AVI file only; false when it cannot be opened or holds
    // no video stream first. Each decoded frame is handed out as no more than its
    // top-left crop_width x crop_height.
    virtual bool open(const char* file_name, int32_t crop_width, int32_t crop_height) = 0;
    // After an open that returned false: why.
    virtual ClipFailure open_failure() const = 0;
    // Decodes frame `index` (from 0) of the first stream; false when there is no such
    // frame or it cannot be decoded.
    virtual bool decode(uint32_t index, ClipFrame& out) = 0;
    virtual void close() = 0;
};

// A clip decoder that has no file to open: the inset keeps its first pixels.
class NoClipDecoder final : public ClipDecoder {
  public:
    bool open(const char*, int32_t, int32_t) override { return false; }
    ClipFailure open_failure() const override { return {ClipProblem::no_decoder, {}}; }
    bool decode(uint32_t, ClipFrame&) override { return false; }
    void close() override {}
};

// What the adapter reports back; the shell's application implements it.
class PortEvents {
  public:
    virtual ~PortEvents() = default;
    virtual void on_timer(int32_t timer_id, uint32_t time_ms) = 0;
    virtual void on_slider_moved(SliderRole slider) = 0;
    virtual void on_button_clicked(int32_t control_id) = 0;
    virtual void on_menu_command(int32_t command) = 0;
    // lparam: pack_mouse_lparam of the client position.
    virtual void on_panel_mouse(MouseMessage message, uint32_t lparam) = 0;
    virtual void on_panel_paint() = 0;
    virtual void on_overlay_paint() = 0;
    // The user closed the panel: the adapter destroys it after this returns.
    virtual void on_panel_destroy() = 0;
    // The panel lost the mouse capture to another window or program (not through
    // release_capture).
    virtual void on_capture_lost() = 0;
    // About box: a command from it (notification code and control id; Esc arrives
    // as id 2, IDCANCEL), and its close request.
    virtual void on_about_command(int32_t notification, int32_t control_id) = 0;
    virtual void on_about_close() = 0;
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
    virtual int32_t slider_position(SliderRole slider) = 0;
    virtual void create_button(Rect client, int32_t control_id, const char* text) = 0;
    virtual void create_edit_field(Rect client, int32_t control_id) = 0;
    virtual void set_hit_field_text(const char* text) = 0; // the first edit field
    virtual void show_panel() = 0;

    // The overlay: created and shown without painting anything; returns the rectangle
    // actually created.
    virtual Rect create_overlay(Rect requested) = 0;
    // Copies the screen rectangle at (x, y), into.width x into.height, into `into`.
    virtual void snapshot_screen(int32_t x, int32_t y, DrawSurface& into) = 0;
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
    // Absolute move: 0..65535 across the primary screen in each axis, mapped to pixels
    // by absolute_to_pixel.
    virtual void move_cursor_absolute(int32_t ax, int32_t ay) = 0;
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
