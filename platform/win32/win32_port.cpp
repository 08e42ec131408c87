#include "platform/win32/win32_port.h"

#include "platform/win32/resource_bitmaps.h"
#include "platform/win32/resource_ids.h"

#include <commctrl.h>

#include <algorithm>

namespace zembrik::win32 {

Win32Port::Win32Port(HINSTANCE module, BitmapLibrary& bitmaps, ClipDecoder& decoder)
    : module_(module), bitmaps_(bitmaps), decoder_(decoder) {
    InitCommonControls();
}

Win32Port::~Win32Port() {
    events_ = nullptr; // nothing reports into a half-destroyed application
    if (overlay_window_ != nullptr) DestroyWindow(overlay_window_);
    if (control_panel_ != nullptr) DestroyWindow(control_panel_);
}

int32_t Win32Port::run_event_loop() {
    MSG message{};
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int32_t>(message.wParam);
}

ScreenSize Win32Port::screen_size() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

uint32_t Win32Port::milliseconds() {
    return GetTickCount();
}

std::span<const uint8_t> Win32Port::publication_resource() {
    return resource_bytes(module_, PUBLICATION_RESOURCE, RT_RCDATA);
}

// ---- the panel -------------------------------------------------------------------

void Win32Port::create_panel(const PanelSpec& spec) {
    if (control_panel_ != nullptr || !register_classes()) return;
    // WS_SYSMENU alone: an overlapped window with a caption, a close box and a fixed
    // border, no minimise or maximise box. Hidden until show_panel.
    control_panel_ = CreateWindowExA(WS_EX_TOPMOST, "Dummy_Class", spec.caption, WS_SYSMENU,
                                     spec.outer.left, spec.outer.top, spec.outer.width(),
                                     spec.outer.height(), nullptr, nullptr, module_, this);
    if (control_panel_ == nullptr) return;
    SetMenu(control_panel_, LoadMenuA(module_, MAKEINTRESOURCEA(MENU_RESOURCE_ID)));
}

void Win32Port::create_slider(SliderRole slider, Rect client, int32_t minimum, int32_t maximum,
                              int32_t position) {
    if (control_panel_ == nullptr) return;
    // Control id 0 for both: they are told apart by their handles.
    HWND trackbar = CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD | WS_VISIBLE | WS_BORDER,
                                    client.left, client.top, client.width(), client.height(),
                                    control_panel_, nullptr, module_, nullptr);
    if (trackbar == nullptr) return;
    // The range word: minimum in the low 16 bits, maximum in the high 16 bits.
    SendMessageA(
        trackbar, TBM_SETRANGE, TRUE,
        static_cast<LPARAM>(MAKELONG(static_cast<WORD>(minimum), static_cast<WORD>(maximum))));
    SendMessageA(trackbar, TBM_SETPOS, TRUE, position);
    (slider == SliderRole::distance ? distance_slider_ : turn_slider_) = trackbar;
}

int32_t Win32Port::slider_position(SliderRole slider) {
    HWND trackbar = slider == SliderRole::distance ? distance_slider_ : turn_slider_;
    return trackbar != nullptr ? static_cast<int32_t>(SendMessageA(trackbar, TBM_GETPOS, 0, 0)) : 0;
}

void Win32Port::create_button(Rect client, int32_t control_id, const char* text) {
    if (control_panel_ == nullptr) return;
    auto slot = std::find_if(buttons_.begin(), buttons_.end(),
                             [](const Button& b) { return b.window == nullptr; });
    if (slot == buttons_.end()) return;
    HWND button = CreateWindowExA(
        0, "BUTTON", text != nullptr ? text : "", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON,
        client.left, client.top, client.width(), client.height(), control_panel_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), module_, nullptr);
    if (button != nullptr) *slot = {button, control_id};
}

void Win32Port::create_edit_field(Rect client, int32_t control_id) {
    if (control_panel_ == nullptr) return;
    HWND field = CreateWindowExA(
        WS_EX_CLIENTEDGE, "EDIT", "",
        WS_CHILD | WS_VISIBLE | ES_CENTER | ES_AUTOHSCROLL | ES_NOHIDESEL, client.left, client.top,
        client.width(), client.height(), control_panel_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id)), module_, nullptr);
    if (hit_field_ == nullptr) hit_field_ = field;
}

