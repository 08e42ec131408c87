/*
 * Turns a picture argument into a record holding either a file path or a colour.
 */
#include "tools/frames/frame_options.h"

#include "content/value_syntax.h"

namespace zembrik {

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
        // Each digit shifts in four bits, so #303030 becomes 0x303030; out is written only after
        // all six digits pass.
        v = v << 4 | static_cast<uint32_t>(d);
    }
    out = {{}, v};
    return true;
}

} // namespace zembrik
