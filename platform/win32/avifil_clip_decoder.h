#pragma once
// ClipDecoder on the Windows AVI file library (AVIFIL32): the first stream of the file,
// when it is video, read frame by frame through a frame object, and the top-left part of
// each packed DIB that the inset needs copied into one buffer allocated when the clip
// opens.
#include "platform/port.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct IAVIStream;
struct IGetFrame;

namespace zembrik {

// Where a packed DIB's pixels were copied: the top-left shown_width x shown_height.
struct UnpackedSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Copies the top-left crop_width x crop_height (at most) of a packed DIB into out, as
// 0x00RRGGBB words, top row first, crop_width words per row. A packed DIB is a
// BITMAPINFOHEADER (or a larger header that starts like one: biSize says its size), the
// bit masks when biCompression is BI_BITFIELDS and the header does not hold them, the
// colour table (biClrUsed entries, or 2^bits when that is 0 at 8 bits), then the rows,
// each padded to 4 bytes, bottom-up unless biHeight is negative. 8-bit (palette),
// 16-bit (5-5-5 or bit masks), 24-bit and 32-bit (BI_RGB or bit masks) pixels are read.
// False, with out untouched, when the header or its sizes do not fit the bytes, the
// width or height is 0 or above MAX_CLIP_SIDE, or the format is another one.
// out must hold crop_width * crop_height words.
bool unpack_packed_dib(std::span<const uint8_t> dib, int32_t crop_width, int32_t crop_height,
                       std::span<uint32_t> out, UnpackedSize& shown);

// The bytes of the packed DIB at dib as its header describes them (header, masks, colour
// table and rows), or 0 when the header is not one unpack_packed_dib reads.
std::size_t packed_dib_size(const uint8_t* dib);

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
