#include "render/quad_mapper.h"

namespace zembrik {

namespace {

// A frame often starts with its sources out of cache (the overlay copies and whatever
// ran between frames evict them), and one line's walk is too short for the hardware to
// fetch its row ahead: each line asks for the row of the line PREFETCH_LINES after it.
constexpr int32_t PREFETCH_LINES = 2;
constexpr int32_t PIXELS_PER_CACHE_LINE = 16; // 64-byte lines

void prefetch_row(const uint32_t* first, int32_t count) {
#if defined(__GNUC__) || defined(__clang__)
    for (int32_t i = 0; i < count; i += PIXELS_PER_CACHE_LINE)
        __builtin_prefetch(first + i);
    __builtin_prefetch(first + count - 1);
#else
    (void)first;
    (void)count;
#endif
}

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
    double left_x = s[0].x, left_y = s[0].y;
    double right_x = s[1].x, right_y = s[1].y;

    // The two top image rows are never shown; rows read run from storage row
    // src_height - 3 down to 0, so no read leaves the image.
    int64_t row = int64_t{src_height - 2} * src_width;
    for (int32_t k = 0; k < src_height - 2; ++k) {
        const int32_t lx = round_to_coordinate(left_x), ly = round_to_coordinate(left_y);
        const int32_t rx = round_to_coordinate(right_x), ry = round_to_coordinate(right_y);
        left_x += left_dx;
        left_y += left_dy;
        right_x += right_dx;
        right_y += right_dy;
        row -= src_width;
        // Line k + PREFETCH_LINES reads row - PREFETCH_LINES * src_width, still >= 0.
        if (k + PREFETCH_LINES < src_height - 2)
            prefetch_row(src_pixels.data() + (row - PREFETCH_LINES * int64_t{src_width}),
                         src_width);
        draw_textured_line(raster, back_buffer, lx, ly, rx, ry, src, row, RunMode::row);
    }
}

} // namespace zembrik
