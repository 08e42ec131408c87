#pragma once
// The application: every record the program keeps, in one aggregate made on the heap,
// and its answers to the port's events (the panel's window procedure, the overlay's
// paint, the timers and the About box).
#include "content/warning_report.h"
#include "interaction/grab_mode.h"
#include "interaction/tick.h"
#include "platform/port.h"
#include "render/frame.h"
#include "render/scene.h"
#include "shell/about_box.h"
#include "shell/author_pictures.h"
#include "shell/launch_options.h"
#include "shell/live_reload.h"
#include "shell/messages.h"
#include "shell/page_file.h"
#include "shell/video_clip.h"

#include <cstdint>

namespace zembrik {

struct ShellState {
    int32_t auto_spin = 0;   // 0 while TICK_TIMER_ID runs, 1 while AUTO_TIMER_ID runs
    int32_t started = 0;     // start-up has made every surface
    int32_t panel_alive = 0; // from start-up until the panel's destroy handler
};

class Application final : public PortEvents,
                          private TickEffects,
                          private GrabEffects,
                          private FrameSink {
  public:
    // Messages go to standard error unless another sink is given; it must outlive this.
    explicit Application(Port& port, LaunchOptions options = {}, MessageOut* messages = nullptr);

    // Before any window: reads the page file that the options name, if any. False, after
    // saying why, when there is none to read or the page number is below 1.
    bool open_page_file();
    // Attaches to the port and runs the start-up sequence up to the start of the tick
    // timer; then run() runs the event loop and returns its exit code.
    void start_up();
    int32_t run();

    Scene scene;
    GrabState grab;
    TickState tick;
    ShellState shell;
    VideoClip video;
    AboutState about;
    LiveReload reload;

    // PortEvents
    void on_timer(int32_t timer_id, uint32_t time_ms) override;
    void on_slider_moved(SliderRole slider) override;
    void on_button_clicked(int32_t control_id) override;
    void on_menu_command(int32_t command) override;
    void on_panel_mouse(MouseMessage message, uint32_t lparam) override;
    void on_panel_paint() override;
    void on_overlay_paint() override;
    // The next frame is presented whole, as after an expose.
    void forget_shown_frame() { show_whole_next_frame(); }
    void on_panel_destroy() override;
    void on_capture_lost() override;
    void on_about_command(int32_t notification, int32_t control_id) override;
    void on_about_close() override;

  private:
    // TickEffects
    void start_video_clock(uint32_t time_ms) override;
    void advance_video() override;
    ScreenPoint cursor_position() override;
    void repaint_panel() override;
    void show_hit_text(const char* text) override;
    void repaint_overlay() override;
    // GrabEffects
    void move_cursor_absolute(int32_t ax, int32_t ay) override;
    void capture_mouse() override;
    void release_capture() override;
    void set_topmost(WindowRole window, bool topmost) override;
    void set_focus(WindowRole window) override;
    void show_arrow_cursor() override;
    // FrameSink
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height) override;
    void present_changed(const DrawSurface& back_buffer, int32_t width, int32_t height,
                         Rect changed) override;

    void toggle_auto_spin();
    // The image surfaces of the page shown, from the page file's own pictures; then
    // watches the page file and those pictures, and says what the load found.
    void make_author_images(CollectingSink& sink);
    void say_page_past_end();
    void say_clip_not_played();
    void poll_page(uint32_t time_ms);
    void reload_page();

    Port& port_;
    LaunchOptions options_;
    StderrMessages stderr_messages_;
    MessageOut& messages_;
    PageFile page_file_; // empty path: the embedded publication
    // The page's pictures as last shown: a reload keeps any that have turned bad.
    std::vector<ShownPicture> shown_pictures_;
    // Set while the overlay repaints at our request; any other overlay paint is the
    // window system's (an expose), after which the window may not hold the last frame.
    bool repainting_overlay_ = false;
};

// app_main with messages somewhere else than standard error (the tests listen there).
int32_t app_main(Port& port, const LaunchOptions& options, MessageOut& messages);

} // namespace zembrik
