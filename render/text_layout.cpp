#include "render/text_layout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace zembrik {

TextStyle text_style(uint32_t style) {
    TextStyle s;
    if (style & 0x040) s.align = TextAlign::center;
    if (style & 0x080) s.align = TextAlign::right;
    if (style & 0x100) s.align = TextAlign::justify;
    s.italic = (style & 0x001) != 0;
    s.bold = (style & 0x002) != 0;
    s.underline = (style & 0x004) != 0;
    s.background = (style & 0x008) != 0;
    s.strike = (style & 0x010) != 0;
    s.keep_lines = (style & 0x200) != 0;
    return s;
}

namespace {

// One advance or offset from a hostile font stays within this (26.6, 65536 pixels), so
// a line's sum of 65535 of them fits in 64 bits with room to spare.
constexpr int64_t MAX_STEP = int64_t{1} << 22;
// FreeType's own oblique shear (about 12 degrees), 16.16.
constexpr FT_Fixed SLANT = 0x0366A;

int64_t clamp_step(int64_t v) {
    return std::clamp(v, -MAX_STEP, MAX_STEP);
}

int32_t round_pixels(int64_t v26) {
    return static_cast<int32_t>((v26 + 32) >> 6);
}

bool is_space(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

bool is_line_end(char32_t c) {
    return c == U'\n' || c == U'\r';
}

struct ShapedGlyph {
    uint32_t id;
    uint32_t cluster; // index of its first character in the text
    int64_t advance;  // 26.6
    int64_t x_offset;
    int64_t y_offset;
};

struct Metrics {
    int64_t ascender = 0;  // 26.6, above the baseline
    int64_t descender = 0; // 26.6, below the baseline (positive)
    int64_t line_height = 0;
    int64_t underline_offset = 0; // 26.6 below the baseline
    int64_t underline_size = 0;
    int64_t strike_offset = 0; // 26.6 above the baseline
    int64_t strike_size = 0;
};

Metrics metrics_of(hb_font_t* font, int32_t size) {
    Metrics m;
    hb_font_extents_t e{};
    hb_font_get_h_extents(font, &e);
    m.ascender = std::clamp<int64_t>(e.ascender, 0, 4 * int64_t{size});
    m.descender = std::clamp<int64_t>(-int64_t{e.descender}, 0, 4 * int64_t{size});
    if (m.ascender + m.descender == 0) { // a font that gives none: the usual proportions
        m.ascender = size * 4 / 5;
        m.descender = size / 5;
    }
    m.line_height = m.ascender + m.descender + std::clamp<int64_t>(e.line_gap, 0, size);
    const int64_t thin = std::max<int64_t>(64, size / 16);
    hb_position_t v = 0;
    m.underline_offset = hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_UNDERLINE_OFFSET, &v)
                             ? -int64_t{v}
                             : size / 10;
    m.underline_size =
        hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_UNDERLINE_SIZE, &v) ? int64_t{v} : thin;
    m.strike_offset = hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_STRIKEOUT_OFFSET, &v)
                          ? int64_t{v}
                          : size * 3 / 10;
    m.strike_size =
        hb_ot_metrics_get_position(font, HB_OT_METRICS_TAG_STRIKEOUT_SIZE, &v) ? int64_t{v} : thin;
    m.underline_offset = std::clamp<int64_t>(m.underline_offset, 0, size / 2);
    m.strike_offset = std::clamp<int64_t>(m.strike_offset, 0, size);
    m.underline_size = std::clamp<int64_t>(m.underline_size, 64, std::max<int64_t>(64, size / 4));
    m.strike_size = std::clamp<int64_t>(m.strike_size, 64, std::max<int64_t>(64, size / 4));
    return m;
}

// Coverage of two shapes over one pixel, as if they were independent: never past 255,
// and a glyph over empty mask keeps its own coverage.
uint8_t combine(uint8_t a, uint8_t b) {
    return static_cast<uint8_t>(a + b - (a * b + 127) / 255);
}

