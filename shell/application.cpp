#include "shell/application.h"

#include "render/page_composition.h"
#include "render/scene_setup.h"
#include "shell/app.h"
#include "shell/control_panel.h"
#include "shell/overlay.h"

#include <memory>

namespace zembrik {

Application::Application(Port& port) : port_(port) {}

void Application::start_up() {
    port_.attach(*this);

    port_.create_panel(panel_spec(port_.screen_size()));
    port_.create_slider(SliderRole::distance, DISTANCE_SLIDER_RECT, DISTANCE_SLIDER_MIN,
                        DISTANCE_SLIDER_MAX, DISTANCE_SLIDER_START);
    port_.create_slider(SliderRole::turn, TURN_SLIDER_RECT, TURN_SLIDER_MIN, TURN_SLIDER_MAX,
                        TURN_SLIDER_START);
    port_.create_button(AUTO_BUTTON_RECT, AUTO_BUTTON_ID, AUTO_BUTTON_TEXT);
    shell.panel_alive = 1;

    // The scene is prepared in set_up_scene's steps, with the port calls between.
    // 1024 x 768 on every screen; the panel is still hidden, so the snapshot never
    // holds it.
    create_overlay(port_, scene, OVERLAY_REQUEST);

    for (const EditFieldSpec& field : EDIT_FIELDS) {
        port_.create_edit_field(field.client, field.control_id);
    }

    set_up_page(scene, port_.publication_resource(), port_.surface_storage());
    start_video(video);
    open_video(video, port_.clip_decoder());
    set_up_images(scene, port_.bitmaps());
    shell.started = 1;

    port_.show_panel();
    port_.start_timer(TICK_TIMER_ID, TICK_INTERVAL_MS);
}

int32_t Application::run() {
    return port_.run_event_loop();
}

void Application::on_timer(int32_t timer_id, uint32_t time_ms) {
    // A timer that an adapter lets outlive the panel must not draw with the released
    // page surface.
    if (shell.panel_alive == 0) return;
    on_tick(scene.view, grab, tick, scene.geometry, timer_id, time_ms, *this);
}

void Application::on_slider_moved(SliderRole slider) {
    if (shell.panel_alive == 0) return;
    const int32_t position = port_.slider_position(slider);
    if (slider == SliderRole::distance) {
        scene.view.view_distance = position;
    } else {
        apply_turn_slider(scene.view, position);
    }
    repaint_panel();
    repaint_overlay();
}

void Application::on_button_clicked(int32_t control_id) {
    if (shell.panel_alive == 0 || control_id != AUTO_BUTTON_ID) return;
    toggle_auto_spin();
}

void Application::toggle_auto_spin() {
    // The view is not reset: each mode goes on from where the other left it.
    if (shell.auto_spin == 1) {
        port_.kill_timer(AUTO_TIMER_ID);
        shell.auto_spin = 0;
        port_.start_timer(TICK_TIMER_ID, TICK_INTERVAL_MS);
    } else {
        port_.kill_timer(TICK_TIMER_ID);
        port_.start_timer(AUTO_TIMER_ID, TICK_INTERVAL_MS);
        shell.auto_spin = 1;
    }
}

void Application::on_menu_command(int32_t command) {
    // The box is modal and its owner disabled; a second request while it runs (an
    // adapter that still delivers one) does not nest another box.
    if (shell.panel_alive == 0 || command != ABOUT_COMMAND || about.open == 1) return;
    about.open = 1;
    port_.run_about_box(about_box_spec());
    about.open = 0;
}

void Application::on_about_command(int32_t notification, int32_t control_id) {
    if (about_command_closes(notification, control_id)) on_about_close();
}

void Application::on_about_close() {
    if (about.open != 1) return;
    port_.end_about_box();
}

void Application::on_panel_mouse(MouseMessage message, uint32_t lparam) {
    if (shell.panel_alive == 0) return;
    switch (message) {
    case MouseMessage::move:
        on_grab_mouse_move(grab, lparam);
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
    if (shell.started == 0 || shell.panel_alive == 0) return;
    if (scene.back_buffer.pixels == nullptr) return;
    paint_frame(scene, *this);
}

void Application::on_panel_destroy() {
    if (shell.panel_alive == 0) return;
    port_.kill_timer(TICK_TIMER_ID);
    // The port does not tie timers to the panel, so the automatic one is stopped here
    // rather than left to end with the window.
    if (shell.auto_spin == 1) port_.kill_timer(AUTO_TIMER_ID);
    port_.release_capture();
    close_video(video, port_.clip_decoder());
    release_image_surfaces(scene);
    release_surface(scene.page_surface);
    shell.panel_alive = 0;
    port_.post_quit(0);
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
    port_.repaint(WindowRole::overlay);
}

// GrabEffects
void Application::move_cursor_absolute(int32_t ax, int32_t ay) {
    port_.move_cursor_absolute(ax, ay);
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
    port_.present(back_buffer, width, height);
}

int32_t app_main(Port& port) {
    // Large (the scene holds the page composition's tables): on the heap.
    auto app = std::make_unique<Application>(port);
    app->start_up();
    return app->run();
}

} // namespace zembrik
