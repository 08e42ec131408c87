#include "shell/application.h"

#include "render/page_composition.h"
#include "render/scene_setup.h"
#include "shell/app.h"
#include "shell/author_fonts.h"
#include "shell/author_pictures.h"
#include "shell/control_panel.h"
#include "shell/overlay.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zembrik {

namespace {

// The automatic timer runs the automatic steps; any other timer follows the cursor.
TickKind tick_kind_of_timer(int32_t timer_id) {
    return timer_id == AUTO_TIMER_ID ? TickKind::automatic : TickKind::cursor;
}

void say_cannot_read(const std::string& page_path, MessageOut& messages) {
    messages.say("zembrik: cannot read " + page_path + "\n");
}

} // namespace

bool page_file_readable(const LaunchOptions& options, FileAccess& files, MessageOut& messages) {
    if (options.publication_path.empty()) return true;
    PageFile file;
    if (read_page_file(files, options.publication_path, file) != PageRead::unreadable) return true;
    say_cannot_read(options.publication_path, messages);
    return false;
}

Application::Application(Port& port, LaunchOptions options, MessageOut* messages)
    : port_(port), options_(std::move(options)),
      messages_(messages != nullptr ? *messages : stderr_messages_) {}

bool Application::open_page_file() {
    if (options_.page < 1) {
        messages_.say("zembrik: page " + std::to_string(options_.page) + ": pages count from 1\n");
        return false;
    }
    if (options_.publication_path.empty()) return true;
    const PageRead read = read_page_file(port_.files(), options_.publication_path, page_file_);
    if (read == PageRead::unreadable) {
        say_cannot_read(options_.publication_path, messages_);
        return false;
    }
    // Not read at all; shown as bare paper, as the loader shows a text that large, and
    // watched, so a save that brings it within the limit shows.
    if (read == PageRead::too_large)
        messages_.say(
            "zembrik: " + page_file_.path + " is " + std::to_string(page_file_.stamp.size) +
            " bytes, more than the largest publication of " +
            std::to_string(MAX_PUBLICATION_BYTES) + " bytes (" +
            std::to_string(MAX_PUBLICATION_BYTES >> 20) + " MiB); not read, showing bare paper\n");
    // Caught in the middle of a save: shown as read, and reloaded once the save ends.
    if (read == PageRead::changing) page_file_.stamp = FileStamp{};
    return true;
}

void Application::show_author_publication(Publication&& publication, CollectingSink& sink) {
    AuthorPictures pictures(scene.publication(), page_folder(page_file_.path), port_.files(),
                            port_.picture_decoder(), port_.bitmaps(), sink,
                            std::move(shown_pictures_));
    AuthorFonts fonts(page_folder(page_file_.path), port_.files(), port_.fonts());
    replace_publication(scene, std::move(publication), pictures, fonts, &sink);
    shown_pictures_ = pictures.take_shown();
    std::vector<StampedPath> watched{{page_file_.path, page_file_.stamp}};
    for (StampedPath& p : pictures.files_read())
        watched.push_back(std::move(p));
    for (StampedPath& p : fonts.files_read())
        watched.push_back(std::move(p));
    watch_files(reload, watched);
    messages_.say(warning_lines(page_file_.path, scene.publication().text(), sink.warnings));
    say_page_past_end();
}

void Application::say_clip_not_played() {
    if (video.has_stream) return;
    // Without a clip named or found anywhere the inset stays black, as it always has.
    const bool exists = port_.files().file_stamp(video.file_name).exists;
    if (!exists && !options_.clip_named) return;
    messages_.say(std::string("zembrik: cannot play the clip ") + video.file_name + ": " +
                  why_clip_not_played(exists, port_.clip_decoder().open_failure()) +
                  "; the video inset stays black\n");
}

void Application::say_page_past_end() {
    const int32_t pages = scene.publication().header.page_count;
    if (pages <= 0 || scene.page <= pages) return;
    messages_.say("zembrik: page " + std::to_string(scene.page) + " is past the last page (" +
                  std::to_string(pages) + "); showing bare paper\n");
}

