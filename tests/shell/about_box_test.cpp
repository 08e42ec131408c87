/*
 * Drives the about box through the headless port. Each about_script acts as the user while the box
 * is up, and the function given to run_app issues the menu command and checks the state after the
 * box has ended. Port calls are recorded, so the tests can also count boxes opened and ended.
 */
#include "app_harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace zembrik::test {
namespace {

TEST(AboutBox, OpensFromTheMenuWithItsTexts) {
    HeadlessPort port;
    // Shows that the script ran; without it, a box that never opened would skip the checks inside
    // and still pass.
    bool seen = false;
    port.about_script = [&](HeadlessPort& p) {
        seen = true;
        const AboutBoxSpec& s = p.about_spec();
        EXPECT_STREQ(s.caption, "About The Zembrik");
        EXPECT_STREQ(s.font_name, "Rockwell");
        EXPECT_EQ(s.font_points, 12);
        EXPECT_STREQ(s.identity[0], "Zembrik Publication");
        EXPECT_GT(std::string(s.identity[1]).size(), 0u);
        EXPECT_STREQ(s.identity[2], "Tallowmere");
        EXPECT_NE(std::string(s.edition[0]).find("1.0.0"), std::string::npos);
        EXPECT_NE(std::string(s.edition[1]).find("2026"), std::string::npos);
        EXPECT_STREQ(s.close_text, "C&lose");
        p.ask_about_close(AboutClose::button);
    };
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.menu_command(1900);
        EXPECT_FALSE(app.about.open);
    });
    EXPECT_TRUE(seen);
}

TEST(AboutBox, TheButtonAndTheWindowsCloseEndItEscDoesNot) {
    struct Case {
        AboutClose how;
        bool closes;
    } cases[] = {
        {AboutClose::button, true},
        {AboutClose::window, true},
        {AboutClose::cancel, false},
    };
    for (const Case& c : cases) {
        HeadlessPort port;
        // Starting at false makes the cancel case fail if the script never runs; the closing cases
        // are guarded by the recorded end_about_box call.
        bool open_after = false;
        port.about_script = [&](HeadlessPort& p) {
            p.ask_about_close(c.how);
            // Sampled inside the script, straight after the request, while the box's own state is
            // still what is being tested.
            open_after = p.about_open();
        };
        run_app(port, [](HeadlessPort& p, Application&) { p.menu_command(ABOUT_COMMAND); });
        EXPECT_EQ(open_after, !c.closes) << static_cast<int>(c.how);
        // Searched after the run, so a refused cancel must leave no end_about_box call anywhere in
        // it.
        const auto& calls = port.calls();
        const bool ended =
            std::find(calls.begin(), calls.end(), PortCall{PortOp::end_about_box}) != calls.end();
        EXPECT_EQ(ended, c.closes) << static_cast<int>(c.how);
    }
}

TEST(AboutBox, CloseRequestEndsItAndTheAnimationGoesOnMeanwhile) {
    HeadlessPort port;
    port.about_script = [](HeadlessPort& p) {
        // Compared as a difference, since frames may already have been presented before the box
        // opened.
        const uint64_t frames = p.present_count();
        p.advance(80); // the modal loop keeps dispatching the ticks
        EXPECT_EQ(p.present_count(), frames + 2);
        p.click_button(AUTO_BUTTON_ID); // the disabled panel takes no input
        p.menu_command(ABOUT_COMMAND);  // nor a second box
        p.ask_about_close(AboutClose::window);
        EXPECT_FALSE(p.about_open());
    };
    run_app(port, [](HeadlessPort& p, Application& app) {
        // The automatic turning has to be on before the box opens, so that there are ticks to
        // observe behind it. The clicks and commands sent from the script are judged here
        // afterwards: auto_spin must still be on and only one box may have been run.
        p.click_button(AUTO_BUTTON_ID);
        p.menu_command(ABOUT_COMMAND);
        EXPECT_TRUE(app.shell.auto_spin);
        EXPECT_EQ(app.scene.view.turn_angle, 2000); // two automatic ticks behind the box
        int boxes = 0;
        for (const PortCall& c : p.calls())
            boxes += c.op == PortOp::run_about_box;
        EXPECT_EQ(boxes, 1);
    });
}

TEST(AboutBox, CloseRequestWithoutAnOpenBoxDoesNothing) {
    HeadlessPort port;
    run_app(port, [](HeadlessPort& p, Application& app) {
        // Starting up may already have made port calls, so only growth past this mark would show
        // that a stray close request reached the port.
        const std::size_t mark = p.calls().size();
        app.on_about_close_asked(AboutClose::window);
        app.on_about_close_asked(AboutClose::button);
        EXPECT_EQ(p.calls().size(), mark);
    });
}

} // namespace
} // namespace zembrik::test
