#pragma once
// The words that the core, the shell and every adapter share: screen points and
// rectangles, places on the screen as fractions of it, the window roles, the ids of
// timers, commands and controls, and the kinds of tick. Plain values, one
// implementation each; this header includes nothing of ours and nothing of a
// platform's. How a window system encodes any of them is its adapter's business.
#include <cstdint>

namespace zembrik {

struct ScreenPoint {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

// Columns [left, right) of rows [top, bottom), y counted down from the top. Empty when
// either side is empty. Edges are any int32 values with right - left and bottom - top
// inside the int32 range (so {0, 0, INT32_MAX, INT32_MAX}, "everything", is one).
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    constexpr int32_t width() const { return right - left; }
    constexpr int32_t height() const { return bottom - top; }
    constexpr bool empty() const { return left >= right || top >= bottom; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The width x height rectangle whose top-left pixel is (x, y); x + width and
// y + height must fit an int32.
constexpr Rect rect_at(int32_t x, int32_t y, int32_t width, int32_t height) {
    return {x, y, x + width, y + height};
}

// The smallest rectangle that holds both; an empty one adds nothing.
constexpr Rect join(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// The part of r inside columns [0, width) and rows [0, height); {} when none is.
constexpr Rect clipped_to(Rect r, int32_t width, int32_t height) {
    if (r.left < 0) r.left = 0;
    if (r.top < 0) r.top = 0;
    if (r.right > width) r.right = width;
    if (r.bottom > height) r.bottom = height;
    return r.empty() ? Rect{} : r;
}

enum class WindowRole { panel, overlay };

// Timers: the cursor tick and the automatic tick run one at a time, every 40 ms.
constexpr int32_t TICK_TIMER_ID = 100;
constexpr int32_t AUTO_TIMER_ID = 200;
constexpr int32_t TICK_INTERVAL_MS = 40;

// The panel's menu command and its button.
constexpr int32_t ABOUT_COMMAND = 1900;
constexpr int32_t AUTO_BUTTON_ID = 500;

// What a tick does with the view: follow the cursor, or take the automatic steps.
enum class TickKind { cursor, automatic };

// A place on the primary screen as fractions of its width and height, in sixteenths:
// {8, 7} is half the width and 7/16 of the height.
struct ScreenFraction {
    int32_t x_sixteenths = 0;
    int32_t y_sixteenths = 0;
    friend bool operator==(const ScreenFraction&, const ScreenFraction&) = default;
};

// The pixel offset that `sixteenths` of `extent` pixels names: floor(extent * sixteenths
// / 16), on the screen (0..extent - 1); an empty extent gives 0.
constexpr int32_t fraction_to_pixel(int32_t sixteenths, int32_t extent) {
    if (extent <= 0) return 0;
    const int64_t s = sixteenths < 0 ? 0 : (sixteenths > 16 ? 16 : sixteenths);
    const int64_t p = s * extent / 16;
    return static_cast<int32_t>(p < extent ? p : extent - 1);
}

} // namespace zembrik
