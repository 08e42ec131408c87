#pragma once
// The words that the core, the shell and every adapter share: screen points and
// rectangles, the window roles, the ids of timers, commands and controls, the kinds of
// tick, and the two integer forms of a mouse position that a window system speaks in
// (a message's lParam and an absolute cursor move). Plain values, one implementation
// each; this header includes nothing of ours and nothing of a platform's.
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

// The panel's menu command and its button; the About box's controls.
constexpr int32_t ABOUT_COMMAND = 1900;
constexpr int32_t AUTO_BUTTON_ID = 500;
constexpr int32_t ABOUT_CLOSE_ID = 3872;
constexpr int32_t ABOUT_CLOSE_ALT_ID = 3873; // accepted though no control carries it
constexpr int32_t ABOUT_CANCEL_ID = 2;       // IDCANCEL, what Esc sends: deliberately not handled

// What a tick does with the view: follow the cursor, or take the automatic steps.
enum class TickKind { cursor, automatic };

// A mouse message's lParam: client x in the low 16 bits, client y in the high 16 bits,
// each as the low 16 bits of its two's complement, so that a position left of or above
// a window that has captured the mouse reads back negative through a signed 16-bit
// view of its half. Positions outside -32768..32767 keep only those 16 bits.
constexpr uint32_t pack_mouse_lparam(int32_t x, int32_t y) {
    return (static_cast<uint32_t>(x) & 0xFFFFu) | ((static_cast<uint32_t>(y) & 0xFFFFu) << 16);
}
// The halves as unsigned 16-bit values: a negative position reads as 32768..65535.
constexpr uint32_t lparam_low_word(uint32_t lparam) {
    return lparam & 0xFFFFu;
}
constexpr uint32_t lparam_high_word(uint32_t lparam) {
    return lparam >> 16;
}

// An absolute cursor coordinate, 0..65535 across `extent` pixels of the primary screen,
// to the pixel offset it names: floor(absolute * extent / 65536). The cursor cannot
// leave the screen, so a coordinate outside 0..65535 lands on the nearest edge pixel
// (0 or extent - 1); an empty extent gives 0.
constexpr int32_t absolute_to_pixel(int32_t absolute, int32_t extent) {
    if (extent <= 0) return 0;
    const int64_t a = absolute < 0 ? 0 : (absolute > 65535 ? 65535 : absolute);
    return static_cast<int32_t>(a * extent / 65536);
}

} // namespace zembrik
