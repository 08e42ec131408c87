/*
 * Converts text between UTF-8 and UTF-16 for the Windows calls, and on top of that opens files,
 * lists arguments and finds the program's folder. The two string converters measure first, then
 * fill a string of that size; away from Windows the bytes pass through unchanged. Nothing is kept
 * between calls, and a failure comes back as an empty result, null or false.
 */
#include "platform/utf8/utf8_text.h"

#include <algorithm>
#include <climits>

#if defined(_WIN32)
#include <windows.h>

#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace zembrik {

#if defined(_WIN32)

std::wstring wide_text(std::string_view utf8) {
    // The conversion call treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // The length is passed, so the view needs no terminator and none is counted: "ř", two bytes,
    // gives n = 1.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8_text(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                            nullptr, nullptr);
    return out;
}

bool to_wide_path(const char* utf8_path, std::span<wchar_t> out) {
    if (utf8_path == nullptr || out.empty()) return false;
    if (*utf8_path == '\0') {
        out[0] = L'\0';
        return true;
    }
    // -1: the terminator is converted too.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8_path, -1, out.data(),
                                      static_cast<int>(std::min<std::size_t>(out.size(), INT_MAX)));
    // 0 is failure, a short buffer included: "a.avi" needs 6 units with its terminator.
    return n > 0;
}

std::FILE* open_file(const char* utf8_path, const char* mode) {
    if (utf8_path == nullptr || mode == nullptr) return nullptr;
    // Both temporary strings live until the call returns, so their pointers stay valid for it.
    return _wfopen(wide_text(utf8_path).c_str(), wide_text(mode).c_str());
}

std::vector<std::string> program_arguments(int /*argc*/, char** /*argv*/) {
    std::vector<std::string> out;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return out;
    for (int i = 1; i < count; ++i)
        out.push_back(utf8_text(wide[i]));
    // One block holds the array and its strings: freed once, after the copies are made.
    LocalFree(wide);
    return out;
}

std::string program_folder() {
    // Long paths included: the buffer grows until the name fits.
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        // A name that was cut returns the full buffer size, so only a smaller n is a whole name.
        if (n < name.size()) {
            name.resize(n);
            break;
        }
        // The sizes double from 260 to 33280, the first to reach 32768; a name that fails there
        // too gives an empty string.
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
    const std::size_t slash = name.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::string() : utf8_text(name.substr(0, slash));
}

#else

std::FILE* open_file(const char* utf8_path, const char* mode) {
    if (utf8_path == nullptr || mode == nullptr) return nullptr;
    return std::fopen(utf8_path, mode);
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    std::vector<std::string> out;
    for (int i = 1; i < argc; ++i)
        out.emplace_back(argv[i]);
    return out;
}

std::string program_folder() {
    char self[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    // readlink writes no terminator, so the length comes from n.
    const std::string path(self, static_cast<std::size_t>(n));
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos || path[0] != '/' ? std::string() : path.substr(0, slash);
}

#endif

} // namespace zembrik