void Application::poll_page(uint32_t time_ms) {
    if (reload.files.empty()) return;
    switch (poll_files(reload, port_.files(), time_ms)) {
    case ReloadStep::none:
        return;
    case ReloadStep::still_writing:
        messages_.say("zembrik: " + page_file_.path +
                      " or a picture of it is still being written; keeping the last good page\n");
        return;
    case ReloadStep::reload:
        reload_page();
        return;
    }
}

void Application::reload_page() {
    PageFile file;
    const PageRead read = read_page_file(port_.files(), page_file_.path, file);
    if (read == PageRead::too_large) {
        // Not read: the loader would show empty paper for it, the page shown is better.
        if (reload_failed(reload))
            messages_.say(
                "zembrik: " + page_file_.path + " is larger than the largest publication, " +
                std::to_string(MAX_PUBLICATION_BYTES) + " bytes; keeping the last good page\n");
        return;
    }
    if (read != PageRead::read) {
        if (read == PageRead::changing) reload.attempted = false; // try again next poll
        if (reload_failed(reload)) {
            messages_.say(
                "zembrik: " + std::string(read == PageRead::changing ? "" : "cannot read ") +
                page_file_.path + (read == PageRead::changing ? " is still being written" : "") +
                "; keeping the last good page\n");
        }
        return;
    }
    page_file_ = std::move(file);
    // A fresh publication, as start-up makes it: nothing of the old page stays behind.
    CollectingSink sink;
    Publication fresh = read_page_publication(page_file_.bytes, &sink);
    messages_.say("zembrik: reloaded " + page_file_.path + "\n");
    show_author_publication(std::move(fresh), sink);
}

void Application::start_up() {
    port_.attach(*this);

    create_panel_and_controls(port_);
    shell.panel_alive = true;

    // The scene is prepared in set_up_scene's steps, with the port calls between.
    // 1024 x 768 on every screen; the panel is still hidden, so the snapshot never
    // holds it.
    create_overlay(port_, scene, OVERLAY_REQUEST);

    create_edit_fields(port_);

    scene.page = options_.page;
    set_up_page(scene, port_.surface_storage());
    CollectingSink sink;
    const bool embedded = page_file_.path.empty();
    Publication publication = embedded ? read_page_publication(port_.publication_resource())
                                       : read_page_publication(page_file_.bytes, &sink);
    start_video(video);
    if (!options_.clip_path.empty()) video.file_name = options_.clip_path.c_str();
    open_video(video, port_.clip_decoder());
    say_clip_not_played();

    if (embedded) {
        replace_publication(scene, std::move(publication), port_.bitmaps(), port_.fonts());
        say_page_past_end();
    } else {
        show_author_publication(std::move(publication), sink);
    }
    shell.started = true;

    port_.show_panel();
    port_.start_timer(TICK_TIMER_ID, TICK_INTERVAL_MS);
}

int32_t Application::run() {
    return port_.run_event_loop();
}

void Application::on_timer(int32_t timer_id, uint32_t time_ms) {
    // A timer that an adapter lets outlive the panel must not draw with the released
    // page surface.
    if (!shell.panel_alive) return;
    poll_page(time_ms);
    on_tick(scene.view, grab, tick, scene.geometry, tick_kind_of_timer(timer_id), time_ms, *this);
}

void Application::on_slider_moved(SliderRole slider, SliderReport report) {
    if (!shell.panel_alive) return;
    // Every kind of move sets the view from where the thumb is now.
    const int32_t position = report.position;
    if (slider == SliderRole::distance) {
        scene.view.view_distance = position;
    } else {
        apply_turn_slider(scene.view, position);
    }
    repaint_panel();
    repaint_overlay();
}

void Application::on_button_clicked(int32_t control_id) {
    if (!shell.panel_alive || control_id != AUTO_BUTTON_ID) return;
    toggle_auto_spin();
}

void Application::toggle_auto_spin() {
    // The view is not reset: each mode goes on from where the other left it.
    if (shell.auto_spin) {
        port_.kill_timer(AUTO_TIMER_ID);
        shell.auto_spin = false;
        port_.start_timer(TICK_TIMER_ID, TICK_INTERVAL_MS);
    } else {
        port_.kill_timer(TICK_TIMER_ID);
        port_.start_timer(AUTO_TIMER_ID, TICK_INTERVAL_MS);
        shell.auto_spin = true;
    }
}

