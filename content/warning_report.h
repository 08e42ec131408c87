#pragma once
// Authoring warnings as people read them: "FILE:LINE:COLUMN: warning: TEXT", one a line,
// in text order. zembrik-inspect and the viewer print the same lines.
#include "content/diagnostics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik {

struct LineColumn {
    uint32_t line;   // from 1
    uint32_t column; // from 1, in bytes
};

LineColumn line_column(std::string_view text, uint32_t offset);

struct CollectedWarning {
    uint32_t offset; // into the publication text
    std::string message;
};

class CollectingSink final : public DiagnosticSink {
  public:
    void warning(uint32_t offset, std::string_view message) override {
        warnings.push_back({offset, std::string(message)});
    }
    std::vector<CollectedWarning> warnings;
};

// Every warning as one line ending in '\n', sorted by offset (ties keep their order).
// Messages quote the mark-up, which may hold any byte: control bytes become '?'.
std::string warning_lines(std::string_view file_name, std::string_view text,
                          std::vector<CollectedWarning> warnings);

} // namespace zembrik
