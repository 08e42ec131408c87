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

// Line and column of any offset into one text, after one pass over it: each look-up is
// a binary search over the line starts, so many warnings on a long text stay linear.
// An offset past the end counts as the end.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    LineColumn at(uint32_t offset) const;

  private:
    std::vector<uint32_t> line_starts_; // offset of each line's first byte; [0] is 0
    uint32_t size_;
};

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
