#pragma once
// The port on Qt 6 Widgets (X11): a thin translation, no application logic.
#include "platform/files/std_file_access.h"
#include "platform/qt/event_link.h"
#include "port/port.h"
#include "resources/bitmaps/picture_decoder.h"
#include "resources/fonts/carried_fonts.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QImage>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QTimer;
class QWidget;

namespace zembrik::qt {

class AboutBox;
class OverlayWindow;
class PanelWindow;
class Trackbar;

// A plain colour for the overlay's background where no desktop snapshot can be had.
constexpr uint32_t PLAIN_BACKGROUND = 0x003A6EA5;

class QtPort final : public Port {
  public:
    // A QApplication must exist for the port's whole life.
    QtPort(BitmapLibrary& bitmaps, ClipDecoder& decoder);
    ~QtPort() override;

    void attach(PortEvents& events) override;
    int32_t run_event_loop() override;

    ScreenSize screen_size() override;
    uint32_t milliseconds() override;
    std::span<const uint8_t> publication_resource() override;
    BitmapLibrary& bitmaps() override { return bitmaps_; }
    FontLibrary& fonts() override { return fonts_; }
    ClipDecoder& clip_decoder() override { return decoder_; }
    FileAccess& files() override { return files_; }
    PictureDecoder& picture_decoder() override { return picture_decoder_; }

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
    QWidget* window_of(WindowRole window);
    void panel_closed();
    // The screen at (x, y) with the size of `picture`, or false (said once on stderr).
    bool grab_screen(int32_t x, int32_t y, QImage& picture);

    EventLink link_;
    BitmapLibrary& bitmaps_;
    CarriedFonts fonts_;
    StdFileAccess files_;
    FilePictureDecoder picture_decoder_;
    ClipDecoder& decoder_;
    QElapsedTimer clock_;
    QIcon icon_;

    std::unique_ptr<PanelWindow> panel_;
    bool panel_gone_ = false;
    Trackbar* distance_slider_ = nullptr;
    Trackbar* turn_slider_ = nullptr;
    QLineEdit* hit_field_ = nullptr;
    char hit_text_[16] = {};    // what hit_field_ shows, to skip unchanged writes per tick
    bool panel_changed_ = true; // a control changed since the panel was last repainted

    std::unique_ptr<OverlayWindow> overlay_;
    Rect overlay_rect_;
    int32_t plain_presents_left_ = 0; // presents to copy without comparing first
    bool snapshot_warned_ = false;

    std::vector<std::pair<int32_t, std::unique_ptr<QTimer>>> timers_;
    AboutBox* about_ = nullptr; // while the box is open

    bool loop_running_ = false;
    bool quit_posted_ = false;
    int32_t quit_code_ = 0;
};

} // namespace zembrik::qt
