#pragma once
// The folder that holds the running program, for files installed beside it.
#include <filesystem>

namespace zembrik {

// From /proc/self/exe where the system has it, else from argv0 when that names a path;
// empty when neither tells.
std::filesystem::path executable_dir(const char* argv0);

} // namespace zembrik
