// One text laid out from fuzzed input. Layout:
//   [0] flags: bit 0 the font is the bytes after the text, else a carried face (bits 1-2
//       pick it) with the 4-byte patches after the text applied (24-bit offset, XOR byte)
//   [1] box width / 3, [2] box height / 2, [3..4] size in 26.6, [5..6] TEXT style bits
//   [7..8] text length n, then n bytes of text (decoded as a STRING is)
// The layout must come back with a mask of the asked size, lines within the text, and
// no more glyphs drawn than the budget allowed.
#include "render/text_decode.h"
#include "render/text_layout.h"
#include "resources/fonts/carried_fonts.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zembrik;
    if (size < 9) return 0;
    const uint8_t flags = data[0];
    TextLayoutRequest rq;
    rq.box_width = rq.mask_width = data[1] * 3;
    rq.box_height = rq.mask_height = data[2] * 2;
    rq.size = data[3] | data[4] << 8;
    rq.style = text_style(static_cast<uint32_t>(data[5] | data[6] << 8));
    rq.embolden = rq.style.bold;
    rq.slant = rq.style.italic;
    const std::size_t n = std::min<std::size_t>(data[7] | data[8] << 8, size - 9);
    std::vector<char32_t> text;
    decode_text({reinterpret_cast<const char*>(data + 9), n}, text);
    rq.text = text;
    const uint8_t* rest = data + 9 + n;
    const std::size_t rest_size = size - 9 - n;
    std::vector<uint8_t> font;
    if (flags & 1) {
        font.assign(rest, rest + rest_size);
    } else {
        const auto faces = carried_faces();
        const std::span<const uint8_t> face = faces[((flags >> 1) & 3) % faces.size()].bytes;
        font.assign(face.begin(), face.end());
        for (std::size_t i = 0; i + 4 <= rest_size; i += 4) {
            const std::size_t at = (rest[i] | rest[i + 1] << 8 | rest[i + 2] << 16) % font.size();
            font[at] ^= rest[i + 3];
        }
    }
    rq.font = font;
    TextEngine engine;
    TextLayout out;
    int32_t budget = 2000;
    engine.lay_out(rq, budget, out);
    if (out.mask.width != rq.mask_width || out.mask.height != rq.mask_height ||
        out.mask.alpha.size() != static_cast<std::size_t>(rq.mask_width) * rq.mask_height)
        std::abort();
    if (budget < 0 || out.glyphs_drawn > 2000) std::abort();
    for (const LaidOutLine& line : out.lines)
        if (line.first > line.end || line.end > text.size()) std::abort();
    return 0;
}
