// What the overlay's presents carry: the headless window copies only the changed
// rectangle, as a window that keeps its contents may, so a rectangle that misses a
// change leaves a stale pixel in the frame it shows.
#include "app_harness.h"
#include "fake_clip_decoder.h"

#include <gtest/gtest.h>

#include <functional>

namespace zembrik::test {
namespace {

int64_t area(const Rect& r) {
    return r.empty() ? 0 : int64_t{r.width()} * r.height();
}

// What a present must cover: the whole overlay, less than half of it (the sheet alone
// at these distances), or whatever the last frames drew.
enum class Cover { whole, part, any };

struct Step {
    const char* name;
    std::function<void(HeadlessPort&)> act;
    Cover cover;
};

TEST(Presents, TheWindowShowsEveryFrameWhileOnlyTheChangedPartIsCopied) {
    const Step steps[] = {
        {"first tick", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::whole},
        // The start-up view stands the curl on its edge, off the overlay's sides.
        {"flat", [](HeadlessPort& p) { p.move_slider(SliderRole::turn, 0); }, Cover::any},
        {"steady tick", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
        {"steady tick", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
        {"turn slider", [](HeadlessPort& p) { p.move_slider(SliderRole::turn, 5000); },
         Cover::part},
        {"tick while turned", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
        {"flat again", [](HeadlessPort& p) { p.move_slider(SliderRole::turn, 0); }, Cover::part},
        {"expose", [](HeadlessPort& p) { p.expose_overlay(); }, Cover::whole},
        {"tick after the expose", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
        {"first auto tick",
         [](HeadlessPort& p) {
             p.click_button(AUTO_BUTTON_ID);
             p.run_next_timer();
         },
         Cover::part},
        {"auto tick", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
        {"nearer", [](HeadlessPort& p) { p.move_slider(SliderRole::distance, 2500); }, Cover::part},
        {"auto tick", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
        {"expose while spinning", [](HeadlessPort& p) { p.expose_overlay(); }, Cover::whole},
        {"auto tick", [](HeadlessPort& p) { p.run_next_timer(); }, Cover::part},
    };
    FakeClipDecoder clip(50);
    HeadlessConfig config;
    config.decoder = &clip;
    HeadlessPort port(config);
    run_app(port, [&](HeadlessPort& p, Application& app) {
        const int32_t w = app.scene.overlay_width, h = app.scene.overlay_height;
        const Rect whole{0, 0, w, h};
        int presents = 0;
        bool shown_right = true;
        // back_buffer still holds the frame while it is presented.
        p.on_present = [&](const DrawSurface& shown) {
            ++presents;
            shown_right = same_pixels(shown, app.scene.back_buffer);
        };
        for (const Step& step : steps) {
            presents = 0;
            step.act(p);
            ASSERT_EQ(presents, 1) << step.name;
            EXPECT_TRUE(shown_right) << step.name;
            const Rect changed = p.last_changed();
            if (step.cover == Cover::whole) {
                EXPECT_EQ(area(changed), area(whole)) << step.name;
            }
            if (step.cover == Cover::part) {
                EXPECT_GT(area(changed), 0) << step.name;
                EXPECT_LT(area(changed), area(whole) / 2) << step.name;
            }
        }
    });
}

} // namespace
} // namespace zembrik::test
