/*
 * Writes by length, so the text needs no terminator, and flushes at once.
 */
#include "shell/messages.h"

#include <cstdio>

namespace zembrik {

void StderrMessages::say(std::string_view lines) {
    std::fwrite(lines.data(), 1, lines.size(), stderr);
    std::fflush(stderr);
}

} // namespace zembrik
