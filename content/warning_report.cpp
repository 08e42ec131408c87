/*
 * Turns collected warnings into printable lines by sorting them on their offset, looking each
 * offset up in a LineIndex built once over the text, and masking control bytes in the messages.
 */
#include "content/warning_report.h"

#include <algorithm>

namespace zembrik {

LineIndex::LineIndex(std::string_view text) : size_(static_cast<uint32_t>(text.size())) {
    line_starts_.push_back(0);
    for (uint32_t i = 0; i < size_; ++i)
        if (text[i] == '\n') line_starts_.push_back(i + 1);
}

LineColumn LineIndex::at(uint32_t offset) const {
    offset = std::min(offset, size_);
    // The last line start at or before offset; line_starts_[0] is 0, so there is one.
    const auto next = std::upper_bound(line_starts_.begin(), line_starts_.end(), offset);
    const auto line = static_cast<uint32_t>(next - line_starts_.begin());
    return {line, offset - line_starts_[line - 1] + 1};
}

namespace {

void append_printable(std::string& out, std::string_view s) {
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 text, from being masked where char
    // is signed.
    for (char c : s)
        out += (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) ? c : '?';
}

} // namespace

std::string warning_lines(std::string_view file_name, std::string_view text,
                          std::vector<CollectedWarning> warnings) {
    std::stable_sort(
        warnings.begin(), warnings.end(),
        [](const CollectedWarning& a, const CollectedWarning& b) { return a.offset < b.offset; });
    const LineIndex lines(text);
    std::string out;
    for (const CollectedWarning& w : warnings) {
        const LineColumn lc = lines.at(w.offset);
        out += file_name;
        out += ':' + std::to_string(lc.line) + ':' + std::to_string(lc.column) + ": warning: ";
        append_printable(out, w.message);
        out += '\n';
    }
    return out;
}

} // namespace zembrik
