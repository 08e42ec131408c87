#pragma once
// Whatever lies in the clip's place, the inset path keeps running, draws nothing wrong,
// holds bounded memory and opens no other file: the same cases for every ClipDecoder.
// A test file includes this, specialises DecoderTraits for its decoder and instantiates
// the suite with INSTANTIATE_TYPED_TEST_SUITE_P(Name, BadClip, ItsDecoder).
#include "render/frame.h"
#include "shell/video_clip.h"
#include "tests/video/pattern_avi.h"
#include "tests/video/test_clips.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zembrik::test {

// What differs between decoders, by design:
//   static std::size_t buffer_bound(): the most it may hold for its converted frame;
//   static constexpr bool reads_without_index: a clip cut before its index still plays
//     the frames it holds (FFmpeg reads the chunks in order; AVIFIL32 finds frames
//     through the index only, so such a clip opens and shows nothing).
template <typename Decoder> struct DecoderTraits;

inline constexpr uint32_t AS_CREATED = 0x00123456;

// Runs 150 ticks of video work (two loops) on the file at path and returns the surface.
template <typename Decoder> DrawSurface play(const std::string& path, bool& opened) {
    Decoder decoder;
    VideoClip clip;
    start_video(clip);
    clip.file_name = path.c_str();
    open_video(clip, decoder);
    opened = clip.has_stream;
    DrawSurface surface = make_surface(VIDEO_WIDTH, VIDEO_HEIGHT, AS_CREATED);
    for (uint32_t i = 0; i < 150; ++i) {
        const uint32_t now = 0xFFFFF000u + 40 * i;
        start_video_clock(clip, now);
        advance_video_clock(clip, now);
        draw_video_frame(clip, decoder, surface);
    }
    EXPECT_LE(decoder.buffer_bytes(), DecoderTraits<Decoder>::buffer_bound());
    close_video(clip, decoder);
    return surface;
}

inline bool untouched(const DrawSurface& surface) {
    return std::all_of(surface.owned.begin(), surface.owned.end(),
                       [](uint32_t p) { return p == AS_CREATED; });
}

struct BadFile {
    const char* name;
    std::function<bool(const TempFolder&, const std::string& path)> make; // false: skip
};

template <typename Decoder> class BadClip : public ::testing::Test {};
TYPED_TEST_SUITE_P(BadClip);

// Files that must not open: the inset stays as created through two loops.
TYPED_TEST_P(BadClip, UnusableFilesLeaveTheInsetAsCreated) {
    const auto bytes = [](std::vector<uint8_t> content) {
        return [content](const TempFolder&, const std::string& path) {
            return write_bytes(path, content);
        };
    };
    const std::vector<uint8_t> globe = read_bytes(ZEMBRIK_GLOBE_CLIP);
    ASSERT_GT(globe.size(), 100000u);
    const BadFile cases[] = {
        {"missing", [](const TempFolder&, const std::string&) { return true; }},
        {"empty", bytes({})},
        {"random bytes", bytes(random_bytes(65536, 7, false))},
        {"random bytes behind a RIFF AVI header", bytes(random_bytes(65536, 9, true))},
        {"cut inside the headers", bytes(std::vector<uint8_t>(globe.begin(), globe.begin() + 200))},
        {"huge declared frame", bytes(declared_size_clip(60000, 60000))},
        {"just over the size cap", bytes(declared_size_clip(MAX_CLIP_SIDE + 1, 32))},
        {"zero declared frame", bytes(declared_size_clip(0, 0))},
        {"a folder",
         [](const TempFolder&, const std::string& path) {
             return std::filesystem::create_directory(path);
         }},
        {"sound stream first", bytes(pattern_avi({.frames = 70, .sound_first = true}))},
        {"text file", bytes(text_bytes("This is not a video, just some text about a globe.\n"))},
    };
    for (const BadFile& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("globe.avi");
        ASSERT_TRUE(c.make(folder, path));
        bool opened = true;
        const DrawSurface surface = play<TypeParam>(path, opened);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(untouched(surface));
    }
}

