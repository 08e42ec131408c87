// Whatever lies in the clip's place, the inset path keeps running, draws nothing wrong,
// holds bounded memory and opens no other file.
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "platform/ffmpeg/ffmpeg_clip_encoder.h"
#include "render/frame.h"
#include "shell/video_clip.h"
#include "tests/video/test_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zembrik {
namespace {

constexpr uint32_t AS_CREATED = 0x00123456;

// Runs 150 ticks of video work (two loops) on the file at path and returns the surface.
DrawSurface play(const std::string& path, bool& opened) {
    FfmpegClipDecoder decoder;
    VideoClip clip;
    start_video(clip);
    clip.file_name = path.c_str();
    open_video(clip, decoder);
    opened = clip.has_stream;
    DrawSurface surface = test::make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, AS_CREATED);
    for (uint32_t i = 0; i < 150; ++i) {
        const uint32_t now = 0xFFFFF000u + 40 * i;
        start_video_clock(clip, now);
        advance_video_clock(clip, now);
        draw_video_frame(clip, decoder, surface);
    }
    EXPECT_LE(decoder.buffer_bytes(), (static_cast<std::size_t>(VIDEO_WIDTH) * VIDEO_HEIGHT +
                                       FfmpegClipDecoder::SCALER_BLOCK_PIXELS) *
                                          sizeof(uint32_t));
    close_video(clip, decoder);
    return surface;
}

bool untouched(const DrawSurface& surface) {
    return std::all_of(surface.owned.begin(), surface.owned.end(),
                       [](uint32_t p) { return p == AS_CREATED; });
}

std::vector<uint8_t> text_bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Byte offset just past the first `tag` in bytes, or 0.
std::size_t find_tag(const std::vector<uint8_t>& bytes, const char* tag) {
    const auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
    return at == bytes.end() ? 0 : static_cast<std::size_t>(at - bytes.begin()) + 4;
}

void put_u32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// A small valid clip whose declared frame size is then changed in the main header and
// in the stream's bitmap header.
std::vector<uint8_t> declared_size_clip(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = test::marker_dib_clip(32, 32, 70);
    const std::size_t avih = find_tag(bytes, "avih");
    const std::size_t strf = find_tag(bytes, "strf");
    // avih: size, then 8 words before the width; strf: size, biSize, then the width.
    put_u32(bytes, avih + 4 + 32, width);
    put_u32(bytes, avih + 4 + 36, height);
    put_u32(bytes, strf + 4 + 4, width);
    put_u32(bytes, strf + 4 + 8, height);
    return bytes;
}

std::vector<uint8_t> random_bytes(std::size_t count, uint32_t seed, bool riff_header) {
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    if (riff_header && count >= 12)
        std::memcpy(bytes.data(),
                    "RIFF\xff\xff\x00\x00"
                    "AVI ",
                    12);
    return bytes;
}

struct BadFile {
    const char* name;
    std::function<bool(const test::TempFolder&, const std::string& path)> make; // false: skip
};

// Files that must not open: the inset stays as created through two loops.
TEST(BadClip, UnusableFilesLeaveTheInsetAsCreated) {
    const auto bytes = [](std::vector<uint8_t> content) {
        return [content](const test::TempFolder&, const std::string& path) {
            return test::write_bytes(path, content);
        };
    };
    const std::vector<uint8_t> globe = test::read_bytes(ZEMBRIK_GLOBE_CLIP);
    ASSERT_GT(globe.size(), 100000u);
    const BadFile cases[] = {
        {"missing", [](const test::TempFolder&, const std::string&) { return true; }},
        {"empty", bytes({})},
        {"random bytes", bytes(random_bytes(65536, 7, false))},
        {"random bytes behind a RIFF AVI header", bytes(random_bytes(65536, 9, true))},
        {"cut inside the headers", bytes(std::vector<uint8_t>(globe.begin(), globe.begin() + 200))},
        {"huge declared frame", bytes(declared_size_clip(60000, 60000))},
        {"just over the size cap", bytes(declared_size_clip(MAX_CLIP_SIDE + 1, 32))},
        {"zero declared frame", bytes(declared_size_clip(0, 0))},
        {"a folder",
         [](const test::TempFolder&, const std::string& path) {
             return std::filesystem::create_directory(path);
         }},
        {"audio stream first",
         [](const test::TempFolder&, const std::string& path) {
             EncodedClipSpec spec;
             spec.width = 64;
             spec.height = 48;
             spec.frame_count = 70;
             spec.audio_first = true;
             return write_encoded_clip(path.c_str(), spec, test::paint_marker);
         }},
        {"text file", bytes(text_bytes("This is not a video, just some text about a globe.\n"))},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder folder;
        const std::string path = folder.file("globe.avi");
        ASSERT_TRUE(c.make(folder, path));
        bool opened = true;
        const DrawSurface surface = play(path, opened);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(untouched(surface));
    }
}

