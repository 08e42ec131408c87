#pragma once
// A page holds more boxes and images than its composition draws (MAX_DRAW_LIST entries,
// MAX_IMAGE_SURFACES of them images): the author hears which element is the first left
// out, on every page where that happens.
#include "content/diagnostics.h"
#include "content/publication.h"

namespace zembrik {

void report_undrawn_elements(const Publication& pub, DiagnosticSink& sink);

} // namespace zembrik
