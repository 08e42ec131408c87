#include "platform/ffmpeg/ffmpeg_clip_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace zembrik {
namespace {

// Enough to reach any frame of a short loop from its key frame, interleaved audio
// included; a damaged file cannot keep one tick reading for long.
constexpr int32_t MAX_PACKETS_PER_DECODE = 4096;

// FFmpeg's log level is process-wide; stay quiet unless someone asks for it.
void quiet_ffmpeg_log() {
    if (std::getenv("ZEMBRIK_FFMPEG_LOG") != nullptr) {
        av_log_set_level(AV_LOG_INFO);
    } else {
        av_log_set_level(AV_LOG_QUIET);
    }
}

int64_t frame_timestamp(const AVFrame& frame) {
    if (frame.best_effort_timestamp != AV_NOPTS_VALUE) return frame.best_effort_timestamp;
    return frame.pts;
}

} // namespace

namespace {

// Blue, green, red bytes (then padding for 32-bit pixels) to 0x00RRGGBB words. Every
// pixel but the last loads one whole little-endian word and drops its top byte, which
// is several times faster than three byte loads; the last reads only its own three
// bytes, so no read goes past the row.
template <int STEP> void repack_row(const uint8_t* src, uint32_t* dst, int32_t width) {
    static_assert(std::endian::native == std::endian::little);
    int32_t x = 0;
    for (; x + 1 < width; ++x, src += STEP) {
        uint32_t word;
        std::memcpy(&word, src, sizeof word);
        dst[x] = word & 0x00FFFFFFu;
    }
    if (x < width) {
        dst[x] = static_cast<uint32_t>(src[0]) | static_cast<uint32_t>(src[1]) << 8 |
                 static_cast<uint32_t>(src[2]) << 16;
    }
}

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
// Four 24-bit pixels a step with one byte shuffle, where the processor has SSSE3.
__attribute__((target("ssse3"))) void repack_row_bgr24_ssse3(const uint8_t* src, uint32_t* dst,
                                                             int32_t width) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11,
                                        -128); // -128: a zero byte
    int32_t x = 0;
    // The 16-byte load at pixel x ends at byte 3x + 15, inside the row's 3 * width bytes
    // while x + 6 <= width.
    for (; x + 6 <= width; x += 4) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 3 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_shuffle_epi8(in, order));
    }
    repack_row<3>(src + 3 * x, dst + x, width - x);
}

bool has_ssse3() {
    return __builtin_cpu_supports("ssse3");
}
#else
void repack_row_bgr24_ssse3(const uint8_t* src, uint32_t* dst, int32_t width) {
    repack_row<3>(src, dst, width);
}
bool has_ssse3() {
    return false;
}
#endif

} // namespace

FfmpegClipDecoder::FfmpegClipDecoder() : ssse3_(has_ssse3()) {
    quiet_ffmpeg_log();
}

FfmpegClipDecoder::~FfmpegClipDecoder() {
    close();
}

bool FfmpegClipDecoder::refuse(ClipProblem problem, std::string detail) {
    close();
    failure_ = {problem, std::move(detail)};
    return false;
}

