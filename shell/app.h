#pragma once
// The application's entry, written once against the platform port: every adapter's
// main() makes its Port and hands it here.
#include "platform/port.h"
#include "shell/launch_options.h"
#include "shell/messages.h"

#include <cstdint>

namespace zembrik {

// What the viewer and the frame tools return, before any window is made, when the page
// file cannot be read (the same code as for a mistake on the command line).
constexpr int32_t EXIT_UNREADABLE_PAGE = 2;

// Before anything else that could fail: false, after saying "zembrik: cannot read FILE",
// when the options name a page file that cannot be read.
bool page_file_readable(const LaunchOptions& options, FileAccess& files, MessageOut& messages);

// Runs the start-up sequence through the port, then the port's event loop; returns the
// loop's exit code (0 after the panel is closed). Without options: the embedded
// publication, page 1, "globe.avi" from the current folder.
int32_t app_main(Port& port);
// The same with the command line's choices: a page file (its warnings on standard error,
// reloaded as it is saved), a clip, a page number.
int32_t app_main(Port& port, const LaunchOptions& options);

} // namespace zembrik
