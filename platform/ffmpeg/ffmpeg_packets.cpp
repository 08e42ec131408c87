/*
 * Feeds one frame to an encoder and drains it before returning success, so the next send does not
 * find finished packets still waiting.
 */
#include "platform/ffmpeg/ffmpeg_packets.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace zembrik {

PacketStep encode_and_write(AVFormatContext* format, AVCodecContext* codec, AVStream* stream,
                            AVFrame* frame, AVPacket* packet, int& code) {
    code = avcodec_send_frame(codec, frame);
    if (code < 0) return PacketStep::encoding_failed;
    for (;;) {
        code = avcodec_receive_packet(codec, packet);
        // EAGAIN asks for another frame and EOF ends a flush; both are normal ends, so code goes
        // back to 0.
        if (code == AVERROR(EAGAIN) || code == AVERROR_EOF) {
            code = 0;
            return PacketStep::done;
        }
        if (code < 0) return PacketStep::encoding_failed;
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        code = av_interleaved_write_frame(format, packet);
        if (code < 0) return PacketStep::writing_failed;
    }
}

} // namespace zembrik