void Application::on_menu_command(int32_t command) {
    // The box is modal and its owner disabled; a second request while it runs (an
    // adapter that still delivers one) does not nest another box.
    if (!shell.panel_alive || command != ABOUT_COMMAND || about.open) return;
    about.open = true;
    port_.run_about_box(about_box_spec());
    about.open = false;
}

void Application::on_about_close_asked(AboutClose how) {
    if (!about.open || !about_request_closes(how)) return;
    port_.end_about_box();
}

void Application::on_panel_mouse(MouseMessage message, ScreenPoint client) {
    if (!shell.panel_alive) return;
    switch (message) {
    case MouseMessage::move:
        on_grab_mouse_move(grab, client);
        break;
    case MouseMessage::left_down:
        on_grab_left_button_down(grab, *this);
        break;
    case MouseMessage::left_up:
        on_grab_left_button_up(grab, *this);
        break;
    case MouseMessage::right_down:
        on_grab_right_button_down(grab);
        break;
    }
}

void Application::on_panel_paint() {} // the panel draws nothing of its own

void Application::on_overlay_paint() {
    // Before start-up has made the surfaces, and after the destroy handler has released
    // page_surface, there is no frame to compose; the window keeps what it shows.
    if (!shell.started || !shell.panel_alive) return;
    if (scene.back_buffer.pixels == nullptr) return;
    if (!repainting_overlay_) show_whole_next_frame();
    paint_frame(scene, *this);
}

void Application::on_panel_destroy() {
    if (!shell.panel_alive) return;
    port_.kill_timer(TICK_TIMER_ID);
    // The port does not tie timers to the panel, so the automatic one is stopped here
    // rather than left to end with the window.
    if (shell.auto_spin) port_.kill_timer(AUTO_TIMER_ID);
    port_.release_capture();
    close_video(video, port_.clip_decoder());
    release_image_surfaces(scene);
    release_surface(scene.page_surface);
    shell.panel_alive = false;
    port_.post_quit(0);
}

void Application::on_capture_lost() {
    if (!shell.panel_alive) return;
    on_grab_capture_lost(grab, *this);
}

// TickEffects
void Application::start_video_clock(uint32_t time_ms) {
    zembrik::start_video_clock(video, time_ms);
}
void Application::advance_video() {
    advance_video_clock(video, port_.milliseconds());
    draw_video_frame(video, port_.clip_decoder(), scene.video_surface);
}
ScreenPoint Application::cursor_position() {
    return port_.cursor_position();
}
void Application::repaint_panel() {
    port_.repaint(WindowRole::panel);
}
void Application::show_hit_text(const char* text) {
    port_.set_hit_field_text(text);
}
void Application::repaint_overlay() {
    repainting_overlay_ = true;
    port_.repaint(WindowRole::overlay);
    repainting_overlay_ = false;
}

// GrabEffects
void Application::move_cursor_to(ScreenFraction place) {
    port_.move_cursor_to(place);
}
void Application::capture_mouse() {
    port_.capture_mouse();
}
void Application::release_capture() {
    port_.release_capture();
}
void Application::set_topmost(WindowRole window, bool topmost) {
    port_.set_topmost(window, topmost);
}
void Application::set_focus(WindowRole window) {
    port_.set_focus(window);
}
void Application::show_arrow_cursor() {
    port_.show_arrow_cursor();
}

// FrameSink
void Application::present(const DrawSurface& back_buffer, int32_t width, int32_t height) {
    port_.present(back_buffer, width, height, {0, 0, width, height});
}
void Application::present_changed(const DrawSurface& back_buffer, int32_t width, int32_t height,
                                  Rect changed) {
    port_.present(back_buffer, width, height, changed);
}

int32_t app_main(Port& port) {
    return app_main(port, LaunchOptions{});
}

int32_t app_main(Port& port, const LaunchOptions& options) {
    StderrMessages messages;
    return app_main(port, options, messages);
}

int32_t app_main(Port& port, const LaunchOptions& options, MessageOut& messages) {
    // Large (the scene holds the page composition's tables): on the heap.
    auto app = std::make_unique<Application>(port, options, &messages);
    if (!app->open_page_file()) return EXIT_UNREADABLE_PAGE;
    app->start_up();
    return app->run();
}

} // namespace zembrik
