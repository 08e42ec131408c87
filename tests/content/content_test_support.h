/*
 * Turns literal text into a loaded Publication on the heap and, when a test passes a
 * RecordingSink, keeps each warning with its offset for later checks.
 */
#pragma once
// Loading small mark-up texts in tests.
#include "content/publication.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik::test {

// The span only borrows the text's memory, so it must not outlive it.
inline std::span<const uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Publications are large; keep them off the stack.
inline std::unique_ptr<Publication> load(std::string_view text, DiagnosticSink* sink = nullptr) {
    auto pub = std::make_unique<Publication>();
    load_publication(*pub, bytes_of(text), sink);
    return pub;
}

struct Warning {
    uint32_t offset;
    std::string message;
};

class RecordingSink final : public DiagnosticSink {
  public:
    void warning(uint32_t offset, std::string_view message) override {
        // Copies the message, so the caller's view need only be valid during the call.
        warnings.push_back({offset, std::string(message)});
    }
    bool has(std::string_view part) const {
        for (const Warning& w : warnings)
            if (w.message.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<Warning> warnings;
};

} // namespace zembrik::test
