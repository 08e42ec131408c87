#pragma once
// ClipDecoder on the Windows AVI file library (AVIFIL32): the first stream of the file,
// when it is video, read frame by frame through a frame object, and the top-left part of
// each packed DIB that the inset needs copied into one buffer allocated when the clip
// opens.
#include "platform/port.h"
#include "resources/bitmaps/dib_reader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct IAVIStream;
struct IGetFrame;

namespace zembrik {

class AvifilClipDecoder final : public ClipDecoder {
  public:
    AvifilClipDecoder() = default;
    ~AvifilClipDecoder() override;
    AvifilClipDecoder(const AvifilClipDecoder&) = delete;
    AvifilClipDecoder& operator=(const AvifilClipDecoder&) = delete;

    // crop_width x crop_height (clamped into 1..MAX_CLIP_SIDE): the top-left part of
    // each frame that is copied.
    bool open(const char* file_name, int32_t crop_width, int32_t crop_height) override;
    ClipFailure open_failure() const override { return failure_; }
    bool decode(uint32_t index, ClipFrame& out) override;
    void close() override;

    // Bytes of the copied-frame buffer (the library's own buffers come on top).
    std::size_t buffer_bytes() const { return pixels_.capacity() * sizeof(uint32_t); }

  private:
    // Closes what the open made so far and keeps why it failed; returns false.
    bool refuse(ClipProblem problem, std::string detail = {});

    ClipFailure failure_;
    int32_t crop_width_ = 1;
    int32_t crop_height_ = 1;
    bool library_open_ = false; // AVIFileInit called, AVIFileExit owed
    IAVIStream* stream_ = nullptr;
    IGetFrame* frames_ = nullptr;
    int32_t first_ = 0;            // the stream's first sample
    uint32_t length_ = 0;          // frames in the stream
    std::vector<uint32_t> pixels_; // crop_width_ words a row, top row first
    UnpackedSize shown_;
    int64_t shown_index_ = -1; // index whose pixels are in the buffer, or -1
};

} // namespace zembrik
