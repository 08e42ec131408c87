#include "render/surface_ops.h"

#include "geometry/wide_int.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

// GDI's rules, once. A coordinate (X, Y) names the pixel whose top-left corner it is;
// path and pen both work on the lattice of those pixels' centres (X + 0.5, Y + 0.5),
// so a slanted outline lies on the rim of its fill with no gap between them.
//  - Fill: a pixel is filled when its centre lies inside the path under the alternate
//    (even-odd) rule (for four vertices the same set as the winding rule). A centre on an edge
//    counts when the edge bounds the path on its left or top, not on its right or bottom: a path
//    from (l, t) to (r, b) fills columns l..r-1 and rows t..b-1, and two paths that share an edge
//    never fill the same pixel.
//  - Outline: a one-pixel pen, each segment walked with Bresenham from its start and
//    leaving out its end pixel; a tie of the minor axis rounds away from the start.
//    A segment of length 0 draws nothing.
//  - Every write is clipped to the surface; positions are 64-bit or wider, so any int32
//    corner (FAILED_COORDINATE included) is safe.

namespace zembrik {

namespace {

bool usable(const DrawSurface& s) {
    return s.pixels != nullptr && s.width > 0 && s.height > 0;
}

uint32_t* row_of(DrawSurface& s, int64_t y) {
    return s.pixels + storage_index(s.width, s.height, 0, static_cast<int32_t>(y));
}

// A source holds every word its size names.
bool usable(const SourceImage& s) {
    return s.pixels.data() != nullptr && s.width > 0 && s.height > 0 &&
           s.pixels.size() >=
               static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height);
}

const uint32_t* row_of(const SourceImage& s, int64_t y) {
    return s.pixels.data() + storage_index(s.width, s.height, 0, static_cast<int32_t>(y));
}

// Damage for a half-open rectangle already clipped to the surface.
void damage(DrawSurface& s, int64_t left, int64_t top, int64_t right, int64_t bottom) {
    s.add_damage({static_cast<int32_t>(left), static_cast<int32_t>(top),
                  static_cast<int32_t>(right), static_cast<int32_t>(bottom)});
}

// One edge of the path walked down the rows it spans: the first pixel column at or
// right of its crossing of row y, ceil(n / d) with n = x0 dy + (y - y0) dx taken with
// d = |dy| > 0, kept as the quotient `column` and the exact remainder
// column * d - n in 0..d-1. Only the start needs 128-bit products (int32 corners);
// each later row adds dx / d in whole and remainder parts, so the columns match a
// fresh division on every row.
struct EdgeWalk {
    int64_t first_row = 0, end_row = 0; // the rows [first_row, end_row) it crosses
    int64_t column = 0;                 // ceil(n / d) at the current row
    int64_t excess = 0;                 // column * d - n, in 0..d-1
    int64_t d = 1;
    int64_t whole = 0, part = 0; // the step per row, floor(dx / d) and dx mod d
};

// False for a horizontal edge or one that crosses no row from `from` on.
bool start_edge(EdgeWalk& e, const ScreenPoint& a, const ScreenPoint& b, int64_t from) {
    const int64_t lo = std::min<int64_t>(a.y, b.y), hi = std::max<int64_t>(a.y, b.y);
    e.first_row = std::max(lo, from);
    e.end_row = hi;
    if (e.first_row >= e.end_row) return false;
    const int64_t x0 = a.x, y0 = a.y, dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    Wide n = wide_add(wide_mul(x0, dy), wide_mul(e.first_row - y0, dx));
    int64_t step = dx;
    e.d = dy;
    if (e.d < 0) {
        n = wide_negate(n);
        e.d = -e.d;
        step = -step;
    }
    e.column = -wide_floor_div(wide_negate(n), e.d); // ceil(n / d)
    e.excess = static_cast<int64_t>(wide_sub(wide_mul(e.column, e.d), n).lo);
    // floor division of the per-row step (|dx| < 2^33, so this is plain int64)
    e.whole = step / e.d;
    e.part = step % e.d;
    if (e.part < 0) {
        e.part += e.d;
        --e.whole;
    }
    return true;
}

// n grows by whole * d + part: the quotient by whole, and by one more when the
// remainder would go negative.
void next_row(EdgeWalk& e) {
    e.column += e.whole;
    e.excess -= e.part;
    if (e.excess < 0) {
        e.excess += e.d;
        ++e.column;
    }
}

// A run of one pixel word. Where wchar_t is a 32-bit word the C library's wmemset
// (vectorised for the machine it runs on) fills it; elsewhere std::fill does.
void fill_span(uint32_t* first, uint32_t* last, uint32_t pixel) {
    if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
        if (last > first)
            std::wmemset(reinterpret_cast<wchar_t*>(first), static_cast<wchar_t>(pixel),
                         static_cast<std::size_t>(last - first));
    } else {
        std::fill(first, last, pixel);
    }
}