void Win32Port::set_hit_field_text(const char* text) {
    if (hit_field_ != nullptr && text != nullptr) SetWindowTextA(hit_field_, text);
}

void Win32Port::show_panel() {
    if (control_panel_ != nullptr) ShowWindow(control_panel_, SW_SHOWNORMAL);
}

// ---- the overlay -----------------------------------------------------------------

void Win32Port::copy_from_screen(int32_t x, int32_t y, DrawSurface& into) {
    if (into.pixels == nullptr) return;
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    if (screen == nullptr) return;
    if (HDC target = dibs_.context_of(into.pixels)) {
        BitBlt(target, 0, 0, into.width, into.height, screen, x, y, SRCCOPY);
        GdiFlush(); // the pixels are read directly next
    } else {
        // Storage of its own: through a bitmap of the screen's kind, read back as 32 bits.
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, into.width, into.height);
        if (memory != nullptr && bitmap != nullptr) {
            HGDIOBJ previous = SelectObject(memory, bitmap);
            BitBlt(memory, 0, 0, into.width, into.height, screen, x, y, SRCCOPY);
            SelectObject(memory, previous);
            BITMAPINFO info = dib_header(into.width, into.height);
            GetDIBits(memory, bitmap, 0, static_cast<UINT>(into.height), into.pixels, &info,
                      DIB_RGB_COLORS);
        }
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (memory != nullptr) DeleteDC(memory);
    }
    DeleteDC(screen);
    // The fourth byte of a screen pixel carries nothing; our words keep it 0.
    for (uint32_t& p : into.span())
        p &= 0x00FFFFFFu;
    into.mark_all_damaged();
}

Rect Win32Port::create_overlay(Rect requested) {
    if (overlay_window_ != nullptr || requested.empty() || !register_classes())
        return overlay_rect_;
    overlay_window_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "Ghost", nullptr,
                                      WS_POPUP, requested.left, requested.top, requested.width(),
                                      requested.height(), nullptr, nullptr, module_, this);
    if (overlay_window_ == nullptr) return overlay_rect_;
    // The screen under the overlay is read while nothing of ours covers it: a window
    // system that paints a fresh window (Wine on X does) would otherwise show through.
    dibs_.make(first_snapshot_, requested.width(), requested.height());
    copy_from_screen(requested.left, requested.top, first_snapshot_);
    // No background brush: showing the window paints nothing of its own. Shown without
    // being activated, as it never is.
    ShowWindow(overlay_window_, SW_SHOWNOACTIVATE);
    RECT r{};
    GetWindowRect(overlay_window_, &r);
    overlay_rect_ = {r.left, r.top, r.right, r.bottom};
    return overlay_rect_;
}

void Win32Port::snapshot_screen(int32_t x, int32_t y, DrawSurface& into) {
    // The grab covers the overlay's requested rectangle from the overlay's corner.
    const Rect f = rect_at(overlay_rect_.left, overlay_rect_.top, first_snapshot_.width,
                           first_snapshot_.height);
    const bool under_overlay = first_snapshot_.pixels != nullptr && into.pixels != nullptr &&
                               x >= f.left && y >= f.top && int64_t{x} + into.width <= f.right &&
                               int64_t{y} + into.height <= f.bottom;
    if (!under_overlay) {
        copy_from_screen(x, y, into);
        return;
    }
    // What the overlay shows there is the grab taken before it showed.
    for (int32_t row = 0; row < into.height; ++row) {
        const uint32_t* src = first_snapshot_.pixels +
                              storage_index(f.width(), f.height(), x - f.left, y - f.top + row);
        uint32_t* dst = into.pixels + storage_index(into.width, into.height, 0, row);
        std::copy(src, src + into.width, dst);
    }
    into.mark_all_damaged();
}

