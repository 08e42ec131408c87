#pragma once
// Uncompressed AVI clips and packed DIBs in the layouts a Windows AVI file may hold:
// 8-bit palettes of any size, 16-bit 5-5-5 or 5-6-5 masks, 24 and 32 bits, rows
// bottom-up or top-down, headers longer than BITMAPINFOHEADER, and a sound stream
// ahead of the video. Every pixel shows a colour from a pattern that tells columns,
// rows and frames apart, and that each of those layouts holds exactly.
#include <cstdint>
#include <vector>

namespace zembrik::test {

struct PatternAvi {
    int32_t width = 64;
    int32_t height = 48;
    uint32_t frames = 8;
    uint16_t bits = 24;         // 8, 16, 24 or 32
    bool bit_masks = false;     // BI_BITFIELDS: 5-6-5 at 16 bits, 8-8-8 at 32
    bool top_down = false;      // biHeight negative
    uint32_t header_bytes = 40; // biSize: 40, or 108/124 (the masks then inside)
    uint32_t colours_used = 0;  // biClrUsed; at 8 bits 0 means a full table of 256
    bool sound_first = false;   // stream 0 is PCM sound, the video stream 1
};

// The colour shown at column x, image row y (from the top) of frame `frame`.
uint32_t pattern_colour(const PatternAvi& spec, int32_t x, int32_t y, uint32_t frame);

// The stream format (header, masks, colour table) followed by frame `frame`'s rows.
std::vector<uint8_t> pattern_dib(const PatternAvi& spec, uint32_t frame);

// The whole file.
std::vector<uint8_t> pattern_avi(const PatternAvi& spec);

} // namespace zembrik::test
