/*
 * Picks a face and size for the TEXT records of one page, lays them out and draws the resulting
 * blocks in two stages. create_text_blocks empties scene.texts, has lay_out_page_texts fill it in
 * table order, then gives each block its surface and sheet quad and asks for a fresh composition.
 * The ElementSpace::page pass of draw_text_blocks has to run before the overlay pass, because it
 * fills the surfaces that the overlay maps onto back_buffer. Trouble with a font, size or encoding
 * is reported to the sink and met with a fallback, while a text over the page's pixel allowance is
 * dropped.
 */
#include "render/page_texts.h"

#include "render/glyph_blend.h"
#include "render/quad_mapper.h"
#include "render/scene.h"
#include "render/surface_ops.h"
#include "render/text_decode.h"

#include <algorithm>
#include <optional>
#include <string>

namespace zembrik {

// Writes size only on success. A digit is needed before the point and, if there is a point, after
// it, so "", ".5", "13." and "13px" are all refused, as are signs and spaces.
bool parse_text_size(std::string_view field, int32_t& size) {
    int64_t whole = 0;
    std::size_t i = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        whole = whole * 10 + (field[i] - '0');
        if (whole > 1'000'000) return false; // far past any size; keeps the sum small
    }
    if (i == 0) return false;
    int64_t fraction = 0, scale = 1; // fraction / scale of a pixel
    if (i < field.size() && field[i] == '.') {
        ++i;
        const std::size_t digits = i;
        for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
            // Digits past the sixth are still checked but no longer counted, which keeps fraction
            // * 64 far inside 64 bits however long the field is.
            if (scale < 1'000'000) fraction = fraction * 10 + (field[i] - '0'), scale *= 10;
        }
        if (i == digits) return false;
    }
    if (i != field.size()) return false;
    // Adding scale / 2 rounds to the nearest 64th: "13.5" gives 832 + (320 + 5) / 10 = 864, and
    // "13.999" gives 832 + 64 = 896, exactly 14 pixels.
    const int64_t v = whole * 64 + (fraction * 64 + scale / 2) / scale;
    size = static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX));
    return true;
}

