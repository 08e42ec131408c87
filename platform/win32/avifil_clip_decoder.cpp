#include "platform/win32/avifil_clip_decoder.h"

#include "platform/utf8/utf8_text.h"

#include <windows.h>
// vfw.h needs the Windows types first.
#include <vfw.h>

#include <algorithm>
#include <string>
#include <utility>

namespace zembrik {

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
        const std::size_t size = packed_dib_size(dib, MAX_CLIP_SIDE);
        if (size == 0 || !unpack_packed_dib({dib, size}, MAX_CLIP_SIDE, crop_width_, crop_height_,
                                            pixels_, shown_)) {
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
