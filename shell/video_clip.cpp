#include "shell/video_clip.h"

#include "render/frame.h"

#include <algorithm>
#include <cstring>

namespace zembrik {

void start_video(VideoClip& clip) {
    clip = VideoClip{};
}

void open_video(VideoClip& clip, ClipDecoder& decoder) {
    clip.has_stream = decoder.open(clip.file_name, VIDEO_WIDTH, VIDEO_HEIGHT);
}

void start_video_clock(VideoClip& clip, uint32_t time_ms) {
    if (clip.frame_index == 0) {
        clip.clock_start = time_ms;
        clip.frame_index = 1;
    }
}

void advance_video_clock(VideoClip& clip, uint32_t now_ms) {
    // A rate of 0 or above 1000 would make the frame length 0 ms; count 1 ms frames then
    // instead of dividing by zero.
    const uint32_t frame_ms =
        clip.frames_per_second == 0 ? 1 : std::max(1u, 1000u / clip.frames_per_second);
    const uint32_t elapsed = now_ms - clip.clock_start; // wraps with the counter
    uint32_t f = elapsed / frame_ms;
    if (f >= clip.loop_frames) {
        clip.clock_start = now_ms;
        f = 1;
    }
    // Frame 0 is never shown: it counts as frame 1. The clock is not restarted here, as
    // a restart on every tick that comes less than one frame after the last restart
    // would hold the clip at frame 1 for good with a timer that runs slightly fast.
    clip.frame_index = f == 0 ? 1 : f;
}

void draw_video_frame(const VideoClip& clip, ClipDecoder& decoder, DrawSurface& video_surface) {
    if (!clip.has_stream || video_surface.pixels == nullptr) return;
    ClipFrame frame;
    if (!decoder.decode(clip.frame_index, frame) || frame.top_row == nullptr) return;
    // Only what both the frame and the surface hold, and never more than the inset.
    const int32_t width = std::min({frame.width, video_surface.width, VIDEO_WIDTH});
    const int32_t height = std::min({frame.height, video_surface.height, VIDEO_HEIGHT});
    if (width <= 0 || height <= 0) return;
    const uint32_t* src = frame.top_row;
    for (int32_t y = 0; y < height; ++y, src += frame.stride) {
        uint32_t* dst =
            video_surface.pixels + storage_index(video_surface.width, video_surface.height, 0, y);
        std::memcpy(dst, src, static_cast<std::size_t>(width) * sizeof(uint32_t));
    }
}

void close_video(VideoClip& clip, ClipDecoder& decoder) {
    decoder.close();
    clip.has_stream = false;
}

std::string why_clip_not_played(bool file_exists, const ClipFailure& failure) {
    if (!file_exists) return "there is no such file";
    switch (failure.problem) {
    case ClipProblem::none:
    case ClipProblem::unreadable:
        break;
    case ClipProblem::not_avi:
        return "it is not an AVI file";
    case ClipProblem::not_video:
        return "its first stream is not video";
    case ClipProblem::too_large:
        return "its frames are larger than " + std::to_string(MAX_CLIP_SIDE) + " pixels a side";
    case ClipProblem::no_decoder:
        return "nothing here decodes its video" +
               (failure.detail.empty() ? std::string() : " (" + failure.detail + ")");
    }
    return "it cannot be read";
}

} // namespace zembrik