namespace {

// Shortens a field for a message: its first 64 bytes, then dots if more follow. Control bytes
// become '?', so a line break in the mark-up cannot split a warning.
std::string quoted(std::string_view s) {
    std::string q = "\"";
    for (const char c : s.substr(0, 64))
        q += (static_cast<unsigned char>(c) < 0x20 ? '?' : c);
    if (s.size() > 64) q += "...";
    return q + "\"";
}

std::string pixels_text(int32_t size26) {
    std::string s = std::to_string(size26 / 64);
    if (size26 % 64 != 0) s += "." + std::to_string((size26 % 64) * 100 / 64);
    return s;
}

// Searches in table order, so the first of several FONTs with the same key wins. index is written
// only on a match.
const FontRecord* find_font(const Publication& pub, std::string_view key, uint32_t& index) {
    const ElementTable& fonts = pub.table(FONT_TABLE);
    for (uint32_t i = 0; i < fonts.count; ++i) {
        const FontRecord& f = fonts.record<FontRecord>(i);
        if (pub.span(f.key, f.key_length) == key) {
            index = i;
            return &f;
        }
    }
    return nullptr;
}

// Warnings about a FONT are given once, however many TEXTs use it.
struct FontWarnings {
    std::vector<uint32_t> warned;
    bool first(uint32_t font) {
        if (std::find(warned.begin(), warned.end(), font) != warned.end()) return false;
        warned.push_back(font);
        return true;
    }
};

// Gives the sink position 0 when the record has no such field, instead of passing the NO_REF
// marker on as a position.
uint32_t at_or_zero(TextRef ref) {
    return ref == NO_REF ? 0 : ref;
}

// While found is false, face is empty and size is the default; lay_out_page_texts then fetches the
// default face itself.
struct Resolved {
    FontFace face;
    int32_t size = DEFAULT_TEXT_SIZE;
    bool found = false;
};

// The TEXT's FONT and face; on any failure the carried default at 16 pixels, with one
// warning at the TEXT or the FONT.
Resolved resolve_font(const Publication& pub, const TextRecord& t, const TextStyle& style,
                      FontLibrary& fonts, DiagnosticSink* sink, FontWarnings& warned) {
    Resolved r;
    const std::string_view key = pub.span(t.second_name, t.second_name_length);
    uint32_t index = 0;
    // An empty key is not searched for, so a TEXT without a FONT name cannot match a FONT whose
    // key is empty.
    const FontRecord* font = key.empty() ? nullptr : find_font(pub, key, index);
    if (font == nullptr) {
        if (sink)
            sink->warning(at_or_zero(t.second_name),
                          key.empty() ? "TEXT names no FONT; drawn in the default face at 16 "
                                        "pixels"
                                      : "TEXT names FONT " + quoted(key) +
                                            ", which no FONT has; drawn in the default face at "
                                            "16 pixels");
        return r;
    }
    const std::string_view face = pub.span(font->field_2, font->field_2_length);
    const std::string_view size = pub.span(font->field_3, font->field_3_length);
    // Asked once, ahead of both checks below, because first() also records the FONT: a second call
    // would return false and lose the face warning after a size warning.
    const bool first = warned.first(index);
    int32_t s = 0;
    // A bad size replaces only the size; the FONT's face is still looked up.
    if (!parse_text_size(size, s) || s < MIN_TEXT_SIZE) {
        if (sink && first)
            sink->warning(at_or_zero(font->field_3), "FONT size " + quoted(size) +
                                                         " is no size of at least 1 pixel; 16 "
                                                         "pixels used");
        s = DEFAULT_TEXT_SIZE;
    } else if (s > MAX_TEXT_SIZE) {
        if (sink && first)
            sink->warning(at_or_zero(font->field_3), "FONT size " + quoted(size) +
                                                         " is more than " +
                                                         pixels_text(MAX_TEXT_SIZE) + " pixels; " +
                                                         pixels_text(MAX_TEXT_SIZE) + " used");
        s = MAX_TEXT_SIZE;
    }
    const FontFind find = fonts.find_face(face, style.bold, style.italic, r.face);
    if (find != FontFind::found) {
        if (sink && first)
            sink->warning(at_or_zero(font->field_2),
                          find == FontFind::unreadable
                              ? "FONT face " + quoted(face) +
                                    " cannot be read (or is larger than " +
                                    std::to_string(MAX_FONT_FILE_BYTES >> 20) +
                                    " MiB); drawn in the default face at 16 pixels"
                              : "FONT face " + quoted(face) +
                                    " is no font file beside the page and no family known; "
                                    "drawn in the default face at 16 pixels");
        // Drops whatever the failed search may have written. r.size has not been assigned yet, so
        // a valid FONT size is given up together with the face, as the warning says.
        r.face = {};
        return r;
    }
    r.size = s;
    r.found = true;
    return r;
}

void warn(DiagnosticSink* sink, uint32_t at, const std::string& m) {
    if (sink) sink->warning(at, m);
}

} // namespace

