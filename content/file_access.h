#pragma once
// Files on disk as the program reads them: whole, by path, and watched by a stamp of
// size and modification time. An interface, so that each platform answers it in its own
// words and tests can watch real files through the headless port.
#include <cstdint>
#include <string>
#include <vector>

namespace zembrik {

// What a poll learns of a file without opening it. Two stamps differ when a save
// changed the file, including a save that wrote a new file and renamed it over the path.
struct FileStamp {
    bool exists = false;
    uint64_t size = 0;
    int64_t modified_ns = 0; // modification time, in the platform's own epoch
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// A file as the program last read it.
struct StampedPath {
    std::string path;
    FileStamp stamp;
};

class FileAccess {
  public:
    // Allocates nothing: it is called from the tick.
    virtual FileStamp file_stamp(const char* path) = 0;
    // The whole file; false, out empty, when it is not a readable regular file or holds
    // more than max_bytes. Its size is checked before the first byte is read, and the
    // read stops past max_bytes should the file grow meanwhile.
    virtual bool read_file(const char* path, uint64_t max_bytes, std::vector<uint8_t>& out) = 0;

  protected:
    ~FileAccess() = default;
};

} // namespace zembrik