bool FfmpegClipDecoder::open(const char* file_name, int32_t crop_width, int32_t crop_height) {
    close();
    failure_ = {};
    crop_width_ = std::clamp(crop_width, 1, MAX_CLIP_SIDE);
    crop_height_ = std::clamp(crop_height, 1, MAX_CLIP_SIDE);
    if (file_name == nullptr || *file_name == '\0') return refuse(ClipProblem::unreadable);

    // The file is outside input: read it as AVI and nothing else, through the file
    // protocol only, so that a playlist or concat script cannot lead anywhere.
    const AVInputFormat* avi = av_find_input_format("avi");
    if (avi == nullptr) return refuse(ClipProblem::no_decoder, "AVI");
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "avi", 0);
    const std::string url = std::string("file:") + file_name; // a ':' in the name is no scheme
    const int opened = avformat_open_input(&format_, url.c_str(), avi, &options);
    av_dict_free(&options);
    if (opened < 0) {
        format_ = nullptr;
        const bool unreadable = opened == AVERROR(ENOENT) || opened == AVERROR(EACCES) ||
                                opened == AVERROR(EISDIR) || opened == AVERROR(EIO);
        return refuse(unreadable ? ClipProblem::unreadable : ClipProblem::not_avi);
    }
    if (format_->nb_streams == 0) return refuse(ClipProblem::not_video);
    AVStream* stream = format_->streams[0];
    const AVCodecParameters* par = stream->codecpar;
    if (par->codec_type != AVMEDIA_TYPE_VIDEO || par->width <= 0 || par->height <= 0)
        return refuse(ClipProblem::not_video);
    if (par->width > MAX_CLIP_SIDE || par->height > MAX_CLIP_SIDE)
        return refuse(ClipProblem::too_large);
    for (unsigned i = 1; i < format_->nb_streams; ++i) {
        format_->streams[i]->discard = AVDISCARD_ALL;
    }
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    codec_ = codec != nullptr ? avcodec_alloc_context3(codec) : nullptr;
    if (codec_ == nullptr || avcodec_parameters_to_context(codec_, par) < 0)
        return refuse(ClipProblem::no_decoder, avcodec_get_name(par->codec_id));
    codec_->thread_count = 1; // frames come out in order, one per packet
    codec_->max_pixels = static_cast<int64_t>(MAX_CLIP_SIDE) * MAX_CLIP_SIDE;
    codec_->pkt_timebase = stream->time_base;
    if (avcodec_open2(codec_, codec, nullptr) < 0)
        return refuse(ClipProblem::no_decoder, avcodec_get_name(par->codec_id));
    frame_ = av_frame_alloc();
    pending_ = av_frame_alloc();
    scratch_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (frame_ == nullptr || pending_ == nullptr || scratch_ == nullptr || packet_ == nullptr)
        return refuse(ClipProblem::unreadable);
    buffer_width_ = std::min(par->width, crop_width_);
    buffer_height_ = std::min(par->height, crop_height_);
    buffer_stride_ =
        (buffer_width_ + SCALER_BLOCK_PIXELS - 1) / SCALER_BLOCK_PIXELS * SCALER_BLOCK_PIXELS;
    pixels_.assign(static_cast<std::size_t>(buffer_stride_) * buffer_height_ + SCALER_BLOCK_PIXELS,
                   0u);
    first_ts_ = stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0;
    if (stream->nb_frames > 0) frame_count_ = stream->nb_frames;
    at_start_ = true;
    return true;
}

