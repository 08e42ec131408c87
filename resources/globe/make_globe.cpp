// Writes the globe clip: make_globe <output.avi>
#include "resources/globe/dib_avi_writer.h"
#include "resources/globe/globe_render.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, 1 a failed clip or write.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_globe <output.avi>\n");
        return 2;
    }
    const zembrik::DibClipFormat format{zembrik::GLOBE_CLIP_WIDTH, zembrik::GLOBE_CLIP_HEIGHT,
                                        zembrik::GLOBE_CLIP_FPS, zembrik::GLOBE_CLIP_FRAMES};
    // The size passed on must equal the one in format, because the writer sizes px from that.
    const auto bytes = zembrik::write_dib_clip(format, [](uint32_t index, std::span<uint32_t> px) {
        zembrik::render_globe_frame(index, zembrik::GLOBE_CLIP_WIDTH, zembrik::GLOBE_CLIP_HEIGHT,
                                    px);
    });
    // An empty result means the format was refused; testing it first avoids creating an empty
    // output file.
    if (bytes.empty() || !zembrik::save_bytes(argv[1], bytes)) {
        std::fprintf(stderr, "make_globe: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
