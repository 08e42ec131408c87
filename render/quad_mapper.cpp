#include "render/quad_mapper.h"

#include "render/stack_seal.h"

#include <algorithm>

namespace zembrik {

namespace {

// The lines of a quad go to the rasteriser in batches of up to this many, so that each
// line is drawn knowing the next (which lets it leave out the rows that one draws
// again) without a frame allocating: every image of the page fits in one or two.
constexpr int32_t LINES_PER_BATCH = 256;

} // namespace

void map_textured_quad(ViewState& view, RasterState& raster, DrawSurface& back_buffer,
                       const SourceImage& src, const WorldQuad& quad) {
    const std::span<const uint32_t> src_pixels = src.pixels;
    const int32_t src_width = src.width, src_height = src.height;
    // Under 3 rows the first row read would lie before the image; a source that does
    // not hold its stated size cannot be read as rows.
    if (src_height < 3 || src_width <= 0) return;
    if (static_cast<int64_t>(src_pixels.size()) < int64_t{src_width} * src_height) return;

    // The stored screen corners may be stale: project the world corners again.
    ScreenPoint s[4];
    for (int i = 0; i < 4; ++i)
        project_point(view, quad.corner[i].x, quad.corner[i].y, quad.corner[i].z, view.centre_x,
                      view.centre_y, view.view_distance, s[i]);

    const double rows = src_height;
    const double left_dx = (static_cast<double>(s[3].x) - s[0].x) / rows;
    const double left_dy = (static_cast<double>(s[3].y) - s[0].y) / rows;
    const double right_dx = (static_cast<double>(s[2].x) - s[1].x) / rows;
    const double right_dy = (static_cast<double>(s[2].y) - s[1].y) / rows;
    // The stack is walked twice: first its gaps are sealed, then its lines drawn over
    // them.
    StackSeal seal;
    for (const bool sealing : {true, false}) {
        double left_x = s[0].x, left_y = s[0].y;
        double right_x = s[1].x, right_y = s[1].y;
        // The two top image rows are never shown; rows read run from storage row
        // src_height - 3 down to 0, so no read leaves the image.
        int64_t row = int64_t{src_height - 2} * src_width;
        TexturedLine lines[LINES_PER_BATCH];
        for (int32_t k = 0; k < src_height - 2;) {
            const int32_t n = std::min(LINES_PER_BATCH, src_height - 2 - k);
            for (int32_t i = 0; i < n; ++i) {
                TexturedLine& line = lines[i];
                line.x1 = round_to_coordinate(left_x);
                line.y1 = round_to_coordinate(left_y);
                line.x2 = round_to_coordinate(right_x);
                line.y2 = round_to_coordinate(right_y);
                left_x += left_dx;
                left_y += left_dy;
                right_x += right_dx;
                right_y += right_dy;
                row -= src_width;
                line.texels = row;
            }
            const auto batch = std::span(lines, static_cast<std::size_t>(n));
            if (sealing)
                seal_textured_lines(seal, back_buffer, batch, src, RunMode::row);
            else
                draw_textured_lines(raster, back_buffer, batch, src, RunMode::row);
            k += n;
        }
    }
}

} // namespace zembrik
