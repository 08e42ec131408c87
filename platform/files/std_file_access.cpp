#include "platform/files/std_file_access.h"

#include "platform/utf8/utf8_text.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <cstdio>

namespace zembrik {

FileStamp StdFileAccess::file_stamp(const char* path) {
    if (path == nullptr) return {};
#if defined(_WIN32)
    // The file system's own stamp, in 100 ns steps: stat's whole seconds would miss a
    // second save of the same size within a second. The wide call names any file.
    static thread_local wchar_t wide[MAX_WIDE_PATH]; // 64 KiB: not on the stack
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!to_wide_path(path, wide) || !GetFileAttributesExW(wide, GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0)
        return {};
    const uint64_t size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    const uint64_t ticks =
        (uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
    // Nanoseconds from 1970, as stat gives them elsewhere (64 bits reach the year 2262).
    constexpr int64_t TICKS_1601_TO_1970 = 116444736000000000;
    const int64_t modified = (static_cast<int64_t>(ticks) - TICKS_1601_TO_1970) * 100;
    return {true, size, modified};
#else
    struct stat st {};
    if (::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const int64_t modified =
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return {true, static_cast<uint64_t>(st.st_size), modified};
#endif
}

bool StdFileAccess::read_file(const char* path, uint64_t max_bytes, std::vector<uint8_t>& out) {
    out.clear();
    const FileStamp stamp = file_stamp(path);
    // A directory opens, but is no page; a file too large is not opened at all.
    if (!stamp.exists || stamp.size > max_bytes) return false;
    std::FILE* f = open_file(path, "rb");
    if (f == nullptr) return false;
    uint8_t buf[65536];
    std::size_t n;
    while (out.size() <= max_bytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    const bool ok = std::ferror(f) == 0 && out.size() <= max_bytes;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

} // namespace zembrik
