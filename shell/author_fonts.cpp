/*
 * Finds the font for a page's face name, as a file beside the page or through the carried library.
 * Each path tried becomes one entry holding its stamp and, if readable, its bytes; later lookups
 * reuse it, and the faces handed out refer to those bytes. The same entries give the reload its
 * watch list, so ask for that after the page's texts have looked up their fonts.
 */
#include "shell/author_fonts.h"

#include "render/page_texts.h"
#include "render/text_layout.h"
#include "shell/page_file.h"

#include <new>

namespace zembrik {
namespace {

// Ignores ASCII case in s only; tail must already be lower case.
bool ends_with_letters(std::string_view s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

bool is_font_file_name(std::string_view name) {
    for (const char* ext : {".ttf", ".otf", ".ttc", ".otc"})
        if (ends_with_letters(name, ext)) return true;
    return false;
}

} // namespace

std::string text_limits_help() {
    // The shift by 20 turns bytes into MiB; text sizes are kept in 64ths of a page pixel.
    return "Texts: a font file holds at most " + std::to_string(MAX_FONT_FILE_BYTES >> 20) +
           " MiB; a FONT size is 1 to " + std::to_string(MAX_TEXT_SIZE / 64) +
           " page pixels; a page draws at most " + std::to_string(MAX_PAGE_GLYPHS) +
           " glyphs, in rectangles of at most " + std::to_string(MAX_PAGE_TEXT_PIXELS) +
           " pixels together. Past a limit the page still draws, with a warning.";
}

AuthorFonts::AuthorFonts(std::string folder, FileAccess& files, FontLibrary& carried)
    : folder_(std::move(folder)), files_(files), carried_(carried) {}

const AuthorFonts::Entry& AuthorFonts::entry_for(const std::string& path) {
    for (const Entry& e : entries_)
        if (e.path == path) return e;
    Entry& e = entries_.emplace_back();
    e.path = path;
    // The stamp is taken before the bytes, so a save in between leaves an older stamp here and the
    // watch can notice it.
    e.stamp = files_.file_stamp(e.path.c_str());
    // A missing or oversized file is kept as an entry too, with read false, so it is watched and
    // not tried again.
    if (!e.stamp.exists || e.stamp.size > MAX_FONT_FILE_BYTES) return e;
    // Within the limit a 32-bit program can still run short of memory: that face is
    // refused, the page goes on.
    try {
        e.read = files_.read_file(e.path.c_str(), MAX_FONT_FILE_BYTES, e.bytes);
    } catch (const std::bad_alloc&) {
        e.bytes = {};
        e.read = false;
    }
    return e;
}

FontFind AuthorFonts::find_face(std::string_view name, bool bold, bool italic, FontFace& out) {
    if (name.empty()) return carried_.find_face(name, bold, italic, out);
    if (is_font_file_name(name)) {
        std::string path;
        if (!picture_path(folder_, name, path)) return FontFind::not_found;
        const Entry& e = entry_for(path);
        if (!e.stamp.exists) return FontFind::not_found;
        if (!e.read) return FontFind::unreadable;
        out = FontFace{e.bytes, 0, e.path, false, false};
        return FontFind::found;
    }
    // A family: the styled file beside the page first, then the plain one.
    const std::string family(name);
    struct Candidate {
        const char* suffix;
        bool bold, italic;
    };
    const Candidate styled[] = {{"-BoldItalic", true, true},
                                {"-Bold", true, false},
                                {"-Italic", false, true},
                                {"", false, false}};
    for (const Candidate& c : styled) {
        // Skips files with a style that was not asked for. A bold request tries -Bold, then the
        // plain file; bold italic tries all four in order.
        if ((c.bold && !bold) || (c.italic && !italic)) continue;
        for (const char* ext : {".ttf", ".otf"}) {
            std::string path;
            if (!picture_path(folder_, family + c.suffix + ext, path)) continue;
            const Entry& e = entry_for(path);
            if (!e.stamp.exists) continue;
            // A file that exists but was not read ends the search; no plainer file or carried face
            // replaces it here.
            if (!e.read) return FontFind::unreadable;
            // The flags tell the style of the file found, not the one asked for: a plain file
            // answering a bold request says false.
            out = FontFace{e.bytes, 0, e.path, c.bold, c.italic};
            return FontFind::found;
        }
    }
    return carried_.find_face(name, bold, italic, out);
}

std::vector<StampedPath> AuthorFonts::files_read() const {
    std::vector<StampedPath> out;
    for (const Entry& e : entries_)
        out.push_back({e.path, e.stamp});
    return out;
}

} // namespace zembrik
