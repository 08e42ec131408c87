/*
 * Checks how the command line of the frame tool becomes FrameOptions: defaults, each value's form
 * and range, refusals, and the help and version texts. The tests pass argument lists straight to
 * parse_frames_command_line, so nothing is drawn and no file is opened for them. The returned
 * action tells a run from a refusal or a printed text, and the result's text carries the message.
 */
#include "tools/frames/frames_command_line.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <sstream>
#include <vector>

namespace zembrik {
namespace {

// True only when the tool would go on to draw, so help and version count as false here too. Each
// call starts with a new FramesCommandLine, so nothing is left over from an earlier parse. out and
// error are filled even when parsing fails.
bool parse(std::vector<std::string_view> args, FrameOptions& out, std::string& error) {
    FramesCommandLine command_line;
    const CommandLineResult result = parse_frames_command_line(args, command_line);
    out = command_line.frame;
    error = result.text;
    return result.action == CommandLineAction::run;
}

TEST(FrameOptions, DefaultsKeepTheStartView) {
    FrameOptions o;
    std::string error;
    ASSERT_TRUE(parse({"out.png"}, o, error)) << error;
    EXPECT_EQ(o.out_path, "out.png");
    EXPECT_TRUE(o.launch.publication_path.empty());
    EXPECT_TRUE(o.launch.clip_path.empty());
    EXPECT_EQ(o.launch.page, 1);
    EXPECT_TRUE(o.desktop.png_path.empty());
    EXPECT_EQ(o.desktop.pixel, DEFAULT_DESKTOP_PIXEL);
    // These options stay unset when not given, which differs from being given as 0: an unset one
    // keeps the start view's value.
    EXPECT_FALSE(o.distance || o.turn || o.side || o.spin || o.roll || o.tilt || o.video);
    EXPECT_EQ(o.frames, 1);
}

TEST(FrameOptions, ReadsEveryOption) {
    FrameOptions o;
    std::string error;
    // The values show the accepted forms: hex digits in either case, a minus sign that is not
    // mistaken for an option, and an exponent, 3e-1 for 0.3.
    ASSERT_TRUE(
        parse({"--publication", "p.txt", "--desktop", "#a0B1c2", "--distance",     "-40",
               "--turn",        "31400", "--side",    "2",       "--spin",         "1.5",
               "--roll",        "-0.25", "--tilt",    "3e-1",    "--page-surface", "page.png",
               "--frames",      "7",     "--video",   "v.png",   "--page",         "3",
               "--clip",        "c.avi", "f.png"},
              o, error))
        << error;
    EXPECT_EQ(o.launch.publication_path, "p.txt");
    EXPECT_EQ(o.launch.page, 3);
    EXPECT_EQ(o.launch.clip_path, "c.avi");
    EXPECT_EQ(o.desktop.pixel, 0xA0B1C2u);
    EXPECT_EQ(o.distance, -40);
    EXPECT_EQ(o.turn, 31400);
    // 1 and 2 are the sides; the refusals below cover 0 and 3 on either edge.
    EXPECT_EQ(o.side, TurnSide::right);
    EXPECT_DOUBLE_EQ(*o.spin, 1.5);
    EXPECT_DOUBLE_EQ(*o.roll, -0.25);
    EXPECT_DOUBLE_EQ(*o.tilt, 0.3);
    EXPECT_EQ(o.page_surface_path, "page.png");
    EXPECT_EQ(o.frames, 7);
    ASSERT_TRUE(o.video);
    EXPECT_EQ(o.video->png_path, "v.png");
    EXPECT_EQ(o.out_path, "f.png");

    ASSERT_TRUE(parse({"--desktop", "desk.png", "o.png"}, o, error));
    EXPECT_EQ(o.desktop.png_path, "desk.png");

    // A later value replaces an earlier one; --name=value is the same as --name value.
    ASSERT_TRUE(parse({"--turn", "5", "o.png", "--turn=7", "--distance", "-1"}, o, error)) << error;
    EXPECT_EQ(o.turn, 7);
    EXPECT_EQ(o.distance, -1);
}

TEST(FrameOptions, RejectsBadArguments) {
    // Several rows sit just past a limit: 31401 where 31400 is accepted above, page 65536, and a
    // distance too large for 32 bits. The first row has no arguments at all, so the loop must not
    // read args[0].
    const std::vector<std::vector<std::string_view>> cases = {
        {},
        {"--turn", "5"},              // no output
        {"out.png", "--turn"},        // no value
        {"a.png", "b.png"},           // two outputs
        {"--turn", "31401", "o.png"}, // past half a turn
        {"--turn", "-1", "o.png"},
        {"--side", "0", "o.png"},
        {"--side", "3", "o.png"},
        {"--distance", "12x", "o.png"},
        {"--distance", "99999999999", "o.png"},
        {"--spin", "nan", "o.png"},
        {"--spin", "", "o.png"},
        {"--desktop", "#12345", "o.png"},
        {"--desktop", "#12345g", "o.png"},
        {"--frames", "0", "o.png"},
        {"--publication", "", "o.png"},
        {"--what", "1", "o.png"},
        {"-x", "o.png"},
        {"--page", "0", "o.png"},
        {"--page", "65536", "o.png"},
        {"--clip", "", "o.png"},
        {"", "--turn", "5"}, // an empty output name
    };
    for (const auto& args : cases) {
        std::string joined;
        for (auto a : args)
            joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        FrameOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error));
        // A refusal without a message would leave the user with no reason, so each one must say
        // something.
        EXPECT_FALSE(error.empty());
    }
}

