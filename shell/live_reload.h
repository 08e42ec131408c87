#pragma once
// Live reload of an author's page: the page file and its picture files are polled by
// path (size and modification time), so a save that writes a new file and renames it
// over the old one counts like any other. A change is taken once two polls in a row
// see the same stamps; a file still changing between polls is being written, and the
// last good page stays.
#include "content/file_access.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zembrik {

// Two polls within a second: a save shows in at most 2 * RELOAD_POLL_MS.
constexpr uint32_t RELOAD_POLL_MS = 400;

struct WatchedFile {
    std::string path;
    FileStamp loaded; // as the shown page read it
    FileStamp seen;   // at the last poll
};

enum class ReloadStep {
    none,
    reload,        // every file is unchanged since the last poll, and one differs from
                   // what the page was made from
    still_writing, // a file changed again between two polls (said once)
};

struct LiveReload {
    std::vector<WatchedFile> files; // the page file first; empty: nothing is watched
    uint32_t last_poll_ms = 0;
    bool polled = false;
    bool changing = false;  // the last poll saw a stamp it had not seen before
    bool attempted = false; // a reload was tried for the stamps seen now
    bool told = false;      // the author heard of a bad save since the last good load
};

// Starts watching after a good load: the files and the stamps they were read with.
void watch_files(LiveReload& reload, std::span<const StampedPath> files);

// Called from every tick; polls at most every RELOAD_POLL_MS. Allocates nothing.
ReloadStep poll_files(LiveReload& reload, FileAccess& access, uint32_t now_ms);

// After a reload that could not read the page: true the first time since the last good
// load, when the author should hear of it.
bool reload_failed(LiveReload& reload);

} // namespace zembrik
