#pragma once
// The one reader of Windows device-independent bitmaps, portable and bounds-checked: the
// packed DIBs of a clip's frames and of bitmap resources, and the DIB inside a BMP file.
// A packed DIB is a BITMAPINFOHEADER (or a larger header that starts like one: biSize
// says its size), the bit masks when biCompression is BI_BITFIELDS and the header does
// not hold them, the colour table (biClrUsed entries, or 256 when that is 0 at 8 bits),
// then the rows, each padded to 4 bytes, bottom-up unless biHeight is negative. 8-bit
// (palette), 16-bit (5-5-5 or bit masks), 24-bit and 32-bit (BI_RGB or bit masks) pixels
// are read; anything else is refused, never guessed.
#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrik {

// One channel of a bit-mask pixel.
struct DibChannel {
    uint32_t mask = 0;
    int32_t shift = 0; // the mask's lowest bit
    int32_t bits = 0;  // 0..32, contiguous
};

// What a header says, checked against the bytes behind it: everything needed to read
// any pixel without another check.
struct DibLayout {
    int32_t width = 0;
    int32_t height = 0; // rows, positive
    bool top_down = false;
    uint32_t bits = 0;
    bool masks = false;
    DibChannel red, green, blue;
    const uint8_t* palette = nullptr; // RGBQUAD entries (blue, green, red, reserved)
    uint32_t palette_entries = 0;     // 8-bit pixels only; 0 otherwise
    std::size_t pixels_at = 0;        // offset of the first stored row
    std::size_t row_bytes = 0;        // a stored row with its padding
    std::size_t total = 0;            // pixels_at + row_bytes * height
};

// Reads the header at the start of dib; every claim it makes is checked against
// dib.size(). max_side bounds the width and the height (at most 16384, so sizes stay in
// range). pixels_at, when not 0, is where the rows start (a BMP file's header says so),
// and must lie past the header, masks and colour table. False when the header is not
// one this reader reads or the bytes are too few for it (the last row needs its pixels,
// not its padding).
bool read_dib_layout(std::span<const uint8_t> dib, int32_t max_side, std::size_t pixels_at,
                     DibLayout& out);

// Pixel x of image row y (from the top) of a layout read from dib, as 0x00RRGGBB.
// A palette index past the table gives black. x < width and y < height.
uint32_t dib_pixel(const DibLayout& layout, std::span<const uint8_t> dib, int32_t x, int32_t y);

// Where a packed DIB's pixels were copied: the top-left width x height.
struct UnpackedSize {
    int32_t width = 0;
    int32_t height = 0;
};

// Copies the top-left crop_width x crop_height (at most) of a packed DIB into out, as
// 0x00RRGGBB words, top row first, crop_width words per row. False, with out untouched,
// when the header does not read (see read_dib_layout). out must hold
// crop_width * crop_height words.
bool unpack_packed_dib(std::span<const uint8_t> dib, int32_t max_side, int32_t crop_width,
                       int32_t crop_height, std::span<uint32_t> out, UnpackedSize& shown);

// The bytes of the packed DIB at dib as its header describes them (header, masks, colour
// table and rows), or 0 when the header is not one unpack_packed_dib reads. For a block
// whose size nobody else states (a frame handed out by a library): the header is read
// within the largest block max_side allows.
std::size_t packed_dib_size(const uint8_t* dib, int32_t max_side);

} // namespace zembrik