// What the viewer tells the user comes from the decoder: each refusal says why.
TYPED_TEST_P(BadClip, RefusalsSayWhy) {
    // A clip whose frames are of a compression that nothing decodes.
    std::vector<uint8_t> unknown = pattern_avi({.frames = 8});
    const std::size_t format = find_tag(unknown, "strf") + 4;               // past the tag and size
    std::memcpy(unknown.data() + format + 16, "ZQZQ", 4);                   // its biCompression
    std::memcpy(unknown.data() + find_tag(unknown, "strh") + 8, "ZQZQ", 4); // fccHandler
    const struct {
        const char* name;
        std::vector<uint8_t> bytes; // empty: no file at all
        ClipProblem problem;
    } cases[] = {
        {"missing", {}, ClipProblem::unreadable},
        {"text file", text_bytes("This is not a video.\n"), ClipProblem::not_avi},
        {"sound stream first", pattern_avi({.frames = 8, .sound_first = true}),
         ClipProblem::not_video},
        {"huge declared frame", declared_size_clip(60000, 60000), ClipProblem::too_large},
        {"unknown compression", unknown, ClipProblem::no_decoder},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("globe.avi");
        if (!c.bytes.empty()) {
            ASSERT_TRUE(write_bytes(path, c.bytes));
        }
        TypeParam decoder;
        EXPECT_FALSE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
        EXPECT_EQ(decoder.open_failure().problem, c.problem);
    }
    // A good clip opened after a refusal leaves nothing of it behind.
    TempFolder folder;
    const std::string path = folder.file("globe.avi");
    ASSERT_TRUE(write_bytes(path, pattern_avi({.frames = 8})));
    TypeParam decoder;
    EXPECT_FALSE(decoder.open((path + ".none").c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    EXPECT_TRUE(decoder.open(path.c_str(), VIDEO_WIDTH, VIDEO_HEIGHT));
    EXPECT_EQ(decoder.open_failure().problem, ClipProblem::none);
}

// Playlists and concat scripts in the clip's place name a real clip beside them; the
// decoder must not follow them there. The named clip is a readable AVI, so any
// decoded pixel would show.
TYPED_TEST_P(BadClip, PlaylistsNamingOtherFilesOpenNothing) {
    const char* scripts[] = {
        "ffconcat version 1.0\nfile 'other.avi'\nfile 'other.avi'\n",
        "ffconcat version 1.0\nfile '%s'\n",
        "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\n%s\n#EXT-X-ENDLIST\n",
        "[playlist]\nFile1=%s\nNumberOfEntries=1\n",
        "%s\n",
    };
    for (const char* script : scripts) {
        SCOPED_TRACE(script);
        TempFolder folder;
        const std::string other = folder.file("other.avi");
        ASSERT_TRUE(write_bytes(other, marker_dib_clip(224, 172, 70)));
        std::string text(script);
        if (const auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, other);
        const std::string path = folder.file("globe.avi");
        ASSERT_TRUE(write_bytes(path, text_bytes(text)));
        // The second file does open and play by its own name...
        bool opened = false;
        const DrawSurface direct = play<TypeParam>(other, opened);
        ASSERT_TRUE(opened);
        ASSERT_FALSE(untouched(direct));
        // ...but not through the script.
        const DrawSurface surface = play<TypeParam>(path, opened);
        EXPECT_FALSE(opened);
        EXPECT_TRUE(untouched(surface));
    }
}

// A clip whose name looks like a URL is still a file name.
TYPED_TEST_P(BadClip, NamesWithSchemesAreFileNames) {
    TempFolder folder;
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.file(""));
    ASSERT_TRUE(write_bytes("http:clip.avi", marker_dib_clip(32, 32, 70)));
    bool opened = false;
    const DrawSurface surface = play<TypeParam>("http:clip.avi", opened);
    std::filesystem::current_path(previous);
    EXPECT_TRUE(opened);
    EXPECT_EQ(pixel_at(surface, 0, 0), marker_colour(9)); // tick 149 shows 9
}

// Clips that open but do not fill every tick: the inset shows what frames there are
// and keeps the last one drawn.
TYPED_TEST_P(BadClip, PartialClipsKeepTheLastFrame) {
    TempFolder folder;
    const std::string path = folder.file("globe.avi");

    // 30 frames: the 150 ticks end on frame 9 (tick 149), after ticks with no frame.
    ASSERT_TRUE(write_bytes(path, marker_dib_clip(224, 172, 30)));
    bool opened = false;
    DrawSurface surface = play<TypeParam>(path, opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(pixel_at(surface, 100, 100), marker_colour(9));

    // 100 x 60: the rest of the inset stays as created.
    ASSERT_TRUE(write_bytes(path, marker_dib_clip(100, 60, 70)));
    surface = play<TypeParam>(path, opened);
    ASSERT_TRUE(opened);
    EXPECT_EQ(pixel_at(surface, 99, 59), marker_colour(9));
    EXPECT_EQ(pixel_at(surface, 100, 0), AS_CREATED);
    EXPECT_EQ(pixel_at(surface, 0, 60), AS_CREATED);

    // Cut in the middle of frame 20: frames before it play, the last tick that had a
    // frame left its picture in place.
    std::vector<uint8_t> clip = marker_dib_clip(224, 172, 70);
    const std::size_t frame_bytes = 224 * 3 * 172 + 8;
    const std::size_t first_chunk = find_tag(clip, "movi");
    clip.resize(first_chunk + 20 * frame_bytes + frame_bytes / 2);
    ASSERT_TRUE(write_bytes(path, clip));
    surface = play<TypeParam>(path, opened);
    if (opened && !DecoderTraits<TypeParam>::reads_without_index) {
        EXPECT_TRUE(untouched(surface));
    } else if (opened) {
        const uint32_t shown = nearest_marker(pixel_at(surface, 5, 5), 70);
        EXPECT_EQ(pixel_at(surface, 5, 5), marker_colour(shown));
        EXPECT_LE(shown, 20u);
    } else {
        EXPECT_TRUE(untouched(surface));
    }
}

REGISTER_TYPED_TEST_SUITE_P(BadClip, UnusableFilesLeaveTheInsetAsCreated,
                            PlaylistsNamingOtherFilesOpenNothing, NamesWithSchemesAreFileNames,
                            PartialClipsKeepTheLastFrame, RefusalsSayWhy);

} // namespace zembrik::test
