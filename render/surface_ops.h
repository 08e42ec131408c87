#pragma once
// Our own 2D operations on pixel arrays, following GDI's rules so both targets draw
// the same frame:
//  - coordinates are image coordinates: x to the right, y down from the top row;
//  - a path is filled over the pixels whose centres lie inside it;
//  - it is then outlined with a one-pixel pen, each segment leaving out its last pixel;
//  - every write is clipped to the surface, every read to the source.
#include "geometry/view_state.h"
#include "render/draw_surface.h"

#include <cstdint>

namespace zembrik {

// One COLORREF colour over a rectangle (what PatBlt with PATCOPY and a solid brush
// does).
void fill_solid_rect(DrawSurface& dst, int32_t x, int32_t y, int32_t width, int32_t height,
                     uint32_t colour);

// BitBlt with SRCCOPY: width x height pixels from (sx, sy) of src to (dx, dy) of dst.
void block_copy(DrawSurface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
                const DrawSurface& src, int32_t sx, int32_t sy);
// The same from a picture that is not a surface (a source holding fewer words than its
// size names copies nothing).
void block_copy(DrawSurface& dst, int32_t dx, int32_t dy, int32_t width, int32_t height,
                const SourceImage& src, int32_t sx, int32_t sy);

// BeginPath, MoveTo S1, LineTo S2, S3, S4, S1, CloseFigure, EndPath, StrokeAndFillPath
// with a solid brush of fill_colour and a one-pixel solid pen of outline_colour
// (both COLORREF).
void stroke_and_fill_quad(DrawSurface& dst, const ScreenPoint (&corners)[4], uint32_t fill_colour,
                          uint32_t outline_colour);

// Its two halves: the fill alone, then the outline alone (S1-S2-S3-S4-S1).
void fill_quad_path(DrawSurface& dst, const ScreenPoint (&corners)[4], uint32_t fill_colour);
void stroke_quad_path(DrawSurface& dst, const ScreenPoint (&corners)[4], uint32_t outline_colour);

} // namespace zembrik
