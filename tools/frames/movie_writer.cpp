/*
 * Encodes surfaces into a GIF or MP4 file, the name's ending choosing the muxer, encoder and pixel
 * format. open() builds the whole FFmpeg chain and writes the header, write() converts one surface
 * into the single reused frame and sends it, and finish() drains the encoder and writes the
 * trailer. header_written_ and finished_ tell which of these steps are allowed. Partly built state
 * stays in the members, where release() frees it for the destructor or the next open().
 */
#include "tools/frames/movie_writer.h"

#include "platform/ffmpeg/ffmpeg_packets.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace zembrik {

bool movie_output_available() {
    return true;
}

namespace {

// The size test comes first so that the subtraction cannot wrap on a short name. The comparison
// minds case: "a.GIF" does not end with ".gif".
bool ends_with(const std::string& s, const char* suffix) {
    const std::string t(suffix);
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

std::string av_message(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// GIF frames use one fixed palette: a 6 x 6 x 6 colour cube and a 40-step grey ramp,
// as 0xAARRGGBB words. Each pixel takes its nearest entry, without dithering, so flat
// areas stay flat and every frame of a run maps the same colour to the same index.
constexpr uint32_t CUBE_LEVELS = 6;
// 216 cube entries and 40 greys make exactly the 256 entries of a pal8 palette.
constexpr uint32_t GREY_LEVELS = 40;
constexpr uint32_t GREY_BASE = CUBE_LEVELS * CUBE_LEVELS * CUBE_LEVELS;

// data must have room for 256 words. Cube entry i is r * 36 + g * 6 + b with levels 0 to 5, each
// worth 51: i = 179 gives levels 4, 5, 5 and so 0xFFCCFFFF. palette_index relies on this same
// layout.
void write_palette(uint8_t* data) {
    uint32_t* palette = reinterpret_cast<uint32_t*>(data);
    for (uint32_t i = 0; i < GREY_BASE; ++i) {
        const uint32_t r = i / 36 * 51, g = i / 6 % 6 * 51, b = i % 6 * 51;
        palette[i] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
    for (uint32_t i = 0; i < GREY_LEVELS; ++i) {
        const uint32_t v = i * 255 / (GREY_LEVELS - 1);
        palette[GREY_BASE + i] = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
}

// Channels less than 12 apart count as grey: 0x808080 has the mean 128, ramp step 20 and index
// 236. Other colours round each channel to its cube level: 0xFF8000 gives 5, 3, 0 and index 198.
uint8_t palette_index(uint32_t pixel) {
    const uint32_t r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    const uint32_t hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi - lo < 12) {
        const uint32_t v = (r + g + b + 1) / 3;
        return static_cast<uint8_t>(GREY_BASE + (v * (GREY_LEVELS - 1) + 127) / 255);
    }
    auto level = [](uint32_t c) { return (c * (CUBE_LEVELS - 1) + 127) / 255; };
    return static_cast<uint8_t>(level(r) * 36 + level(g) * 6 + level(b));
}

} // namespace

MovieWriter::~MovieWriter() {
    release();
}

void MovieWriter::release() {
    if (format_ != nullptr && header_written_ && !finished_) av_write_trailer(format_);
    // The trailer goes out through this handle, and the handle sits in the format context, so
    // closing has to come between writing the one and freeing the other.
    if (format_ != nullptr && !(format_->oformat->flags & AVFMT_NOFILE) && format_->pb != nullptr) {
        avio_closep(&format_->pb);
    }
    // avformat_free_context and sws_freeContext take the pointer by value, so those members are
    // cleared by hand; the other calls clear theirs.
    avformat_free_context(format_);
    format_ = nullptr;
    avcodec_free_context(&codec_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    sws_freeContext(scaler_);
    scaler_ = nullptr;
}

bool MovieWriter::open(const std::string& path, int32_t width, int32_t height,
                       int32_t frames_per_second, std::string& error) {
    release();
    const bool gif = ends_with(path, ".gif");
    if (!gif && !ends_with(path, ".mp4")) {
        error = "a movie is FILE.mp4 or FILE.gif: " + path;
        return false;
    }
    // yuv420p halves the chroma planes: mp4 frames keep even sizes.
    width_ = gif ? width : width & ~1;
    height_ = gif ? height : height & ~1;
    // Also catches an mp4 one pixel wide or high, which the rounding above turns into 0.
    if (width_ <= 0 || height_ <= 0) {
        error = "no frame to encode";
        return false;
    }

    int rc = avformat_alloc_output_context2(&format_, nullptr, gif ? "gif" : "mp4", path.c_str());
    if (rc < 0 || format_ == nullptr) {
        error = "cannot set up " + path + ": " + av_message(rc);
        return false;
    }
    const AVCodec* codec = nullptr;
    if (gif) {
        codec = avcodec_find_encoder(AV_CODEC_ID_GIF);
    } else {
        // libx264 is an optional part of FFmpeg, so MPEG-4 part 2 stands in when it is absent.
        codec = avcodec_find_encoder_by_name("libx264");
        if (codec == nullptr) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    }
    if (codec == nullptr) {
        error = "no encoder for " + path;
        return false;
    }
    AVStream* stream = avformat_new_stream(format_, nullptr);
    codec_ = avcodec_alloc_context3(codec);
    if (stream == nullptr || codec_ == nullptr) {
        error = "out of memory";
        return false;
    }
    const AVPixelFormat pix = gif ? AV_PIX_FMT_PAL8 : AV_PIX_FMT_YUV420P;
    codec_->width = width_;
    codec_->height = height_;
    codec_->pix_fmt = pix;
    // One tick is one frame, so pts simply counts frames: at 25 frames per second, pts 50 is shown
    // at 2 seconds.
    codec_->time_base = AVRational{1, frames_per_second};
    codec_->framerate = AVRational{frames_per_second, 1};
    if (!gif) {
        // Key frames come at most one second apart, which keeps seeking quick.
        codec_->gop_size = frames_per_second;
        codec_->bit_rate = 4'000'000;
    }
    // Containers such as mp4 keep the codec headers once for the whole file. The encoder has to
    // know this before avcodec_open2.
    if (format_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    rc = avcodec_open2(codec_, codec, nullptr);
    if (rc < 0) {
        error = "cannot open the encoder: " + av_message(rc);
        return false;
    }
    // Copied after opening, because opening the encoder is what fills in its extra data.
    avcodec_parameters_from_context(stream->codecpar, codec_);
    stream->time_base = codec_->time_base;

    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (frame_ == nullptr || packet_ == nullptr) {
        error = "out of memory";
        return false;
    }
    // av_frame_get_buffer reads these three fields to size the planes, so they are set first.
    frame_->format = pix;
    frame_->width = width_;
    frame_->height = height_;
    if (av_frame_get_buffer(frame_, 0) < 0) {
        error = "out of memory";
        return false;
    }
    // Surfaces hold 0x00RRGGBB words: in memory B, G, R, unused. libswscale has no
    // pal8 output, so gif frames are mapped to their palette here instead.
    if (!gif) {
        // Source and target sizes are equal, so only the colour format changes.
        scaler_ = sws_getContext(width_, height_, AV_PIX_FMT_BGR0, width_, height_, pix,
                                 SWS_BILINEAR, nullptr, nullptr, nullptr);
    }
    if (!gif && scaler_ == nullptr) {
        error = "cannot convert frames for " + path;
        return false;
    }
    // The output is opened only once the encoder is ready, so a failed codec setup does not
    // truncate an existing file.
    if (!(format_->oformat->flags & AVFMT_NOFILE)) {
        rc = avio_open(&format_->pb, path.c_str(), AVIO_FLAG_WRITE);
        if (rc < 0) {
            error = "cannot write " + path + ": " + av_message(rc);
            return false;
        }
    }
    rc = avformat_write_header(format_, nullptr);
    if (rc < 0) {
        error = "cannot write " + path + ": " + av_message(rc);
        return false;
    }
    header_written_ = true;
    finished_ = false;
    next_pts_ = 0;
    return true;
}

// A null frame tells the encoder that no more input follows and drains what it still holds.
bool MovieWriter::send(AVFrame* frame, std::string& error) {
    int rc = 0;
    switch (encode_and_write(format_, codec_, format_->streams[0], frame, packet_, rc)) {
    case PacketStep::done:
        return true;
    case PacketStep::encoding_failed:
        error = "encoding failed: " + av_message(rc);
        return false;
    case PacketStep::writing_failed:
        error = "writing failed: " + av_message(rc);
        return false;
    }
    return false;
}

bool MovieWriter::write(const DrawSurface& f, std::string& error) {
    if (!header_written_ || finished_) {
        error = "the movie is not open";
        return false;
    }
    // Larger surfaces pass and lose their right columns and bottom rows: a 641 x 481 surface fills
    // a 640 x 480 mp4.
    if (f.pixels == nullptr || f.width < width_ || f.height < height_) {
        error = "a frame smaller than the movie";
        return false;
    }
    // The encoder may still hold a reference to the previous picture; this gives the frame its own
    // buffer before it is overwritten.
    if (av_frame_make_writable(frame_) < 0) {
        error = "out of memory";
        return false;
    }
    // Rows are stored bottom-up: start at the top image row and step backwards.
    const uint8_t* top =
        reinterpret_cast<const uint8_t*>(f.pixels + storage_index(f.width, f.height, 0, 0));
    const uint8_t* planes[1] = {top};
    // The step is the surface's full width, not width_, so cropped rows still line up.
    const int strides[1] = {-static_cast<int>(f.width * 4)};
    if (codec_->pix_fmt == AV_PIX_FMT_PAL8) {
        for (int32_t y = 0; y < height_; ++y) {
            const uint32_t* row = f.pixels + storage_index(f.width, f.height, 0, y);
            uint8_t* out = frame_->data[0] + static_cast<std::ptrdiff_t>(y) * frame_->linesize[0];
            for (int32_t x = 0; x < width_; ++x)
                out[x] = palette_index(row[x]);
        }
        // In pal8 frames the second plane is the palette, which travels with each frame.
        write_palette(frame_->data[1]);
    } else {
        sws_scale(scaler_, planes, strides, 0, height_, frame_->data, frame_->linesize);
    }
    frame_->pts = next_pts_++;
    return send(frame_, error);
}

bool MovieWriter::finish(std::string& error) {
    // Nothing to finish, or finished already: a repeated call does no harm.
    if (!header_written_ || finished_) return true;
    const bool flushed = send(nullptr, error);
    // Written even when flushing failed. finished_ is set whatever the result, so release() does
    // not write a second trailer.
    const int rc = av_write_trailer(format_);
    finished_ = true;
    if (rc < 0) {
        error = "cannot finish the movie: " + av_message(rc);
        return false;
    }
    return flushed;
}

} // namespace zembrik
