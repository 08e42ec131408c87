#pragma once
// The JSON document that zembrik-inspect prints for a loaded publication.
#include "content/publication.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembrik {

// One JSON string literal; bytes outside printable ASCII become \u00XX.
std::string json_string(std::string_view bytes);

std::string publication_json(const Publication& pub);

struct LineColumn {
    uint32_t line;   // from 1
    uint32_t column; // from 1, in bytes
};

LineColumn line_column(std::string_view text, uint32_t offset);

} // namespace zembrik
