#pragma once
// The program's text is UTF-8 throughout: file names, arguments and messages. Windows
// names files and reads its command line in UTF-16 through its wide-character calls (its
// narrow calls go through the ANSI code page, which cannot name every file: "Příklad"
// has no ř in code page 1252), so these turn a name into the form the platform takes.
// Elsewhere the C library takes UTF-8 as it is.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zembrik {

// fopen of a UTF-8 path.
std::FILE* open_file(const char* utf8_path, const char* mode);

// The program's arguments after its name, as UTF-8: on Windows from the wide command
// line (argc and argv, in the ANSI code page, are not looked at), elsewhere argv as it is.
std::vector<std::string> program_arguments(int argc, char** argv);

// The folder that holds the running program, as a UTF-8 path; empty when unknown.
std::string program_folder();

#if defined(_WIN32)
// The longest path the wide-character calls take, in UTF-16 units with the terminator.
constexpr std::size_t MAX_WIDE_PATH = 32768;

// UTF-8 to UTF-16 and back; invalid sequences become U+FFFD.
std::wstring wide_text(std::string_view utf8);
std::string utf8_text(std::wstring_view wide);
// A UTF-8 path as a terminated UTF-16 one in `out`, allocating nothing (for calls from
// the tick); false when it does not fit.
bool to_wide_path(const char* utf8_path, std::span<wchar_t> out);
#endif

} // namespace zembrik
