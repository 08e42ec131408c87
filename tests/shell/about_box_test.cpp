#include "app_harness.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace zembrik::test {
namespace {

TEST(AboutBox, OpensFromTheMenuWithItsTexts) {
    HeadlessPort port;
    bool seen = false;
    port.about_script = [&](HeadlessPort& p) {
        seen = true;
        const AboutBoxSpec& s = p.about_spec();
        EXPECT_STREQ(s.caption, "About The Zembrik");
        EXPECT_STREQ(s.font_name, "Rockwell");
        EXPECT_EQ(s.font_points, 12);
        EXPECT_STREQ(s.lines[0], "Zembrik Publication");
        EXPECT_STREQ(s.lines[2], "Tallowmere");
        EXPECT_NE(std::string(s.lines[3]).find("1.0.0"), std::string::npos);
        EXPECT_NE(std::string(s.lines[4]).find("2026"), std::string::npos);
        EXPECT_GT(std::string(s.lines[1]).size(), 0u);
        EXPECT_STREQ(s.button_text, "C&lose");
        EXPECT_EQ(s.button_id, 3872);
        p.about_command(0, 3872);
    };
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.menu_command(1900);
        EXPECT_EQ(app.about.open, 0);
    });
    EXPECT_TRUE(seen);
}

TEST(AboutBox, LayoutKeepsEveryControlInsideTheBoxWithoutOverlaps) {
    const AboutBoxSpec s = about_box_spec();
    std::vector<Rect> controls = {s.icon, s.button};
    controls.insert(controls.end(), std::begin(s.line_rects), std::end(s.line_rects));
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const Rect& a = controls[i];
        SCOPED_TRACE(i);
        EXPECT_FALSE(a.empty());
        EXPECT_GE(a.left, 0);
        EXPECT_GE(a.top, 0);
        EXPECT_LE(a.right, s.box.width());
        EXPECT_LE(a.bottom, s.box.height());
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const Rect& b = controls[j];
            const bool apart =
                a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top;
            EXPECT_TRUE(apart) << "control " << i << " overlaps control " << j;
        }
    }
    // The button sits centred under the text.
    EXPECT_EQ(s.button.left + s.button.right, s.box.width());
}

TEST(AboutBox, OnlyAClickOnCloseEndsIt) {
    struct Case {
        int32_t notification, control_id;
        bool closes;
    } cases[] = {
        {0, 3872, true},  {0, 3873, true}, {0, 2, false}, // Esc is IDCANCEL: ignored
        {1, 3872, false}, {0, 1, false},   {0, 3874, false},
    };
    for (const Case& c : cases) {
        HeadlessPort port;
        bool open_after = false;
        port.about_script = [&](HeadlessPort& p) {
            p.about_command(c.notification, c.control_id);
            open_after = p.about_open();
        };
        run_app(port, [](HeadlessPort& p, Application&) { p.menu_command(ABOUT_COMMAND); });
        EXPECT_EQ(open_after, !c.closes) << c.notification << " " << c.control_id;
        const auto& calls = port.calls();
        const bool ended =
            std::find(calls.begin(), calls.end(), PortCall{PortOp::end_about_box}) != calls.end();
        EXPECT_EQ(ended, c.closes) << c.notification << " " << c.control_id;
    }
}

TEST(AboutBox, CloseRequestEndsItAndTheAnimationGoesOnMeanwhile) {
    HeadlessPort port;
    port.about_script = [](HeadlessPort& p) {
        const uint64_t frames = p.present_count();
        p.advance(80); // the modal loop keeps dispatching the ticks
        EXPECT_EQ(p.present_count(), frames + 2);
        p.click_button(AUTO_BUTTON_ID); // the disabled panel takes no input
        p.menu_command(ABOUT_COMMAND);  // nor a second box
        p.about_close();
        EXPECT_FALSE(p.about_open());
    };
    run_app(port, [](HeadlessPort& p, Application& app) {
        p.click_button(AUTO_BUTTON_ID);
        p.menu_command(ABOUT_COMMAND);
        EXPECT_EQ(app.shell.auto_spin, 1);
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
        const std::size_t mark = p.calls().size();
        app.on_about_close();
        app.on_about_command(0, 3872);
        EXPECT_EQ(p.calls().size(), mark);
    });
}

} // namespace
} // namespace zembrik::test
