#pragma once
// The session options of zembrik-frames: run the application itself on the headless
// port for a number of ticks, as a user would see it, instead of drawing one view.
#include "port/port.h"

#include <cstdint>
#include <optional>
#include <string>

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

} // namespace zembrik
