#include "platform/win32/avifil_clip_decoder.h"

#include "platform/utf8/utf8_text.h"

#include <windows.h>
// vfw.h needs the Windows types first.
#include <vfw.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <utility>

namespace zembrik {
namespace {

// BITMAPINFOHEADER as bytes: field offsets, and the size of the header itself.
constexpr std::size_t HEADER_BYTES = 40;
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

uint32_t read_u32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v; // the formats are little-endian, as are both targets
}
uint16_t read_u16(const uint8_t* p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// One channel of a bit-mask pixel: its mask's bits, widened to 8 bits by repeating the
// top bits below them (so 5-bit 31 becomes 255, not 248).
struct Channel {
    uint32_t mask = 0;
    int32_t shift = 0; // mask's lowest bit
    int32_t bits = 0;  // 0..32, contiguous
};

bool make_channel(uint32_t mask, Channel& out) {
    out = Channel{mask, 0, 0};
    if (mask == 0) return true;
    out.shift = std::countr_zero(mask);
    const uint32_t down = mask >> out.shift;
    out.bits = std::popcount(down);
    return (down & (down + 1)) == 0; // contiguous: down is 2^bits - 1
}

uint32_t channel_value(const Channel& c, uint32_t pixel) {
    if (c.bits == 0) return 0;
    const uint32_t v = (pixel & c.mask) >> c.shift;
    if (c.bits >= 8) return v >> (c.bits - 8);
    const uint32_t top = v << (8 - c.bits);
    uint32_t out = top;
    for (int32_t filled = c.bits; filled < 8; filled += c.bits)
        out |= top >> filled;
    return out & 0xFF;
}

// What a header says, checked: everything unpack needs to walk the rows.
struct DibLayout {
    int32_t width = 0;
    int32_t height = 0; // rows, positive
    bool top_down = false;
    uint32_t bits = 0;
    bool masks = false;
    Channel red, green, blue;
    const uint8_t* palette = nullptr; // RGBQUAD entries
    uint32_t palette_entries = 0;
    std::size_t pixels_at = 0; // offset of the first stored row
    std::size_t row_bytes = 0;
    std::size_t total = 0; // pixels_at + row_bytes * height
};

// Reads the header at dib; `available` bounds every read (the header's own claims are
// checked against it). False when the header is not one we read.
bool read_layout(const uint8_t* dib, std::size_t available, DibLayout& out) {
    if (available < HEADER_BYTES) return false;
    const uint32_t header_bytes = read_u32(dib);
    if (header_bytes < HEADER_BYTES || header_bytes > available) return false;
    const int32_t width = static_cast<int32_t>(read_u32(dib + AT_WIDTH));
    const int32_t height = static_cast<int32_t>(read_u32(dib + AT_HEIGHT));
    if (width <= 0 || width > MAX_CLIP_SIDE || height == 0 || height < -MAX_CLIP_SIDE ||
        height > MAX_CLIP_SIDE) {
        return false;
    }
    out = DibLayout{};
    out.width = width;
    out.top_down = height < 0;
    out.height = height < 0 ? -height : height;
    out.bits = read_u16(dib + AT_BIT_COUNT);
    const uint32_t compression = read_u32(dib + AT_COMPRESSION);
    const uint32_t clr_used = read_u32(dib + AT_CLR_USED);
    if (out.bits != 8 && out.bits != 16 && out.bits != 24 && out.bits != 32) return false;
    out.masks = compression == COMPRESSION_BITFIELDS;
    if (compression != COMPRESSION_RGB && !(out.masks && (out.bits == 16 || out.bits == 32))) {
        return false;
    }

    std::size_t at = header_bytes;                // <= available <= SIZE_MAX: no overflow below
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F}; // 16-bit BI_RGB is 5-5-5
    if (out.bits == 32) {
        masks[0] = 0xFF0000;
        masks[1] = 0x00FF00;
        masks[2] = 0x0000FF;
    }
    if (out.masks) {
        const uint8_t* from = dib + HEADER_BYTES;
        if (header_bytes < MASKS_IN_HEADER_BYTES) {
            if (available - at < MASK_BYTES) return false;
            at += MASK_BYTES;
        }
        for (int i = 0; i < 3; ++i)
            masks[i] = read_u32(from + 4 * i);
    }
    if (!make_channel(masks[0], out.red) || !make_channel(masks[1], out.green) ||
        !make_channel(masks[2], out.blue)) {
        return false;
    }

    // Palettes for 8 bits; an optional table (colours to favour) before deeper pixels.
    out.palette_entries = clr_used;
    if (out.bits == 8 && clr_used == 0) out.palette_entries = MAX_PALETTE;
    if (out.palette_entries > MAX_PALETTE) return false;
    if ((available - at) / 4 < out.palette_entries) return false;
    out.palette = dib + at;
    at += std::size_t{out.palette_entries} * 4;
    if (out.bits != 8) out.palette_entries = 0;

    // Rows of at most 4096 * 32 bits and at most 4096 of them: no overflow in 32 bits.
    out.row_bytes = (static_cast<std::size_t>(width) * out.bits + 31) / 32 * 4;
    const std::size_t rows_bytes = out.row_bytes * static_cast<std::size_t>(out.height);
    if (available - at < rows_bytes) return false;
    const uint32_t size_image = read_u32(dib + AT_SIZE_IMAGE);
    if (size_image != 0 && size_image < rows_bytes) return false;
    out.pixels_at = at;
    out.total = at + rows_bytes;
    return true;
}

uint32_t masked_pixel(const DibLayout& l, uint32_t v) {
    return channel_value(l.red, v) << 16 | channel_value(l.green, v) << 8 |
           channel_value(l.blue, v);
}

// Pixel x of one stored row (x < l.width, so every read is inside the row).
uint32_t pixel_of_row(const DibLayout& l, const uint8_t* row, int32_t x) {
    switch (l.bits) {
    case 8: {
        const uint32_t index = row[x];
        if (index >= l.palette_entries) return 0; // outside the table: black
        const uint8_t* q = l.palette + 4 * index; // blue, green, red, reserved
        return static_cast<uint32_t>(q[2]) << 16 | static_cast<uint32_t>(q[1]) << 8 | q[0];
    }
    case 16:
        return masked_pixel(l, read_u16(row + 2 * x));
    case 24: {
        const uint8_t* p = row + 3 * x;
        return static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
    }
    default: {
        const uint32_t v = read_u32(row + 4 * x);
        return l.masks ? masked_pixel(l, v) : v & 0x00FFFFFFu;
    }
    }
}

} // namespace

