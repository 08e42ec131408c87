// Arbitrary arguments (the input split at each zero byte) through the viewer's command
// line and zembrik-frames': parsing never fails in any other way than refusing, a run
// has values in the ranges the programs rely on, and a refusal says why in one line.
#include "shell/launch_command_line.h"
#include "tools/frames/frames_command_line.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

using namespace zembrik;

void check_result(const CommandLineResult& r) {
    if (r.action == CommandLineAction::refuse &&
        (r.text.empty() || r.text.find('\n') != std::string::npos))
        std::abort();
    if (r.action == CommandLineAction::print_and_exit && r.text.empty()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string_view> args;
    for (size_t start = 0; start <= input.size();) {
        const size_t end = std::min(input.find('\0', start), input.size());
        args.push_back(input.substr(start, end - start));
        start = end + 1;
        if (args.size() > 64) break;
    }
    if (input.empty()) args.clear();

    LaunchOptions launch;
    const CommandLineResult viewer = parse_viewer_command_line(args, launch);
    check_result(viewer);
    if (viewer.action == CommandLineAction::run &&
        (launch.page < 1 || launch.page > MAX_PAGE_NUMBER))
        std::abort();

    FramesCommandLine frames;
    const CommandLineResult tool = parse_frames_command_line(args, frames);
    check_result(tool);
    if (tool.action == CommandLineAction::run) {
        if (frames.frame.launch.page < 1 || frames.frame.launch.page > MAX_PAGE_NUMBER)
            std::abort();
        if (frames.frame.out_path.empty()) std::abort();
        for (const auto& angle : {frames.frame.spin, frames.frame.roll, frames.frame.tilt})
            if (angle && !std::isfinite(*angle)) std::abort();
    }
    return 0;
}
