/*
 * Turns painted RGB pictures, and if asked a generated tone, into an AVI file. One Output gathers
 * the streams, encoders, frames, packet and scaler; the file is opened after all of these exist,
 * just before the header is written. Each picture then passes from the painter's pixel words
 * through the scaler into the encoder's pixel format, and through encode into the muxer. The
 * encoders are flushed before the trailer is written. A step that fails returns false, and
 * Output's destructor releases whatever had been made by then.
 */
#include "platform/ffmpeg/ffmpeg_clip_encoder.h"

#include "platform/ffmpeg/ffmpeg_packets.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <vector>

namespace zembrik {
namespace {

constexpr int AUDIO_RATE = 8000;

// Owns the FFmpeg objects of one clip. The two streams are borrowed: they belong to format and go
// with it. All pointers start null, which the free functions accept, so setup may return at any
// step.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* video_stream = nullptr;
    AVStream* audio_stream = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* samples = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;

    ~Output() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&samples);
        av_frame_free(&frame);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (format != nullptr) {
            // avformat_free_context does not close the file, so that comes first, while format
            // still holds the handle. The handle is null when setup stopped before avio_open.
            if (format->pb != nullptr) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// Sends one frame (or null to flush) and writes every packet that comes out.
bool encode(Output& out, AVCodecContext* codec, AVStream* stream, AVFrame* frame) {
    int code = 0;
    return encode_and_write(out.format, codec, stream, frame, out.packet, code) == PacketStep::done;
}

// Streams are numbered in the order they are made, so this has to run before add_video for the
// audio to become stream 0.
bool add_audio(Output& out) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    if (codec == nullptr) return false;
    out.audio_stream = avformat_new_stream(out.format, nullptr);
    out.audio = avcodec_alloc_context3(codec);
    if (out.audio_stream == nullptr || out.audio == nullptr) return false;
    out.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    out.audio->sample_rate = AUDIO_RATE;
    av_channel_layout_default(&out.audio->ch_layout, 1);
    // One tick is one sample, so a pts is a sample count: 320 means 0.04 s.
    out.audio->time_base = {1, AUDIO_RATE};
    if (avcodec_open2(out.audio, codec, nullptr) < 0) return false;
    out.audio_stream->time_base = out.audio->time_base;
    return avcodec_parameters_from_context(out.audio_stream->codecpar, out.audio) >= 0;
}

bool add_video(Output& out, const EncodedClipSpec& spec) {
    const AVCodec* codec = avcodec_find_encoder_by_name(spec.encoder);
    if (codec == nullptr) return false;
    out.video_stream = avformat_new_stream(out.format, nullptr);
    out.video = avcodec_alloc_context3(codec);
    if (out.video_stream == nullptr || out.video == nullptr) return false;
    out.video->width = spec.width;
    out.video->height = spec.height;
    // One tick is one picture, so the frame index serves as its pts: at 25 frames per second,
    // index 50 is shown at 2 s.
    out.video->time_base = {1, static_cast<int>(spec.frames_per_second)};
    out.video->framerate = {static_cast<int>(spec.frames_per_second), 1};
    out.video->gop_size = spec.key_frame_interval;
    out.video->max_b_frames = 0;
    // Takes the first format the encoder lists, or 4:2:0 when it gives no list. The frame and the
    // scaler are later built to this same choice.
    out.video->pix_fmt = codec->pix_fmts != nullptr ? codec->pix_fmts[0] : AV_PIX_FMT_YUV420P;
    out.video->thread_count = 1;
    // Such a container wants the codec's headers once, in the file's header. The flag counts only
    // if it is set before the encoder is opened.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) {
        out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    }
    // Key frames only where asked: no extra ones at sudden picture changes.
    AVDictionary* options = nullptr;
    av_dict_set(&options, "sc_threshold", "1000000000", 0);
    const int opened = avcodec_open2(out.video, codec, &options);
    av_dict_free(&options);
    if (opened < 0) return false;
    out.video_stream->time_base = out.video->time_base;
    // Copied after the encoder is open, because opening can fill in values, such as extra data,
    // that the header needs.
    return avcodec_parameters_from_context(out.video_stream->codecpar, out.video) >= 0;
}

} // namespace

