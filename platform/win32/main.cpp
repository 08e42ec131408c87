// zembrik.exe: the viewer on 32-bit Windows (Win32, AVIFIL32).
#include "platform/utf8/utf8_text.h"
#include "platform/win32/avifil_clip_decoder.h"
#include "platform/win32/resource_bitmaps.h"
#include "platform/win32/win32_port.h"
#include "shell/app.h"
#include "shell/application.h"
#include "shell/clip_lookup.h"
#include "shell/launch_command_line.h"
#include "shell/utf8_path.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A GUI program has no console of its own: --help, --version, mistakes and a page's
// warnings are written to the console of the command prompt that started it, when there
// is one, unless the output already goes somewhere (a pipe or a file). False when there
// is nowhere to write (started from Explorer).
bool reach_parent_console() {
    if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr && GetStdHandle(STD_ERROR_HANDLE) != nullptr)
        return true;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return false;
    if (GetStdHandle(STD_OUTPUT_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stdout);
    if (GetStdHandle(STD_ERROR_HANDLE) == nullptr) std::freopen("CONOUT$", "w", stderr);
    return true;
}

// Without a console, what ends the program before its windows show (usage, a mistake,
// a page it cannot read) is shown in a message box instead.
void show_in_box(const std::string& text, bool mistake) {
    MessageBoxW(nullptr, zembrik::wide_text(text).c_str(), L"zembrik",
                MB_OK | MB_SETFOREGROUND | (mistake ? MB_ICONERROR : MB_ICONINFORMATION));
}

// The application's messages while there is no console: kept for the box, up to a few
// lines (a page that cannot be read says one).
class HeldMessages final : public zembrik::MessageOut {
  public:
    void say(std::string_view lines) override {
        if (text.size() < HELD_BYTES) text.append(lines.substr(0, HELD_BYTES - text.size()));
    }
    static constexpr std::size_t HELD_BYTES = 4096;
    std::string text;
};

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
    const bool ends_now = parsed.action != zembrik::CommandLineAction::run;
    // A page file's warnings are for its author, who starts it from a command prompt.
    const bool console = (ends_now || !options.publication_path.empty()) && reach_parent_console();
    if (ends_now && !console) {
        show_in_box(zembrik::command_line_text(parsed, "zembrik", zembrik::VIEWER_USAGE),
                    parsed.action == zembrik::CommandLineAction::refuse);
        return zembrik::command_line_exit_code(parsed);
    }
    if (const auto code = zembrik::finish_command_line(parsed, "zembrik", zembrik::VIEWER_USAGE))
        return *code;
    options.clip_path =
        zembrik::find_clip(options.clip_path, zembrik::utf8_path(zembrik::program_folder()));

    zembrik::win32::ResourceBitmaps bitmaps(instance);
    zembrik::AvifilClipDecoder decoder;
    zembrik::win32::Win32Port port(instance, bitmaps, decoder);
    if (console) return zembrik::app_main(port, options);
    HeldMessages held;
    const int32_t code = zembrik::app_main(port, options, held);
    if (code == zembrik::EXIT_UNREADABLE_PAGE && !held.text.empty()) show_in_box(held.text, true);
    return code;
}