void FfmpegClipDecoder::close() {
    sws_freeContext(scaler_);
    scaler_ = nullptr;
    scaler_width_ = scaler_height_ = 0;
    scaler_format_ = -1;
    av_packet_free(&packet_);
    av_frame_free(&scratch_);
    av_frame_free(&pending_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    pixels_.clear();
    pixels_.shrink_to_fit();
    buffer_width_ = buffer_stride_ = buffer_height_ = shown_width_ = shown_height_ = 0;
    first_ts_ = 0;
    frame_ts_ = pending_ts_ = shown_index_ = frame_count_ = -1;
    draining_ = false;
    at_start_ = false;
    stats_ = {};
}

int64_t FfmpegClipDecoder::key_frame_at_or_before(int64_t target) const {
    const AVIndexEntry* entry =
        avformat_index_get_entry_from_timestamp(format_->streams[0], target, AVSEEK_FLAG_BACKWARD);
    return entry != nullptr ? entry->timestamp : first_ts_;
}

bool FfmpegClipDecoder::seek_before(int64_t target) {
    ++stats_.seeks;
    av_frame_unref(frame_);
    av_frame_unref(pending_);
    frame_ts_ = pending_ts_ = -1;
    draining_ = false;
    avcodec_flush_buffers(codec_);
    return av_seek_frame(format_, 0, target, AVSEEK_FLAG_BACKWARD) >= 0;
}

FfmpegClipDecoder::Advance FfmpegClipDecoder::advance_to(int64_t target) {
    if (frame_ts_ == target) return Advance::reached;
    if (pending_ts_ >= 0) {
        if (pending_ts_ > target) return frame_ts_ >= 0 ? Advance::passed : Advance::failed;
        av_frame_unref(frame_);
        av_frame_move_ref(frame_, pending_);
        frame_ts_ = pending_ts_;
        pending_ts_ = -1;
        if (frame_ts_ == target) return Advance::reached;
    }
    for (int32_t packets = 0; packets < MAX_PACKETS_PER_DECODE;) {
        const int received = avcodec_receive_frame(codec_, scratch_);
        if (received == 0) {
            ++stats_.frames_decoded;
            const int64_t ts = frame_timestamp(*scratch_);
            if (ts == AV_NOPTS_VALUE) {
                av_frame_unref(scratch_);
                continue;
            }
            if (ts > target) {
                av_frame_move_ref(pending_, scratch_);
                pending_ts_ = ts;
                // A frame the stream leaves out repeats the one before it.
                return frame_ts_ >= 0 ? Advance::passed : Advance::failed;
            }
            av_frame_unref(frame_);
            av_frame_move_ref(frame_, scratch_);
            frame_ts_ = ts;
            if (ts == target) return Advance::reached;
            continue;
        }
        if (received == AVERROR_EOF) {
            const int64_t last = std::max(frame_ts_, pending_ts_);
            if (frame_count_ < 0 && last >= first_ts_) frame_count_ = last - first_ts_ + 1;
            return Advance::ended;
        }
        if (received != AVERROR(EAGAIN) || draining_) return Advance::failed;
        const int read = av_read_frame(format_, packet_);
        ++packets;
        if (read < 0) {
            // End of file or a damaged tail: let the codec give out what it holds.
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == 0) {
            // A damaged packet is dropped; the frames after it still decode.
            avcodec_send_packet(codec_, packet_);
        }
        av_packet_unref(packet_);
    }
    return Advance::failed;
}

bool FfmpegClipDecoder::convert(const AVFrame& frame) {
    const auto source_format = static_cast<AVPixelFormat>(frame.format);
    const int32_t width = std::min(frame.width, buffer_width_);
    const int32_t height = std::min(frame.height, buffer_height_);
    if (width <= 0 || height <= 0) return false;
    // Uncompressed 24- and 32-bit frames, the usual clips, are a plain repack; the
    // general converter costs several times more for them.
    if (source_format == AV_PIX_FMT_BGR24 || source_format == AV_PIX_FMT_BGR0 ||
        source_format == AV_PIX_FMT_BGRA) {
        const bool packed24 = source_format == AV_PIX_FMT_BGR24;
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t* src = frame.data[0] + static_cast<std::ptrdiff_t>(y) * frame.linesize[0];
            uint32_t* dst = pixels_.data() + static_cast<std::size_t>(y) * buffer_stride_;
            if (packed24 && ssse3_)
                repack_row_bgr24_ssse3(src, dst, width);
            else if (packed24)
                repack_row<3>(src, dst, width);
            else
                repack_row<4>(src, dst, width);
        }
        shown_width_ = width;
        shown_height_ = height;
        return true;
    }
    if (!sws_isSupportedInput(source_format)) return false;
    // Only the top-left part is converted: the scaler reads width x height of the frame.
    // Made again only when the frames change size or format.
    if (scaler_ == nullptr || width != scaler_width_ || height != scaler_height_ ||
        frame.format != scaler_format_) {
        sws_freeContext(scaler_);
        scaler_ = sws_getContext(width, height, source_format, width, height, AV_PIX_FMT_RGB32,
                                 SWS_POINT, nullptr, nullptr, nullptr);
        if (scaler_ == nullptr) return false;
        scaler_width_ = width;
        scaler_height_ = height;
        scaler_format_ = frame.format;
    }
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
    const int strides[4] = {buffer_stride_ * 4, 0, 0, 0};
    if (sws_scale(scaler_, frame.data, frame.linesize, 0, height, planes, strides) != height) {
        return false;
    }
    // The unused top byte of each word is not always written as zero.
    for (int32_t y = 0; y < height; ++y) {
        uint32_t* row = pixels_.data() + static_cast<std::size_t>(y) * buffer_stride_;
        for (int32_t x = 0; x < width; ++x)
            row[x] &= 0x00FFFFFFu;
    }
    shown_width_ = width;
    shown_height_ = height;
    return true;
}

bool FfmpegClipDecoder::decode(uint32_t index, ClipFrame& out) {
    if (format_ == nullptr) return false;
    const auto wanted = static_cast<int64_t>(index);
    if (frame_count_ >= 0 && wanted >= frame_count_) return false;
    if (wanted != shown_index_) {
        const int64_t target = first_ts_ + wanted;
        // Go on decoding from where the last decode stopped unless starting again from
        // the nearest key frame before the target decodes fewer frames.
        const bool forward = frame_ts_ >= 0 && frame_ts_ <= target &&
                             frame_ts_ + 1 >= key_frame_at_or_before(target);
        // A file that cannot seek can still be read from its start once.
        if (!forward && !seek_before(target) && !at_start_) return false;
        at_start_ = false;
        const Advance reached = advance_to(target);
        if (reached != Advance::reached && reached != Advance::passed) return false;
        shown_index_ = -1;
        if (!convert(*frame_)) return false;
        shown_index_ = wanted;
    }
    out.width = shown_width_;
    out.height = shown_height_;
    out.stride = buffer_stride_;
    out.top_row = pixels_.data();
    return true;
}

} // namespace zembrik
