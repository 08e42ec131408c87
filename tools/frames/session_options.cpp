/*
 * Separates the session options from the rest of a command line and holds their help text.
 * split_session_options walks the arguments once, storing what it knows in SessionOptions and
 * passing unknown arguments on in their order through rest. It stops at the first bad value with a
 * message in error.
 */
#include "tools/frames/session_options.h"

#include "tools/frames/option_numbers.h"

namespace zembrik {
namespace {

// "A<sep>B" as two integers in lo..hi.
bool parse_pair(std::string_view s, char sep, int32_t lo, int32_t hi, int32_t& a, int32_t& b) {
    // Splits at the first separator: "1024x768" gives 1024 and 768. The first number may already
    // be stored when the second is refused.
    const std::size_t at = s.find(sep);
    if (at == std::string_view::npos) return false;
    return parse_int(s.substr(0, at), lo, hi, a) && parse_int(s.substr(at + 1), lo, hi, b);
}

} // namespace

// On false, out and rest hold what was read up to the bad argument, so use them only after true.
// The views in rest point at the caller's text, which must outlive them.
bool split_session_options(std::span<const std::string_view> args, SessionOptions& out,
                           std::vector<std::string_view>& rest, std::string& error) {
    out = SessionOptions{};
    rest.clear();
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--auto") {
            out.automatic = out.active = true;
            continue;
        }
        const bool takes_value = arg == "--screen" || arg == "--ticks" || arg == "--grab" ||
                                 arg == "--cursor" || arg == "--out-dir" || arg == "--movie";
        if (!takes_value) {
            rest.push_back(arg);
            continue;
        }
        if (i + 1 == args.size()) {
            error = std::string(arg) + " needs a value";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: "--out-dir --auto" names
        // a folder "--auto" and leaves automatic off. The extra increment keeps the loop from
        // reading it again.
        const std::string_view value = args[++i];
        out.active = true;
        bool ok = true;
        if (arg == "--screen") {
            ok = parse_pair(value, 'x', 1, MAX_SCREEN_SIDE, out.screen.width, out.screen.height);
        } else if (arg == "--ticks") {
            // 0 is accepted and asks for no ticks after start-up.
            ok = parse_int(value, 0, MAX_SESSION_TICKS, out.ticks);
        } else if (arg == "--grab") {
            if (value == "rotate-roll") {
                out.grab = GrabChoice::rotate_roll;
            } else if (value == "rotate-tilt-spin") {
                out.grab = GrabChoice::rotate_tilt_spin;
            } else if (value == "zoom") {
                out.grab = GrabChoice::zoom;
            } else {
                ok = false;
            }
        } else if (arg == "--cursor") {
            ScreenPoint p;
            // Any position the platform could report, off the screen included.
            ok = parse_pair(value, ',', -MAX_SCREEN_SIDE, 2 * MAX_SCREEN_SIDE, p.x, p.y);
            out.cursor = p;
        } else if (arg == "--out-dir") {
            ok = !value.empty();
            out.out_dir = value;
        } else {
            // What remains here is --movie. An option added to takes_value needs a branch of its
            // own above, or its value would land in movie.
            ok = !value.empty();
            out.movie = value;
        }
        if (!ok) {
            error = "bad value for " + std::string(arg) + ": " + std::string(value);
            return false;
        }
    }
    return true;
}

const char* session_usage() {
    return "Session options run the viewer itself, headless, and write the last tick's frame:\n"
           "  --screen WxH            the screen (default 1024x768)\n"
           "  --ticks N               ticks after start-up (default 1)\n"
           "  --auto                  click \"Auto\" first\n"
           "  --grab rotate-roll|rotate-tilt-spin|zoom   enter grab mode from a panel zone\n"
           "                          (zoom: then a right click)\n"
           "  --cursor X,Y            cursor position after grab mode is entered\n"
           "  --out-dir DIR           every tick's frame as DIR/frame-NNNN.png\n"
           "  --movie FILE.mp4|FILE.gif   every tick's frame encoded as a movie\n"
           "  with --desktop and --publication as above; the view options draw one frame\n"
           "  directly and do not combine with a session. The clip is globe.avi in the\n"
           "  current folder.\n";
}

} // namespace zembrik
