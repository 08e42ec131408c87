#include "tests/video/test_clips.h"

#include "resources/globe/dib_avi_writer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace zembrik::test {

TempFolder::TempFolder() {
    static std::atomic<uint32_t> serial{0};
    path_ = std::filesystem::temp_directory_path() /
            ("zembrik_video_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(path_);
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
            const int delta = static_cast<int>((pixel >> shift) & 0xFF) -
                              static_cast<int>((m >> shift) & 0xFF);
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

} // namespace zembrik::test
