#pragma once
// The application's entry, written once against the platform port: every adapter's
// main() makes its Port and hands it here.
#include "platform/port.h"
#include "shell/launch_options.h"

#include <cstdint>

namespace zembrik {

// Runs the start-up sequence through the port, then the port's event loop; returns the
// loop's exit code (0 after the panel is closed). The command line is not interpreted.
int32_t app_main(Port& port);
// The same with the command line's choices: a publication file, a clip, a page.
int32_t app_main(Port& port, const LaunchOptions& options);

} // namespace zembrik
