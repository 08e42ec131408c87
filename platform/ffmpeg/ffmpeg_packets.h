#pragma once
// The one encode loop over FFmpeg's send/receive interface, for every writer of ours
// (test clips, zembrik-frames' movies): a frame in, each packet that comes out rescaled
// to its stream's time base and written.
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace zembrik {

enum class PacketStep { done, encoding_failed, writing_failed };

// Sends frame (null flushes the encoder) and writes every packet it gives into stream
// of format, through packet. On failure code is FFmpeg's error.
PacketStep encode_and_write(AVFormatContext* format, AVCodecContext* codec, AVStream* stream,
                            AVFrame* frame, AVPacket* packet, int& code);

} // namespace zembrik
