#pragma once
// The folder that holds the running program, for files installed beside it.
#include <filesystem>

namespace zembrik {

// As the system tells it (/proc/self/exe, or the module's file name on Windows), else
// from argv0 when that names a path; empty when neither tells.
std::filesystem::path executable_dir(const char* argv0);

} // namespace zembrik
