/*
 * Reads a page file against a stamp taken first, so that a size which no longer agrees shows up as
 * a change, and builds picture paths by text alone, without asking the file system.
 */
#include "shell/page_file.h"

#include "content/publication.h"

namespace zembrik {

PageRead read_page_file(FileAccess& files, const std::string& path, PageFile& out) {
    out.path = path;
    out.stamp = files.file_stamp(path.c_str());
    out.bytes.clear();
    if (out.stamp.exists && out.stamp.size > MAX_PUBLICATION_BYTES) return PageRead::too_large;
    if (!out.stamp.exists || !files.read_file(path.c_str(), MAX_PUBLICATION_BYTES, out.bytes)) {
        // Clears once more, so a failed read leaves no partial bytes behind.
        out.bytes.clear();
        return PageRead::unreadable;
    }
    return out.bytes.size() == out.stamp.size ? PageRead::read : PageRead::changing;
}

std::string page_folder(std::string_view page_path) {
    const std::size_t slash = page_path.find_last_of("/\\");
    return slash == std::string_view::npos ? std::string()
                                           : std::string(page_path.substr(0, slash));
}

bool picture_path(std::string_view folder, std::string_view path, std::string& out) {
    out.clear();
    if (path.empty() || path[0] == '/' || path[0] == '\\') return false;
    // Catches "C:x.bmp" as well as "C:\x.bmp", since the character after the colon is not looked
    // at.
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    if (drive) return false;
    for (char c : path)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    // An empty folder adds no '/', which would turn "a.bmp" into the absolute "/a.bmp".
    if (!folder.empty()) {
        out = folder;
        out += '/';
    }
    for (char c : path)
        out += c == '\\' ? '/' : c;
    return true;
}

} // namespace zembrik
