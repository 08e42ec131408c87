/*
 * Declares the viewer's options on a CLI11 app and parses the arguments into LaunchOptions. The
 * two add functions stand apart so that another program can offer the same options with the same
 * checks.
 */
#include "shell/launch_command_line.h"

#include "shell/author_fonts.h"
#include "shell/clip_lookup.h"

namespace zembrik {

namespace {

// The desktop the program shows itself on, as each build knows it.
#if defined(_WIN32)
constexpr const char* VIEWER_DESCRIPTION =
    "Shows a publication page as a sheet of paper in 3D over a snapshot of the desktop; the "
    "small panel steers it. Usage and mistakes show in a message box when no console is at "
    "hand; /? is --help.";
#else
constexpr const char* VIEWER_DESCRIPTION =
    "Shows a publication page as a sheet of paper in 3D over a snapshot of the X11 desktop; "
    "the small panel steers it.";
#endif

} // namespace

void add_page_option(CLI::App& app, int32_t& page) {
    // CLI11 keeps a reference to page and writes it only when the option is given, so the caller's
    // value is the default and must outlive the parse. The check accepts 1 and 65535 and refuses
    // 0.
    app.add_option("--page", page,
                   "the page to show, 1.." + std::to_string(MAX_PAGE_NUMBER) + " (default 1)")
        ->type_name("N")
        ->check(whole_number_in(1, MAX_PAGE_NUMBER));
}

void add_clip_option(CLI::App& app, std::string& clip_path) {
    app.add_option("--clip", clip_path, "the AVI clip that plays in the video inset")
        ->type_name("FILE")
        ->check(non_empty_text());
}

CommandLineResult parse_viewer_command_line(std::span<const std::string_view> args,
                                            LaunchOptions& out) {
    // Clears what an earlier parse left, since options that are not given leave their fields
    // untouched.
    out = LaunchOptions{};
    CLI::App app;
    set_up_command_line(app, "zembrik", VIEWER_DESCRIPTION);
    app.add_option("PUBLICATION", out.publication_path,
                   "mark-up file to show, with its warnings on stderr (default: the embedded "
                   "publication)")
        ->type_name("")
        ->check(non_empty_text());
    add_clip_option(app, out.clip_path);
    add_page_option(app, out.page);
    app.footer(clip_lookup_help() + "\n\n" + text_limits_help());
    const CommandLineResult result = parse_command_line(app, args);
    // An empty --clip value is refused, so an empty path after a successful parse means the option
    // was absent.
    out.clip_named = !out.clip_path.empty();
    return result;
}

} // namespace zembrik