void lay_out_page_texts(const Publication& pub, int32_t page, FontLibrary& fonts,
                        DiagnosticSink* sink, PageTexts& out) {
    out.blocks.clear();
    const ElementTable& texts = pub.table(TEXT_TABLE);
    const PageSize page_size{pub.header.page_width, pub.header.page_height, pub.header.half_width};
    std::optional<TextEngine> made; // FreeType starts only for a page with texts
    FontWarnings warned;
    int32_t glyph_budget = MAX_PAGE_GLYPHS;
    bool budget_warned = false;
    // Charged with the clipped area of each text in table order; a 600 x 450 text takes 270,000 of
    // the 2,160,000. A text that does not fit is not charged, so a later, smaller one may still be
    // drawn.
    int64_t pixels_left = MAX_PAGE_TEXT_PIXELS;
    for (uint32_t i = 0; i < texts.count; ++i) {
        const TextRecord& t = texts.record<TextRecord>(i);
        if (t.page != page) continue;
        // Warnings about the TEXT as a whole point at its FONT name, or at its body when it names
        // none.
        const uint32_t at = at_or_zero(t.second_name != NO_REF ? t.second_name : t.body);
        ViewState view; // page space needs no view
        WorldQuad box;
        place_element_rect(view, page_size, static_cast<int16_t>(t.x), static_cast<int16_t>(t.y),
                           static_cast<int16_t>(t.width), static_cast<int16_t>(t.height), box,
                           ElementSpace::page);
        // Corner 0 is the top left, 1 the top right and 3 the bottom left. bw and bh keep the full
        // size of the rectangle, while on_page is only the part inside page_surface.
        const int32_t bw = box.s[1].x - box.s[0].x, bh = box.s[3].y - box.s[0].y;
        const Rect on_page{std::max(box.s[0].x, 0), std::max(box.s[0].y, 0),
                           std::min(box.s[1].x, PAGE_SURFACE_WIDTH),
                           std::min(box.s[3].y, PAGE_SURFACE_HEIGHT)};
        // Comes before the allowance and the font search, so a text wholly off the page costs
        // nothing and gives no warning. It also keeps area above zero.
        if (bw <= 0 || bh <= 0 || on_page.empty()) continue; // nothing of it on the page
        const int64_t area = int64_t{on_page.width()} * on_page.height();
        if (area > pixels_left) {
            warn(sink, at,
                 "TEXT needs more than is left of the page's " +
                     std::to_string(MAX_PAGE_TEXT_PIXELS) + " text pixels; not drawn");
            continue;
        }
        pixels_left -= area;

        if (!made) made.emplace();
        TextEngine& engine = *made;
        TextBlock b;
        b.element = i;
        b.rect = on_page;
        b.style = text_style(t.style);
        b.colour = colorref_to_pixel(t.colour_1);
        b.background = t.colour_2;
        const std::string_view bytes = pub.span(t.body, t.body_length);
        b.invalid_utf8 = decode_text(bytes, b.text) == TextEncoding::windows_1252;
        if (b.invalid_utf8)
            warn(sink, at_or_zero(t.body), "STRING is not valid UTF-8; read as Windows-1252");

        Resolved r = resolve_font(pub, t, b.style, fonts, sink, warned);
        TextLayoutRequest rq;
        rq.text = b.text;
        rq.style = b.style;
        // Layout gets the full box, so clipping at the page edge does not change how the text is
        // arranged; the mask covers only the visible part. A box from x = -20 to 100 gives
        // box_width 120, mask_left 20 and mask_width 100.
        rq.box_width = bw;
        rq.box_height = bh;
        rq.mask_left = on_page.left - box.s[0].x;
        rq.mask_top = on_page.top - box.s[0].y;
        rq.mask_width = on_page.width();
        rq.mask_height = on_page.height();
        bool laid_out = false;
        if (r.found) {
            rq.font = r.face.bytes;
            rq.face_index = r.face.face_index;
            rq.size = r.size;
            // Bold and italic are imitated only where the style asks for them and the face found
            // does not have them already; otherwise a bold face would be thickened twice.
            rq.embolden = b.style.bold && !r.face.bold;
            rq.slant = b.style.italic && !r.face.italic;
            laid_out = engine.lay_out(rq, glyph_budget, b.layout);
            if (!laid_out) {
                // resolve_font does not return the record, so the FONT is looked up again to place
                // the warning at its face field.
                uint32_t index = 0;
                const FontRecord* f =
                    find_font(pub, pub.span(t.second_name, t.second_name_length), index);
                warn(sink, f ? at_or_zero(f->field_2) : at,
                     "font file " + quoted(r.face.source) +
                         " is no font FreeType can read; drawn in the default face at 16 "
                         "pixels");
            }
        }
        // Reached when no FONT or face was resolved, and also when the engine could not use the
        // face found. The box and mask in rq still hold; only the font fields are set anew, with
        // the emboldening and slant worked out again for this face.
        if (!laid_out) {
            FontFace face;
            if (fonts.find_face({}, b.style.bold, b.style.italic, face) == FontFind::found) {
                r.face = face;
                rq.font = face.bytes;
                rq.face_index = face.face_index;
                rq.size = DEFAULT_TEXT_SIZE;
                rq.embolden = b.style.bold && !face.bold;
                rq.slant = b.style.italic && !face.italic;
                laid_out = engine.lay_out(rq, glyph_budget, b.layout);
            }
            r.size = DEFAULT_TEXT_SIZE;
        }
        // Empty when even the default face could not be laid out. The block is kept all the same,
        // so its background is still painted.
        b.face_source = laid_out ? r.face.source : std::string{};
        b.size = r.size;
        if (b.layout.lines_lost > 0)
            warn(sink, at,
                 "TEXT overflows its rectangle: " + std::to_string(b.layout.lines_lost) + " of " +
                     std::to_string(b.layout.lines.size()) + " lines do not fit");
        if (b.layout.glyphs_refused > 0)
            warn(sink, at,
                 "TEXT: " + std::to_string(b.layout.glyphs_refused) + " glyphs larger than " +
                     std::to_string(MAX_GLYPH_SIDE) + " pixels left out");
        if (b.layout.budget_reached && !budget_warned) {
            budget_warned = true;
            warn(sink, at,
                 "the page's texts have more than " + std::to_string(MAX_PAGE_GLYPHS) +
                     " glyphs; the rest are not drawn");
        }
        out.blocks.push_back(std::move(b));
    }
}

