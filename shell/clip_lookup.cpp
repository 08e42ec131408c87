/*
 * Chooses the clip to open by trying the places in a fixed order, and words that same order for
 * the help text.
 */
#include "shell/clip_lookup.h"

#include "shell/utf8_path.h"

#include <system_error>

namespace zembrik {
namespace {

bool is_file(const std::filesystem::path& path) {
    std::error_code error; // an unreadable folder counts as no file
    return std::filesystem::is_regular_file(path, error);
}

} // namespace

std::string find_clip(const std::string& clip_option, const std::filesystem::path& exe_dir,
                      const std::filesystem::path& current_dir) {
    // Returned without a check, so a mistyped name is not quietly replaced by another clip.
    if (!clip_option.empty()) return clip_option;
    // The bare name is returned, not current_dir joined to it, so it opens correctly only while
    // current_dir is the process's current folder.
    if (is_file(current_dir / CLIP_FILE_NAME)) return CLIP_FILE_NAME;
    if (!exe_dir.empty()) {
        const std::filesystem::path installed = exe_dir / utf8_path(INSTALLED_CLIP_FROM_EXECUTABLE);
        // Folds the ".." away as text: /usr/bin/../share/zembrik/globe.avi becomes
        // /usr/share/zembrik/globe.avi.
        if (is_file(installed)) return utf8_string(installed.lexically_normal());
    }
    return CLIP_FILE_NAME;
}

std::string clip_lookup_help() {
#if defined(_WIN32)
    constexpr const char* SEPARATOR = "\\";
#else
    constexpr const char* SEPARATOR = "/";
#endif
    return std::string("The clip played is FILE from --clip; without it ") + CLIP_FILE_NAME +
           " in the current folder; without that <program folder>" + SEPARATOR +
           INSTALLED_CLIP_FROM_EXECUTABLE + "; without that the video inset stays black.";
}

} // namespace zembrik
