#pragma once
// The faces an author's page names. A FONT's face field that ends in .ttf, .otf, .ttc or
// .otc is a font file beside the page; any other is a family, looked up first among the
// files beside the page named after it (Family.ttf, Family-Bold.ttf, ...), then among the
// carried faces. A family or file not found falls back, with the caller's warning, to
// the carried default.
#include "content/file_access.h"
#include "render/font_library.h"

#include <deque>
#include <string>
#include <vector>

namespace zembrik {

// The limits a page's fonts and texts keep, as --help states them.
std::string text_limits_help();

class AuthorFonts final : public FontLibrary {
  public:
    // carried answers family names and the default; the references outlive this.
    AuthorFonts(std::string folder, FileAccess& files, FontLibrary& carried);

    FontFind find_face(std::string_view name, bool bold, bool italic, FontFace& out) override;

    // Every font file looked for so far, found or not, with the stamp it had when it
    // was read: what a reload watches (a font saved beside the page shows at once).
    std::vector<StampedPath> files_read() const;

  private:
    struct Entry {
        std::string path;
        FileStamp stamp;
        bool read = false;
        std::vector<uint8_t> bytes;
    };
    const Entry& entry_for(const std::string& path);

    std::string folder_;
    FileAccess& files_;
    FontLibrary& carried_;
    std::deque<Entry> entries_; // stays in place as it grows: faces point into it
};

} // namespace zembrik
