#pragma once
// Writes AVI clips with FFmpeg's encoders (MJPEG, Cinepak, MPEG-4, ...), optionally with
// an audio stream ahead of the video, for tests and benchmarks that need clips in codecs
// other than our own uncompressed writer's.
#include <cstdint>
#include <functional>
#include <span>

namespace zembrik {

struct EncodedClipSpec {
    const char* encoder = "mjpeg"; // an FFmpeg encoder name
    int32_t width = 0;
    int32_t height = 0;
    uint32_t frames_per_second = 25;
    uint32_t frame_count = 0;
    int32_t key_frame_interval = 1; // a key frame every this many frames
    bool audio_first = false;       // a PCM audio stream becomes stream 0
};

// Paints frame `index`: width * height pixel words 0x00RRGGBB, top row first.
using EncodedFramePainter = std::function<void(uint32_t index, std::span<uint32_t> pixels)>;

// False when the encoder is missing or anything fails; the file may then be partial.
bool write_encoded_clip(const char* path, const EncodedClipSpec& spec,
                        const EncodedFramePainter& paint);

} // namespace zembrik
