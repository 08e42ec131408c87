#pragma once
// Runs the application on a headless port with a script that can see the application.
#include "platform/headless/headless_port.h"
#include "shell/application.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace zembrik::test {

// Keeps every line the application says, in order.
class ListMessages final : public MessageOut {
  public:
    void say(std::string_view lines) override { text += lines; }
    std::string text;
};

inline int32_t run_app(HeadlessPort& port,
                       const std::function<void(HeadlessPort&, Application&)>& script) {
    auto app = std::make_unique<Application>(port);
    port.script = [&](HeadlessPort& p) { script(p, *app); };
    app->start_up();
    return app->run();
}

inline HeadlessConfig screen_config(ScreenSize screen) {
    HeadlessConfig config;
    config.screen = screen;
    return config;
}

inline bool same_pixels(const DrawSurface& a, const DrawSurface& b) {
    return a.width == b.width && a.height == b.height && a.pixels != nullptr &&
           b.pixels != nullptr && std::equal(a.span().begin(), a.span().end(), b.span().begin());
}

} // namespace zembrik::test