std::size_t packed_dib_size(const uint8_t* dib) {
    if (dib == nullptr) return 0;
    // The largest packed DIB we read: a header of up to 124 bytes (BITMAPV5HEADER),
    // masks, a full palette and 4096 rows of 4096 32-bit pixels. The header is read
    // within that bound and the layout then says the exact size.
    const uint32_t header_bytes = read_u32(dib);
    if (header_bytes < HEADER_BYTES || header_bytes > 124) return 0;
    const std::size_t bound =
        124 + MASK_BYTES + 4 * MAX_PALETTE + std::size_t{MAX_CLIP_SIDE} * MAX_CLIP_SIDE * 4;
    DibLayout layout;
    return read_layout(dib, bound, layout) ? layout.total : 0;
}

bool unpack_packed_dib(std::span<const uint8_t> dib, int32_t crop_width, int32_t crop_height,
                       std::span<uint32_t> out, UnpackedSize& shown) {
    DibLayout l;
    if (crop_width <= 0 || crop_height <= 0 ||
        out.size() < static_cast<std::size_t>(crop_width) * static_cast<std::size_t>(crop_height) ||
        !read_layout(dib.data(), dib.size(), l)) {
        return false;
    }
    shown.width = std::min(l.width, crop_width);
    shown.height = std::min(l.height, crop_height);
    for (int32_t y = 0; y < shown.height; ++y) { // image row y from the top
        const int32_t stored = l.top_down ? y : l.height - 1 - y;
        const uint8_t* row =
            dib.data() + l.pixels_at + l.row_bytes * static_cast<std::size_t>(stored);
        uint32_t* to =
            out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(crop_width);
        for (int32_t x = 0; x < shown.width; ++x)
            to[x] = pixel_of_row(l, row, x);
    }
    return true;
}

namespace {

// Type 0, number 0: the file's first stream, whatever it holds, so that a clip whose first
// stream is sound is refused rather than played from a later one.
bool open_stream(PAVISTREAM& stream, const std::wstring& name) {
    return AVIStreamOpenFromFileW(&stream, name.c_str(), 0, 0, OF_READ | OF_SHARE_DENY_WRITE,
                                  nullptr) == AVIERR_OK;
}

// By its full UTF-16 name, and where that fails by its short (8.3) one: AVIFIL32 reads
// through WINMM's file procedure, which opens by the ANSI name (Wine's does), and a
// folder such as "Příklad" has none, while its short name is plain ASCII. Full, because
// that procedure looks for a bare name in the program's folder before the current one.
bool open_first_stream(const char* utf8_name, PAVISTREAM& stream) {
    const std::wstring given = wide_text(utf8_name);
    const DWORD full_size = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (full_size == 0) return false;
    std::wstring name(full_size, L'\0');
    const DWORD full_length = GetFullPathNameW(given.c_str(), full_size, name.data(), nullptr);
    if (full_length == 0 || full_length >= full_size) return false;
    name.resize(full_length);
    if (open_stream(stream, name)) return true;
    stream = nullptr;
    const DWORD size = GetShortPathNameW(name.c_str(), nullptr, 0);
    if (size == 0) return false;
    std::wstring short_name(size, L'\0');
    const DWORD length = GetShortPathNameW(name.c_str(), short_name.data(), size);
    if (length == 0 || length >= size) return false;
    short_name.resize(length);
    return short_name != name && open_stream(stream, short_name);
}

} // namespace

