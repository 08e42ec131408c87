#pragma once
// Sets the header from the pairs of the tag index, in text order.
#include "content/publication.h"

namespace zembrik {

// Every value search stays inside its pair. A value that finds no end there, a SIZE
// without "," or with nothing after it, and an empty colour leave their settings as
// they were: nothing meaningful could be read from them.
void apply_header_pairs(Publication& pub, DiagnosticSink* sink);

} // namespace zembrik
