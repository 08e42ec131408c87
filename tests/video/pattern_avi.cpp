/*
 * Builds uncompressed clips and packed DIBs in memory, byte by byte, from a PatternAvi
 * description. A pixel's colour depends on nothing but the description, its position and the frame
 * number, so a test can compute the expected colour with pattern_colour instead of storing
 * pictures. The same format and row writers serve the bare DIB and the AVI, which wraps them in
 * nested RIFF chunks and adds an index. Chunk sizes are filled in when a chunk is closed, so
 * chunks must be closed innermost first.
 */
#include "tests/video/pattern_avi.h"

#include <string_view>

namespace zembrik::test {
namespace {

// Channel levels that 5-bit and 6-bit channels both hold exactly when widened by bit
// repetition, so every layout shows the very colour painted.
constexpr uint8_t LEVELS[8] = {0, 8, 16, 24, 231, 239, 247, 255};

// An 8-bit colours_used of 0 means the full 256 entries. Other depths ignore colours_used here:
// their optional table does not limit the colours painted.
uint32_t palette_size(const PatternAvi& s) {
    return s.bits == 8 ? (s.colours_used == 0 ? 256 : s.colours_used) : 256;
}

// 0..255 distinct colours.
uint32_t indexed_colour(uint32_t k) {
    // Red and green take three bits of k each, blue the top two. For example k = 37 gives levels
    // 5, 4 and 0, which is 0xEFE700.
    return static_cast<uint32_t>(LEVELS[k & 7]) << 16 |
           static_cast<uint32_t>(LEVELS[(k >> 3) & 7]) << 8 | LEVELS[(k >> 6) & 3];
}

// The different steps for x, y and frame make a shifted, flipped or wrong frame show up as wrong
// colours. At x = 3, y = 2, frame 1 the sum is 46: index 46 of 256 colours, but 9 of 37.
uint32_t pattern_index(const PatternAvi& s, int32_t x, int32_t y, uint32_t frame) {
    const uint32_t k = static_cast<uint32_t>(x) + 7u * static_cast<uint32_t>(y) + 29u * frame;
    return k % palette_size(s);
}

// Little-endian, low byte first. bytes may be 0, which writes nothing, and must not exceed 4, the
// width of v.
void put(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void fourcc(std::vector<uint8_t>& out, std::string_view id) {
    for (char c : id)
        out.push_back(static_cast<uint8_t>(c));
}

// Returns where the size field lies, for end_chunk. It is an offset because growing the vector can
// move its storage.
std::size_t begin_chunk(std::vector<uint8_t>& out, std::string_view id) {
    fourcc(out, id);
    put(out, 0, 4);
    return out.size() - 4;
}

std::size_t begin_list(std::vector<uint8_t>& out, std::string_view type) {
    const std::size_t at = begin_chunk(out, "LIST");
    fourcc(out, type);
    return at;
}

// The size leaves out the id and the size field itself. An odd payload gets a pad byte that its
// own size does not count, but the enclosing list, closed later, does.
void end_chunk(std::vector<uint8_t>& out, std::size_t size_at) {
    const auto size = static_cast<uint32_t>(out.size() - size_at - 4);
    for (int i = 0; i < 4; ++i)
        out[size_at + i] = static_cast<uint8_t>(size >> (8 * i));
    if (size & 1u) out.push_back(0);
}

// Rows are rounded up to whole 32-bit words: 37 pixels of 8 bits take 40 bytes, 225 of 24 bits
// take 676.
uint32_t row_bytes(const PatternAvi& s) {
    return (static_cast<uint32_t>(s.width) * s.bits + 31) / 32 * 4;
}

uint32_t image_bytes(const PatternAvi& s) {
    return row_bytes(s) * static_cast<uint32_t>(s.height);
}

void put_format(const PatternAvi& s, std::vector<uint8_t>& out) {
    const std::size_t start = out.size();
    put(out, s.header_bytes, 4);
    put(out, static_cast<uint32_t>(s.width), 4);
    // A negative height marks rows stored from the top down; put_rows must follow the same flag.
    put(out, static_cast<uint32_t>(s.top_down ? -s.height : s.height), 4);
    put(out, 1, 2);
    put(out, s.bits, 2);
    put(out, s.bit_masks ? 3 : 0, 4); // BI_BITFIELDS or BI_RGB
    put(out, image_bytes(s), 4);
    put(out, 2835, 4);
    put(out, 2835, 4);
    put(out, s.colours_used, 4);
    put(out, 0, 4);
    // The masks start at byte 40. After a 40-byte header they are extra data; in a longer one they
    // are its next fields, so they count towards header_bytes in the loop below.
    if (s.bit_masks) {
        if (s.bits == 16) {
            put(out, 0xF800, 4);
            put(out, 0x07E0, 4);
            put(out, 0x001F, 4);
        } else {
            put(out, 0xFF0000, 4);
            put(out, 0x00FF00, 4);
            put(out, 0x0000FF, 4);
        }
    }
    // The rest of a longer header (alpha mask, colour space, ...) is left 0.
    while (out.size() - start < s.header_bytes)
        out.push_back(0);
    // 8-bit pixels need their whole table even when colours_used is 0; at other depths 0 means no
    // table.
    const uint32_t table = s.bits == 8 ? palette_size(s) : s.colours_used;
    for (uint32_t i = 0; i < table; ++i)
        put(out, indexed_colour(i), 4); // B, G, R, 0
}

void put_rows(const PatternAvi& s, uint32_t frame, std::vector<uint8_t>& out) {
    const uint32_t pad = row_bytes(s) - static_cast<uint32_t>(s.width) * s.bits / 8;
    for (int32_t stored = 0; stored < s.height; ++stored) {
        // In a bottom-up image the first stored row is the picture's last, y = height - 1.
        const int32_t y = s.top_down ? stored : s.height - 1 - stored;
        for (int32_t x = 0; x < s.width; ++x) {
            const uint32_t index = pattern_index(s, x, y, frame);
            const uint32_t c = indexed_colour(index);
            const uint32_t r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
            switch (s.bits) {
            case 8:
                put(out, index, 1);
                break;
            case 16:
                // Colour 0xEFE700 becomes 0xEF20 as 5-6-5 and 0x7780 as 5-5-5.
                put(out,
                    s.bit_masks ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3,
                    2);
                break;
            case 24:
                put(out, c, 3);
                break;
            default:
                put(out, c | 0xA5000000u, 4);
                break; // the top byte is not colour
            }
        }
        put(out, 0, static_cast<int>(pad));
    }
}

} // namespace

uint32_t pattern_colour(const PatternAvi& spec, int32_t x, int32_t y, uint32_t frame) {
    return indexed_colour(pattern_index(spec, x, y, frame));
}

std::vector<uint8_t> pattern_dib(const PatternAvi& spec, uint32_t frame) {
    std::vector<uint8_t> out;
    put_format(spec, out);
    put_rows(spec, frame, out);
    return out;
}

std::vector<uint8_t> pattern_avi(const PatternAvi& s) {
    constexpr uint32_t FPS = 25;
    constexpr uint32_t AVIF_HASINDEX = 0x10;
    constexpr uint32_t AVIIF_KEYFRAME = 0x10;
    constexpr uint32_t SOUND_BYTES = 320; // 40 ms of 8 kHz 8-bit mono
    const uint32_t frame_bytes = image_bytes(s);
    // The two digits are the stream number, so video becomes stream 1 when sound takes 0. The
    // order of the strl lists below must agree.
    const std::string_view video_chunk = s.sound_first ? "01db" : "00db";

    std::vector<uint8_t> out;
    const std::size_t riff = begin_chunk(out, "RIFF");
    fourcc(out, "AVI ");
    const std::size_t hdrl = begin_list(out, "hdrl");
    const std::size_t avih = begin_chunk(out, "avih");
    put(out, 1000000 / FPS, 4);
    put(out, frame_bytes * FPS, 4);
    put(out, 0, 4);
    put(out, AVIF_HASINDEX, 4);
    put(out, s.frames, 4);
    put(out, 0, 4);
    put(out, s.sound_first ? 2 : 1, 4);
    put(out, frame_bytes, 4);
    put(out, static_cast<uint32_t>(s.width), 4);
    put(out, static_cast<uint32_t>(s.height), 4);
    for (int i = 0; i < 4; ++i)
        put(out, 0, 4);
    end_chunk(out, avih);

    // Rate over a scale of 1 gives units per second: frames for video, bytes for sound. A
    // sample_size of 0 makes each video chunk one sample.
    const auto stream_header = [&](std::string_view type, std::string_view handler, uint32_t rate,
                                   uint32_t length, uint32_t buffer, uint32_t sample_size) {
        const std::size_t strh = begin_chunk(out, "strh");
        fourcc(out, type);
        fourcc(out, handler);
        put(out, 0, 4); // flags
        put(out, 0, 4); // priority, language
        put(out, 0, 4); // initial frames
        put(out, 1, 4); // scale
        put(out, rate, 4);
        put(out, 0, 4); // start
        put(out, length, 4);
        put(out, buffer, 4);
        put(out, 0xFFFFFFFFu, 4);
        put(out, sample_size, 4);
        put(out, 0, 4); // rcFrame
        put(out, static_cast<uint32_t>(s.width) | static_cast<uint32_t>(s.height) << 16, 4);
        end_chunk(out, strh);
    };
    if (s.sound_first) {
        const std::size_t strl = begin_list(out, "strl");
        // The explicit length keeps the four zero bytes; a plain literal would end at the first
        // and shift every later field.
        stream_header("auds", std::string_view("\0\0\0\0", 4), 8000, SOUND_BYTES * s.frames,
                      SOUND_BYTES, 1);
        const std::size_t strf = begin_chunk(out, "strf");
        put(out, 1, 2);    // PCM
        put(out, 1, 2);    // mono
        put(out, 8000, 4); // samples per second
        put(out, 8000, 4); // bytes per second
        put(out, 1, 2);    // block align
        put(out, 8, 2);    // bits per sample
        put(out, 0, 2);    // no extra bytes
        end_chunk(out, strf);
        end_chunk(out, strl);
    }
    const std::size_t strl = begin_list(out, "strl");
    stream_header("vids", "DIB ", FPS, s.frames, frame_bytes, 0);
    const std::size_t strf = begin_chunk(out, "strf");
    // The palette goes here once, so the frame chunks hold rows alone.
    put_format(s, out);
    end_chunk(out, strf);
    end_chunk(out, strl);
    end_chunk(out, hdrl);

    struct Entry {
        std::string_view id;
        uint32_t offset, size;
    };
    std::vector<Entry> index;
    const std::size_t movi = begin_list(out, "movi");
    const std::size_t movi_tag = movi + 4; // index offsets count from the 'movi' tag
    for (uint32_t f = 0; f < s.frames; ++f) {
        if (s.sound_first) {
            // Recorded before the chunk is begun, so the offset points at its id. The first
            // chunk's offset is 4, just past the 'movi' tag.
            index.push_back({"00wb", static_cast<uint32_t>(out.size() - movi_tag), SOUND_BYTES});
            const std::size_t chunk = begin_chunk(out, "00wb");
            out.insert(out.end(), SOUND_BYTES, 0x80); // silence
            end_chunk(out, chunk);
        }
        index.push_back({video_chunk, static_cast<uint32_t>(out.size() - movi_tag), frame_bytes});
        const std::size_t chunk = begin_chunk(out, video_chunk);
        put_rows(s, f, out);
        end_chunk(out, chunk);
    }
    end_chunk(out, movi);
    const std::size_t idx1 = begin_chunk(out, "idx1");
    for (const Entry& e : index) {
        fourcc(out, e.id);
        // Uncompressed frames depend on no other, so every entry is marked as a key frame.
        put(out, AVIIF_KEYFRAME, 4);
        put(out, e.offset, 4);
        put(out, e.size, 4);
    }
    end_chunk(out, idx1);
    end_chunk(out, riff);
    return out;
}

} // namespace zembrik::test
