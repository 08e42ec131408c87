#pragma once
// The publication's header settings, set by the loader from the header pairs.
#include <cstdint>

namespace zembrik {

constexpr int TITLE_CAPACITY = 15; // 14 characters and a terminating zero

struct PublicationHeader {
    char title[TITLE_CAPACITY] = "3D Publication";
    uint32_t page_count = 0;
    int32_t page_width = 600; // start-up sets 600 x 450 before the load
    int32_t page_height = 450;
    int32_t half_width = 0;
    uint32_t paper_colour = 0xFFFFFF; // COLORREF 0x00BBGGRR
    uint32_t mask_colour = 0xFF00FF;
};

} // namespace zembrik
