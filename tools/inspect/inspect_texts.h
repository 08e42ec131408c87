#pragma once
// The texts of a publication as the viewer lays them out: per TEXT its page, decoded
// text, the face it is drawn in, its size and its lines.
#include "content/diagnostics.h"
#include "content/publication.h"
#include "render/font_library.h"

#include <string>

namespace zembrik {

// A JSON array, one object per TEXT on pages 1..65535 in page order; the sink hears the
// layout's warnings (fonts, encodings, overflow).
std::string texts_json(const Publication& pub, FontLibrary& fonts, DiagnosticSink& sink);

} // namespace zembrik
