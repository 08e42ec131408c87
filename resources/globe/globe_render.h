#pragma once
// The globe clip: a slowly turning Earth-like globe with oceans, continents, ice caps and
// clouds, lit from the upper left, in front of a dark sky with a few fixed stars.
// Deterministic: the same index and size always give the same pixels.
#include <cstdint>
#include <span>

namespace zembrik {

constexpr int32_t GLOBE_CLIP_WIDTH = 240;
constexpr int32_t GLOBE_CLIP_HEIGHT = 180;
constexpr uint32_t GLOBE_CLIP_FPS = 25;
constexpr uint32_t GLOBE_CLIP_FRAMES = 70;
// The player shows frames 1..69 and then starts again at 1, so one full turn takes 69
// frames and frame 69 runs smoothly on into frame 1.
constexpr uint32_t GLOBE_TURN_FRAMES = 69;
// The globe sits in the middle of the top-left 224 x 172 part that the inset shows.
constexpr double GLOBE_CENTRE_X = 112.0;
constexpr double GLOBE_CENTRE_Y = 86.0;
constexpr double GLOBE_RADIUS = 74.0;

// Paints frame `index` into pixels (width * height words 0x00RRGGBB, top row first).
void render_globe_frame(uint32_t index, int32_t width, int32_t height, std::span<uint32_t> pixels);

} // namespace zembrik
