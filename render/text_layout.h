#pragma once
// One text laid out in one face: shaped by HarfBuzz a paragraph at a time, broken into
// lines at spaces (or only at the text's own line ends), aligned, and its glyphs drawn
// by FreeType as grey coverage into a mask, once, when the page is set up.
//
// Glyphs are unhinted and grey: the page is shown scaled and in perspective, so fitting
// outlines to page pixels buys nothing on screen, while unhinted outlines keep the
// shaper's advances exact (a justified line touches both edges, a centred one has equal
// margins) and sub-pixel colour fringes would smear as the sheet turns. Positions are
// 26.6 fixed point throughout, so both programs draw the same coverage.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace zembrik {

enum class TextAlign { left, center, right, justify };

struct TextStyle {
    TextAlign align = TextAlign::left;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool background = false; // fill the rectangle with the background colour first
    bool keep_lines = false; // break only at the text's own line ends
};

// From a TEXT record's style bits.
TextStyle text_style(uint32_t style);

// Sizes are em heights in 26.6 page pixels.
constexpr int32_t MIN_TEXT_SIZE = 1 * 64;
constexpr int32_t MAX_TEXT_SIZE = 450 * 64; // the page's height
constexpr int32_t DEFAULT_TEXT_SIZE = 16 * 64;
// Glyphs drawn on one page at most; text past it is left undrawn (a full page of 6-pixel
// text holds about 12 000).
constexpr int32_t MAX_PAGE_GLYPHS = 16384;
// A glyph whose outline is wider or taller than this (pixels) is left out: only a
// hostile font has one at the sizes allowed.
constexpr int32_t MAX_GLYPH_SIDE = 2048;

// 8-bit coverage, rows top-down.
struct CoverageMask {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> alpha;
    uint8_t at(int32_t x, int32_t y) const {
        return alpha[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)];
    }
};

struct LaidOutLine {
    uint32_t first = 0; // characters [first, end) of the text
    uint32_t end = 0;
    int32_t left = 0;     // 26.6 from the box's left edge
    int32_t width = 0;    // 26.6, the line's advance (justified: the box's width)
    int32_t baseline = 0; // 26.6 from the box's top
    bool fits = true;     // wholly inside the box
};

struct TextLayoutRequest {
    std::span<const char32_t> text;
    std::span<const uint8_t> font; // one face's file
    int32_t face_index = 0;
    int32_t size = DEFAULT_TEXT_SIZE;
    TextStyle style;
    bool embolden = false; // synthetic bold
    bool slant = false;    // synthetic italic
    int32_t box_width = 0; // pixels
    int32_t box_height = 0;
    // The part of the box the mask covers (pixels from the box's top left): what of the
    // box lies on the page.
    int32_t mask_left = 0;
    int32_t mask_top = 0;
    int32_t mask_width = 0;
    int32_t mask_height = 0;
};

struct TextLayout {
    CoverageMask mask;
    std::vector<LaidOutLine> lines;
    int32_t lines_lost = 0; // lines not wholly inside the box
    int32_t glyphs_drawn = 0;
    bool budget_reached = false; // glyphs were left undrawn for the page's limit
    int32_t glyphs_refused = 0;  // outlines past MAX_GLYPH_SIDE
};

// One per page set-up: FreeType's library and the faces opened so far.
class TextEngine {
  public:
    TextEngine();
    ~TextEngine();
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // False when the font cannot be read as a scalable face (out then holds an empty
    // mask of the asked size). glyph_budget is what the page may still draw; it is
    // lowered by what this text drew.
    bool lay_out(const TextLayoutRequest& request, int32_t& glyph_budget, TextLayout& out);

    struct GlyphCache;

  private:
    struct Faces;
    std::unique_ptr<Faces> faces_;
    std::unique_ptr<GlyphCache> cache_;
};

} // namespace zembrik
