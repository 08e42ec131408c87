#pragma once
// Font faces by name, as the text layout asks for them: a FONT's face field (a file
// beside the page or a family name) and the style a TEXT wants. The bytes are untrusted
// when they come from a file; the layout checks them.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace zembrik {

// A font file larger than this is refused before it is read: the largest faces in
// common use (CJK collections) are about 20 MiB.
constexpr uint64_t MAX_FONT_FILE_BYTES = uint64_t{32} << 20;

enum class FontFind {
    found,
    not_found,  // no file and no family of that name
    unreadable, // a file of that name that could not be read, or larger than the limit
};

struct FontFace {
    std::span<const uint8_t> bytes; // stays valid while the library lives
    int32_t face_index = 0;         // within a collection
    std::string source;             // the file it came from, or "carried:<face>"
    bool bold = false;              // the face itself is bold: no emboldening
    bool italic = false;            // the face itself slants: no synthetic slant
};

class FontLibrary {
  public:
    // name is a FONT's face field; empty asks for the default face.
    virtual FontFind find_face(std::string_view name, bool bold, bool italic, FontFace& out) = 0;

  protected:
    ~FontLibrary() = default;
};

} // namespace zembrik
