#pragma once
// What the video inset asks of a clip decoder, and the one that has nothing to decode.
// The decoders themselves are adapters (FFmpeg, AVIFIL32) in platform/.
#include <cstdint>
#include <string>

namespace zembrik {

// One decoded frame of a clip: pixel words 0x00RRGGBB, top row first, `stride`
// words from one row to the next (negative when the rows lie bottom-up in memory).
// A decoder may hand out only a top-left part of a larger frame. Valid until the next
// decode or close.
struct ClipFrame {
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;
    const uint32_t* top_row = nullptr;
};

// Frames declared larger than this are refused by every decoder: their buffers grow with
// the declared size, so it bounds a decoder's memory.
constexpr int32_t MAX_CLIP_SIDE = 4096;

// Why a clip did not open, as the viewer tells the user.
enum class ClipProblem {
    none,       // it opened, or nothing was tried
    unreadable, // the file cannot be read
    not_avi,    // the file is no AVI file (or is damaged before its first frame)
    not_video,  // its first stream is not video, or declares no frame size
    too_large,  // its frames are declared larger than MAX_CLIP_SIDE a side
    no_decoder, // nothing here decodes its video
};

struct ClipFailure {
    ClipProblem problem = ClipProblem::none;
    std::string detail; // the compression's name for no_decoder, where known
};

// Reads the first stream of an AVI clip. Holds at most one decoded frame.
class ClipDecoder {
  public:
    virtual ~ClipDecoder() = default;
    // Opens file_name as an AVI file only; false when it cannot be opened or holds
    // no video stream first. Each decoded frame is handed out as no more than its
    // top-left crop_width x crop_height.
    virtual bool open(const char* file_name, int32_t crop_width, int32_t crop_height) = 0;
    // After an open that returned false: why.
    virtual ClipFailure open_failure() const = 0;
    // Decodes frame `index` (from 0) of the first stream; false when there is no such
    // frame or it cannot be decoded.
    virtual bool decode(uint32_t index, ClipFrame& out) = 0;
    virtual void close() = 0;
};

// A clip decoder that has no file to open: the inset keeps its first pixels.
class NoClipDecoder final : public ClipDecoder {
  public:
    bool open(const char*, int32_t, int32_t) override { return false; }
    ClipFailure open_failure() const override { return {ClipProblem::no_decoder, {}}; }
    bool decode(uint32_t, ClipFrame&) override { return false; }
    void close() override {}
};

} // namespace zembrik
