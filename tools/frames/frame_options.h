#pragma once
// The view options of zembrik-frames as a plain record. Parsing knows nothing of the
// scene; main applies the record.
#include "geometry/view_state.h"
#include "shell/launch_options.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zembrik {

// Plain dark grey, 0x00RRGGBB.
constexpr uint32_t DEFAULT_DESKTOP_PIXEL = 0x303030;
constexpr int32_t MAX_FRAMES = 100000;

// A picture given either as a PNG file or as one colour.
struct PictureChoice {
    std::string png_path; // empty: use pixel
    uint32_t pixel = 0;   // 0x00RRGGBB
};

struct FrameOptions {
    std::string out_path;
    LaunchOptions launch; // the page file, page and clip, as the viewer takes them
    PictureChoice desktop{{}, DEFAULT_DESKTOP_PIXEL};
    std::optional<PictureChoice> video; // unset: video_surface stays black, as with no clip
    // Unset values keep the start values of the view.
    std::optional<int32_t> distance;
    std::optional<int32_t> turn;
    std::optional<TurnSide> side;
    std::optional<double> spin, roll, tilt;
    std::string page_surface_path; // empty: not written
    int32_t frames = 1;
};

// "#RRGGBB" is a colour; anything else but the empty text is taken as a PNG path.
bool parse_picture(std::string_view s, PictureChoice& out);

} // namespace zembrik