AvifilClipDecoder::~AvifilClipDecoder() {
    close();
}

namespace {

// A compression's four-character code as text ("cvid"), or its number.
std::string compression_name(DWORD code) {
    std::string name;
    for (int i = 0; i < 4; ++i) {
        const char c = static_cast<char>((code >> (8 * i)) & 0xFF);
        if (c < 0x20 || c > 0x7E) return std::to_string(code);
        name += c;
    }
    return name;
}

} // namespace

bool AvifilClipDecoder::refuse(ClipProblem problem, std::string detail) {
    close();
    failure_ = {problem, std::move(detail)};
    return false;
}

bool AvifilClipDecoder::open(const char* file_name, int32_t crop_width, int32_t crop_height) {
    close();
    failure_ = {};
    if (file_name == nullptr) return refuse(ClipProblem::unreadable);
    crop_width_ = std::clamp(crop_width, 1, MAX_CLIP_SIDE);
    crop_height_ = std::clamp(crop_height, 1, MAX_CLIP_SIDE);
    AVIFileInit();
    library_open_ = true;
    PAVISTREAM stream = nullptr;
    if (!open_first_stream(file_name, stream) || stream == nullptr) {
        // The library answers a file it cannot parse as one it cannot read: whether a
        // file is there at all tells them apart.
        const DWORD attributes = GetFileAttributesW(wide_text(file_name).c_str());
        const bool no_file =
            attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        return refuse(no_file ? ClipProblem::unreadable : ClipProblem::not_avi);
    }
    stream_ = stream;
    AVISTREAMINFOA info{};
    if (AVIStreamInfoA(stream_, &info, sizeof info) != AVIERR_OK || info.fccType != streamtypeVIDEO)
        return refuse(ClipProblem::not_video);
    // The declared frame, before any frame object sizes its buffers by it.
    LONG format_bytes = 0;
    const LONG start = AVIStreamStart(stream_);
    const LONG length = AVIStreamLength(stream_);
    if (start < 0 || length <= 0 ||
        AVIStreamReadFormat(stream_, start, nullptr, &format_bytes) != AVIERR_OK ||
        format_bytes < static_cast<LONG>(sizeof(BITMAPINFOHEADER)))
        return refuse(ClipProblem::not_video);
    // Only the header part is read: a longer format is cut, which the library allows.
    BITMAPINFOHEADER header{};
    LONG header_bytes = sizeof header;
    const HRESULT read = AVIStreamReadFormat(stream_, start, &header, &header_bytes);
    // Bit-mask streams have no conversion in the frame object (Wine's hands out rows that
    // are not the stream's): refused like any format that cannot be shown.
    if ((read != AVIERR_OK && read != AVIERR_BUFFERTOOSMALL) || header.biWidth <= 0 ||
        header.biHeight == 0)
        return refuse(ClipProblem::not_video);
    if (header.biWidth > MAX_CLIP_SIDE || header.biHeight > MAX_CLIP_SIDE ||
        header.biHeight < -MAX_CLIP_SIDE)
        return refuse(ClipProblem::too_large);
    if (header.biCompression == BI_BITFIELDS)
        return refuse(ClipProblem::no_decoder, "bit-field pixels");
    frames_ = AVIStreamGetFrameOpen(stream_, nullptr);
    if (frames_ == nullptr)
        return refuse(ClipProblem::no_decoder, compression_name(header.biCompression));
    first_ = start;
    length_ = static_cast<uint32_t>(length);
    pixels_.assign(static_cast<std::size_t>(crop_width_) * static_cast<std::size_t>(crop_height_),
                   0);
    return true;
}

bool AvifilClipDecoder::decode(uint32_t index, ClipFrame& out) {
    if (frames_ == nullptr || index >= length_) return false;
    if (static_cast<int64_t>(index) != shown_index_) {
        const auto* dib = static_cast<const uint8_t*>(
            AVIStreamGetFrame(frames_, first_ + static_cast<LONG>(index)));
        // The library sized the block by its header; read no further than that says.
        const std::size_t size = packed_dib_size(dib);
        if (size == 0 ||
            !unpack_packed_dib({dib, size}, crop_width_, crop_height_, pixels_, shown_)) {
            shown_index_ = -1;
            return false;
        }
        shown_index_ = index;
    }
    out.width = shown_.width;
    out.height = shown_.height;
    out.stride = crop_width_;
    out.top_row = pixels_.data();
    return true;
}

void AvifilClipDecoder::close() {
    if (frames_ != nullptr) AVIStreamGetFrameClose(frames_);
    frames_ = nullptr;
    if (stream_ != nullptr) AVIStreamRelease(stream_);
    stream_ = nullptr;
    if (library_open_) AVIFileExit();
    library_open_ = false;
    length_ = 0;
    first_ = 0;
    shown_ = UnpackedSize{};
    shown_index_ = -1;
    pixels_.clear();
    pixels_.shrink_to_fit();
}

} // namespace zembrik
