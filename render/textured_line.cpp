/*
 * Splits the lines into bands of at most MAX_BAND_LINES, prepares each one against the surface and
 * hands the band to walk_batch. Bands run in order, and the last_texel one returns goes into the
 * next, so the colour carries over as if there were no split.
 */
#include "render/textured_line.h"

#include "render/line_paths.h"
#include "render/line_walk.h"

#include <algorithm>
#include <cstdint>

namespace zembrik {

using namespace line_walk;

void draw_textured_line(RasterState& raster, DrawSurface& dst, int32_t x1, int32_t y1, int32_t x2,
                        int32_t y2, const SourceImage& image, int64_t texels, RunMode mode) {
    const TexturedLine line{x1, y1, x2, y2, texels};
    draw_textured_lines(raster, dst, std::span(&line, 1), image, mode);
}

void draw_textured_lines(RasterState& raster, DrawSurface& dst, std::span<const TexturedLine> lines,
                         const SourceImage& image, RunMode mode) {
    while (!lines.empty()) {
        const std::size_t n = std::min(lines.size(), MAX_BAND_LINES);
        Line prepared[MAX_BAND_LINES];
        bool drawn[MAX_BAND_LINES];
        for (std::size_t i = 0; i < n; ++i) {
            const TexturedLine& l = lines[i];
            drawn[i] =
                prepare_line(dst, l.x1, l.y1, l.x2, l.y2, image, l.texels, mode, prepared[i]);
            if (!drawn[i]) {
                // A first step past the last makes an empty range, so a line that prepare_line
                // turned down leaves nothing to walk.
                prepared[i].first = 1;
                prepared[i].last = 0;
            }
        }
        const LineBatch batch{dst, lines.first(n), prepared, drawn, image, mode};
        raster.last_texel =
            walk_batch(batch, raster.last_texel, raster.paths_off, raster.paths_taken);
        lines = lines.subspan(n);
    }
}

} // namespace zembrik
