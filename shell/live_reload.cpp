/*
 * Decides at each tick whether the watched files call for a reload, comparing each stamp with the
 * one loaded and the one last seen. After a good load watch_files starts the state afresh; after a
 * bad one reload_failed says whether to tell the author.
 */
#include "shell/live_reload.h"

namespace zembrik {

void watch_files(LiveReload& reload, std::span<const StampedPath> files) {
    reload.files.clear();
    for (const StampedPath& f : files)
        reload.files.push_back({f.path, f.stamp, f.stamp});
    reload.changing = reload.attempted = reload.told = false;
}

ReloadStep poll_files(LiveReload& reload, FileAccess& access, uint32_t now_ms) {
    if (reload.files.empty()) return ReloadStep::none;
    // Unsigned difference: the millisecond counter may wrap.
    if (reload.polled && now_ms - reload.last_poll_ms < RELOAD_POLL_MS) return ReloadStep::none;
    reload.polled = true;
    reload.last_poll_ms = now_ms;

    bool differs = false, moved = false;
    // The loop never stops early, because every file's seen stamp must be brought up to date for
    // the next poll.
    for (WatchedFile& f : reload.files) {
        const FileStamp now = access.file_stamp(f.path.c_str());
        differs = differs || now != f.loaded;
        moved = moved || now != f.seen;
        f.seen = now;
    }
    const bool was_changing = reload.changing;
    reload.changing = moved;
    if (moved) reload.attempted = false;
    if (!differs) {
        // Back as the page was made (a save undone): nothing to reload, nothing to say.
        reload.told = false;
        return ReloadStep::none;
    }
    if (moved) {
        // The first poll that sees a change stays silent; a second in a row reports it.
        if (!was_changing || reload.told) return ReloadStep::none;
        reload.told = true;
        return ReloadStep::still_writing;
    }
    // Keeps a failed reload from being repeated until a stamp moves again.
    if (reload.attempted) return ReloadStep::none;
    reload.attempted = true;
    return ReloadStep::reload;
}

bool reload_failed(LiveReload& reload) {
    // told is shared with still_writing, so a save already reported there is not reported again
    // here.
    if (reload.told) return false;
    reload.told = true;
    return true;
}

} // namespace zembrik
