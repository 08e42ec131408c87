#pragma once
// Three-pixel-thick, unblended textured lines: the rasteriser under the images, the
// video and the curled page.
#include "render/draw_surface.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace zembrik {

// How a line's texels advance: along a source row (the images and the video) or up a
// source column (the curled page). The values are the run shapes' codes.
enum class RunMode : int32_t { row = 4, column = 8 };

// The line engine's paths (render/line_paths.h): the fast paths in the order they are
// tried, then the general path, which walks any batch and is never turned off.
enum class LinePath : uint32_t {
    upright_band,
    column_band,
    across_band,
    level_rows,
    line_by_line,
    general
};
constexpr uint32_t FAST_PATH_COUNT = static_cast<uint32_t>(LinePath::general);
constexpr uint32_t path_bit(LinePath path) {
    return 1u << static_cast<uint32_t>(path);
}
constexpr uint32_t ALL_FAST_PATHS = (1u << FAST_PATH_COUNT) - 1;

struct RasterState {
    uint32_t last_texel = 0; // the colour most recently fetched, kept between calls
    // path_bit(p) set: fast path p is not tried. Every path draws the same pixels, so
    // this only changes the cost (tests compare the paths; a suspect path can be ruled
    // out by turning it off).
    uint32_t paths_off = 0;
    // path_bit(p) is set when path p walks a batch; cleared by whoever reads it.
    uint32_t paths_taken = 0;
};

// Draws from (x1, y1) to (x2, y2) into dst, texels taken from src.pixels starting at
// storage index `texels`; a row run steps width per line length, a column run
// width * height. The line is walked as if dst had no edges and cut at them: only
// its pixels on dst are written, nothing wraps into another row, and the steps off
// dst cost nothing. An end that failed to project (FAILED_COORDINATE) draws nothing,
// as does a source of negative size. Every read stays inside src.pixels; a fetch
// outside it writes last_texel again, and last_texel ends as the whole line leaves it.
void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, const SourceImage& src, int64_t texels, RunMode mode);

// One line of a batch: its ends and the storage index of its first run.
struct TexturedLine {
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int64_t texels = 0;
};

// The lines of a batch walked together at most this many at a time.
constexpr std::size_t MAX_BAND_LINES = 128;

// Draws the lines in order with exactly the pixels, damage and last_texel that
// draw_textured_line gives one after another (draw_textured_line is a batch of one).
// Up to MAX_BAND_LINES at a time go to the first fast path that applies to them, or to
// the general path: neighbouring column runs that go down the rows in one direction
// are walked together, row by row, which keeps each surface row and source row in
// cache while every line of the band passes it; level row runs leave out the pixels
// that the next line writes again (a quad's rows overlap by two of their three).
void draw_textured_lines(RasterState& raster, DrawSurface& dst, std::span<const TexturedLine> lines,
                         const SourceImage& src, RunMode mode);

} // namespace zembrik