void Win32Port::present(const DrawSurface& back_buffer, int32_t width, int32_t height,
                        Rect changed) {
    if (overlay_window_ == nullptr || back_buffer.pixels == nullptr) return;
    const int32_t w = std::clamp(width, 0, back_buffer.width);
    const int32_t h = std::clamp(height, 0, back_buffer.height);
    // Outside `changed` the window already shows this frame: blit only the rectangle.
    const Rect r = clipped_to(changed, w, h);
    if (r.empty()) return;
    // Inside the overlay's paint the copy goes to the paint context, which limits it to
    // the invalidated area; outside (the first picture) to the window's own context.
    HDC target = paint_dc_ != nullptr ? paint_dc_ : GetDC(overlay_window_);
    if (target == nullptr) return;
    if (HDC source = dibs_.context_of(back_buffer.pixels)) {
        BitBlt(target, r.left, r.top, r.width(), r.height(), source, r.left, r.top, SRCCOPY);
    } else {
        // A bottom-up DIB counts its source rows from the bottom: the rectangle's lowest
        // image row, r.bottom - 1, is storage row height - r.bottom.
        BITMAPINFO info = dib_header(back_buffer.width, back_buffer.height);
        SetDIBitsToDevice(target, r.left, r.top, static_cast<DWORD>(r.width()),
                          static_cast<DWORD>(r.height()), r.left, back_buffer.height - r.bottom, 0,
                          static_cast<UINT>(back_buffer.height), back_buffer.pixels, &info,
                          DIB_RGB_COLORS);
    }
    if (target != paint_dc_) ReleaseDC(overlay_window_, target);
}

HWND Win32Port::window_of(WindowRole window) const {
    return window == WindowRole::overlay ? overlay_window_ : control_panel_;
}

void Win32Port::repaint(WindowRole window) {
    HWND w = window_of(window);
    if (w == nullptr) return;
    RECT client{};
    GetClientRect(w, &client);
    InvalidateRect(w, &client, FALSE);
    UpdateWindow(w); // the paint runs before this returns
}

// ---- timers ----------------------------------------------------------------------

void Win32Port::start_timer(int32_t timer_id, int32_t interval_ms) {
    if (control_panel_ != nullptr)
        SetTimer(control_panel_, static_cast<UINT_PTR>(timer_id),
                 static_cast<UINT>(std::max(1, interval_ms)), on_tick);
}

void Win32Port::kill_timer(int32_t timer_id) {
    if (control_panel_ != nullptr) KillTimer(control_panel_, static_cast<UINT_PTR>(timer_id));
}

// ---- cursor, capture, order, focus -----------------------------------------------

ScreenPoint Win32Port::cursor_position() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

void Win32Port::move_cursor_absolute(int32_t ax, int32_t ay) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = ax;
    input.mi.dy = ay;
    input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

void Win32Port::capture_mouse() {
    if (control_panel_ != nullptr) SetCapture(control_panel_);
}

void Win32Port::release_capture() {
    releasing_capture_ = true;
    ReleaseCapture();
    releasing_capture_ = false;
}

void Win32Port::set_topmost(WindowRole window, bool topmost) {
    // A change of order activates the window unless told not to: the overlay never is.
    const UINT no_activation = window == WindowRole::overlay ? SWP_NOACTIVATE : 0;
    if (HWND w = window_of(window))
        SetWindowPos(w, topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | no_activation);
}

void Win32Port::set_focus(WindowRole window) {
    // The overlay is never activated (WS_EX_NOACTIVATE): focusing it would make it the
    // active window, which Alt+F4 then closes alone. The keyboard stays with the panel.
    if (window == WindowRole::overlay) return;
    if (HWND w = window_of(window)) SetFocus(w);
}

void Win32Port::show_arrow_cursor() {
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
}

// ---- About box, quit -------------------------------------------------------------

void Win32Port::run_about_box(const AboutBoxSpec& /*spec*/) {
    // The module's template is written from the same AboutBoxSpec at build time.
    if (about_box_ != nullptr || control_panel_ == nullptr) return;
    DialogBoxParamA(module_, MAKEINTRESOURCEA(ABOUT_DIALOG_ID), control_panel_, about_dialog_proc,
                    ABOUT_DIALOG_ID);
    about_box_ = nullptr;
}

void Win32Port::end_about_box() {
    if (about_box_ == nullptr) return;
    EndDialog(about_box_, 0);
    about_ended_ = true;
}

void Win32Port::post_quit(int32_t exit_code) {
    PostQuitMessage(exit_code);
}

} // namespace zembrik::win32
