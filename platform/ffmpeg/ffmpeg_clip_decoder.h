#pragma once
// ClipDecoder on FFmpeg: reads AVI files only, from the local file system only, and
// converts the top-left part of each frame that the inset needs into one buffer that
// is allocated when the clip opens.
#include "platform/port.h"

#include <cstdint>
#include <string>
#include <vector>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace zembrik {

// Work done since open, so that callers can see what a decode cost.
struct ClipDecodeStats {
    uint64_t seeks = 0;
    uint64_t frames_decoded = 0;
};

class FfmpegClipDecoder final : public ClipDecoder {
  public:
    // The scaler's vector code stores whole 64-byte blocks, past the end of a row and of
    // the last row: the buffer's rows are aligned to that many pixels and it ends with
    // one block more, so those stores stay inside it.
    static constexpr int32_t SCALER_BLOCK_PIXELS = 16;

    FfmpegClipDecoder();
    ~FfmpegClipDecoder() override;
    FfmpegClipDecoder(const FfmpegClipDecoder&) = delete;
    FfmpegClipDecoder& operator=(const FfmpegClipDecoder&) = delete;

    // crop_width x crop_height (clamped into 1..MAX_CLIP_SIDE): the top-left part of
    // each frame that is converted.
    bool open(const char* file_name, int32_t crop_width, int32_t crop_height) override;
    ClipFailure open_failure() const override { return failure_; }
    bool decode(uint32_t index, ClipFrame& out) override;
    void close() override;

    const ClipDecodeStats& stats() const { return stats_; }
    // Bytes of the converted-frame buffer (the decoder's codec buffers come on top).
    std::size_t buffer_bytes() const { return pixels_.capacity() * sizeof(uint32_t); }

  private:
    enum class Advance { reached, passed, ended, failed };

    bool seek_before(int64_t target);
    Advance advance_to(int64_t target);
    bool convert(const AVFrame& frame);
    int64_t key_frame_at_or_before(int64_t target) const;

    // Closes what the open made so far and keeps why it failed; returns false.
    bool refuse(ClipProblem problem, std::string detail = {});

    ClipFailure failure_;
    int32_t crop_width_ = 1;
    int32_t crop_height_ = 1;
    bool ssse3_; // the processor can repack 24-bit rows with byte shuffles
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;   // the latest decoded frame at or before the last target
    AVFrame* pending_ = nullptr; // a decoded frame past the last target, kept for the next
    AVFrame* scratch_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int32_t scaler_width_ = 0;
    int32_t scaler_height_ = 0;
    int32_t scaler_format_ = -1;
    std::vector<uint32_t> pixels_; // buffer_stride_ x buffer_height_ + pad, top row first
    int32_t buffer_width_ = 0;
    int32_t buffer_stride_ = 0; // pixels from one row to the next
    int32_t buffer_height_ = 0;
    int32_t shown_width_ = 0;
    int32_t shown_height_ = 0;
    int64_t first_ts_ = 0;     // timestamp of frame 0
    int64_t frame_ts_ = -1;    // timestamp held in frame_, or -1
    int64_t pending_ts_ = -1;  // timestamp held in pending_, or -1
    int64_t shown_index_ = -1; // index whose pixels are in the buffer, or -1
    int64_t frame_count_ = -1; // frames in the stream once known, or -1
    bool draining_ = false;    // the demuxer ran out and the codec is being flushed
    bool at_start_ = false;    // nothing read since open
    ClipDecodeStats stats_;
};

} // namespace zembrik
