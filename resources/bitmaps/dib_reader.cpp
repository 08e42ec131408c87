/*
 * Turns the bytes of a Windows bitmap into pixels in two stages: read_dib_layout holds the
 * header's claims against the bytes given and fills a DibLayout, then dib_pixel reads through that
 * layout without checking again. unpack_packed_dib joins both stages to copy a cropped picture,
 * while packed_dib_size needs only the first to measure a block. A layout's palette points into
 * the bytes it was read from, so they must outlive it.
 */
#include "resources/bitmaps/dib_reader.h"

#include <algorithm>
#include <bit>

namespace zembrik {
namespace {

// BITMAPINFOHEADER as bytes: field offsets, and the size of the header itself.
constexpr std::size_t HEADER_BYTES = 40;
constexpr std::size_t LARGEST_HEADER_BYTES = 124; // BITMAPV5HEADER
constexpr std::size_t AT_WIDTH = 4;
constexpr std::size_t AT_HEIGHT = 8;
constexpr std::size_t AT_BIT_COUNT = 14;
constexpr std::size_t AT_COMPRESSION = 16;
constexpr std::size_t AT_SIZE_IMAGE = 20;
constexpr std::size_t AT_CLR_USED = 32;
// Headers from BITMAPV2INFOHEADER (52 bytes) on carry the three masks themselves, at 40.
constexpr std::size_t MASKS_IN_HEADER_BYTES = 52;
constexpr std::size_t MASK_BYTES = 12;
constexpr uint32_t COMPRESSION_RGB = 0;       // BI_RGB
constexpr uint32_t COMPRESSION_BITFIELDS = 3; // BI_BITFIELDS
constexpr uint32_t MAX_PALETTE = 256;
constexpr int32_t LARGEST_SIDE = 16384; // 16384 * 32 bits * 16384 rows fits in 32 bits

uint32_t read_u16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
uint32_t read_u32(const uint8_t* p) {
    return read_u16(p) | read_u16(p + 2) << 16;
}

bool make_channel(uint32_t mask, DibChannel& out) {
    out = DibChannel{mask, 0, 0};
    // A channel without a mask is accepted and reads as 0. Leaving here also avoids the shift by
    // 32 that a zero mask would cause below.
    if (mask == 0) return true;
    out.shift = std::countr_zero(mask);
    const uint32_t down = mask >> out.shift;
    out.bits = std::popcount(down);
    // 0x07E0 gives shift 5 and down 0x3F, which shares no bit with 0x40, so it passes with 6 bits.
    // 0x0500 gives down 5, which shares a bit with 6, and is refused.
    return (down & (down + 1)) == 0; // contiguous: down is 2^bits - 1
}

// A channel widened to 8 bits by repeating its top bits below them (so 5-bit 31 becomes
// 255, not 248).
uint32_t channel_value(const DibChannel& c, uint32_t pixel) {
    if (c.bits == 0) return 0;
    const uint32_t v = (pixel & c.mask) >> c.shift;
    // Wider channels keep their top 8 bits.
    if (c.bits >= 8) return v >> (c.bits - 8);
    const uint32_t top = v << (8 - c.bits);
    uint32_t out = top;
    // For the 5-bit value 16, top is 128 and 128 >> 5 adds 4, giving 132. Channels under 4 bits
    // take more than one round to fill the byte.
    for (int32_t filled = c.bits; filled < 8; filled += c.bits)
        out |= top >> filled;
    return out & 0xFF;
}

uint32_t masked_pixel(const DibLayout& l, uint32_t v) {
    return channel_value(l.red, v) << 16 | channel_value(l.green, v) << 8 |
           channel_value(l.blue, v);
}

} // namespace

bool read_dib_layout(std::span<const uint8_t> dib, int32_t max_side, std::size_t pixels_at,
                     DibLayout& out) {
    max_side = std::clamp(max_side, 1, LARGEST_SIDE);
    const std::size_t available = dib.size();
    if (available < HEADER_BYTES) return false;
    const uint8_t* h = dib.data();
    const uint32_t header_bytes = read_u32(h);
    if (header_bytes < HEADER_BYTES || header_bytes > available) return false;
    const int32_t width = static_cast<int32_t>(read_u32(h + AT_WIDTH));
    const int32_t height = static_cast<int32_t>(read_u32(h + AT_HEIGHT));
    // The lower bound on height also keeps out the most negative value, which could not be negated
    // two steps further on.
    if (width <= 0 || width > max_side || height == 0 || height < -max_side || height > max_side)
        return false;
    out = DibLayout{};
    out.width = width;
    out.top_down = height < 0;
    out.height = height < 0 ? -height : height;
    out.bits = read_u16(h + AT_BIT_COUNT);
    const uint32_t compression = read_u32(h + AT_COMPRESSION);
    const uint32_t clr_used = read_u32(h + AT_CLR_USED);
    if (out.bits != 8 && out.bits != 16 && out.bits != 24 && out.bits != 32) return false;
    out.masks = compression == COMPRESSION_BITFIELDS;
    if (compression != COMPRESSION_RGB && !(out.masks && (out.bits == 16 || out.bits == 32)))
        return false;

    std::size_t at = header_bytes;                // <= available: no overflow below
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F}; // 16-bit BI_RGB is 5-5-5
    if (out.bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (out.masks) {
        if (header_bytes < MASKS_IN_HEADER_BYTES) {
            if (available - at < MASK_BYTES) return false;
            at += MASK_BYTES;
        }
        // The masks of a 40-byte header follow it directly, so they are read at offset 40 just
        // like those inside a larger header.
        for (std::size_t i = 0; i < 3; ++i)
            masks[i] = read_u32(h + HEADER_BYTES + 4 * i);
    }
    if (!make_channel(masks[0], out.red) || !make_channel(masks[1], out.green) ||
        !make_channel(masks[2], out.blue))
        return false;

    // Palettes for 8 bits; an optional table (colours to favour) before deeper pixels.
    out.palette_entries = clr_used;
    if (out.bits == 8 && clr_used == 0) out.palette_entries = MAX_PALETTE;
    // Checked before the table is measured, so a huge count from the header goes no further.
    if (out.palette_entries > MAX_PALETTE) return false;
    if ((available - at) / 4 < out.palette_entries) return false;
    out.palette = h + at;
    at += std::size_t{out.palette_entries} * 4;
    // The table of deeper pixels has been stepped over by now; no pixel of theirs indexes it.
    if (out.bits != 8) out.palette_entries = 0;

    if (pixels_at != 0) {
        if (pixels_at < at || pixels_at > available) return false;
        at = pixels_at;
    }
    // Rows of at most 16384 * 32 bits, at most 16384 of them: no overflow in 32 bits.
    out.row_bytes = (static_cast<std::size_t>(width) * out.bits + 31) / 32 * 4;
    const std::size_t h_rows = static_cast<std::size_t>(out.height);
    // The last row counts without its padding. At 24 bits, 5 x 2 pixels have rows of 16 bytes but
    // need only 16 + 15 = 31, while total says 32, so total can exceed the bytes given.
    const std::size_t needed =
        out.row_bytes * (h_rows - 1) + (static_cast<std::size_t>(width) * out.bits + 7) / 8;
    if (available - at < needed) return false;
    const uint32_t size_image = read_u32(h + AT_SIZE_IMAGE);
    if (size_image != 0 && size_image < needed) return false;
    out.pixels_at = at;
    out.total = at + out.row_bytes * h_rows;
    return true;
}

uint32_t dib_pixel(const DibLayout& l, std::span<const uint8_t> dib, int32_t x, int32_t y) {
    // Bottom-up storage is mirrored: with 10 rows, image row 0 is stored row 9.
    const int32_t stored = l.top_down ? y : l.height - 1 - y;
    const uint8_t* row = dib.data() + l.pixels_at + l.row_bytes * static_cast<std::size_t>(stored);
    const std::size_t at = static_cast<std::size_t>(x);
    switch (l.bits) {
    case 8: {
        const uint32_t index = row[at];
        if (index >= l.palette_entries) return 0; // outside the table: black
        const uint8_t* q = l.palette + 4 * index;
        return static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
    }
    case 16:
        return masked_pixel(l, read_u16(row + 2 * at));
    case 24: {
        const uint8_t* p = row + 3 * at;
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    default: {
        const uint32_t v = read_u32(row + 4 * at);
        // Without masks the fourth byte is dropped, to keep the result 0x00RRGGBB.
        return l.masks ? masked_pixel(l, v) : v & 0x00FFFFFFu;
    }
    }
}

bool unpack_packed_dib(std::span<const uint8_t> dib, int32_t max_side, int32_t crop_width,
                       int32_t crop_height, std::span<uint32_t> out, UnpackedSize& shown) {
    DibLayout l;
    // The crop sides are tested for being positive before they are multiplied, and the header is
    // read last, so a failure leaves both out and shown as they were.
    if (crop_width <= 0 || crop_height <= 0 ||
        out.size() < static_cast<std::size_t>(crop_width) * static_cast<std::size_t>(crop_height) ||
        !read_dib_layout(dib, max_side, 0, l))
        return false;
    shown.width = std::min(l.width, crop_width);
    shown.height = std::min(l.height, crop_height);
    for (int32_t y = 0; y < shown.height; ++y) {
        // Rows are crop_width apart even if the picture is narrower; the words right of it and
        // below it keep their old contents.
        uint32_t* to =
            out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(crop_width);
        for (int32_t x = 0; x < shown.width; ++x)
            to[x] = dib_pixel(l, dib, x, y);
    }
    return true;
}

std::size_t packed_dib_size(const uint8_t* dib, int32_t max_side) {
    if (dib == nullptr) return 0;
    // The largest packed DIB read: the largest header, masks, a full palette and
    // max_side rows of max_side 32-bit pixels. The header is read within that bound and
    // the layout then says the exact size.
    const uint32_t header_bytes = read_u32(dib);
    if (header_bytes < HEADER_BYTES || header_bytes > LARGEST_HEADER_BYTES) return 0;
    const std::size_t side = static_cast<std::size_t>(std::clamp(max_side, 1, LARGEST_SIDE));
    // side is at most 16384, so the pixel part is at most 2^30 bytes.
    const std::size_t bound = LARGEST_HEADER_BYTES + MASK_BYTES + 4 * MAX_PALETTE + side * side * 4;
    DibLayout layout;
    return read_dib_layout({dib, bound}, max_side, 0, layout) ? layout.total : 0;
}

} // namespace zembrik
