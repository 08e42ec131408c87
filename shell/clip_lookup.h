#pragma once
// Which clip the viewer plays when the command line names none: the one in the current
// folder as before, else the one installed with the program. Paths are UTF-8 text.
#include <filesystem>
#include <string>

namespace zembrik {

// The clip's file name, as the viewer has always opened it from the current folder.
constexpr const char* CLIP_FILE_NAME = "globe.avi";
// Where an installed clip lives, relative to the folder that holds the executable: the
// Windows zip keeps it beside the program, the Linux package in its data folder.
#if defined(_WIN32)
constexpr const char* INSTALLED_CLIP_FROM_EXECUTABLE = "globe.avi";
#else
constexpr const char* INSTALLED_CLIP_FROM_EXECUTABLE = "../share/zembrik/globe.avi";
#endif

// The first of: clip_option when it is not empty; "globe.avi" when current_dir holds that
// file; the installed clip beside exe_dir when that file exists; else "globe.avi" (the
// inset then stays black, as without any clip). exe_dir may be empty when unknown.
std::string find_clip(const std::string& clip_option, const std::filesystem::path& exe_dir,
                      const std::filesystem::path& current_dir = ".");

// The help text's account of that order, one source for every program that plays it.
std::string clip_lookup_help();

} // namespace zembrik
