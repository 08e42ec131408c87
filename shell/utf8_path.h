#pragma once
// Paths are UTF-8 text in the program. std::filesystem reads a narrow string in the
// platform's narrow encoding (on Windows neither UTF-8 nor always the ANSI code page),
// so every conversion says UTF-8.
#include <filesystem>
#include <string>
#include <string_view>

namespace zembrik {

inline std::filesystem::path utf8_path(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

inline std::string utf8_string(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace zembrik
