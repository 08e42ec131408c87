#pragma once
// Encodes a run of frames into one movie file with FFmpeg's libraries: ".gif" through
// the GIF encoder (frames converted to pal8 by libswscale), ".mp4" through libx264 when
// it is there, else MPEG-4 part 2.
#include "render/draw_surface.h"

#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace zembrik {

// False in builds without FFmpeg's encoders, whose MovieWriter opens nothing.
bool movie_output_available();

class MovieWriter {
  public:
    MovieWriter() = default;
    ~MovieWriter();
    MovieWriter(const MovieWriter&) = delete;
    MovieWriter& operator=(const MovieWriter&) = delete;

    // Every frame must be width x height. False with a message in error when the name
    // has neither extension or the file or codec cannot be set up.
    bool open(const std::string& path, int32_t width, int32_t height, int32_t frames_per_second,
              std::string& error);
    bool write(const DrawSurface& frame, std::string& error);
    // Flushes the encoder and writes the trailer; false when that fails.
    bool finish(std::string& error);

  private:
    bool send(AVFrame* frame, std::string& error);
    void release();

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int32_t width_ = 0, height_ = 0;
    int64_t next_pts_ = 0;
    bool header_written_ = false;
    bool finished_ = false;
};

} // namespace zembrik
