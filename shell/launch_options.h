#pragma once
// What the command line asks of the viewer and the frame tools. The command-line parsers
// fill it; the defaults are the program as it runs without any argument.
#include <cstdint>
#include <string>

namespace zembrik {

struct LaunchOptions {
    std::string publication_path; // empty: the embedded publication
    std::string clip_path;        // empty: "globe.avi" from the current folder
    int32_t page = 1;             // the page shown, from 1
    bool clip_named = false;      // the command line named the clip: a missing one is told
};

} // namespace zembrik
