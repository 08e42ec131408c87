#pragma once
// The texts of one page: each TEXT resolved to its FONT and face, laid out once when the
// page is set up (and again on a reload), and kept as coverage beside the colours. Page
// composition lays them over paper, boxes and pictures in page_surface, and maps what
// that gives onto the sheet in every front frame, as it maps images.
#include "content/diagnostics.h"
#include "content/publication.h"
#include "geometry/page_geometry.h"
#include "render/draw_surface.h"
#include "render/font_library.h"
#include "render/text_layout.h"

#include <string>
#include <vector>

namespace zembrik {

struct Scene;

// All texts of one page together cover at most this many page pixels (eight sheets); a
// text past it is left undrawn with a warning.
constexpr int64_t MAX_PAGE_TEXT_PIXELS = int64_t{8} * 600 * 450;

struct TextBlock {
    uint32_t element = 0;    // index of the TEXT record
    Rect rect;               // page pixels, the part of the rectangle on the page
    uint32_t colour = 0;     // pixel word
    uint32_t background = 0; // COLORREF, as fill_solid_rect takes it
    TextStyle style;
    TextLayout layout;   // mask covers rect
    DrawSurface surface; // rect's page pixels with the text, for the sheet
    WorldQuad quad;      // rect on the sheet
    // What authors' tools show.
    std::vector<char32_t> text;
    bool invalid_utf8 = false;
    std::string face_source;          // the face the text is drawn in
    int32_t size = DEFAULT_TEXT_SIZE; // 26.6
};

struct PageTexts {
    std::vector<TextBlock> blocks;
};

// Lays out every TEXT of the page (in the page's own pixels, page_surface's). The sink,
// when given, hears of missing or unreadable fonts, invalid UTF-8, sizes out of range,
// texts that overflow their rectangle and the page's limits.
void lay_out_page_texts(const Publication& pub, int32_t page, FontLibrary& fonts,
                        DiagnosticSink* sink, PageTexts& out);

// The texts of the page shown, with a surface each; marks the page for a fresh
// composition.
void create_text_blocks(Scene& scene, FontLibrary& fonts, DiagnosticSink* sink);
// Page space: the texts blended into page_surface, then each rectangle kept for the
// sheet. Overlay: each kept rectangle mapped onto back_buffer.
void draw_text_blocks(Scene& scene, ElementSpace space);
void release_text_blocks(Scene& scene);

// A FONT's size field: decimal page pixels with an optional fraction ("13.5"), in 26.6.
// False for anything else.
bool parse_text_size(std::string_view field, int32_t& size);

} // namespace zembrik
