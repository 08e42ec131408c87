/*
 * Checks how command line arguments become FrameOptions, by passing literal argument lists to
 * parse_frame_options. Accepted lists are compared field by field with the values they should
 * give, and refused ones must return false and leave a message in the error string. The bad lists
 * mostly sit just outside what the accepted ones show to be valid.
 */
#include "tools/frames/frame_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace zembrik {
namespace {

// Taking a vector lets the tests write a braced list; the views in it point at string literals,
// which outlive the call.
bool parse(std::vector<std::string_view> args, FrameOptions& out, std::string& error) {
    return parse_frame_options(args, out, error);
}

TEST(FrameOptions, DefaultsKeepTheStartView) {
    FrameOptions o;
    std::string error;
    ASSERT_TRUE(parse({"out.png"}, o, error)) << error;
    EXPECT_EQ(o.out_path, "out.png");
    EXPECT_TRUE(o.publication_path.empty());
    EXPECT_TRUE(o.desktop.png_path.empty());
    EXPECT_EQ(o.desktop.pixel, DEFAULT_DESKTOP_PIXEL);
    // These stay unset unless given, which is how a caller can tell "not given" from a zero; one
    // set value makes the whole condition true.
    EXPECT_FALSE(o.distance || o.turn || o.side || o.spin || o.roll || o.tilt || o.video);
    EXPECT_EQ(o.frames, 1);
}

TEST(FrameOptions, ReadsEveryOption) {
    FrameOptions o;
    std::string error;
    ASSERT_TRUE(
        parse({"--publication", "p.txt", "--desktop", "#a0B1c2", "--distance",     "-40",
               "--turn",        "31400", "--side",    "2",       "--spin",         "1.5",
               "--roll",        "-0.25", "--tilt",    "3e-1",    "--page-surface", "page.png",
               "--frames",      "7",     "--video",   "v.png",   "f.png"},
              o, error))
        << error;
    EXPECT_EQ(o.publication_path, "p.txt");
    EXPECT_EQ(o.desktop.pixel, 0xA0B1C2u);
    // A value may itself start with a dash: what follows --distance is read as its value, not as
    // another option.
    EXPECT_EQ(o.distance, -40);
    EXPECT_EQ(o.turn, 31400);
    EXPECT_EQ(o.side, TurnSide::right);
    EXPECT_DOUBLE_EQ(*o.spin, 1.5);
    EXPECT_DOUBLE_EQ(*o.roll, -0.25);
    EXPECT_DOUBLE_EQ(*o.tilt, 0.3);
    EXPECT_EQ(o.page_surface_path, "page.png");
    EXPECT_EQ(o.frames, 7);
    ASSERT_TRUE(o.video);
    EXPECT_EQ(o.video->png_path, "v.png");
    EXPECT_EQ(o.out_path, "f.png");

    // Without a leading # the desktop value is a file path, not a colour.
    ASSERT_TRUE(parse({"--desktop", "desk.png", "o.png"}, o, error));
    EXPECT_EQ(o.desktop.png_path, "desk.png");
}

TEST(FrameOptions, RejectsBadArguments) {
    // 31401 is one past the largest turn accepted above, 99999999999 does not fit in 32 bits, and
    // #12345 is a digit short. "nan" needs refusing by itself, since common number parsers accept
    // it.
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
    };
    for (const auto& args : cases) {
        std::string joined;
        for (auto a : args)
            joined += std::string(a) + " ";
        SCOPED_TRACE(joined);
        // Fresh for each case, so a message left by an earlier one cannot satisfy the check.
        FrameOptions o;
        std::string error;
        EXPECT_FALSE(parse(args, o, error));
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace zembrik
