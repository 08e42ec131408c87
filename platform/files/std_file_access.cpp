#include "platform/files/std_file_access.h"

#include <sys/stat.h>

#include <cstdio>

namespace zembrik {

FileStamp StdFileAccess::file_stamp(const char* path) {
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return {};
#if defined(_WIN32)
    const int64_t modified = static_cast<int64_t>(st.st_mtime) * 1000000000;
#else
    const int64_t modified =
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    return {true, static_cast<uint64_t>(st.st_size), modified};
}

bool StdFileAccess::read_file(const char* path, std::vector<uint8_t>& out) {
    out.clear();
    if (!file_stamp(path).exists) return false; // a directory opens, but is no page
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return false;
    uint8_t buf[65536];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
        out.insert(out.end(), buf, buf + n);
    const bool ok = std::ferror(f) == 0;
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

} // namespace zembrik
