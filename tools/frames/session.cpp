#include "tools/frames/session.h"

#include "platform/headless/headless_port.h"
#include "shell/application.h"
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

constexpr int32_t LEFT_ZONE_CLIENT = 12;   // a client x inside the left zone
constexpr int32_t RIGHT_ZONE_CLIENT = 127; // inside the right zone
constexpr int32_t ZONE_CLIENT_Y = 12;
constexpr int32_t MOVIE_FPS = 1000 / TICK_INTERVAL_MS;

bool has_view_options(const FrameOptions& o) {
    return o.distance || o.turn || o.side || o.spin || o.roll || o.tilt || o.video || o.frames != 1;
}

// Enters grab mode the way the user does: a move over a zone, then the release there.
void enter_grab(HeadlessPort& port, GrabChoice grab) {
    if (grab == GrabChoice::none) return;
    const int32_t x = grab == GrabChoice::rotate_tilt_spin ? RIGHT_ZONE_CLIENT : LEFT_ZONE_CLIENT;
    port.panel_mouse(MouseMessage::move, x, ZONE_CLIENT_Y);
    port.panel_mouse(MouseMessage::left_up, x, ZONE_CLIENT_Y);
    if (grab == GrabChoice::zoom) port.panel_mouse(MouseMessage::right_down, x, ZONE_CLIENT_Y);
}

std::string frame_file(const std::string& dir, int32_t tick) {
    char name[32];
    std::snprintf(name, sizeof name, "frame-%04d.png", static_cast<int>(tick));
    return (std::filesystem::path(dir) / name).string();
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
    std::vector<uint8_t> publication_bytes;
    if (!frame.publication_path.empty() && !read_file(frame.publication_path, publication_bytes)) {
        std::fprintf(stderr, "zembrik-frames: cannot read %s\n", frame.publication_path.c_str());
        return 1;
    }
    if (!s.out_dir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(s.out_dir, ec);
        if (ec) {
            std::fprintf(stderr, "zembrik-frames: cannot make %s\n", s.out_dir.c_str());
            return 1;
        }
    }

    const std::unique_ptr<ClipDecoder> decoder = make_session_decoder();
    HeadlessConfig config;
    config.screen = s.screen;
    config.decoder = decoder.get();
    // An empty file loads as an empty publication, as an empty resource would.
    static const uint8_t NO_TEXT[1] = {0};
    if (!frame.publication_path.empty()) {
        config.publication = publication_bytes.empty()
                                 ? std::span<const uint8_t>(NO_TEXT)
                                 : std::span<const uint8_t>(publication_bytes);
    }
    HeadlessPort port(config);
    std::string error;
    if (!fill_picture(frame.desktop, port.desktop(), error)) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }

    MovieWriter movie;
    bool failed = false;
    auto app = std::make_unique<Application>(port);
    port.script = [&](HeadlessPort& p) {
        p.set_recording(false);
        if (s.automatic) p.click_button(AUTO_BUTTON_ID);
        enter_grab(p, s.grab);
        if (s.cursor) p.set_cursor(s.cursor->x, s.cursor->y);
        if (!s.movie.empty() && !movie.open(s.movie, app->scene.overlay_width,
                                            app->scene.overlay_height, MOVIE_FPS, error)) {
            failed = true;
        }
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
        p.close_panel();
    };
    app->start_up();
    const int32_t code = app->run();
    if (failed) {
        std::fprintf(stderr, "zembrik-frames: %s\n", error.c_str());
        return 1;
    }
    return code;
}

} // namespace zembrik
