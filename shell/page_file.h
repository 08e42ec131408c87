#pragma once
// The author's page file: read whole together with the stamp it had, and the folder
// beside it where its pictures are found.
#include "content/file_access.h"

#include <string>
#include <string_view>
#include <vector>

namespace zembrik {

struct PageFile {
    std::string path;
    FileStamp stamp; // taken just before the read
    std::vector<uint8_t> bytes;
};

enum class PageRead {
    read,
    unreadable, // missing, not a regular file, or a read error
    changing,   // read, but not as many bytes as the stamp said: a save is under way
    too_large,  // larger than the largest publication: not read at all, bytes empty
};

PageRead read_page_file(FileAccess& files, const std::string& path, PageFile& out);

// The folder part of a page path ("" for a bare file name), '/' and '\' both counted.
std::string page_folder(std::string_view page_path);

// A picture path from the mark-up, taken relative to the page's folder, with '\' read as
// '/'. False for an empty path, an absolute one (a leading separator or a drive letter),
// and one holding control bytes: none of them names a file beside the page. ".." is
// allowed: the author may keep pictures in a sibling folder.
bool picture_path(std::string_view folder, std::string_view path, std::string& out);

} // namespace zembrik
