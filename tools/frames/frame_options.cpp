#include "tools/frames/frame_options.h"

#include "tools/frames/option_numbers.h"

#include <charconv>
#include <cmath>

namespace zembrik {
namespace {

bool parse_angle(std::string_view s, double& out) {
    double v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" is a colour; anything else is taken as a PNG path.
bool parse_picture(std::string_view s, PictureChoice& out) {
    if (s.empty()) return false;
    if (s[0] != '#') {
        out = {std::string(s), 0};
        return true;
    }
    if (s.size() != 7) return false;
    uint32_t v = 0;
    for (char c : s.substr(1)) {
        const int d = hex_digit(c);
        if (d < 0) return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    out = {{}, v};
    return true;
}

} // namespace

bool parse_frame_options(std::span<const std::string_view> args, FrameOptions& out,
                         std::string& error) {
    out = FrameOptions{};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg.empty() || arg[0] != '-') {
            if (!out.out_path.empty()) {
                error = "more than one output file: " + std::string(arg);
                return false;
            }
            out.out_path = arg;
            continue;
        }
        if (i + 1 == args.size()) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        const std::string_view value = args[++i];
        bool ok = true;
        int32_t n = 0;
        double a = 0;
        PictureChoice picture;
        if (arg == "--publication") {
            ok = !value.empty();
            out.publication_path = value;
        } else if (arg == "--desktop") {
            ok = parse_picture(value, out.desktop);
        } else if (arg == "--video") {
            ok = parse_picture(value, picture);
            out.video = picture;
        } else if (arg == "--distance") {
            ok = parse_int(value, INT32_MIN, INT32_MAX, n);
            out.distance = n;
        } else if (arg == "--turn") {
            // The range of the turn slider: none to half a turn.
            ok = parse_int(value, 0, MAX_TURN_ANGLE, n);
            out.turn = n;
        } else if (arg == "--side") {
            ok = parse_int(value, 1, 2, n);
            out.side = n == 2 ? TurnSide::right : TurnSide::left;
        } else if (arg == "--spin" || arg == "--roll" || arg == "--tilt") {
            ok = parse_angle(value, a);
            (arg == "--spin" ? out.spin : arg == "--roll" ? out.roll : out.tilt) = a;
        } else if (arg == "--page-surface") {
            ok = !value.empty();
            out.page_surface_path = value;
        } else if (arg == "--frames") {
            ok = parse_int(value, 1, MAX_FRAMES, out.frames);
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (!ok) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return false;
        }
    }
    if (out.out_path.empty()) {
        error = "no output file";
        return false;
    }
    return true;
}

const char* frame_usage() {
    return "usage: zembrik-frames [options] OUT.png\n"
           "Renders frames of the sheet over a desktop picture and writes the last as PNG.\n"
           "  --publication FILE      mark-up to load (default: the embedded publication)\n"
           "  --desktop FILE.png|#RRGGBB  the desktop under the sheet (default #303030)\n"
           "  --video FILE.png|#RRGGBB    the picture in video_surface (default black)\n"
           "  --distance N            view distance\n"
           "  --turn N                page turn, 1/10000 radian, 0..31400\n"
           "  --side 1|2              the half that turns: 1 left, 2 right\n"
           "  --spin A  --roll A  --tilt A   angles in radians (also set their cos/sin)\n"
           "  --page-surface FILE.png also write page_surface after the last frame\n"
           "  --frames N              render N frames with the same view (default 1)\n";
}

} // namespace zembrik
