#pragma once
// The faces both programs carry: DejaVu Sans (the default), Serif and Sans Mono.
#include "render/font_library.h"

#include <span>

namespace zembrik {

struct CarriedFace {
    const char* family; // "DejaVu Sans"
    const char* file;   // "DejaVuSans.ttf"
    std::span<const uint8_t> bytes;
};

// Sans first: the default face.
std::span<const CarriedFace> carried_faces();

// The carried face a family name asks for, or null: the DejaVu names and the generic
// "sans-serif", "serif" and "monospace" (also "sans" and "mono"), in any case.
const CarriedFace* carried_face(std::string_view family);

// The carried faces as a library: an empty name gives the default.
class CarriedFonts final : public FontLibrary {
  public:
    FontFind find_face(std::string_view name, bool bold, bool italic, FontFace& out) override;
};

} // namespace zembrik
