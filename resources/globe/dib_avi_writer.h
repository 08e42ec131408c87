#pragma once
// A small RIFF AVI writer for uncompressed clips: one video stream of 24-bit bottom-up
// DIB frames ('00db' chunks), with an idx1 index, laid out so that both FFmpeg and the
// Windows AVI file library read it.
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zembrik {

struct DibClipFormat {
    int32_t width = 0;  // 1..4096
    int32_t height = 0; // 1..4096
    uint32_t frames_per_second = 25;
    uint32_t frame_count = 0;
};

// Paints frame `index`: width * height pixel words 0x00RRGGBB, top row first.
using ClipFramePainter = std::function<void(uint32_t index, std::span<uint32_t> pixels)>;

// The whole file in memory; empty when the format is out of range.
std::vector<uint8_t> write_dib_clip(const DibClipFormat& format, const ClipFramePainter& paint);

// Writes bytes to path; false on any I/O failure.
bool save_bytes(const char* path, std::span<const uint8_t> bytes);

} // namespace zembrik
