/*
 * Plays a scripted session of the application on a headless port and saves the frames it draws.
 * run_session first turns down option sets it cannot serve, then builds decoder, port and
 * application, loads the page file, makes the output folder and fills the desktop. The session's
 * own steps sit in port.script, set before start_up and run. That script reports back through the
 * captured failed and error, which are read once run has returned.
 */
#include "tools/frames/session.h"

#include "interaction/grab_mode.h"
#include "platform/headless/headless_port.h"
#include "shell/app.h"
#include "shell/application.h"
#include "shell/utf8_path.h"
#include "tools/frames/frame_inputs.h"
#include "tools/frames/movie_writer.h"
#include "tools/frames/png_writer.h"
#include "tools/frames/session_decoder.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

namespace zembrik {
namespace {

// With a 40 ms tick this is 1000 / 40 = 25, so a movie holding one frame per tick plays at the
// session's own speed.
constexpr int32_t MOVIE_FPS = 1000 / TICK_INTERVAL_MS;

bool has_view_options(const FrameOptions& o) {
    return o.distance || o.turn || o.side || o.spin || o.roll || o.tilt || o.video || o.frames != 1;
}

// Enters grab mode the way the user does: a move over a zone, then the release there.
void enter_grab(HeadlessPort& port, GrabChoice grab) {
    if (grab == GrabChoice::none) return;
    const ScreenPoint at =
        grab == GrabChoice::rotate_tilt_spin ? RIGHT_ZONE_MIDDLE : LEFT_ZONE_MIDDLE;
    port.panel_mouse(MouseMessage::move, at.x, at.y);
    port.panel_mouse(MouseMessage::left_up, at.x, at.y);
    // Zoom begins as rotate_roll does, from the left zone, so the right press has to follow the
    // release that enters grab mode.
    if (grab == GrabChoice::zoom) port.panel_mouse(MouseMessage::right_down, at.x, at.y);
}

// Four digits are a minimum: tick 7 gives frame-0007.png and tick 100000 gives frame-100000.png,
// which still fits the buffer.
std::string frame_file(const std::string& dir, int32_t tick) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", static_cast<int>(tick));
    return utf8_string(utf8_path(dir) / name);
}

} // namespace

int run_session(const SessionOptions& s, const FrameOptions& frame) {
    if (has_view_options(frame)) {
        std::fprintf(stderr, "zembrik-frames: the view options draw one frame directly and "
                             "do not combine with session options\n");
        return 2;
    }
    if (!s.movie.empty() && !movie_output_available()) {
        std::fprintf(stderr, "zembrik-frames: this build has no movie output (--movie); "
                             "--out-dir writes every tick's frame as a PNG file instead\n");
        return 2;
    }
    // Declared ahead of the port and the application because config carries a bare pointer to it;
    // locals are destroyed in reverse order, so the decoder outlives both.
    const std::unique_ptr<ClipDecoder> decoder = make_session_decoder();
    HeadlessConfig config;
    config.screen = s.screen;
    config.decoder = decoder.get();
    HeadlessPort port(config);
    // The viewer itself reads the page file, its pictures and the clip.
    auto app = std::make_unique<Application>(port, frame.launch);
    if (!app->open_page_file()) return EXIT_UNREADABLE_PAGE;
    if (!s.out_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(utf8_path(s.out_dir), ec);
        if (ec) {
            std::fprintf(stderr, "zembrik-frames: cannot make %s\n", s.out_dir.c_str());
            return 1;
        }
    }

    std::string error;
    if (!fill_picture(frame.desktop, port.desktop(), error)) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }

    MovieWriter movie;
    bool failed = false;
    port.script = [&](HeadlessPort& p) {
        p.set_recording(false);
        if (s.automatic) p.click_button(AUTO_BUTTON_ID);
        enter_grab(p, s.grab);
        if (s.cursor) p.set_cursor(s.cursor->x, s.cursor->y);
        if (!s.movie.empty() && !movie.open(s.movie, app->scene.overlay_width,
                                            app->scene.overlay_height, MOVIE_FPS, error)) {
            failed = true;
        }
        // The first failure ends the loop and skips the later writes, so error keeps the message
        // that belongs to it. With 0 ticks the loop does nothing and the still below is whatever
        // last_frame holds by then.
        for (int32_t tick = 1; tick <= s.ticks && !failed; ++tick) {
            p.run_next_timer();
            if (!s.out_dir.empty() &&
                !write_png(frame_file(s.out_dir, tick), p.last_frame(), error)) {
                failed = true;
            }
            if (!failed && !s.movie.empty() && !movie.write(p.last_frame(), error)) failed = true;
        }
        if (!failed && !s.movie.empty() && !movie.finish(error)) failed = true;
        if (!failed && !write_png(frame.out_path, p.last_frame(), error)) failed = true;
        if (!failed && !frame.page_surface_path.empty() &&
            !write_png(frame.page_surface_path, app->scene.page_surface, error)) {
            failed = true;
        }
        // Reached after a failure too, since the steps above set failed instead of returning.
        p.close_panel();
    };
    app->start_up();
    const int32_t code = app->run();
    // A failed write outranks the application's own exit code.
    if (failed) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }
    return code;
}

} // namespace zembrik
