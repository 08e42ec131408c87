#pragma once
// Runs a zembrik-frames session: the application on the headless port, with the clip
// of frame.launch (default "globe.avi" from the current folder) through the build's clip
// decoder, and the page file and page it names, as the viewer shows them.
#include "tools/frames/frame_options.h"
#include "tools/frames/session_options.h"

namespace zembrik {

// The process exit code: 0, 1 when a file cannot be read or written, 2 when the
// frame options do not fit a session or a movie is asked of a build that writes none.
int run_session(const SessionOptions& session, const FrameOptions& frame);

} // namespace zembrik
