// The bytes become the clip file; the inset path opens it, runs ticks over a loop and
// a half with a coarse timer, and jumps about, drawing into a 224 x 172 surface.
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "render/frame.h"
#include "shell/video_clip.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The one scratch file of this process, removed at exit.
struct ScratchFile {
    std::string path = "/tmp/zembrik_fuzz_clip_" + std::to_string(::getpid()) + ".avi";
    ~ScratchFile() { std::remove(path.c_str()); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    if (size > 0) std::fwrite(data, 1, size, file);
    std::fclose(file);

    static std::vector<uint32_t> pixels(static_cast<std::size_t>(zembrik::VIDEO_WIDTH) *
                                        zembrik::VIDEO_HEIGHT);
    zembrik::DrawSurface surface;
    surface.width = zembrik::VIDEO_WIDTH;
    surface.height = zembrik::VIDEO_HEIGHT;
    surface.pixels = pixels.data();

    zembrik::FfmpegClipDecoder decoder;
    zembrik::VideoClip clip;
    zembrik::start_video(clip);
    clip.file_name = path.c_str();
    zembrik::open_video(clip, decoder);
    if (clip.has_stream) {
        uint32_t now = 0xFFFFFF00u;
        for (int tick = 0; tick < 40; ++tick, now += 97) {
            zembrik::start_video_clock(clip, now);
            zembrik::advance_video_clock(clip, now);
            zembrik::draw_video_frame(clip, decoder, surface);
        }
        for (uint32_t index : {69u, 0u, 35u, 34u, 1000u}) {
            clip.frame_index = index;
            zembrik::draw_video_frame(clip, decoder, surface);
        }
    }
    zembrik::close_video(clip, decoder);
    return 0;
}
