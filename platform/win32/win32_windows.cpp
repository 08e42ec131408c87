// The window classes and window procedures of the port: the control panel
// ("Dummy_Class"), the overlay ("Ghost"), the timer procedure and the About box.
#include "platform/win32/resource_ids.h"
#include "platform/win32/win32_port.h"

namespace zembrik::win32 {
namespace {

Win32Port* port_of(HWND window) {
    return reinterpret_cast<Win32Port*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The port rides in the creation parameters and stays in the window's user data.
Win32Port* attach_on_create(HWND window, UINT message, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* port =
            static_cast<Win32Port*>(reinterpret_cast<CREATESTRUCTA*>(lparam)->lpCreateParams);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(port));
        return port;
    }
    return port_of(window);
}

} // namespace

bool Win32Port::register_classes() {
    if (classes_registered_) return true;
    HICON icon = LoadIconA(module_, MAKEINTRESOURCEA(ICON_RESOURCE_ID));
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);

    WNDCLASSEXA panel{};
    panel.cbSize = sizeof panel;
    panel.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNWINDOW;
    panel.lpfnWndProc = panel_window_proc;
    panel.hInstance = module_;
    panel.hIcon = icon;
    panel.hIconSm = icon;
    panel.hCursor = arrow;
    panel.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    panel.lpszClassName = "Dummy_Class";

    // No icon and no background brush: the overlay never erases what it shows.
    WNDCLASSEXA ghost{};
    ghost.cbSize = sizeof ghost;
    ghost.style = CS_BYTEALIGNWINDOW;
    ghost.lpfnWndProc = overlay_window_proc;
    ghost.hInstance = module_;
    ghost.hCursor = arrow;
    ghost.lpszClassName = "Ghost";

    // A class that an earlier port of this module registered serves as it is: the
    // procedures find their port through each window.
    auto registered = [](const WNDCLASSEXA& c) {
        return RegisterClassExA(&c) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    };
    classes_registered_ = registered(panel) && registered(ghost);
    return classes_registered_;
}

LRESULT CALLBACK Win32Port::panel_window_proc(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    Win32Port* port = attach_on_create(window, message, lparam);
    return port != nullptr ? port->panel_message(window, message, wparam, lparam)
                           : DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK Win32Port::overlay_window_proc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
    Win32Port* port = attach_on_create(window, message, lparam);
    return port != nullptr ? port->overlay_message(window, message, wparam, lparam)
                           : DefWindowProcA(window, message, wparam, lparam);
}

void CALLBACK Win32Port::on_tick(HWND window, UINT /*message*/, UINT_PTR timer_id, DWORD time) {
    Win32Port* port = port_of(window);
    if (port != nullptr && port->events_ != nullptr)
        port->events_->on_timer(static_cast<int32_t>(timer_id), time);
}

LRESULT Win32Port::panel_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    PortEvents* events = events_;
    switch (message) {
    case WM_COMMAND: {
        if (events == nullptr) return 0;
        if (wparam == static_cast<WPARAM>(ABOUT_COMMAND)) {
            events->on_menu_command(ABOUT_COMMAND);
            return 0;
        }
        if (HIWORD(wparam) != 0) return 0; // only clicks
        for (const Button& b : buttons_)
            if (b.window != nullptr && reinterpret_cast<LPARAM>(b.window) == lparam)
                events->on_button_clicked(b.control_id);
        return 0;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Every notification of a trackbar, whatever its code.
        if (events != nullptr) {
            if (lparam == reinterpret_cast<LPARAM>(distance_slider_))
                events->on_slider_moved(SliderRole::distance);
            else if (lparam == reinterpret_cast<LPARAM>(turn_slider_))
                events->on_slider_moved(SliderRole::turn);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        if (events != nullptr) events->on_panel_paint();
        EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        if (events != nullptr) {
            const MouseMessage m = message == WM_MOUSEMOVE     ? MouseMessage::move
                                   : message == WM_LBUTTONDOWN ? MouseMessage::left_down
                                   : message == WM_LBUTTONUP   ? MouseMessage::left_up
                                                               : MouseMessage::right_down;
            events->on_panel_mouse(m, static_cast<uint32_t>(lparam));
        }
        return DefWindowProcA(window, message, wparam, lparam);
    case WM_CAPTURECHANGED:
        // Taken by another window or program; our own release is no loss.
        if (events != nullptr && !releasing_capture_ && reinterpret_cast<HWND>(lparam) != window)
            events->on_capture_lost();
        return 0;
    case WM_DESTROY:
        // The panel's timers end with it; the application releases the rest and quits.
        if (events != nullptr) events->on_panel_destroy();
        return 0;
    case WM_NCDESTROY:
        control_panel_ = distance_slider_ = turn_slider_ = hit_field_ = nullptr;
        buttons_ = {};
        return DefWindowProcA(window, message, wparam, lparam);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

LRESULT Win32Port::overlay_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_PAINT: {
        // Every paint composes a whole frame, asked for or not (an expose); the copy
        // into the paint context is limited to what was invalidated.
        PAINTSTRUCT paint;
        paint_dc_ = BeginPaint(window, &paint);
        if (events_ != nullptr) events_->on_overlay_paint();
        paint_dc_ = nullptr;
        EndPaint(window, &paint);
        return 0;
    }
    case WM_MOUSEACTIVATE: // a click on the sheet leaves the panel active and in front
        return MA_NOACTIVATE;
    case WM_ACTIVATE: // not passed on: activation leaves the keyboard focus where it is
    case WM_DESTROY:  // the program goes on with the panel
        return 0;
    case WM_CLOSE:
        // Closed by the user (Alt+F4, the task list): the whole program ends, as when the
        // panel is closed; the overlay goes with the port.
        if (control_panel_ != nullptr) DestroyWindow(control_panel_);
        return 0;
    case WM_NCDESTROY:
        overlay_window_ = nullptr;
        return DefWindowProcA(window, message, wparam, lparam);
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

INT_PTR CALLBACK Win32Port::about_dialog_proc(HWND dialog, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    // The initial value is the template's id, so the port is found through the owner.
    Win32Port* port = port_of(GetWindow(dialog, GW_OWNER));
    return port != nullptr ? port->about_message(dialog, message, wparam, lparam) : 0;
}

INT_PTR Win32Port::about_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_INITDIALOG:
        if (lparam == ABOUT_DIALOG_ID) about_box_ = dialog;
        return TRUE; // the focus goes to the first tab stop, the close button
    case WM_COMMAND:
        // Esc arrives as IDCANCEL; the application decides which commands close.
        if (events_ == nullptr || dialog != about_box_) return TRUE;
        about_ended_ = false;
        events_->on_about_command(HIWORD(wparam), LOWORD(wparam));
        return about_ended_ ? 0 : TRUE;
    case WM_CLOSE:
        if (events_ != nullptr && dialog == about_box_) events_->on_about_close();
        return 0;
    default: // WM_CTLCOLORSTATIC included: the default colours
        return 0;
    }
}

} // namespace zembrik::win32
