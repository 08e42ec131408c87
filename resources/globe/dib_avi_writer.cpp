/*
 * Builds a complete AVI file in a byte vector and, separately, saves bytes to disk. The headers go
 * first, then each frame is painted into a reused buffer and converted to padded bottom-up rows,
 * and last comes an index made from the offsets noted along the way. Chunks nest: each begin call
 * returns the position of a size field, which must go to end_chunk innermost first, because a size
 * is measured to the current end of the buffer.
 */
#include "resources/globe/dib_avi_writer.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace zembrik {
namespace {

constexpr int32_t MAX_SIDE = 4096;
constexpr uint32_t AVIF_HASINDEX = 0x10;
constexpr uint32_t AVIIF_KEYFRAME = 0x10;
constexpr uint32_t BITMAP_HEADER_SIZE = 40;
constexpr uint32_t INDEX_ENTRY_SIZE = 16;

// Appends little-endian values to a vector it does not own, which must outlive it.
class ByteWriter {
  public:
    explicit ByteWriter(std::vector<uint8_t>& out) : out_(out) {}
    void u8(uint8_t v) { out_.push_back(v); }
    void u16(uint16_t v) {
        u8(static_cast<uint8_t>(v));
        u8(static_cast<uint8_t>(v >> 8));
    }
    void u32(uint32_t v) {
        u16(static_cast<uint16_t>(v));
        u16(static_cast<uint16_t>(v >> 16));
    }
    // Takes at most four characters; a shorter code would write fewer bytes and shift all that
    // follows, hence the trailing space in "AVI ".
    void fourcc(std::string_view code) {
        for (char c : code.substr(0, 4))
            u8(static_cast<uint8_t>(c));
    }
    // Starts a chunk whose size is patched by end_chunk.
    std::size_t begin_chunk(std::string_view id) {
        fourcc(id);
        const std::size_t at = out_.size();
        u32(0);
        return at;
    }
    std::size_t begin_list(std::string_view list_type) {
        const std::size_t at = begin_chunk("LIST");
        fourcc(list_type);
        return at;
    }
    // The size leaves out the id and the size field itself. The pad byte is added after the size
    // is taken, so 3 payload bytes give size 3 and then one zero, which only the enclosing chunk
    // counts.
    void end_chunk(std::size_t size_at) {
        const auto size = static_cast<uint32_t>(out_.size() - size_at - 4);
        for (int i = 0; i < 4; ++i)
            out_[size_at + i] = static_cast<uint8_t>(size >> (8 * i));
        if (size & 1u) u8(0); // RIFF chunks start on even offsets
    }
    std::size_t size() const { return out_.size(); }

  private:
    std::vector<uint8_t>& out_;
};

} // namespace

