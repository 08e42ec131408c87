#pragma once
// The port on Win32 (USER32, GDI32, COMCTL32): a thin translation, no application
// logic. Windows, classes, controls and resources carry the names and ids the
// application's records give; the resources come from the module's own .rc.
#include "platform/files/std_file_access.h"
#include "platform/win32/dib_pool.h"
#include "port/port.h"
#include "resources/bitmaps/picture_decoder.h"
#include "resources/fonts/carried_fonts.h"

#include <windows.h>

#include <array>
#include <cstdint>

namespace zembrik::win32 {

class Win32Port final : public Port {
  public:
    // InitCommonControls runs here: the trackbar class exists from then on.
    Win32Port(HINSTANCE module, BitmapLibrary& bitmaps, ClipDecoder& decoder);
    ~Win32Port() override;
    Win32Port(const Win32Port&) = delete;
    Win32Port& operator=(const Win32Port&) = delete;

    void attach(PortEvents& events) override { events_ = &events; }
    int32_t run_event_loop() override;

    ScreenSize screen_size() override;
    uint32_t milliseconds() override;
    std::span<const uint8_t> publication_resource() override;
    BitmapLibrary& bitmaps() override { return bitmaps_; }
    FontLibrary& fonts() override { return fonts_; }
    ClipDecoder& clip_decoder() override { return decoder_; }
    FileAccess& files() override { return files_; }
    PictureDecoder& picture_decoder() override { return picture_decoder_; }
    SurfaceStorage& surface_storage() override { return dibs_; }

    void create_panel(const PanelSpec& spec) override;
    void create_slider(SliderRole slider, Rect client, int32_t minimum, int32_t maximum,
                       int32_t position) override;
    void create_button(Rect client, int32_t control_id, const char* text) override;
    void create_edit_field(Rect client, int32_t control_id) override;
    void set_hit_field_text(const char* text) override;
    void show_panel() override;

    Rect create_overlay(Rect requested, DrawSurface& snapshot) override;
    void present(const DrawSurface& back_buffer, int32_t width, int32_t height,
                 Rect changed) override;

    void repaint(WindowRole window) override;

    void start_timer(int32_t timer_id, int32_t interval_ms) override;
    void kill_timer(int32_t timer_id) override;

    ScreenPoint cursor_position() override;
    void move_cursor_to(ScreenFraction place) override;
    void capture_mouse() override;
    void release_capture() override;
    void set_topmost(WindowRole window, bool topmost) override;
    void set_focus(WindowRole window) override;
    void show_arrow_cursor() override;

    void run_about_box(const AboutBoxSpec& spec) override;
    void end_about_box() override;

    void post_quit(int32_t exit_code) override;

  private:
    // The window procedures (win32_windows.cpp). Each finds its port through the
    // window's user data (the About box through its owner, the panel).
    static LRESULT CALLBACK panel_window_proc(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam);
    static LRESULT CALLBACK overlay_window_proc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam);
    static INT_PTR CALLBACK about_dialog_proc(HWND dialog, UINT message, WPARAM wparam,
                                              LPARAM lparam);
    static void CALLBACK on_tick(HWND window, UINT message, UINT_PTR timer_id, DWORD time);

    LRESULT panel_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT overlay_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    INT_PTR about_message(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);
    bool register_classes();

    HWND window_of(WindowRole window) const;
    // A trackbar's notification as the slider report it is (its code in the low word).
    void report_slider(LPARAM trackbar, WPARAM code);
    // Copies the screen rectangle at (x, y) with into's size into `into`.
    void copy_from_screen(int32_t x, int32_t y, DrawSurface& into);

    HINSTANCE module_;
    BitmapLibrary& bitmaps_;
    CarriedFonts fonts_;
    ClipDecoder& decoder_;
    PortEvents* events_ = nullptr;
    StdFileAccess files_;
    FilePictureDecoder picture_decoder_;
    DibPool dibs_;
    bool classes_registered_ = false;

    HWND control_panel_ = nullptr;
    HWND distance_slider_ = nullptr;
    HWND turn_slider_ = nullptr;
    struct Button {
        HWND window = nullptr;
        int32_t control_id = 0;
    };
    std::array<Button, 2> buttons_{};
    HWND hit_field_ = nullptr;

    HWND overlay_window_ = nullptr;
    Rect overlay_rect_;
    HDC paint_dc_ = nullptr; // the overlay's paint context while its WM_PAINT runs

    // In release_capture: the panel's loss of the capture is our own doing.
    bool releasing_capture_ = false;
    HWND about_box_ = nullptr; // while the box is open
    bool about_ended_ = false; // EndDialog ran during the current command
};

} // namespace zembrik::win32
