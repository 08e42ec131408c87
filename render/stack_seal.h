#pragma once
// Sealing a stack of textured lines: where two neighbouring lines of a stack lie more
// than their three pixels apart, the pixels between them would show what lay below.
// seal_textured_lines writes those gaps first; the stack is then drawn as always on
// top, so every pixel a line writes keeps the line's value and only the pixels no line
// writes take the seal's.
#include "render/draw_surface.h"
#include "render/textured_line.h"

#include <span>

namespace zembrik {

// The last line of the batches sealed so far: the first line of the next batch is its
// neighbour.
struct StackSeal {
    bool has_previous = false;
    TexturedLine previous;
};

// For each neighbouring pair of the stack (seal.previous and lines[0], then lines[i - 1]
// and lines[i]): on each minor line of the later line's steps (a column of a level-ish
// line, a row of an upright-ish one) where both lines write, the pixels between the
// two, given the texel the later line shows there (left out where it has fetched none
// yet). Lines that draw nothing are not sealed. Adds the damage it writes. Must run over
// the whole stack before the stack is drawn (an earlier line may write a gap of a later
// pair). Integer only: both targets seal alike.
void seal_textured_lines(StackSeal& seal, DrawSurface& dst, std::span<const TexturedLine> lines,
                         const SourceImage& src, RunMode mode);

} // namespace zembrik
