#include "tools/common/executable_dir.h"

#include <system_error>

namespace zembrik {

std::filesystem::path executable_dir(const char* argv0) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (!error && self.is_absolute()) return self.parent_path();
    // A bare name was found on the PATH, which says nothing about the folder.
    const fs::path given = argv0 != nullptr ? fs::path(argv0) : fs::path();
    if (!given.has_parent_path()) return {};
    const fs::path full = fs::absolute(given, error);
    return error ? fs::path() : full.parent_path();
}

} // namespace zembrik
