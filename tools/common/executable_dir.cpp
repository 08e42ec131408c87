#include "tools/common/executable_dir.h"

#include "platform/utf8/utf8_text.h"
#include "shell/utf8_path.h"

#include <system_error>

namespace zembrik {

std::filesystem::path executable_dir(const char* argv0) {
    namespace fs = std::filesystem;
    const std::string folder = program_folder();
    if (!folder.empty()) return utf8_path(folder);
    // A bare name was found on the PATH, which says nothing about the folder.
    const fs::path given = argv0 != nullptr ? utf8_path(argv0) : fs::path();
    if (!given.has_parent_path()) return {};
    std::error_code error;
    const fs::path full = fs::absolute(given, error);
    return error ? fs::path() : full.parent_path();
}

} // namespace zembrik
