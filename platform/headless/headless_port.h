#pragma once
// A scripted port for tests and the frame tools: a fake screen with a desktop picture,
// a cursor, timers on the script's clock, injected panel and About box events, the
// last presented frame, and a compact log of every port call.
#include "platform/files/std_file_access.h"
#include "port/port.h"
#include "render/draw_surface.h"
#include "resources/bitmaps/picture_decoder.h"
#include "resources/fonts/carried_fonts.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace zembrik {

// Every call of the port, once: its name, and whether it only asks (screen size, time,
// cursor, resources) rather than acts.
#define ZEMBRIK_PORT_OPS(X)                                                                        \
    X(attach, false)                                                                               \
    X(run_event_loop, false)                                                                       \
    X(screen_size, true)                                                                           \
    X(milliseconds, true)                                                                          \
    X(publication_resource, true)                                                                  \
    X(bitmaps, true)                                                                               \
    X(clip_decoder, true)                                                                          \
    X(files, true)                                                                                 \
    X(picture_decoder, true)                                                                       \
    X(create_panel, false)                                                                         \
    X(create_slider, false)                                                                        \
    X(create_button, false)                                                                        \
    X(create_edit_field, false)                                                                    \
    X(set_hit_field_text, false)                                                                   \
    X(show_panel, false)                                                                           \
    X(create_overlay, false)                                                                       \
    X(present, false)                                                                              \
    X(repaint, false)                                                                              \
    X(start_timer, false)                                                                          \
    X(kill_timer, false)                                                                           \
    X(cursor_position, true)                                                                       \
    X(move_cursor_to, false)                                                                       \
    X(capture_mouse, false)                                                                        \
    X(release_capture, false)                                                                      \
    X(set_topmost, false)                                                                          \
    X(set_focus, false)                                                                            \
    X(show_arrow_cursor, false)                                                                    \
    X(run_about_box, false)                                                                        \
    X(end_about_box, false)                                                                        \
    X(post_quit, false)

enum class PortOp : uint8_t {
#define ZEMBRIK_PORT_OP_ENUMERATOR(name, query) name,
    ZEMBRIK_PORT_OPS(ZEMBRIK_PORT_OP_ENUMERATOR)
#undef ZEMBRIK_PORT_OP_ENUMERATOR
};

// One port call with up to five integer arguments (rectangles as x, y, w, h; window
// roles and slider roles as their enum values; booleans as 0 or 1).
struct PortCall {
    PortOp op{};
    int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
    friend bool operator==(const PortCall&, const PortCall&) = default;
};
std::string to_string(const PortCall& call);
const char* op_name(PortOp op);
// True for calls that only ask (screen size, time, cursor, resources).
bool is_query(PortOp op);

struct HeadlessConfig {
    ScreenSize screen{1024, 768};
    uint32_t start_ms = 1000;
    // What create_overlay reports as created; zero width means "as requested".
    Rect created_overlay{};
    std::span<const uint8_t> publication; // empty: the embedded publication
    BitmapLibrary* bitmaps = nullptr;     // null: the embedded bitmaps
    ClipDecoder* decoder = nullptr;       // null: a decoder that opens nothing
    SurfaceStorage* storage = nullptr;    // null: surfaces that own their pixels
    FileAccess* files = nullptr;          // null: the real files, through the C library
};

struct HeadlessSlider {
    bool created = false;
    Rect client;
    int32_t minimum = 0, maximum = 0, position = 0;
};

struct HeadlessControl {
    Rect client;
    int32_t control_id = 0;
    std::string text;
};

constexpr int32_t HEADLESS_NO_QUIT = -1; // run_event_loop's result when nothing posted a quit

class HeadlessPort final : public Port {
  public:
    explicit HeadlessPort(HeadlessConfig config = {});
    ~HeadlessPort() override;

    // The script that runs as the event loop, and the one that answers the About box
    // while it is open (without one, the box returns at once, left open).
    std::function<void(HeadlessPort&)> script;
    std::function<void(HeadlessPort&)> about_script;
    // Called with every presented frame (after it is kept as last_frame).
    std::function<void(const DrawSurface& frame)> on_present;

    // --- Script actions -------------------------------------------------------------
    // Moves the clock forward by ms, firing each timer that falls due, in time order.
    void advance(uint32_t ms);
    // Moves the clock to the next due timer and fires it: one tick. False without timers.
    bool run_next_timer();
    void set_cursor(int32_t x, int32_t y);
    // Moves a slider's thumb (clamped into its range) and reports the move as `action`.
    void move_slider(SliderRole slider, int32_t position,
                     SliderAction action = SliderAction::thumb_position);
    void click_button(int32_t control_id);
    void menu_command(int32_t command);
    // A mouse message at panel client (x, y); negative values as a captured panel gets.
    void panel_mouse(MouseMessage message, int32_t x, int32_t y);
    // The system paints the overlay (another window moved away).
    void expose_overlay();
    // The user closes the panel: its destroy handler runs, then the panel and its
    // timers are gone.
    void close_panel();
    // Another program takes the mouse from the panel while it holds it.
    void lose_capture();
    // The open About box is asked to close.
    void ask_about_close(AboutClose how);

    // --- Observations ---------------------------------------------------------------
    const std::vector<PortCall>& calls() const { return calls_; }
    std::vector<PortCall> effects() const; // calls() without the queries
    void clear_calls() { calls_.clear(); }
    // Off: calls are no longer logged (a long run that must not allocate).
    void set_recording(bool on) { recording_ = on; }

