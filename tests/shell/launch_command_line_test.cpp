/*
 * Checks the three answers of parse_viewer_command_line: run with the options filled in, refuse
 * with a reason, or print a text and exit. Tables of argument lists, without the program's name,
 * drive the first two. The parser reports through its result and leaves printing and exiting to
 * its caller, so the viewer is not started here.
 */
#include "shell/clip_lookup.h"
#include "shell/launch_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrik {
namespace {

TEST(ViewerCommandLine, ReadsThePublicationClipAndPage) {
    const struct {
        std::vector<std::string_view> args;
        // Publication, clip and page in that order; an empty path means none was given, and the
        // page is 1 unless named.
        LaunchOptions expect;
    } cases[] = {
        {{}, {"", "", 1}}, // as the viewer has always started
        {{"page.txt"}, {"page.txt", "", 1}},
        {{"--clip", "c.avi", "page.txt"}, {"page.txt", "c.avi", 1}},
        {{"page.txt", "--page", "3"}, {"page.txt", "", 3}},
        {{"--page=65535"}, {"", "", MAX_PAGE_NUMBER}},
        {{"--page", "2", "--page", "5"}, {"", "", 5}}, // the last one counts
        {{"--", "-odd name.txt"}, {"-odd name.txt", "", 1}},
        // On Windows too: a path from the drive's root is no option.
        {{"/tmp/page.txt", "--clip", "/c.avi"}, {"/tmp/page.txt", "/c.avi", 1}},
    };
    for (const auto& c : cases) {
        // Fresh options for each row, so a value from the row before cannot pass for a default.
        LaunchOptions o;
        const CommandLineResult result = parse_viewer_command_line(c.args, o);
        // The first row has no arguments, so args[0] may not be read without this check.
        const std::string first = c.args.empty() ? "(none)" : std::string(c.args[0]);
        ASSERT_EQ(result.action, CommandLineAction::run) << first << ": " << result.text;
        EXPECT_EQ(o.publication_path, c.expect.publication_path) << first;
        EXPECT_EQ(o.clip_path, c.expect.clip_path) << first;
        EXPECT_EQ(o.page, c.expect.page) << first;
        // The table does not set clip_named; the expected value follows from whether the row names
        // a clip.
        EXPECT_EQ(o.clip_named, !c.expect.clip_path.empty()) << first;
    }
}

TEST(ViewerCommandLine, RefusesMistakesInOneLine) {
    const struct {
        std::vector<std::string_view> args;
        // Part of the message is enough: the option's name for a bad value, more where the wording
        // must tell the user what is missing.
        std::string_view reason;
    } cases[] = {
        {{"--page", "0"}, "--page"},
        {{"--page", "65536"}, "--page"},
        {{"--page", "two"}, "--page"},
        {{"--page"}, "--page needs a value: N, the page to show"},
        {{"--clip"}, "--clip needs a value: FILE, the AVI clip"},
        {{"--clip", ""}, "--clip"},
        {{"a.txt", "b.txt"}, "unexpected argument b.txt"},
        {{"--bogus"}, "unknown option --bogus"},
        {{"-display", ":0"}, "unknown option -display"}, // Qt's own options are not ours
    };
    for (const auto& c : cases) {
        LaunchOptions o;
        const CommandLineResult result = parse_viewer_command_line(c.args, o);
        EXPECT_EQ(result.action, CommandLineAction::refuse) << c.args[0];
        EXPECT_NE(result.text.find(c.reason), std::string::npos) << result.text;
        // No line break is allowed even at the end, unlike the version text, which ends in one.
        EXPECT_EQ(result.text.find('\n'), std::string::npos) << result.text;
    }
}

TEST(ViewerCommandLine, HelpSaysTheOptionsAndTheClipOrder) {
    LaunchOptions o;
    const CommandLineResult help =
        parse_viewer_command_line(std::vector<std::string_view>{"--help"}, o);
    ASSERT_EQ(help.action, CommandLineAction::print_and_exit);
    // The installed path comes from the constant that the clip lookup tests use, so the help has
    // to name that same place.
    for (const char* part : {"Usage: zembrik", "PUBLICATION", "--clip FILE", "--page N",
                             "--version", "current folder", INSTALLED_CLIP_FROM_EXECUTABLE})
        EXPECT_NE(help.text.find(part), std::string::npos) << part << " in\n" << help.text;

#if defined(_WIN32)
    // True on Windows: no X11, and the clip beside the program, not in a share folder.
    for (const char* linux_only : {"X11", "share"})
        EXPECT_EQ(help.text.find(linux_only), std::string::npos) << linux_only << " in\n"
                                                                 << help.text;
    // Windows takes /? as a request for help, although other arguments that start with a slash are
    // paths.
    const CommandLineResult slash =
        parse_viewer_command_line(std::vector<std::string_view>{"/?"}, o);
    EXPECT_EQ(slash.action, CommandLineAction::print_and_exit);
    EXPECT_EQ(slash.text, help.text);
#endif

    const CommandLineResult version =
        parse_viewer_command_line(std::vector<std::string_view>{"--version"}, o);
    ASSERT_EQ(version.action, CommandLineAction::print_and_exit);
    EXPECT_EQ(version.text, std::string("zembrik ") + ZEMBRIK_PROJECT_VERSION + "\n");
}

} // namespace
} // namespace zembrik