// The mask pixels of rows [top, top + rows) and columns [left, left + width), in box
// pixels, set to full coverage (underline, strike-through).
void fill_rule(CoverageMask& mask, const TextLayoutRequest& rq, int64_t left, int64_t width,
               int64_t top, int64_t rows) {
    const int64_t x0 = std::max<int64_t>(left - rq.mask_left, 0);
    const int64_t x1 = std::min<int64_t>(left + width - rq.mask_left, mask.width);
    const int64_t y0 = std::max<int64_t>(top - rq.mask_top, 0);
    const int64_t y1 = std::min<int64_t>(top + rows - rq.mask_top, mask.height);
    for (int64_t y = y0; y < y1; ++y)
        for (int64_t x = x0; x < x1; ++x)
            mask.alpha[static_cast<std::size_t>(y * mask.width + x)] = 255;
}

} // namespace

struct TextEngine::Faces {
    struct Open {
        const uint8_t* data;
        std::size_t size;
        int32_t index;
        FT_Face ft;
        hb_face_t* hb;
    };
    FT_Library library = nullptr;
    std::vector<Open> open;

    ~Faces() {
        for (Open& o : open) {
            if (o.hb) hb_face_destroy(o.hb);
            if (o.ft) FT_Done_Face(o.ft);
        }
        if (library) FT_Done_FreeType(library);
    }

    // Null when the bytes are no scalable face; each face is opened once per engine.
    const Open* face(std::span<const uint8_t> font, int32_t index) {
        for (const Open& o : open)
            if (o.data == font.data() && o.size == font.size() && o.index == index)
                return o.ft ? &o : nullptr;
        Open o{font.data(), font.size(), index, nullptr, nullptr};
        if (library != nullptr && !font.empty() && index >= 0 && index < 0x10000 &&
            FT_New_Memory_Face(library, font.data(), static_cast<FT_Long>(font.size()), index,
                               &o.ft) == 0) {
            if (!FT_IS_SCALABLE(o.ft) || o.ft->num_glyphs <= 0 || o.ft->units_per_EM == 0) {
                FT_Done_Face(o.ft);
                o.ft = nullptr;
            }
        } else {
            o.ft = nullptr;
        }
        if (o.ft) {
            // HarfBuzz reads the same bytes; they outlive the engine's use of them.
            hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font.data()),
                                             static_cast<unsigned>(font.size()),
                                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
            o.hb = hb_face_create(blob, static_cast<unsigned>(index));
            hb_blob_destroy(blob);
        }
        open.push_back(o);
        return open.back().ft ? &open.back() : nullptr;
    }
};

TextEngine::TextEngine()
    : faces_(std::make_unique<Faces>()), cache_(std::make_unique<GlyphCache>()) {
    if (FT_Init_FreeType(&faces_->library) != 0) faces_->library = nullptr;
}

