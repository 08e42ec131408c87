// One whole tick of the viewer on the Qt adapter, the present to the window system
// included: video, view, frame, the copy into the overlay's backing store and its
// update on the screen, waited for with a round trip to the server. Run it on a real X
// server:
//
//   xvfb-run -a -s "-screen 0 1024x768x24" env QT_QPA_PLATFORM=xcb tick_present_bench
//       --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
//
// Each benchmark alternates ticks that present only the changed rectangle ("ours")
// with ticks that present the whole frame, as every tick did before ("other"); the
// counter "ratio" is ours / whole from the same run.
#include "bench/alternate.h"
#include "bench/qt/qt_bench_main.h"
#include "platform/qt/qt_port.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "shell/application.h"
#include "shell/control_panel.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

using namespace zembrik;

using Decoder = zembrik::bench::BenchClipDecoder;

// The viewer as main() makes it, started up and shown, its timers left to the
// benchmark (they never fire: the event loop does not run).
struct Viewer {
    EmbeddedBitmaps bitmaps;
    Decoder decoder;
    qt::QtPort port{bitmaps, decoder};
    std::unique_ptr<Application> app = std::make_unique<Application>(port);
    explicit Viewer(bool automatic) {
#ifdef ZEMBRIK_GLOBE_CLIP
        // The viewer opens "globe.avi" from the current folder.
        std::filesystem::current_path(std::filesystem::path(ZEMBRIK_GLOBE_CLIP).parent_path());
#endif
        app->start_up();
        if (automatic)
            app->on_button_clicked(AUTO_BUTTON_ID);
        else
            apply_turn_slider(app->scene.view, 0); // flat: the page not turned

        QApplication::processEvents(); // shown and exposed
        QGuiApplication::sync();
        QApplication::processEvents();
    }
    ~Viewer() {
        app->on_panel_destroy();
        QApplication::processEvents();
    }
    void tick(bool automatic) {
        app->on_timer(automatic ? AUTO_TIMER_ID : TICK_TIMER_ID, port.milliseconds());
        QGuiApplication::sync(); // until the server has taken the update
    }
};

void run(benchmark::State& state, bool automatic) {
    Viewer viewer(automatic);
    bench::alternate(
        state, [&] { viewer.tick(automatic); },
        [&] {
            viewer.app->forget_shown_frame(); // as before: the whole frame, every tick
            viewer.tick(automatic);
        });
    state.SetLabel(QGuiApplication::platformName().toStdString());
}

// The flat front view, cursor ticks without a grab: the view stays, the video plays.
// The ticks run back to back, far faster than the clip's frames, so most of them find
// the frame the window shows unchanged; at 40 ms a tick mostly shows a new video frame.
void BM_tick_flat_changed_vs_whole(benchmark::State& state) {
    run(state, false);
}
BENCHMARK(BM_tick_flat_changed_vs_whole)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The automatic spin from the start-up view: every frame differs from the last.
void BM_tick_auto_changed_vs_whole(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(BM_tick_auto_changed_vs_whole)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    return zembrik::bench::run_qt_benchmarks(argc, argv);
}
