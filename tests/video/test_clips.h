#pragma once
// Small clips and surfaces for the video tests, made on the spot in a fresh folder.
#include "port/clip_decoder.h"
#include "render/draw_surface.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace zembrik::test {

// A folder of its own under the system's temporary folder, removed with the object.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string file(const std::string& name) const { return (path_ / name).string(); }

  private:
    std::filesystem::path path_;
};

// A flat colour that tells frame `index` apart even after lossy coding: grey levels
// 12 apart, in a different channel mix per index.
uint32_t marker_colour(uint32_t index);
// Index whose marker colour lies nearest to `pixel`, among 0..count-1.
uint32_t nearest_marker(uint32_t pixel, uint32_t count);
// Paints the whole frame in marker_colour(index).
void paint_marker(uint32_t index, std::span<uint32_t> pixels);

// A surface that owns its pixels, every pixel set to `fill`.
DrawSurface make_surface(int32_t width, int32_t height, uint32_t fill);
// Pixel at column x, image row y (from the top).
uint32_t pixel_at(const DrawSurface& surface, int32_t x, int32_t y);

bool write_bytes(const std::string& path, std::span<const uint8_t> bytes);
std::vector<uint8_t> read_bytes(const std::string& path);

// Our own uncompressed clip with marker frames.
std::vector<uint8_t> marker_dib_clip(int32_t width, int32_t height, uint32_t frames);

// Damaged clips and things that are no clip.
std::vector<uint8_t> text_bytes(const std::string& text);
// Byte offset just past the first 4-character `tag` in bytes, or 0.
std::size_t find_tag(const std::vector<uint8_t>& bytes, const char* tag);
// A small valid marker clip whose declared frame size is then changed in the main
// header and in the stream's bitmap header.
std::vector<uint8_t> declared_size_clip(uint32_t width, uint32_t height);
// count bytes of a fixed pseudo-random run, optionally behind a RIFF AVI header.
std::vector<uint8_t> random_bytes(std::size_t count, uint32_t seed, bool riff_header);

} // namespace zembrik::test