void fill_path(DrawSurface& dst, const ScreenPoint (&p)[4], uint32_t pixel) {
    int64_t top = p[0].y, bottom = p[0].y;
    for (const ScreenPoint& c : p) {
        top = std::min<int64_t>(top, c.y);
        bottom = std::max<int64_t>(bottom, c.y);
    }
    // An edge covers the rows from its upper end up to, not including, its lower end.
    const int64_t first = std::max<int64_t>(top, 0);
    const int64_t last = std::min<int64_t>(bottom - 1, dst.height - 1);
    if (first > last) return;
    EdgeWalk edges[4];
    int edge_count = 0;
    for (int e = 0; e < 4; ++e)
        if (start_edge(edges[edge_count], p[e], p[(e + 1) & 3], first)) ++edge_count;
    const int64_t width = dst.width;
    int64_t left = width, right = 0; // of the spans filled
    for (int64_t y = first; y <= last; ++y) {
        int64_t cross[4];
        int count = 0;
        for (int e = 0; e < edge_count; ++e) {
            EdgeWalk& edge = edges[e];
            if (y < edge.first_row || y >= edge.end_row) continue;
            const int64_t c = std::clamp<int64_t>(edge.column, 0, width);
            next_row(edge);
            int i = count++;
            for (; i > 0 && cross[i - 1] > c; --i)
                cross[i] = cross[i - 1];
            cross[i] = c;
        }
        if (count < 2) continue;
        uint32_t* row = row_of(dst, y);
        for (int i = 0; i + 1 < count; i += 2)
            fill_span(row + cross[i], row + cross[i + 1], pixel);
        left = std::min(left, cross[0]);
        right = std::max(right, cross[(count & ~1) - 1]); // the end of the last span
    }
    damage(dst, left, first, right, last + 1);
}

void plot(DrawSurface& dst, int64_t x, int64_t y, uint32_t pixel) {
    if (x < 0 || y < 0 || x >= dst.width || y >= dst.height) return;
    row_of(dst, y)[x] = pixel;
}

// Bresenham from a to b, leaving out b. Only the steps whose major coordinate lies on
// the surface are walked; the minor coordinate at the first of them is found exactly.
void stroke_segment(DrawSurface& dst, ScreenPoint a, ScreenPoint b, uint32_t pixel) {
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const bool x_major = adx >= ady;
    const int64_t major_len = x_major ? adx : ady;
    if (major_len == 0) return;
    const int64_t minor_len = x_major ? ady : adx;
    const int64_t major0 = x_major ? a.x : a.y;
    const int64_t minor0 = x_major ? a.y : a.x;
    const int64_t major_step = (x_major ? dx : dy) < 0 ? -1 : 1;
    const int64_t minor_step = (x_major ? dy : dx) < 0 ? -1 : 1;
    const int64_t major_limit = (x_major ? dst.width : dst.height) - 1;

    // Steps i in 0..major_len-1 with major0 + major_step * i inside 0..major_limit.
    int64_t i_first = 0, i_last = major_len - 1;
    if (major_step > 0) {
        i_first = std::max(i_first, -major0);
        i_last = std::min(i_last, major_limit - major0);
    } else {
        i_first = std::max(i_first, major0 - major_limit);
        i_last = std::min(i_last, major0);
    }
    if (i_first > i_last) return;
    // Every plotted pixel lies in the box of the two ends, clipped to the surface.
    damage(dst, std::max<int64_t>(std::min(a.x, b.x), 0), std::max<int64_t>(std::min(a.y, b.y), 0),
           std::min<int64_t>(std::max(a.x, b.x), dst.width - 1) + 1,
           std::min<int64_t>(std::max(a.y, b.y), dst.height - 1) + 1);

    // minor offset at step i = floor((2 i minor_len + major_len) / (2 major_len)).
    const int64_t denominator = 2 * major_len;
    const Wide n = wide_add(wide_mul(2 * i_first, minor_len), wide_from(major_len));
    int64_t offset = wide_floor_div(n, denominator);
    int64_t remainder = static_cast<int64_t>(wide_sub(n, wide_mul(offset, denominator)).lo);

    for (int64_t i = i_first; i <= i_last; ++i) {
        const int64_t major = major0 + major_step * i;
        const int64_t minor = minor0 + minor_step * offset;
        if (x_major)
            plot(dst, major, minor, pixel);
        else
            plot(dst, minor, major, pixel);
        remainder += 2 * minor_len;
        if (remainder >= denominator) {
            remainder -= denominator;
            ++offset;
        }
    }
}

} // namespace

void fill_solid_rect(DrawSurface& dst, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t colour) {
    // A non-positive width or height fills nothing (no caller mirrors a rectangle).
    if (!usable(dst) || width <= 0 || height <= 0) return;
    const int64_t x0 = std::max<int64_t>(x, 0);
    const int64_t x1 = std::min<int64_t>(static_cast<int64_t>(x) + width, dst.width);
    const int64_t y0 = std::max<int64_t>(y, 0);
    const int64_t y1 = std::min<int64_t>(static_cast<int64_t>(y) + height, dst.height);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t pixel = colorref_to_pixel(colour);
    damage(dst, x0, y0, x1, y1);
    for (int64_t row = y0; row < y1; ++row) {
        uint32_t* r = row_of(dst, row);
        fill_span(r + x0, r + x1, pixel);
    }
}