std::vector<uint8_t> write_dib_clip(const DibClipFormat& format, const ClipFramePainter& paint) {
    std::vector<uint8_t> bytes;
    // A zero rate would divide by zero below. The side limit keeps a frame within 32 bits: 4096 *
    // 3 * 4096 is 50331648 bytes.
    if (format.width < 1 || format.width > MAX_SIDE || format.height < 1 ||
        format.height > MAX_SIDE || format.frames_per_second == 0) {
        return bytes;
    }
    const auto width = static_cast<uint32_t>(format.width);
    const auto height = static_cast<uint32_t>(format.height);
    // Width 5 needs 15 bytes: 15 + 3 = 18, and clearing the low two bits gives 16.
    const uint32_t row_bytes = (width * 3 + 3) & ~3u; // DIB rows are padded to 4 bytes
    const uint32_t frame_bytes = row_bytes * height;
    const uint32_t count = format.frame_count;
    bytes.reserve(2048 + static_cast<std::size_t>(count) * (frame_bytes + 8 + INDEX_ENTRY_SIZE));

    ByteWriter w(bytes);
    const std::size_t riff = w.begin_chunk("RIFF");
    w.fourcc("AVI ");

    const std::size_t hdrl = w.begin_list("hdrl");
    const std::size_t avih = w.begin_chunk("avih");
    // Whole microseconds: 25 frames per second give 40000, while 30 give 33333 with the fraction
    // dropped.
    w.u32(1000000 / format.frames_per_second); // microseconds per frame
    w.u32(frame_bytes * format.frames_per_second);
    w.u32(0);             // padding granularity
    w.u32(AVIF_HASINDEX); // flags
    w.u32(count);         // total frames
    w.u32(0);             // initial frames
    w.u32(1);             // streams
    w.u32(frame_bytes);   // suggested buffer size
    w.u32(width);
    w.u32(height);
    for (int i = 0; i < 4; ++i)
        w.u32(0);
    w.end_chunk(avih);

    const std::size_t strl = w.begin_list("strl");
    const std::size_t strh = w.begin_chunk("strh");
    w.fourcc("vids");
    w.fourcc("DIB ");
    w.u32(0);                        // flags
    w.u16(0);                        // priority
    w.u16(0);                        // language
    w.u32(0);                        // initial frames
    w.u32(1);                        // scale
    w.u32(format.frames_per_second); // rate: rate / scale frames per second
    w.u32(0);                        // start
    w.u32(count);                    // length in frames
    w.u32(frame_bytes);
    w.u32(0xFFFFFFFFu); // quality: default
    w.u32(0);           // sample size: frames vary in principle
    w.u16(0);           // rcFrame left, top, right, bottom
    w.u16(0);
    w.u16(static_cast<uint16_t>(width));
    w.u16(static_cast<uint16_t>(height));
    w.end_chunk(strh);

    const std::size_t strf = w.begin_chunk("strf");
    w.u32(BITMAP_HEADER_SIZE);
    w.u32(width);
    w.u32(height); // positive: rows stored bottom-up
    w.u16(1);      // planes
    w.u16(24);     // bits per pixel
    w.u32(0);      // BI_RGB
    w.u32(frame_bytes);
    w.u32(2835); // 72 dpi
    w.u32(2835);
    w.u32(0);
    w.u32(0);
    w.end_chunk(strf);
    w.end_chunk(strl);
    w.end_chunk(hdrl);

    const std::size_t movi = w.begin_list("movi");
    // The position in movi is that of the size field, and the tag follows its 4 bytes. The first
    // frame therefore gets offset 4.
    const std::size_t movi_type_at = movi + 4; // index offsets count from the 'movi' tag
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    std::vector<uint32_t> chunk_offsets;
    chunk_offsets.reserve(count);
    for (uint32_t f = 0; f < count; ++f) {
        // The buffer is shared by all frames, so a painter that leaves pixels alone shows black
        // there, not the previous frame.
        std::fill(pixels.begin(), pixels.end(), 0u);
        paint(f, pixels);
        // Taken before the chunk begins, because the index must point at the chunk's id.
        chunk_offsets.push_back(static_cast<uint32_t>(w.size() - movi_type_at));
        const std::size_t chunk = w.begin_chunk("00db");
        for (uint32_t row = 0; row < height; ++row) {
            // Storage row 0 is the bottom image row.
            const uint32_t* src =
                pixels.data() + static_cast<std::size_t>(height - 1 - row) * width;
            for (uint32_t x = 0; x < width; ++x) {
                w.u8(static_cast<uint8_t>(src[x]));       // blue
                w.u8(static_cast<uint8_t>(src[x] >> 8));  // green
                w.u8(static_cast<uint8_t>(src[x] >> 16)); // red
            }
            for (uint32_t pad = width * 3; pad < row_bytes; ++pad)
                w.u8(0);
        }
        w.end_chunk(chunk);
    }
    w.end_chunk(movi);

    const std::size_t idx1 = w.begin_chunk("idx1");
    for (uint32_t offset : chunk_offsets) {
        w.fourcc("00db");
        w.u32(AVIIF_KEYFRAME);
        w.u32(offset);
        // The payload size only, without the 8 bytes of chunk header.
        w.u32(frame_bytes);
    }
    w.end_chunk(idx1);
    // Closed last, so that the RIFF size covers the index too.
    w.end_chunk(riff);
    return bytes;
}

bool save_bytes(const char* path, std::span<const uint8_t> bytes) {
    // Binary mode keeps Windows from expanding newline bytes inside the data.
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) return false;
    const bool written =
        bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing flushes buffered data and can fail even when every write succeeded, so its result
    // counts too.
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

} // namespace zembrik
