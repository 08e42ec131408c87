#pragma once
// The JSON document that zembrik-inspect prints for a loaded publication.
#include "content/publication.h"
#include "content/warning_report.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zembrik {

// One JSON string literal; bytes outside printable ASCII become \u00XX.
std::string json_string(std::string_view bytes);

std::string publication_json(const Publication& pub);

} // namespace zembrik
