// What showing one 1024 x 768 frame costs the Qt adapter: the conversion of back_buffer
// into the overlay's backing store (present), and the whole synchronous repaint around
// it (paint event, the application's present, the flush to the window system).
// "pct_of_40ms" is the share of the 40 ms tick one iteration takes.
#include "bench/qt/qt_bench_main.h"
#include "platform/qt/qt_port.h"
#include "tests/platform/qt/no_resources.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

namespace {

using namespace zembrik;

// Presents a fixed frame from every overlay paint, as the application's paint does.
struct Presenter final : PortEvents {
    Port& port;
    DrawSurface frame;
    explicit Presenter(Port& p) : port(p) {
        create_surface(frame, 1024, 768);
        for (std::size_t i = 0; i < frame.pixel_count(); ++i)
            frame.pixels[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFFu;
    }
    void on_overlay_paint() override {
        port.present(frame, frame.width, frame.height, {0, 0, frame.width, frame.height});
    }
    void on_timer(int32_t, uint32_t) override {}
    void on_slider_moved(SliderRole) override {}
    void on_button_clicked(int32_t) override {}
    void on_menu_command(int32_t) override {}
    void on_panel_mouse(MouseMessage, uint32_t) override {}
    void on_panel_paint() override {}
    void on_panel_destroy() override {}
    void on_capture_lost() override {}
    void on_about_command(int32_t, int32_t) override {}
    void on_about_close() override {}
};

struct Rig {
    qt::NoBitmaps bitmaps;
    NoClipDecoder clip;
    qt::QtPort port{bitmaps, clip};
    Presenter presenter{port};
    Rig() {
        port.attach(presenter);
        port.create_overlay(rect_at(0, 0, 1024, 768));
        QApplication::processEvents(); // let the window show
    }
};

// The share of the 40 ms tick that one iteration takes, in percent.
void set_budget(benchmark::State& state, std::chrono::steady_clock::duration spent) {
    const double per_iteration = std::chrono::duration<double>(spent).count() /
                                 static_cast<double>(state.iterations() ? state.iterations() : 1);
    state.counters["pct_of_40ms"] = per_iteration / 0.040 * 100.0;
}

void BM_present(benchmark::State& state) {
    static Rig rig;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        rig.port.present(rig.presenter.frame, 1024, 768, {0, 0, 1024, 768});
        benchmark::ClobberMemory();
    }
    set_budget(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_present)->Unit(benchmark::kMillisecond);

void BM_repaint_overlay(benchmark::State& state) {
    static Rig rig;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        rig.port.repaint(WindowRole::overlay);
    set_budget(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_repaint_overlay)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zembrik::bench::run_qt_benchmarks(argc, argv);
}
