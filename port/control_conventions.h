#pragma once
// How the panel's sliders and the About box answer keys and clicks: the Windows
// behaviours every adapter keeps, listed once. The Win32 adapter has them from Windows
// itself; the Qt adapter follows this list; each adapter's tests check their controls
// against it.
//
//  - A slider takes the keys of a horizontal trackbar (SLIDER_KEYS): Left and Up step
//    toward the minimum, Right and Down toward the maximum (Qt's own slider raises its
//    value with Up), Page Up and Page Down step a page, Home and End go to the ends.
//  - A line step moves 1; a page step, also a click on the groove beside the thumb,
//    moves a fifth of the range (slider_page_step).
//  - A slider reports every action, also one that leaves the thumb where it was (a click
//    on the thumb, Home at the start), and the end of each: the mouse button or the key
//    let go.
//  - A '&' in a button's text marks the letter after it (mnemonic_of). In the About box
//    that letter, pressed alone or with Alt, presses the button, as does Enter, the
//    button holding the focus; Esc asks to close as AboutClose::cancel.
#include "port/port.h"

#include <cstdint>

namespace zembrik {

enum class SliderKey { left, right, up, down, page_up, page_down, home, end };

struct SliderKeyRule {
    SliderKey key;
    SliderAction action;
    int32_t direction; // -1 toward the minimum, +1 toward the maximum
};

constexpr SliderKeyRule SLIDER_KEYS[] = {
    {SliderKey::left, SliderAction::line_step, -1},
    {SliderKey::up, SliderAction::line_step, -1},
    {SliderKey::right, SliderAction::line_step, +1},
    {SliderKey::down, SliderAction::line_step, +1},
    {SliderKey::page_up, SliderAction::page_step, -1},
    {SliderKey::page_down, SliderAction::page_step, +1},
    {SliderKey::home, SliderAction::to_start, -1},
    {SliderKey::end, SliderAction::to_end, +1},
};

constexpr int32_t SLIDER_LINE_STEP = 1;

// A fifth of the range, at least 1 (a trackbar's page when nobody sets one).
constexpr int32_t slider_page_step(int32_t minimum, int32_t maximum) {
    const int32_t fifth = (maximum - minimum) / 5;
    return fifth > 0 ? fifth : 1;
}

// Where the key leaves a slider of minimum..maximum whose thumb is at position.
constexpr int32_t slider_position_after(const SliderKeyRule& rule, int32_t position,
                                        int32_t minimum, int32_t maximum) {
    int64_t p = position;
    switch (rule.action) {
    case SliderAction::line_step:
        p += int64_t{rule.direction} * SLIDER_LINE_STEP;
        break;
    case SliderAction::page_step:
        p += int64_t{rule.direction} * slider_page_step(minimum, maximum);
        break;
    case SliderAction::to_start:
        p = minimum;
        break;
    case SliderAction::to_end:
        p = maximum;
        break;
    default:
        break;
    }
    return static_cast<int32_t>(p < minimum ? minimum : (p > maximum ? maximum : p));
}

// The letter a '&' marks in text ("C&lose": 'l'), or 0; "&&" stands for a '&' itself.
constexpr char mnemonic_of(const char* text) {
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c != '&') continue;
        if (c[1] == '&') {
            ++c;
            continue;
        }
        return c[1];
    }
    return '\0';
}

} // namespace zembrik
