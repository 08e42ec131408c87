#pragma once
// The whole command line of zembrik-frames: the view options of a one-frame run, the
// session options, and the output file.
#include "shell/command_line.h"
#include "tools/frames/frame_options.h"
#include "tools/frames/session_options.h"

#include <span>
#include <string_view>

namespace zembrik {

constexpr const char* FRAMES_USAGE = "zembrik-frames [OPTIONS] OUT.png";

struct FramesCommandLine {
    FrameOptions frame;
    SessionOptions session;
};

// args without the program name; out is unspecified unless the action is run.
CommandLineResult parse_frames_command_line(std::span<const std::string_view> args,
                                            FramesCommandLine& out);

} // namespace zembrik
