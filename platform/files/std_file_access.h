#pragma once
// FileAccess through the C library: stat() for stamps, stdio for reading. Serves the
// headless port, the Qt adapter and the frame tools alike.
#include "content/file_access.h"

namespace zembrik {

class StdFileAccess final : public FileAccess {
  public:
    FileStamp file_stamp(const char* path) override;
    bool read_file(const char* path, uint64_t max_bytes, std::vector<uint8_t>& out) override;
};

} // namespace zembrik
