// zembrik.exe: the viewer on 32-bit Windows (Win32, AVIFIL32).
#include "platform/utf8/utf8_text.h"
#include "platform/win32/avifil_clip_decoder.h"
#include "platform/win32/resource_bitmaps.h"
#include "platform/win32/win32_port.h"
#include "shell/app.h"
#include "shell/clip_lookup.h"
#include "shell/launch_command_line.h"
#include "shell/utf8_path.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// A GUI program has no console of its own: --help, --version and mistakes are written to
// the console of the command prompt that started it, when there is one, unless the
// output already goes somewhere (a pipe or a file).
void reach_parent_console() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr && GetStdHandle(STD_ERROR_HANDLE) != nullptr)
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stdout);
    if (GetStdHandle(STD_ERROR_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stderr);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    // The same command line as on Linux; without arguments the program runs as it always
    // has (the embedded publication, "globe.avi" from the current folder). The panel
    // shows normally whatever the show command says.
    zembrik::LaunchOptions options;
    // In UTF-8 from the wide command line, as every file name in the program is.
    const std::vector<std::string> arguments = zembrik::program_arguments(0, nullptr);
    const std::vector<std::string_view> args(arguments.begin(), arguments.end());
    const zembrik::CommandLineResult parsed = zembrik::parse_viewer_command_line(args, options);
    if (parsed.action != zembrik::CommandLineAction::run) reach_parent_console();
    if (const auto code = zembrik::finish_command_line(parsed, "zembrik", zembrik::VIEWER_USAGE))
        return *code;
    options.clip_path =
        zembrik::find_clip(options.clip_path, zembrik::utf8_path(zembrik::program_folder()));

    zembrik::win32::ResourceBitmaps bitmaps(instance);
    zembrik::AvifilClipDecoder decoder;
    zembrik::win32::Win32Port port(instance, bitmaps, decoder);
    return zembrik::app_main(port, options);
}