namespace {

// Breaks one paragraph's glyphs into lines; each line's glyph range goes to ranges.
struct GlyphRange {
    std::size_t begin, end; // glyphs
    bool wrapped;           // ended by wrapping, not by the paragraph's end
};

void break_paragraph(const std::vector<ShapedGlyph>& g, std::span<const char32_t> text,
                     int64_t width, bool keep_lines, std::vector<GlyphRange>& out) {
    const std::size_t n = g.size();
    if (n == 0) {
        out.push_back({0, 0, false});
        return;
    }
    auto space = [&](std::size_t i) { return is_space(text[g[i].cluster]); };
    std::size_t start = 0;
    while (start < n) {
        int64_t pen = 0;
        std::size_t last_space = n; // none yet
        std::size_t end = n, next = n;
        bool wrapped = false;
        for (std::size_t i = start; i < n; ++i) {
            if (!keep_lines && !space(i) && i > start && pen + g[i].advance > width) {
                wrapped = true;
                if (last_space != n) {
                    end = last_space;
                    next = last_space + 1;
                } else {
                    // A word longer than the line: broken between characters, never
                    // inside a cluster (a base and its marks stay together).
                    end = i;
                    while (end > start && g[end].cluster == g[end - 1].cluster)
                        --end;
                    if (end == start) {
                        end = i;
                        while (end < n && g[end].cluster == g[start].cluster)
                            ++end;
                    }
                    next = end;
                }
                break;
            }
            if (space(i)) last_space = i;
            pen += g[i].advance;
        }
        while (end > start && space(end - 1))
            --end;
        while (next < n && space(next))
            ++next;
        out.push_back({start, end, wrapped});
        start = next;
    }
}

void shape_paragraph(hb_font_t* font, hb_buffer_t* buffer, std::span<const char32_t> text,
                     uint32_t begin, uint32_t end, int64_t bold_extra,
                     std::vector<ShapedGlyph>& out) {
    out.clear();
    if (begin == end) return;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()),
                        static_cast<int>(text.size()), begin, static_cast<int>(end - begin));
    // Left to right: right-to-left paragraphs are not laid out yet.
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
    out.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        int64_t advance = clamp_step(pos[i].x_advance);
        if (advance > 0) advance += bold_extra;
        out.push_back({info[i].codepoint, std::min<uint32_t>(info[i].cluster, end - 1), advance,
                       clamp_step(pos[i].x_offset), clamp_step(pos[i].y_offset)});
    }
}

// One glyph drawn at a quarter-pixel phase: its coverage and where it sits against the
// whole pixel of its origin.
struct GlyphImage {
    bool drawn = false;   // false: no outline, or FreeType refused it
    bool refused = false; // an outline past MAX_GLYPH_SIDE
    int32_t left = 0;     // columns right of the origin's pixel
    int32_t top = 0;      // rows above it
    int32_t width = 0;
    int32_t rows = 0;
    std::vector<uint8_t> coverage;
};

GlyphImage render_glyph(FT_Face face, const TextLayoutRequest& rq, uint32_t id, int32_t phase_x,
                        int32_t phase_y, int64_t bold_strength) {
    GlyphImage g;
    if (FT_Load_Glyph(face, id, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return g;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return g;
    FT_Outline* outline = &slot->outline;
    if (rq.embolden)
        FT_Outline_EmboldenXY(outline, static_cast<FT_Pos>(bold_strength),
                              static_cast<FT_Pos>(bold_strength));
    if (rq.slant) {
        FT_Matrix shear{0x10000, SLANT, 0, 0x10000};
        FT_Outline_Transform(outline, &shear);
    }
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    if ((box.xMax - box.xMin) / 64 > MAX_GLYPH_SIDE ||
        (box.yMax - box.yMin) / 64 > MAX_GLYPH_SIDE) {
        g.refused = true;
        return g;
    }
    // The phase moves the outline; whole pixels place the coverage.
    FT_Outline_Translate(outline, phase_x, -phase_y);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
    g.drawn = true;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int32_t>(bm.width);
    g.rows = static_cast<int32_t>(bm.rows);
    g.coverage.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.rows));
    for (int32_t r = 0; r < g.rows && bm.buffer != nullptr; ++r)
        std::memcpy(g.coverage.data() + static_cast<std::size_t>(r) * g.width,
                    bm.buffer + static_cast<std::ptrdiff_t>(r) * bm.pitch,
                    static_cast<std::size_t>(g.width));
    return g;
}

void blit_glyph(const GlyphImage& g, int64_t bx, int64_t by, CoverageMask& mask) {
    for (int64_t r = std::max<int64_t>(0, -by); r < g.rows && by + r < mask.height; ++r) {
        const uint8_t* src = g.coverage.data() + r * g.width;
        uint8_t* dst = mask.alpha.data() + (by + r) * mask.width;
        for (int64_t c = std::max<int64_t>(0, -bx); c < g.width && bx + c < mask.width; ++c) {
            if (src[c] != 0) dst[bx + c] = combine(dst[bx + c], src[c]);
        }
    }
}

