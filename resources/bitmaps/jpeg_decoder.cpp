#include "resources/bitmaps/jpeg_decoder.h"

#include "resources/bitmaps/picture_pixels.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <vector>

#include <jpeglib.h>

namespace zembrik {
namespace {

// Working memory libjpeg may take (coefficients of a progressive file, mostly): a
// 4096 x 4096 colour picture at full chroma needs 96 MiB of them.
constexpr long MAX_DECODER_MEMORY = 128L << 20;
// A progressive file may hold any number of scans, each a pass over the whole picture;
// real files have about ten. More is a file built to keep the decoder busy.
constexpr int MAX_SCANS = 256;
constexpr int CHANNELS = 3;

// libjpeg reports an error (and here a corrupt-data warning too) by calling back, and
// the callback must not return: it jumps back to the setjmp of whichever step is
// running. Each step is a function of its own whose locals have no destructors.
struct JpegRead {
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr error{};
    jpeg_progress_mgr progress{};
    std::jmp_buf jump;
};

JpegRead& read_of(j_common_ptr cinfo) {
    return *reinterpret_cast<JpegRead*>(cinfo); // cinfo is JpegRead's first member
}

[[noreturn]] void on_error(j_common_ptr cinfo) {
    std::longjmp(read_of(cinfo).jump, 1);
}

// Level -1 is a warning that the data is corrupt: refused like an error, so a damaged
// file is never shown half decoded. Trace messages (0 and up) are dropped.
void on_message(j_common_ptr cinfo, int level) {
    if (level < 0) std::longjmp(read_of(cinfo).jump, 1);
}

void on_progress(j_common_ptr cinfo) {
    const auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->progressive_mode && d->input_scan_number > MAX_SCANS)
        std::longjmp(read_of(cinfo).jump, 1);
}

bool read_header(JpegRead& r, std::span<const uint8_t> bytes) {
    if (setjmp(r.jump) != 0) return false;
    jpeg_mem_src(&r.cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    return jpeg_read_header(&r.cinfo, TRUE) == JPEG_HEADER_OK;
}

bool start(JpegRead& r) {
    if (setjmp(r.jump) != 0) return false;
    r.cinfo.out_color_space = JCS_RGB; // grey and YCbCr both; CMYK is refused
    r.cinfo.dct_method = JDCT_ISLOW;   // exact integers: the same pixels on every build
    r.cinfo.do_fancy_upsampling = TRUE;
    jpeg_start_decompress(&r.cinfo);
    return r.cinfo.output_components == CHANNELS;
}

bool read_row(JpegRead& r, uint8_t* row) {
    if (setjmp(r.jump) != 0) return false;
    JSAMPROW rows[1] = {row};
    return jpeg_read_scanlines(&r.cinfo, rows, 1) == 1;
}

bool finish(JpegRead& r) {
    if (setjmp(r.jump) != 0) return false;
    jpeg_finish_decompress(&r.cinfo);
    return true;
}

PictureResult decode_with(JpegRead& r, std::span<const uint8_t> bytes, DecodedBitmap& out) {
    if (!read_header(r, bytes)) return PictureResult::undecodable;
    const JDIMENSION width = r.cinfo.image_width, height = r.cinfo.image_height;
    if (width == 0 || height == 0) return PictureResult::bad_size;
    if (width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE) return PictureResult::too_large;
    if (!start(r)) return PictureResult::undecodable;
    if (r.cinfo.output_width != width || r.cinfo.output_height != height)
        return PictureResult::undecodable;
    out.width = static_cast<int32_t>(width);
    out.height = static_cast<int32_t>(height);
    out.pixels.assign(static_cast<std::size_t>(width) * height, 0u);
    std::vector<uint8_t> row(static_cast<std::size_t>(width) * CHANNELS);
    for (int32_t y = 0; y < out.height; ++y) {
        if (!read_row(r, row.data())) return PictureResult::undecodable;
        put_rgb_row(row, y, out);
    }
    return finish(r) ? PictureResult::decoded : PictureResult::undecodable;
}

} // namespace

PictureResult decode_jpeg(std::span<const uint8_t> bytes, DecodedBitmap& out) {
    out = DecodedBitmap{};
    if (bytes.empty()) return PictureResult::undecodable;
    JpegRead r;
    r.cinfo.err = jpeg_std_error(&r.error);
    r.error.error_exit = on_error;
    r.error.emit_message = on_message;
    if (setjmp(r.jump) != 0) return PictureResult::undecodable; // creation ran out of memory
    jpeg_create_decompress(&r.cinfo);
    r.cinfo.mem->max_memory_to_use = MAX_DECODER_MEMORY;
    r.progress.progress_monitor = on_progress;
    r.cinfo.progress = &r.progress;
    const PictureResult result = decode_with(r, bytes, out);
    jpeg_destroy_decompress(&r.cinfo);
    if (result != PictureResult::decoded) out = DecodedBitmap{};
    return result;
}

} // namespace zembrik
