#include "tests/video/test_clips.h"

#include "resources/globe/dib_avi_writer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>

namespace zembrik::test {

TempFolder::TempFolder() {
    // A random name, taken only when no folder has it yet: tests run side by side in
    // several processes.
    static std::atomic<uint32_t> serial{0};
    std::random_device random;
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        const uint64_t tag = static_cast<uint64_t>(random()) << 32 | random();
        path_ = base / ("zembrik_video_" + std::to_string(tag) + "_" + std::to_string(serial++));
        if (std::filesystem::create_directory(path_)) return;
    }
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

uint32_t marker_colour(uint32_t index) {
    // Three channels walk at different speeds, so neighbouring indices differ by 12 to
    // 36 levels in each channel.
    const uint32_t r = (20 + 12 * index) % 240;
    const uint32_t g = (230 - 36 * index % 220);
    const uint32_t b = (40 + 24 * index) % 230;
    return (r << 16) | (g << 8) | b;
}

uint32_t nearest_marker(uint32_t pixel, uint32_t count) {
    uint32_t best = 0;
    int best_distance = 1 << 30;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t m = marker_colour(i);
        int d = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int delta =
                static_cast<int>((pixel >> shift) & 0xFF) - static_cast<int>((m >> shift) & 0xFF);
            d += delta * delta;
        }
        if (d < best_distance) {
            best_distance = d;
            best = i;
        }
    }
    return best;
}

void paint_marker(uint32_t index, std::span<uint32_t> pixels) {
    std::fill(pixels.begin(), pixels.end(), marker_colour(index));
}

DrawSurface make_surface(int32_t width, int32_t height, uint32_t fill) {
    DrawSurface s;
    s.width = width;
    s.height = height;
    s.owned.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    s.pixels = s.owned.data();
    return s;
}

uint32_t pixel_at(const DrawSurface& surface, int32_t x, int32_t y) {
    return surface.pixels[storage_index(surface.width, surface.height, x, y)];
}

bool write_bytes(const std::string& path, std::span<const uint8_t> bytes) {
    return save_bytes(path.c_str(), bytes);
}

std::vector<uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> marker_dib_clip(int32_t width, int32_t height, uint32_t frames) {
    return write_dib_clip({width, height, 25, frames}, paint_marker);
}

std::vector<uint8_t> text_bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// Byte offset just past the first `tag` in bytes, or 0.
std::size_t find_tag(const std::vector<uint8_t>& bytes, const char* tag) {
    const auto at = std::search(bytes.begin(), bytes.end(), tag, tag + 4);
    return at == bytes.end() ? 0 : static_cast<std::size_t>(at - bytes.begin()) + 4;
}

namespace {

void put_u32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

// A small valid clip whose declared frame size is then changed in the main header and
// in the stream's bitmap header.
std::vector<uint8_t> declared_size_clip(uint32_t width, uint32_t height) {
    std::vector<uint8_t> bytes = marker_dib_clip(32, 32, 70);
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

} // namespace zembrik::test