// A pen position in 26.6 as a whole pixel and a quarter-pixel phase (in 26.6): glyphs
// repeat, so each is drawn once per phase, and a quarter pixel is finer than the
// sheet shows.
void split_position(int64_t v, int64_t& whole, int32_t& phase) {
    whole = v >> 6;
    int32_t q = static_cast<int32_t>(((v & 63) + 8) >> 4);
    if (q == 4) ++whole, q = 0;
    phase = q * 16;
}

} // namespace

// Glyph images by face, size, style, glyph and phase, kept while the engine lives up to
// GLYPH_CACHE_BYTES; past that they are drawn each time.
struct TextEngine::GlyphCache {
    static constexpr std::size_t GLYPH_CACHE_BYTES = std::size_t{16} << 20;
    std::map<std::tuple<const void*, int32_t, uint32_t, uint32_t>, GlyphImage> images;
    std::size_t bytes = 0;
};

namespace {

// Draws one glyph at (x, y) 26.6 in box coordinates (y down, on the baseline).
void draw_glyph(FT_Face face, TextEngine::GlyphCache& cache, const TextLayoutRequest& rq,
                const ShapedGlyph& glyph, int64_t x, int64_t y, int64_t bold_strength,
                CoverageMask& mask, TextLayout& out) {
    int64_t ix = 0, iy = 0;
    int32_t px = 0, py = 0;
    split_position(x, ix, px);
    split_position(y, iy, py);
    const uint32_t variant = static_cast<uint32_t>(px << 8 | py << 1) |
                             (rq.embolden ? 1u << 16 : 0u) | (rq.slant ? 1u << 17 : 0u);
    const auto key = std::make_tuple(static_cast<const void*>(face), rq.size, glyph.id, variant);
    const GlyphImage* g = nullptr;
    GlyphImage uncached;
    if (const auto it = cache.images.find(key); it != cache.images.end()) {
        g = &it->second;
    } else {
        uncached = render_glyph(face, rq, glyph.id, px, py, bold_strength);
        if (cache.bytes + uncached.coverage.size() <= TextEngine::GlyphCache::GLYPH_CACHE_BYTES) {
            cache.bytes += uncached.coverage.size();
            g = &cache.images.emplace(key, std::move(uncached)).first->second;
        } else {
            g = &uncached;
        }
    }
    if (g->refused) ++out.glyphs_refused;
    if (!g->drawn) return;
    blit_glyph(*g, ix + g->left - rq.mask_left, iy - g->top - rq.mask_top, mask);
    ++out.glyphs_drawn;
}

} // namespace

