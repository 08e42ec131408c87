#pragma once
// The packed-DIB layouts the tests write, by name: those a clip's stream is read in,
// and the bit-mask ones a codec may hand out but a stream is not read in.
#include "port/clip_decoder.h"
#include "render/frame.h"
#include "tests/video/pattern_avi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>

namespace zembrik::test {

struct DibLayoutCase {
    const char* name;
    PatternAvi spec;
};

// Stream layouts the library reads: palettes of both table sizes, 5-5-5, 24 and 32 bits,
// bottom-up and top-down rows, long headers, an optional colour table, frames larger
// than the inset (cropped), smaller (shown whole) and of widths whose rows carry padding.
inline const DibLayoutCase STREAM_LAYOUTS[] = {
    {"8-bit, full table", {.width = 240, .height = 180, .bits = 8}},
    {"8-bit, 37 colours, top-down",
     {.width = 37, .height = 23, .bits = 8, .top_down = true, .colours_used = 37}},
    {"16-bit 5-5-5", {.width = 101, .height = 61, .bits = 16}},
    {"16-bit 5-5-5, top-down", {.width = 230, .height = 175, .bits = 16, .top_down = true}},
    {"24-bit", {.width = 225, .height = 173, .bits = 24}},
    {"24-bit, top-down, V5 header",
     {.width = 33, .height = 20, .bits = 24, .top_down = true, .header_bytes = 124}},
    {"24-bit with an optional 16-colour table",
     {.width = 50, .height = 40, .bits = 24, .colours_used = 16}},
    {"32-bit", {.width = 300, .height = 200, .bits = 32}},
    {"32-bit, top-down, V4 header",
     {.width = 64, .height = 48, .bits = 32, .top_down = true, .header_bytes = 108}},
};

// Bit-mask layouts, which a codec may hand out as its decoded frame but which a stream
// is not read in (see BitMaskStreamsAreRefused).
inline const DibLayoutCase MASK_LAYOUTS[] = {
    {"16-bit 5-6-5 masks, top-down",
     {.width = 230, .height = 175, .bits = 16, .bit_masks = true, .top_down = true}},
    {"16-bit 5-6-5 masks, V5 header",
     {.width = 20, .height = 10, .bits = 16, .bit_masks = true, .header_bytes = 124}},
    {"32-bit masks, V4 header",
     {.width = 64, .height = 48, .bits = 32, .bit_masks = true, .header_bytes = 108}},
    {"32-bit masks", {.width = 64, .height = 48, .bits = 32, .bit_masks = true}},
};

// The frame shows the pattern's frame `index`, cropped to the inset.
inline void expect_pattern(const PatternAvi& spec, uint32_t index, const ClipFrame& frame) {
    ASSERT_EQ(frame.width, std::min(spec.width, VIDEO_WIDTH));
    ASSERT_EQ(frame.height, std::min(spec.height, VIDEO_HEIGHT));
    for (int32_t y = 0; y < frame.height; ++y) {
        for (int32_t x = 0; x < frame.width; ++x) {
            ASSERT_EQ(frame.top_row[static_cast<std::ptrdiff_t>(y) * frame.stride + x],
                      pattern_colour(spec, x, y, index))
                << "at " << x << "," << y;
        }
    }
}

} // namespace zembrik::test