    DrawSurface& desktop() { return desktop_; }
    const DrawSurface& last_frame() const { return last_frame_; }
    // The part of last_frame the latest present copied (clipped to the frame).
    Rect last_changed() const { return last_changed_; }
    uint64_t present_count() const { return present_count_; }
    uint32_t now() const { return now_; }
    ScreenPoint cursor() const { return cursor_; }
    const char* hit_text() const { return hit_text_.data(); }
    bool panel_alive() const { return panel_alive_; }
    bool panel_shown() const { return panel_shown_; }
    bool captured() const { return captured_; }
    bool topmost(WindowRole w) const { return topmost_[static_cast<int>(w)]; }
    WindowRole focus() const { return focus_; }
    bool timer_running(int32_t timer_id) const;
    bool about_open() const { return about_open_; }
    const AboutBoxSpec& about_spec() const { return about_spec_; }
    const PanelSpec& panel() const { return panel_spec_; }
    const HeadlessSlider& slider(SliderRole s) const { return sliders_[static_cast<int>(s)]; }
    const std::vector<HeadlessControl>& buttons() const { return buttons_; }
    const std::vector<HeadlessControl>& edit_fields() const { return edit_fields_; }
    bool quit_posted() const { return quit_posted_; }
    int32_t quit_code() const { return quit_code_; }

    // --- Port ------------------------------------------------------------------------
    void attach(PortEvents& events) override;
    int32_t run_event_loop() override;
    ScreenSize screen_size() override;
    uint32_t milliseconds() override;
    std::span<const uint8_t> publication_resource() override;
    BitmapLibrary& bitmaps() override;
    FontLibrary& fonts() override { return fonts_; }
    ClipDecoder& clip_decoder() override;
    SurfaceStorage& surface_storage() override {
        return config_.storage != nullptr ? *config_.storage : owned_storage();
    }
    FileAccess& files() override;
    PictureDecoder& picture_decoder() override;
    void create_panel(const PanelSpec& spec) override;
    void create_slider(SliderRole slider, Rect client, int32_t minimum, int32_t maximum,
                       int32_t position) override;
    void create_button(Rect client, int32_t control_id, const char* text) override;
    void create_edit_field(Rect client, int32_t control_id) override;
    void set_hit_field_text(const char* text) override;
    void show_panel() override;
    Rect create_overlay(Rect requested, DrawSurface& snapshot) override;
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height,
                 Rect changed) override;
    void repaint(WindowRole window) override;
    void start_timer(int32_t timer_id, int32_t interval_ms) override;
    void kill_timer(int32_t timer_id) override;
    ScreenPoint cursor_position() override;
    void move_cursor_to(ScreenFraction place) override;
    void capture_mouse() override;
    void release_capture() override;
    void set_topmost(WindowRole window, bool topmost) override;
    void set_focus(WindowRole window) override;
    void show_arrow_cursor() override;
    void run_about_box(const AboutBoxSpec& spec) override;
    void end_about_box() override;
    void post_quit(int32_t exit_code) override;

  private:
    struct Timer {
        int32_t id = 0;
        uint32_t interval = 0;
        uint64_t due = 0;   // on the 64-bit script clock
        uint64_t order = 0; // start order, for ties
        bool running = false;
    };
    static constexpr std::size_t MAX_TIMERS = 8;

    void record(PortOp op, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0,
                int32_t e = 0);
    // Events reach the application only while the loop runs and nothing quit it;
    // the panel's own events also need the panel enabled (no modal box open).
    bool dispatching() const;
    bool panel_input() const;
    Timer* next_due(uint64_t until);
    void fire(Timer& t);

    HeadlessConfig config_;
    std::unique_ptr<BitmapLibrary> own_bitmaps_;
    CarriedFonts fonts_;
    NoClipDecoder no_decoder_;
    StdFileAccess std_files_;
    FilePictureDecoder picture_decoder_;
    PortEvents* events_ = nullptr;

    std::vector<PortCall> calls_;
    bool recording_ = true;

    uint64_t clock_ = 0; // script time since start, never wraps
    uint32_t now_ = 0;   // the 32-bit millisecond counter the port reports
    std::array<Timer, MAX_TIMERS> timers_{};
    uint64_t timer_order_ = 0;

    DrawSurface desktop_;
    DrawSurface last_frame_;
    Rect last_changed_;
    uint64_t present_count_ = 0;
    ScreenPoint cursor_;
    std::array<char, 16> hit_text_{};

    PanelSpec panel_spec_;
    std::string caption_, menu_title_, menu_item_;
    HeadlessSlider sliders_[2];
    std::vector<HeadlessControl> buttons_;
    std::vector<HeadlessControl> edit_fields_;
    bool panel_created_ = false, panel_alive_ = false, panel_shown_ = false;
    bool overlay_created_ = false;
    bool captured_ = false;
    bool topmost_[2] = {true, false}; // the panel is created topmost
    WindowRole focus_ = WindowRole::panel;

    AboutBoxSpec about_spec_;
    std::array<std::string, 8> about_texts_; // the About box's texts, kept while it is open
    bool about_open_ = false;

    bool loop_running_ = false;
    bool quit_posted_ = false;
    int32_t quit_code_ = 0;
};

// A desktop picture that is easy to tell apart from the sheet: soft diagonal bands.
void paint_test_desktop(DrawSurface& desktop);

} // namespace zembrik
