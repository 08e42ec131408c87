/*
 * Plays the platform in memory: windows, timers, cursor and screen are plain fields, and time
 * moves when a script asks for it, not by a real clock. The program attaches its PortEvents,
 * creates its windows and calls run_event_loop, which runs the script once. The script's actions
 * check the current state and then call the attached events directly, so a handler has finished
 * when the action returns. Calls the program makes on the port go through record, and effects
 * later filters that log.
 */
#include "platform/headless/headless_port.h"

#include "render/surface_ops.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"

#include <algorithm>
#include <cstring>

namespace zembrik {

namespace {

int32_t role(WindowRole w) {
    return static_cast<int32_t>(w);
}
int32_t role(SliderRole s) {
    return static_cast<int32_t>(s);
}

} // namespace

// The list macro expands to one case per operation, so names and query flags come from the same
// list. The question mark is left for a value outside it.
const char* op_name(PortOp op) {
    switch (op) {
#define ZEMBRIK_PORT_OP_NAME(name, query)                                                          \
    case PortOp::name:                                                                             \
        return #name;
        ZEMBRIK_PORT_OPS(ZEMBRIK_PORT_OP_NAME)
#undef ZEMBRIK_PORT_OP_NAME
    }
    return "?";
}

// Operations flagged true here are the ones effects leaves out. A value outside the list counts as
// an effect.
bool is_query(PortOp op) {
    switch (op) {
#define ZEMBRIK_PORT_OP_QUERY(name, query)                                                         \
    case PortOp::name:                                                                             \
        return query;
        ZEMBRIK_PORT_OPS(ZEMBRIK_PORT_OP_QUERY)
#undef ZEMBRIK_PORT_OP_QUERY
    }
    return false;
}

std::string to_string(const PortCall& c) {
    return std::string(op_name(c.op)) + "(" + std::to_string(c.a) + "," + std::to_string(c.b) +
           "," + std::to_string(c.c) + "," + std::to_string(c.d) + "," + std::to_string(c.e) + ")";
}

// Colours depend on the position. Red changes in diagonal bands, 64 pixels wide along a row,
// through four steps from 0x30 to 0x78; green grows downwards from 0x50 and blue to the right from
// 0x80, each by less than 0x40. At (100, 50) the band is 150 / 64 = 2, so red is 0x60.
void paint_test_desktop(DrawSurface& desktop) {
    for (int32_t y = 0; y < desktop.height; ++y) {
        for (int32_t x = 0; x < desktop.width; ++x) {
            const uint32_t band = static_cast<uint32_t>((x + y) / 64) & 3u;
            const uint32_t r = 0x30 + band * 0x18;
            const uint32_t g = 0x50 + static_cast<uint32_t>(y * 0x40 / std::max(1, desktop.height));
            const uint32_t b = 0x80 + static_cast<uint32_t>(x * 0x40 / std::max(1, desktop.width));
            desktop.pixels[storage_index(desktop.width, desktop.height, x, y)] =
                (r << 16) | (g << 8) | b;
        }
    }
}

HeadlessPort::HeadlessPort(HeadlessConfig config) : config_(config) {
    // Made just when the configuration brings no library, so that bitmaps() has one of the two to
    // return.
    if (config_.bitmaps == nullptr) {
        own_bitmaps_ = std::make_unique<EmbeddedBitmaps>();
    }
    now_ = config_.start_ms;
    create_surface(desktop_, config_.screen.width, config_.screen.height);
    if (desktop_.pixels != nullptr) paint_test_desktop(desktop_);
    std::strcpy(hit_text_.data(), "");
}

HeadlessPort::~HeadlessPort() = default;

void HeadlessPort::record(PortOp op, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
    if (recording_) calls_.push_back({op, a, b, c, d, e});
}

std::vector<PortCall> HeadlessPort::effects() const {
    std::vector<PortCall> out;
    for (const PortCall& c : calls_) {
        if (!is_query(c.op)) out.push_back(c);
    }
    return out;
}

// The gate for the script's actions: the program hears of them while the loop runs and until it
// posts a quit. A script that goes on after the quit reaches no handler through this gate.
bool HeadlessPort::dispatching() const {
    return events_ != nullptr && loop_running_ && !quit_posted_;
}

// The about box is modal, so the panel gets no input while it is open. Timers ask dispatching
// instead and still fire then.
bool HeadlessPort::panel_input() const {
    return dispatching() && panel_alive_ && !about_open_;
}

bool HeadlessPort::timer_running(int32_t timer_id) const {
    for (const Timer& t : timers_) {
        if (t.running && t.id == timer_id) return true;
    }
    return false;
}

// --- Script actions ------------------------------------------------------------------

HeadlessPort::Timer* HeadlessPort::next_due(uint64_t until) {
    // Finds the running timer that is due first, at until or before. Of two due at the same time,
    // the one with the lower order, started earlier, wins, which keeps runs repeatable.
    Timer* best = nullptr;
    for (Timer& t : timers_) {
        if (!t.running || t.due > until) continue;
        if (best == nullptr || t.due < best->due || (t.due == best->due && t.order < best->order)) {
            best = &t;
        }
    }
    return best;
}

// The clock moves to the moment the timer was due, so the handler sees that time and not the end
// of the advance. Due times compare in 64 bits, while now_ wraps at 32: a start of 0xFFFFFFF0 with
// the clock at 0x20 gives 0x10. After a quit the timer is still moved on, but no event goes out.
void HeadlessPort::fire(Timer& t) {
    clock_ = t.due;
    now_ = config_.start_ms + static_cast<uint32_t>(clock_);
    t.due += t.interval; // before the call, so that a kill or restart inside it holds
    if (dispatching()) events_->on_timer(t.id, now_);
}

// The search starts afresh after each timer, because its handler may start or kill others. With a
// 30 ms timer started at clock 0, advance(100) fires it at 30, 60 and 90 and leaves the clock at
// 100; the next is due at 120. One due exactly at the target fires too. Intervals are at least 1,
// so repeated firing moves past the target.
void HeadlessPort::advance(uint32_t ms) {
    const uint64_t target = clock_ + ms;
    while (Timer* t = next_due(target))
        fire(*t);
    clock_ = target;
    now_ = config_.start_ms + static_cast<uint32_t>(clock_);
}

// Jumps to the next due time, however far away it is. With no timer running it returns false and
// the clock stays put.
bool HeadlessPort::run_next_timer() {
    Timer* t = next_due(UINT64_MAX);
    if (t == nullptr) return false;
    fire(*t);
    return true;
}

void HeadlessPort::set_cursor(int32_t x, int32_t y) {
    cursor_ = {x, y};
}

void HeadlessPort::move_slider(SliderRole slider, int32_t position) {
    HeadlessSlider& s = sliders_[role(slider)];
    if (!panel_input() || !s.created) return;
    // Stored before the event, so a handler that asks slider_position gets the new value. A
    // position outside the range stops at its nearer end.
    s.position = std::clamp(position, s.minimum, s.maximum);
    events_->on_slider_moved(slider);
}

void HeadlessPort::click_button(int32_t control_id) {
    if (!panel_input()) return;
    for (const HeadlessControl& b : buttons_) {
        if (b.control_id == control_id) {
            // Returns right after the call, since a handler that creates a button changes the list
            // this loop walks. An id that no button has is ignored.
            events_->on_button_clicked(control_id);
            return;
        }
    }
}

void HeadlessPort::menu_command(int32_t command) {
    if (panel_input() && command == panel_spec_.menu_command) events_->on_menu_command(command);
}

void HeadlessPort::panel_mouse(MouseMessage message, int32_t x, int32_t y) {
    if (!panel_input()) return;
    events_->on_panel_mouse(message, pack_mouse_lparam(x, y));
}

void HeadlessPort::expose_overlay() {
    if (dispatching() && overlay_created_) events_->on_overlay_paint();
}

void HeadlessPort::close_panel() {
    if (!panel_input()) return;
    // The event goes out first, so its handler still finds the panel alive and its timers running.
    // A timer started in that handler is stopped below with the rest.
    events_->on_panel_destroy();
    // The panel's timers and its capture end with it.
    panel_alive_ = false;
    panel_shown_ = false;
    captured_ = false;
    for (Timer& t : timers_)
        t.running = false;
}

void HeadlessPort::lose_capture() {
    if (!panel_input() || !captured_) return;
    // Cleared before the event, so that a capture taken again inside the handler is kept.
    captured_ = false;
    events_->on_capture_lost();
}

void HeadlessPort::about_command(int32_t notification, int32_t control_id) {
    if (dispatching() && about_open_) events_->on_about_command(notification, control_id);
}

void HeadlessPort::about_close() {
    if (dispatching() && about_open_) events_->on_about_close();
}

// --- Port ------------------------------------------------------------------------------

void HeadlessPort::attach(PortEvents& events) {
    record(PortOp::attach);
    events_ = &events;
}

// Runs the script to its end instead of waiting for a quit, which merely sets a flag.
// HEADLESS_NO_QUIT tells the caller that the script ended without one.
int32_t HeadlessPort::run_event_loop() {
    record(PortOp::run_event_loop);
    loop_running_ = true;
    if (script) script(*this);
    loop_running_ = false;
    return quit_posted_ ? quit_code_ : HEADLESS_NO_QUIT;
}

ScreenSize HeadlessPort::screen_size() {
    record(PortOp::screen_size, config_.screen.width, config_.screen.height);
    return config_.screen;
}

uint32_t HeadlessPort::milliseconds() {
    // The log holds signed numbers, so times from 2^31 up appear negative there: 0xFFFFFFFF is
    // logged as -1.
    record(PortOp::milliseconds, static_cast<int32_t>(now_));
    return now_;
}

std::span<const uint8_t> HeadlessPort::publication_resource() {
    record(PortOp::publication_resource);
    return config_.publication.empty() ? embedded_publication() : config_.publication;
}

BitmapLibrary& HeadlessPort::bitmaps() {
    record(PortOp::bitmaps);
    return config_.bitmaps != nullptr ? *config_.bitmaps : *own_bitmaps_;
}

ClipDecoder& HeadlessPort::clip_decoder() {
    record(PortOp::clip_decoder);
    return config_.decoder != nullptr ? *config_.decoder : no_decoder_;
}

FileAccess& HeadlessPort::files() {
    record(PortOp::files);
    return config_.files != nullptr ? *config_.files : std_files_;
}

PictureDecoder& HeadlessPort::picture_decoder() {
    record(PortOp::picture_decoder);
    return picture_decoder_;
}

void HeadlessPort::create_panel(const PanelSpec& spec) {
    const Rect& r = spec.outer;
    record(PortOp::create_panel, r.left, r.top, r.width(), r.height(), spec.menu_command);
    // The texts are copied and the stored spec is pointed at the copies below, so it stays
    // readable after the caller's strings are gone. These three must not be null.
    caption_ = spec.caption;
    menu_title_ = spec.menu_title;
    menu_item_ = spec.menu_item;
    panel_spec_ = spec;
    panel_spec_.caption = caption_.c_str();
    panel_spec_.menu_title = menu_title_.c_str();
    panel_spec_.menu_item = menu_item_.c_str();
    panel_created_ = true;
    panel_alive_ = true;
}

void HeadlessPort::create_slider(SliderRole slider, Rect client, int32_t minimum, int32_t maximum,
                                 int32_t position) {
    record(PortOp::create_slider, role(slider), minimum, maximum, position);
    HeadlessSlider& s = sliders_[role(slider)];
    s.created = true;
    s.client = client;
    s.minimum = minimum;
    s.maximum = maximum;
    // std::clamp needs its bounds in order, so a reversed range shrinks to its minimum: 10 to 5
    // gives position 10.
    s.position = std::clamp(position, minimum, std::max(minimum, maximum));
}

int32_t HeadlessPort::slider_position(SliderRole slider) {
    const int32_t p = sliders_[role(slider)].position;
    record(PortOp::slider_position, role(slider), p);
    return p;
}

void HeadlessPort::create_button(Rect client, int32_t control_id, const char* text) {
    record(PortOp::create_button, control_id, client.left, client.top, client.width(),
           client.height());
    buttons_.push_back({client, control_id, text != nullptr ? text : ""});
}

void HeadlessPort::create_edit_field(Rect client, int32_t control_id) {
    record(PortOp::create_edit_field, control_id, client.left, client.top, client.width(),
           client.height());
    edit_fields_.push_back({client, control_id, ""});
}

void HeadlessPort::set_hit_field_text(const char* text) {
    const char* t = text != nullptr ? text : "";
    // Longer text is cut to leave room for the terminating zero.
    const std::size_t n = std::min(std::strlen(t), hit_text_.size() - 1);
    std::memcpy(hit_text_.data(), t, n);
    hit_text_[n] = '\0';
    // Logged after the copy, because the first number tells whether the stored text is exactly
    // "Hit"; the second is its length after any cut.
    record(PortOp::set_hit_field_text, std::strcmp(hit_text_.data(), "Hit") == 0 ? 1 : 0,
           static_cast<int32_t>(n));
}

void HeadlessPort::show_panel() {
    record(PortOp::show_panel);
    panel_shown_ = true;
}

Rect HeadlessPort::create_overlay(Rect requested) {
    record(PortOp::create_overlay, requested.left, requested.top, requested.width(),
           requested.height());
    overlay_created_ = true;
    // The configuration can stand in for a system that places the window elsewhere than asked. A
    // width of 0 there means that the request is granted as it is.
    return config_.created_overlay.width() != 0 ? config_.created_overlay : requested;
}

void HeadlessPort::snapshot_screen(int32_t x, int32_t y, DrawSurface& into) {
    record(PortOp::snapshot_screen, x, y, into.width, into.height);
    if (into.pixels == nullptr) return;
    for (int32_t row = 0; row < into.height; ++row) {
        for (int32_t col = 0; col < into.width; ++col) {
            // Added in 64 bits, so that a position near the end of the 32-bit range cannot
            // overflow. Places off the desktop come out black.
            const int64_t sx = static_cast<int64_t>(x) + col;
            const int64_t sy = static_cast<int64_t>(y) + row;
            uint32_t p = 0;
            if (sx >= 0 && sy >= 0 && sx < desktop_.width && sy < desktop_.height) {
                p = desktop_
                        .pixels[storage_index(desktop_.width, desktop_.height,
                                              static_cast<int32_t>(sx), static_cast<int32_t>(sy))];
            }
            into.pixels[storage_index(into.width, into.height, col, row)] = p;
        }
    }
}

void HeadlessPort::present(const DrawSurface& back_buffer, int32_t width, int32_t height,
                           Rect changed) {
    record(PortOp::present, width, height);
    ++present_count_;
    const int32_t w = std::clamp(width, 0, back_buffer.width);
    const int32_t h = std::clamp(height, 0, back_buffer.height);
    // Like a window that keeps what it shows, only the changed rectangle is copied; a
    // new picture holds nothing yet, so it takes the whole frame.
    Rect copy = clipped_to(changed, w, h);
    if (last_frame_.width != w || last_frame_.height != h) {
        create_surface(last_frame_, w, h);
        copy = clipped_to({0, 0, w, h}, w, h);
    }
    // Keeps what was really copied, which can be more than the caller named. If the first frame is
    // 200 x 100 and names a 10 x 10 change, all 200 x 100 are copied; the same call again copies
    // just the 10 x 10.
    last_changed_ = copy;
    block_copy(last_frame_, copy.left, copy.top, copy.width(), copy.height(), back_buffer,
               copy.left, copy.top);
    // The hook gets the picture built up over all presents so far, not the back buffer.
    if (on_present) on_present(last_frame_);
}

// Paints inside the call instead of queueing a message. It needs attached events but no running
// loop, so windows can also be painted before the script starts or after a quit.
void HeadlessPort::repaint(WindowRole window) {
    record(PortOp::repaint, role(window));
    if (events_ == nullptr) return;
    if (window == WindowRole::panel && panel_alive_) events_->on_panel_paint();
    if (window == WindowRole::overlay && overlay_created_) events_->on_overlay_paint();
}

void HeadlessPort::start_timer(int32_t timer_id, int32_t interval_ms) {
    record(PortOp::start_timer, timer_id, interval_ms);
    // As the platform does, a repeated id restarts that timer, and an interval too
    // short is raised to the shortest the clock can carry.
    const uint32_t interval = static_cast<uint32_t>(std::max(1, interval_ms));
    // The first loop looks for a running timer with this id; the second takes the first free slot
    // if there was none. A restart gets a new order as well, so it then fires after others due at
    // the same time.
    Timer* slot = nullptr;
    for (Timer& t : timers_) {
        if (t.running && t.id == timer_id) slot = &t;
    }
    for (Timer& t : timers_) {
        if (slot == nullptr && !t.running) slot = &t;
    }
    // With all slots taken the call is in the log, but no timer starts.
    if (slot == nullptr) return;
    *slot = {timer_id, interval, clock_ + interval, timer_order_++, true};
}

// Stopping a timer frees its slot for the next start_timer. It also holds from inside that timer's
// own handler, as fire no longer touches the timer after the call.
void HeadlessPort::kill_timer(int32_t timer_id) {
    record(PortOp::kill_timer, timer_id);
    for (Timer& t : timers_) {
        if (t.id == timer_id) t.running = false;
    }
}

ScreenPoint HeadlessPort::cursor_position() {
    record(PortOp::cursor_position, cursor_.x, cursor_.y);
    return cursor_;
}

void HeadlessPort::move_cursor_absolute(int32_t ax, int32_t ay) {
    record(PortOp::move_cursor_absolute, ax, ay);
    cursor_.x = absolute_to_pixel(ax, config_.screen.width);
    cursor_.y = absolute_to_pixel(ay, config_.screen.height);
}

void HeadlessPort::capture_mouse() {
    record(PortOp::capture_mouse);
    captured_ = true;
}

// Sends no event, unlike lose_capture, which plays the system taking the capture away.
void HeadlessPort::release_capture() {
    record(PortOp::release_capture);
    captured_ = false;
}

void HeadlessPort::set_topmost(WindowRole window, bool topmost) {
    record(PortOp::set_topmost, role(window), topmost ? 1 : 0);
    topmost_[role(window)] = topmost;
}

void HeadlessPort::set_focus(WindowRole window) {
    record(PortOp::set_focus, role(window));
    focus_ = window;
}

void HeadlessPort::show_arrow_cursor() {
    record(PortOp::show_arrow_cursor);
}

void HeadlessPort::run_about_box(const AboutBoxSpec& spec) {
    record(PortOp::run_about_box, spec.button_id, spec.font_points);
    if (about_open_) return; // modal: one at a time
    // Entries 0 to 2 hold these texts and 3 to 7 the five lines, a null line becoming an empty
    // one. The stored spec points at these copies, so it can still be read after the box has
    // closed.
    about_texts_[0] = spec.caption;
    about_texts_[1] = spec.font_name;
    about_texts_[2] = spec.button_text;
    about_spec_ = spec;
    about_spec_.caption = about_texts_[0].c_str();
    about_spec_.font_name = about_texts_[1].c_str();
    about_spec_.button_text = about_texts_[2].c_str();
    for (int i = 0; i < 5; ++i) {
        about_texts_[3 + i] = spec.lines[i] != nullptr ? spec.lines[i] : "";
        about_spec_.lines[i] = about_texts_[3 + i].c_str();
    }
    about_open_ = true;
    // The script runs while the box counts as open, which is what lets about_command and
    // about_close reach the program.
    if (about_script) about_script(*this);
    // The modal call returns when the script is done with the box, answered or not.
    about_open_ = false;
}

// Closes the box to further about actions, but run_about_box itself returns only when its script
// does.
void HeadlessPort::end_about_box() {
    record(PortOp::end_about_box);
    about_open_ = false;
}

// Sets the flag and the code without breaking off the script. If it is called twice, the later
// code is returned.
void HeadlessPort::post_quit(int32_t exit_code) {
    record(PortOp::post_quit, exit_code);
    quit_posted_ = true;
    quit_code_ = exit_code;
}

} // namespace zembrik