void create_text_blocks(Scene& scene, FontLibrary& fonts, DiagnosticSink* sink) {
    // Old blocks go first, so a reload does not mix them with the new ones.
    release_text_blocks(scene);
    lay_out_page_texts(scene.publication(), scene.page, fonts, sink, scene.texts);
    const PageSize page = scene.page_size();
    for (TextBlock& b : scene.texts.blocks) {
        create_surface(b.surface, b.rect.width(), b.rect.height());
        // The rectangle's world corners, from the page pixels the layout used.
        const double ox = page.half_width, oy = page.height >> 1;
        // World coordinates have their origin at the middle of the page: with half_width 300 and
        // height 450, page pixel (100, 25) becomes (-200, -200).
        const double l = b.rect.left - ox, r = b.rect.right - ox;
        const double t = b.rect.top - oy, bo = b.rect.bottom - oy;
        // The order matters to map_textured_quad, which steps its left edge from corner 0 to
        // corner 3 and its right edge from corner 1 to corner 2.
        b.quad.corner[0] = {l, t, 0.0};
        b.quad.corner[1] = {r, t, 0.0};
        b.quad.corner[2] = {r, bo, 0.0};
        b.quad.corner[3] = {l, bo, 0.0};
    }
    // The new surfaces hold no page pixels yet. This makes the next compose_page repaint
    // page_surface, and with it the page pass below that fills them.
    scene.composition.first_composition = true;
}

void draw_text_blocks(Scene& scene, ElementSpace space) {
    for (TextBlock& b : scene.texts.blocks) {
        if (space == ElementSpace::page) {
            if (b.style.background)
                fill_solid_rect(scene.page_surface, b.rect.left, b.rect.top, b.rect.width(),
                                b.rect.height(), b.background);
            blend_coverage(scene.page_surface, b.rect.left, b.rect.top, b.layout.mask, b.colour);
            // Taken after the blend, so the copy holds paper, boxes and pictures as well as the
            // text, and the overlay can map it without blending. Where texts overlap, a later
            // block's copy includes the earlier text and is also mapped after it.
            block_copy(b.surface, 0, 0, b.rect.width(), b.rect.height(), scene.page_surface,
                       b.rect.left, b.rect.top);
        } else {
            project_quad(scene.view, b.quad);
            // Rectangles under 3 pixels high show nothing here, since map_textured_quad needs at
            // least 3 source rows.
            map_textured_quad(scene.view, scene.raster, scene.back_buffer, source_image(b.surface),
                              b.quad);
        }
    }
}

void release_text_blocks(Scene& scene) {
    // Each block holds its own surface, so clearing the list drops both; draw_text_blocks then
    // does nothing until the blocks are created again.
    scene.texts.blocks.clear();
}

} // namespace zembrik
