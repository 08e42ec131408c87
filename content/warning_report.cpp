#include "content/warning_report.h"

#include <algorithm>

namespace zembrik {

LineColumn line_column(std::string_view text, uint32_t offset) {
    LineColumn lc{1, 1};
    for (uint32_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++lc.line;
            lc.column = 1;
        } else {
            ++lc.column;
        }
    }
    return lc;
}

namespace {

void append_printable(std::string& out, std::string_view s) {
    for (char c : s)
        out += (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) ? c : '?';
}

} // namespace

std::string warning_lines(std::string_view file_name, std::string_view text,
                          std::vector<CollectedWarning> warnings) {
    std::stable_sort(
        warnings.begin(), warnings.end(),
        [](const CollectedWarning& a, const CollectedWarning& b) { return a.offset < b.offset; });
    std::string out;
    for (const CollectedWarning& w : warnings) {
        const LineColumn lc = line_column(text, w.offset);
        out += file_name;
        out += ':' + std::to_string(lc.line) + ':' + std::to_string(lc.column) + ": warning: ";
        append_printable(out, w.message);
        out += '\n';
    }
    return out;
}

} // namespace zembrik