TEST(FrameOptions, HelpAndVersionStopBeforeAnyWork) {
    const struct {
        std::vector<std::string_view> args;
        std::string expect;
    } cases[] = {
        {{"--help"}, "Usage: zembrik-frames"},
        {{"-h"}, "Usage: zembrik-frames"},
        {{"--turn", "5", "--help"}, "Usage: zembrik-frames"}, // no OUT.png needed
        {{"--version"}, std::string("zembrik-frames ") + ZEMBRIK_PROJECT_VERSION + "\n"},
    };
    for (const auto& c : cases) {
        FramesCommandLine command_line;
        const CommandLineResult result = parse_frames_command_line(c.args, command_line);
        EXPECT_EQ(result.action, CommandLineAction::print_and_exit) << c.args[0];
        // The expected text chooses the comparison: the version line ends in a newline and must
        // match completely, while the usage line has to appear somewhere in the help. An empty
        // expectation would break back().
        if (c.expect.back() == '\n')
            EXPECT_EQ(result.text, c.expect);
        else
            EXPECT_NE(result.text.find(c.expect), std::string::npos) << result.text;
    }
}

// The help lists every option the tool takes, each with what it does.
TEST(FrameOptions, HelpDescribesEveryOption) {
    FramesCommandLine command_line;
    const CommandLineResult result =
        parse_frames_command_line(std::vector<std::string_view>{"--help"}, command_line);
    // Option name -> its line, with the next one when a long name pushes the text there.
    std::map<std::string, std::string> described;
    std::istringstream lines(result.text);
    std::string line, last_name;
    while (std::getline(lines, line)) {
        if (line.rfind("  -", 0) == 0) {
            // Searching for the two dashes skips a short name in front, as in "-h, --help", and
            // files the line under the long one.
            const std::size_t name_start = line.find("--");
            last_name = line.substr(name_start, line.find(' ', name_start) - name_start);
            described[last_name] = line.substr(line.find(' ', name_start));
        } else if (!last_name.empty() && line.rfind("      ", 0) == 0) {
            // At most one following line is joined: clearing the name keeps later indented text
            // from being counted for this option.
            described[last_name] += line;
            last_name.clear();
        }
    }
    for (const char* name :
         {"--help",         "--version", "--publication", "--desktop", "--page", "--video",
          "--distance",     "--turn",    "--side",        "--spin",    "--roll", "--tilt",
          "--page-surface", "--frames",  "--screen",      "--ticks",   "--auto", "--grab",
          "--cursor",       "--out-dir", "--movie",       "--clip"}) {
        const auto it = described.find(name);
        ASSERT_NE(it, described.end()) << name << " missing from\n" << result.text;
        // Words beyond the value's name: at least a few letters of description.
        std::size_t letters = 0;
        // The cast is needed because isalpha is undefined for negative char values.
        for (char ch : it->second)
            letters += std::isalpha(static_cast<unsigned char>(ch)) ? 1 : 0;
        // The letters of the value's name count too, so the limit is set above what such a name
        // alone would usually give.
        EXPECT_GT(letters, 12u) << name << ": " << it->second;
    }
}

} // namespace
} // namespace zembrik