void block_copy(DrawSurface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
                const DrawSurface& src, int32_t sx, int32_t sy) {
    block_copy(dst, dx, dy, width, height, source_image(src), sx, sy);
}

void block_copy(DrawSurface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
                const SourceImage& src, int32_t sx, int32_t sy) {
    if (!usable(dst) || !usable(src) || width <= 0 || height <= 0) return;
    // Offsets (from the rectangle's top-left) that land inside both surfaces.
    const int64_t c0 = std::max<int64_t>({0, -static_cast<int64_t>(dx), -static_cast<int64_t>(sx)});
    const int64_t c1 = std::min<int64_t>(
        {width, static_cast<int64_t>(dst.width) - dx, static_cast<int64_t>(src.width) - sx});
    const int64_t r0 = std::max<int64_t>({0, -static_cast<int64_t>(dy), -static_cast<int64_t>(sy)});
    const int64_t r1 = std::min<int64_t>(
        {height, static_cast<int64_t>(dst.height) - dy, static_cast<int64_t>(src.height) - sy});
    if (c0 >= c1 || r0 >= r1) return;
    const std::size_t bytes = static_cast<std::size_t>(c1 - c0) * sizeof(uint32_t);
    // A copy within one surface moving down the image walks upward from the bottom, so
    // no source row is overwritten before it is read.
    const bool reverse = dst.pixels == src.pixels.data() && dy > sy;
    damage(dst, dx + c0, dy + r0, dx + c1, dy + r1);
    for (int64_t k = 0; k < r1 - r0; ++k) {
        const int64_t r = reverse ? r1 - 1 - k : r0 + k;
        std::memmove(row_of(dst, dy + r) + dx + c0, row_of(src, sy + r) + sx + c0, bytes);
    }
}

void fill_quad_path(DrawSurface& dst, const ScreenPoint (&corners)[4], uint32_t fill_colour) {
    if (!usable(dst)) return;
    fill_path(dst, corners, colorref_to_pixel(fill_colour));
}

void stroke_quad_path(DrawSurface& dst, const ScreenPoint (&corners)[4], uint32_t outline_colour) {
    if (!usable(dst)) return;
    const uint32_t pen = colorref_to_pixel(outline_colour);
    for (int e = 0; e < 4; ++e)
        stroke_segment(dst, corners[e], corners[(e + 1) & 3], pen);
}

namespace {

// An upright rectangle, its corners top-left, top-right, bottom-right, bottom-left (a
// sheet or box seen face on), with its outline wholly on the surface.
bool upright_inside(const DrawSurface& dst, const ScreenPoint (&p)[4]) {
    const int32_t l = p[0].x, t = p[0].y, r = p[2].x, b = p[2].y;
    return p[1].x == r && p[1].y == t && p[3].x == l && p[3].y == b && l < r && t < b && l >= 0 &&
           t >= 0 && r < dst.width && b < dst.height;
}

// The pixels and damage the fill and then the four segments leave on such a
// rectangle, each row written once: the fill takes columns l..r-1 of rows t..b-1; the
// top segment draws l..r-1 of row t, the right one r of rows t..b-1, the bottom one
// r..l+1 of row b and the left one l of rows b..t+1. So rows t and b are all pen, and
// the rows between are pen, fill, pen.
void stroke_and_fill_upright(DrawSurface& dst, const ScreenPoint (&p)[4], uint32_t fill,
                             uint32_t pen) {
    const int64_t l = p[0].x, t = p[0].y, r = p[2].x, b = p[2].y;
    damage(dst, l, t, r, b);         // the fill's
    damage(dst, l, t, r + 1, t + 1); // and each segment's, in order
    damage(dst, r, t, r + 1, b + 1);
    damage(dst, l, b, r + 1, b + 1);
    damage(dst, l, t, l + 1, b + 1);
    uint32_t* top = row_of(dst, t);
    fill_span(top + l, top + r + 1, pen);
    for (int64_t y = t + 1; y < b; ++y) {
        uint32_t* row = row_of(dst, y);
        row[l] = pen;
        fill_span(row + l + 1, row + r, fill);
        row[r] = pen;
    }
    uint32_t* bottom = row_of(dst, b);
    fill_span(bottom + l, bottom + r + 1, pen);
}

} // namespace

void stroke_and_fill_quad(DrawSurface& dst, const ScreenPoint (&corners)[4], uint32_t fill_colour,
                          uint32_t outline_colour) {
    if (usable(dst) && upright_inside(dst, corners)) {
        stroke_and_fill_upright(dst, corners, colorref_to_pixel(fill_colour),
                                colorref_to_pixel(outline_colour));
        return;
    }
    fill_quad_path(dst, corners, fill_colour); // StrokeAndFillPath fills, then strokes
    stroke_quad_path(dst, corners, outline_colour);
}

} // namespace zembrik
