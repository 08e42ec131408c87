#pragma once
// The session options of zembrik-frames: run the application itself on the headless
// port for a number of ticks, as a user would see it, instead of drawing one view.
#include "platform/port.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik {

constexpr int32_t MAX_SESSION_TICKS = 100000;
constexpr int32_t MAX_SCREEN_SIDE = 16384;

enum class GrabChoice { none, rotate_roll, rotate_tilt_spin, zoom };

struct SessionOptions {
    bool active = false; // any session option given
    ScreenSize screen{1024, 768};
    int32_t ticks = 1;
    bool automatic = false;
    GrabChoice grab = GrabChoice::none;
    std::optional<ScreenPoint> cursor;
    std::string out_dir; // empty: no frame files
    std::string movie;   // empty: no movie
};

// Takes the session options out of args and leaves the others, in order, in rest.
// False with a one-line reason in error on a bad session option.
bool split_session_options(std::span<const std::string_view> args, SessionOptions& out,
                           std::vector<std::string_view>& rest, std::string& error);

const char* session_usage();

} // namespace zembrik
