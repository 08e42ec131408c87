#pragma once
// The viewer's command line, the same for every adapter:
//   zembrik [PUBLICATION] [--clip FILE] [--page N]
#include "shell/command_line.h"
#include "shell/launch_options.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace zembrik {

constexpr const char* VIEWER_USAGE = "zembrik [PUBLICATION] [--clip FILE] [--page N]";
// Element records keep their page in 16 bits.
constexpr int32_t MAX_PAGE_NUMBER = 65535;

// Adds --page (into page) to a program's options.
void add_page_option(CLI::App& app, int32_t& page);
// Adds --clip (into clip_path) to a program's options.
void add_clip_option(CLI::App& app, std::string& clip_path);

// args without the program name. out.clip_path is the --clip value as given (empty when
// there is none); find_clip turns it into the file to open.
CommandLineResult parse_viewer_command_line(std::span<const std::string_view> args,
                                            LaunchOptions& out);

} // namespace zembrik
