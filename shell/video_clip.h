#pragma once
// The video inset: a looping clip of which one frame per tick is drawn into
// video_surface. The clock runs on the platform's millisecond counter, unsigned 32-bit,
// so the counter's wrap-around does no harm.
#include "platform/port.h"
#include "render/draw_surface.h"

#include <cstdint>
#include <string>

namespace zembrik {

struct VideoClip {
    const char* file_name = "globe.avi"; // opened by this relative name
    uint32_t frames_per_second = 25;
    uint32_t loop_frames = 70; // the clock starts again when the frame index reaches this
    uint32_t frame_index = 0;  // 0 only before the first tick, afterwards 1..loop_frames-1
    uint32_t clock_start = 0;  // milliseconds at which the clock last started
    bool has_stream = false;   // the clip opened and its first stream is video
};

// Sets the clip's start values; the decoder stays closed.
void start_video(VideoClip& clip);
// Opens the clip's file; without it, has_stream stays false and nothing is ever drawn.
void open_video(VideoClip& clip, ClipDecoder& decoder);
// Called at the start of every tick with the timer's time: starts the clock on the
// first tick only.
void start_video_clock(VideoClip& clip, uint32_t time_ms);
// Picks the frame for the time now_ms.
void advance_video_clock(VideoClip& clip, uint32_t now_ms);
// Copies the top-left VIDEO_WIDTH x VIDEO_HEIGHT pixels of the current frame into
// video_surface one to one; without a frame for the index, the surface keeps its pixels.
void draw_video_frame(const VideoClip& clip, ClipDecoder& decoder, DrawSurface& video_surface);
void close_video(VideoClip& clip, ClipDecoder& decoder);

// Why a clip that did not open shows nothing, for the one line the user is told:
// "there is no such file" when the file is missing, else the decoder's reason.
std::string why_clip_not_played(bool file_exists, const ClipFailure& failure);

} // namespace zembrik