bool TextEngine::lay_out(const TextLayoutRequest& rq, int32_t& glyph_budget, TextLayout& out) {
    out = TextLayout{};
    out.mask.width = std::max(rq.mask_width, 0);
    out.mask.height = std::max(rq.mask_height, 0);
    out.mask.alpha.assign(static_cast<std::size_t>(out.mask.width) * out.mask.height, 0);
    const Faces::Open* face = faces_->face(rq.font, rq.face_index);
    if (face == nullptr) return false;
    const int32_t size = std::clamp(rq.size, MIN_TEXT_SIZE, MAX_TEXT_SIZE);
    if (FT_Set_Char_Size(face->ft, 0, size, 72, 72) != 0) return false;

    hb_font_t* font = hb_font_create(face->hb);
    hb_font_set_scale(font, size, size);
    hb_buffer_t* buffer = hb_buffer_create();
    const Metrics m = metrics_of(font, size);
    // FreeType's own emboldening strength: a 24th of the em, added to each advance.
    const int64_t bold = rq.embolden ? size / 24 : 0;

    const std::span<const char32_t> text = rq.text;
    const int64_t box_w = int64_t{std::max(rq.box_width, 0)} * 64;
    const int64_t box_h = int64_t{std::max(rq.box_height, 0)} * 64;
    std::vector<ShapedGlyph> glyphs;
    std::vector<GlyphRange> ranges;
    int64_t line_top = 0; // 26.6, the top of the next line
    const auto n = static_cast<uint32_t>(text.size());
    uint32_t begin = 0;
    // A text's last line end closes its last line; it opens no empty one.
    while (begin < n || begin == 0) {
        uint32_t end = begin;
        while (end < n && !is_line_end(text[end]))
            ++end;
        shape_paragraph(font, buffer, text, begin, end, bold, glyphs);
        ranges.clear();
        break_paragraph(glyphs, text, box_w, rq.style.keep_lines, ranges);
        for (const GlyphRange& r : ranges) {
            LaidOutLine line;
            line.first = r.begin < glyphs.size() ? glyphs[r.begin].cluster : end;
            line.end = r.end < glyphs.size() ? glyphs[r.end].cluster : end;
            int64_t width = 0;
            int32_t spaces = 0;
            for (std::size_t i = r.begin; i < r.end; ++i) {
                width += glyphs[i].advance;
                if (is_space(text[glyphs[i].cluster])) ++spaces;
            }
            int64_t left = 0, extra = 0;
            switch (rq.style.align) {
            case TextAlign::left:
                break;
            case TextAlign::center:
                left = (box_w - width) / 2;
                break;
            case TextAlign::right:
                left = box_w - width;
                break;
            case TextAlign::justify:
                // Every line but a paragraph's last stretches to both edges.
                if (r.wrapped && spaces > 0 && width < box_w) extra = box_w - width;
                break;
            }
            const int64_t baseline = line_top + m.ascender;
            line.left = static_cast<int32_t>(std::clamp<int64_t>(left, INT32_MIN, INT32_MAX));
            line.width = static_cast<int32_t>(std::clamp<int64_t>(width + extra, 0, INT32_MAX));
            line.baseline = static_cast<int32_t>(std::min<int64_t>(baseline, INT32_MAX));
            line.fits = baseline + m.descender <= box_h;
            if (!line.fits) ++out.lines_lost;
            // Lines that begin below the box are counted, not drawn.
            if (line_top < box_h) {
                int64_t pen = left;
                int32_t space_k = 0;
                for (std::size_t i = r.begin; i < r.end; ++i) {
                    const ShapedGlyph& g = glyphs[i];
                    if (glyph_budget <= 0) {
                        out.budget_reached = true;
                        break;
                    }
                    const int64_t x = pen + g.x_offset, y = baseline - g.y_offset;
                    if (!is_space(text[g.cluster])) {
                        const int32_t before = out.glyphs_drawn;
                        draw_glyph(face->ft, *cache_, rq, g, x, y, bold, out.mask, out);
                        glyph_budget -= out.glyphs_drawn - before;
                    }
                    pen += g.advance;
                    if (extra > 0 && is_space(text[g.cluster])) {
                        // The stretch shared among the spaces, the remainder spread.
                        pen += extra * (space_k + 1) / spaces - extra * space_k / spaces;
                        ++space_k;
                    }
                }
                const int64_t px_left = round_pixels(left);
                const int64_t px_width = round_pixels(left + width + extra) - px_left;
                if (rq.style.underline) {
                    const int64_t top =
                        round_pixels(baseline + m.underline_offset - m.underline_size / 2);
                    fill_rule(out.mask, rq, px_left, px_width, top,
                              std::max<int64_t>(1, round_pixels(m.underline_size)));
                }
                if (rq.style.strike) {
                    const int64_t top =
                        round_pixels(baseline - m.strike_offset - m.strike_size / 2);
                    fill_rule(out.mask, rq, px_left, px_width, top,
                              std::max<int64_t>(1, round_pixels(m.strike_size)));
                }
            }
            out.lines.push_back(line);
            line_top += m.line_height;
        }
        // CR LF is one line end.
        if (end < n && text[end] == U'\r' && end + 1 < n && text[end + 1] == U'\n') ++end;
        begin = end + 1;
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    return true;
}

TextEngine::~TextEngine() = default;

} // namespace zembrik