bool write_encoded_clip(const char* path, const EncodedClipSpec& spec,
                        const EncodedFramePainter& paint) {
    if (spec.width <= 0 || spec.height <= 0 || spec.frames_per_second == 0) return false;
    // This level holds for the whole process, so other users of FFmpeg in it fall silent too.
    av_log_set_level(AV_LOG_QUIET);
    Output out;
    if (avformat_alloc_output_context2(&out.format, nullptr, "avi", path) < 0) return false;
    if (spec.audio_first && !add_audio(out)) return false;
    if (!add_video(out, spec)) return false;

    out.frame = av_frame_alloc();
    out.packet = av_packet_alloc();
    if (out.frame == nullptr || out.packet == nullptr) return false;
    out.frame->format = out.video->pix_fmt;
    out.frame->width = spec.width;
    out.frame->height = spec.height;
    if (av_frame_get_buffer(out.frame, 0) < 0) return false;
    out.scaler = sws_getContext(spec.width, spec.height, AV_PIX_FMT_0RGB32, spec.width, spec.height,
                                out.video->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (out.scaler == nullptr) return false;

    const int samples_per_frame = AUDIO_RATE / static_cast<int>(spec.frames_per_second);
    if (out.audio != nullptr) {
        out.samples = av_frame_alloc();
        if (out.samples == nullptr) return false;
        out.samples->format = AV_SAMPLE_FMT_S16;
        out.samples->sample_rate = AUDIO_RATE;
        out.samples->nb_samples = samples_per_frame;
        av_channel_layout_default(&out.samples->ch_layout, 1);
        if (av_frame_get_buffer(out.samples, 0) < 0) return false;
    }

    if (avio_open(&out.format->pb, path, AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(out.format, nullptr) < 0) return false;

    std::vector<uint32_t> pixels(static_cast<std::size_t>(spec.width) * spec.height);
    for (uint32_t i = 0; i < spec.frame_count; ++i) {
        if (out.audio != nullptr) {
            // The encoder may still hold the buffer from the last turn; then the frame gets a new
            // one, so its data pointer is read after this call.
            if (av_frame_make_writable(out.samples) < 0) return false;
            auto* pcm = reinterpret_cast<int16_t*>(out.samples->data[0]);
            // The sign flips every 8 samples, so a period is 16 samples, and 8000 / 16 gives the
            // 500 Hz.
            for (int s = 0; s < samples_per_frame; ++s) {
                pcm[s] = static_cast<int16_t>(((s / 8) % 2) != 0 ? 2000 : -2000); // a 500 Hz tone
            }
            out.samples->pts = static_cast<int64_t>(i) * samples_per_frame;
            if (!encode(out, out.audio, out.audio_stream, out.samples)) return false;
        }
        // Each picture starts black, so nothing of the previous one shows where the painter leaves
        // pixels alone.
        std::fill(pixels.begin(), pixels.end(), 0u);
        paint(i, pixels);
        if (av_frame_make_writable(out.frame) < 0) return false;
        const uint8_t* planes[1] = {reinterpret_cast<const uint8_t*>(pixels.data())};
        const int strides[1] = {spec.width * 4};
        sws_scale(out.scaler, planes, strides, 0, spec.height, out.frame->data,
                  out.frame->linesize);
        out.frame->pts = i;
        if (!encode(out, out.video, out.video_stream, out.frame)) return false;
    }
    // Encoders may hold packets back; without this flush the last ones would be missing when the
    // trailer is written.
    if (!encode(out, out.video, out.video_stream, nullptr)) return false;
    if (out.audio != nullptr && !encode(out, out.audio, out.audio_stream, nullptr)) return false;
    return av_write_trailer(out.format) >= 0;
}

} // namespace zembrik