// Playlists and concat scripts in the clip's place name a real clip beside them; the
// decoder must not follow them there. The named clip is a readable AVI, so any
// decoded pixel would show.
TEST(BadClip, PlaylistsNamingOtherFilesOpenNothing) {
    const char* scripts[] = {
        "ffconcat version 1.0\nfile 'other.avi'\nfile 'other.avi'\n",
        "ffconcat version 1.0\nfile '%s'\n",
        "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n%s\n#EXT-X-ENDLIST\n",
        "[playlist]\nFile1=%s\nNumberOfEntries=1\n",
        "%s\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        test::TempFolder folder;
        const std::string other = folder.file("other.avi");
        ASSERT_TRUE(test::write_bytes(other, test::marker_dib_clip(224, 172, 70)));
        std::string text(script);
        if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, other);
        const std::string path = folder.file("globe.avi");
        ASSERT_TRUE(test::write_bytes(path, text_bytes(text)));
        // The second file does open and play by its own name...
        bool opened = false;
        const DrawSurface direct = play(other, opened);
        ASSERT_TRUE(opened);
        ASSERT_FALSE(untouched(direct));
        // ...but not through the script.
        const DrawSurface surface = play(path, opened);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(untouched(surface));
    }
}

// A clip whose name looks like a URL is still a file name.
TEST(BadClip, NamesWithSchemesAreFileNames) {
    test::TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.file(""));
    ASSERT_TRUE(test::write_bytes("http:clip.avi", test::marker_dib_clip(32, 32, 70)));
    bool opened = false;
    const DrawSurface surface = play("http:clip.avi", opened);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(opened);
    EXPECT_EQ(test::pixel_at(surface, 0, 0), test::marker_colour(9)); // tick 149 shows 9
}

// Clips that open but do not fill every tick: the inset shows what frames there are
// and keeps the last one drawn.
TEST(BadClip, PartialClipsKeepTheLastFrame) {
    test::TempFolder folder;
    const std::string path = folder.file("globe.avi");

    // 30 frames: the 150 ticks end on frame 9 (tick 149), after ticks with no frame.
    ASSERT_TRUE(test::write_bytes(path, test::marker_dib_clip(224, 172, 30)));
    bool opened = false;
    DrawSurface surface = play(path, opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(test::pixel_at(surface, 100, 100), test::marker_colour(9));

    // 100 x 60: the rest of the inset stays as created.
    ASSERT_TRUE(test::write_bytes(path, test::marker_dib_clip(100, 60, 70)));
    surface = play(path, opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(test::pixel_at(surface, 99, 59), test::marker_colour(9));
    EXPECT_EQ(test::pixel_at(surface, 100, 0), AS_CREATED);
    EXPECT_EQ(test::pixel_at(surface, 0, 60), AS_CREATED);

    // Cut in the middle of frame 20: frames before it play, the last tick that had a
    // frame left its picture in place.
    std::vector<uint8_t> clip = test::marker_dib_clip(224, 172, 70);
    const std::size_t frame_bytes = 224 * 3 * 172 + 8;
    const std::size_t first_chunk = find_tag(clip, "movi");
    clip.resize(first_chunk + 20 * frame_bytes + frame_bytes / 2);
    ASSERT_TRUE(test::write_bytes(path, clip));
    surface = play(path, opened);
    if (opened) {
        const uint32_t shown = test::nearest_marker(test::pixel_at(surface, 5, 5), 70);
        EXPECT_EQ(test::pixel_at(surface, 5, 5), test::marker_colour(shown));
        EXPECT_LE(shown, 20u);
    } else {
        EXPECT_TRUE(untouched(surface));
    }
}

// Damaged compressed frames are skipped; the good ones still decode.
TEST(BadClip, DamagedFramesAreSkipped) {
    test::TempFolder folder;
    const std::string path = folder.file("globe.avi");
    EncodedClipSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frame_count = 70;
    ASSERT_TRUE(write_encoded_clip(path.c_str(), spec, test::paint_marker));
    std::vector<uint8_t> clip = test::read_bytes(path);
    const std::size_t movi = find_tag(clip, "movi");
    const std::size_t idx1 = find_tag(clip, "idx1");
    ASSERT_GT(movi, 0u);
    ASSERT_GT(idx1, movi);
    // Scramble the middle third of the frame data.
    uint32_t seed = 3;
    const std::size_t third = (idx1 - movi) / 3;
    for (std::size_t i = movi + third; i < movi + 2 * third; ++i) {
        seed = seed * 1664525u + 1013904223u;
        clip[i] = static_cast<uint8_t>(seed >> 24);
    }
    ASSERT_TRUE(test::write_bytes(path, clip));
    FfmpegClipDecoder decoder;
    ASSERT_TRUE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    ClipFrame frame;
    for (uint32_t i = 0; i < 70; ++i)
        decoder.decode(i, frame); // no crash, no hang
    ASSERT_TRUE(decoder.decode(1, frame));
    EXPECT_EQ(test::nearest_marker(frame.top_row[0], 70), 1u);
    ASSERT_TRUE(decoder.decode(69, frame));
    EXPECT_EQ(test::nearest_marker(frame.top_row[0], 70), 69u);
}

} // namespace
} // namespace zembrik
