#pragma once
// Authoring diagnostics: the loader tells a sink where the mark-up strays from the
// format (offset into the text and a short message). The load result never depends
// on whether a sink listens.
#include <cstdint>
#include <string_view>

namespace zembrik {

class DiagnosticSink {
  public:
    virtual void warning(uint32_t offset, std::string_view message) = 0;

  protected:
    ~DiagnosticSink() = default;
};

} // namespace zembrik
