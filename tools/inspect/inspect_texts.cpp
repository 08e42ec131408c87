/*
 * Lays out the texts of a publication page by page and describes each resulting block as a JSON
 * object. texts_json first collects the pages that hold texts, then has lay_out_page_texts fill
 * one PageTexts for each page and prints its blocks. Warnings from the layout go to the caller's
 * sink and not into the JSON.
 */
#include "tools/inspect/inspect_texts.h"

#include "render/page_texts.h"
#include "render/text_decode.h"

#include <cstdio>
#include <set>

namespace zembrik {
namespace {

// UTF-8 passes through; quotes, backslashes and control characters are escaped.
std::string utf8_json(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            // Bytes from 0x80 up miss this branch and are copied unchanged, which keeps multi-byte
            // characters whole.
            out += c;
        } else if (b < 0x20 || b == 0x7F) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", b);
            out += esc;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Converts 64ths of a pixel to pixels with four significant digits: 800 gives 12.5 and 768 gives
// 12.
std::string pixels(int32_t v26) {
    char s[32];
    std::snprintf(s, sizeof s, "%.4g", v26 / 64.0);
    return s;
}

} // namespace

std::string texts_json(const Publication& pub, FontLibrary& fonts, DiagnosticSink& sink) {
    // The set drops repeated page numbers and sorts them, so a page is laid out once and the
    // output runs in page order.
    std::set<uint16_t> pages;
    const ElementTable& texts = pub.table(TEXT_TABLE);
    for (uint32_t i = 0; i < texts.count; ++i)
        pages.insert(texts.record<TextRecord>(i).page);
    std::string out = "[";
    // Kept across pages, so the comma also falls between the last block of one page and the first
    // of the next.
    bool first = true;
    PageTexts laid_out;
    for (const uint16_t page : pages) {
        lay_out_page_texts(pub, page, fonts, &sink, laid_out);
        for (const TextBlock& b : laid_out.blocks) {
            out += first ? "" : ", ";
            first = false;
            out += "{\"page\": " + std::to_string(page) +
                   ", \"element\": " + std::to_string(b.element) +
                   ", \"text\": " + utf8_json(encode_utf8(b.text)) + ", \"encoding\": \"" +
                   (b.invalid_utf8 ? "windows-1252" : "utf-8") +
                   "\", \"face\": " + utf8_json(b.face_source) + ", \"size\": " + pixels(b.size) +
                   ", \"rect\": [" + std::to_string(b.rect.left) + ", " +
                   std::to_string(b.rect.top) + ", " + std::to_string(b.rect.width()) + ", " +
                   std::to_string(b.rect.height()) + "], \"lines\": [";
            for (std::size_t k = 0; k < b.layout.lines.size(); ++k) {
                // first and end index the decoded characters, with end exclusive: 5 and 9 cover
                // four characters. An end below first would wrap the unsigned length.
                const LaidOutLine& line = b.layout.lines[k];
                const std::span<const char32_t> chars(b.text.data() + line.first,
                                                      line.end - line.first);
                out += (k ? ", " : "") + utf8_json(encode_utf8(chars));
            }
            out += "], \"lines_lost\": " + std::to_string(b.layout.lines_lost) +
                   ", \"glyphs\": " + std::to_string(b.layout.glyphs_drawn) + "}";
        }
    }
    return out + "]";
}

} // namespace zembrik
