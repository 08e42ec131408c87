#include "platform/files/std_file_access.h"

#include <sys/stat.h>

#include <cstdio>

namespace zembrik {

FileStamp StdFileAccess::file_stamp(const char* path) {
#if defined(_WIN32)
    // The 64-bit form: plain stat's size is 32 bits there, so a file of 2 GiB or more
    // would read as negative, one of 4 GiB and a little as small.
    struct _stat64 st {};
    if (path == nullptr || ::_stat64(path, &st) != 0 || (st.st_mode & _S_IFMT) != _S_IFREG)
        return {};
    const int64_t modified = static_cast<int64_t>(st.st_mtime) * 1000000000;
#else
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return {};
    const int64_t modified =
        static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
#endif
    return {true, static_cast<uint64_t>(st.st_size), modified};
}

bool StdFileAccess::read_file(const char* path, uint64_t max_bytes, std::vector<uint8_t>& out) {
    out.clear();
    const FileStamp stamp = file_stamp(path);
    // A directory opens, but is no page; a file too large is not opened at all.
    if (!stamp.exists || stamp.size > max_bytes) return false;
    std::FILE* f = std::fopen(path, "rb");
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
