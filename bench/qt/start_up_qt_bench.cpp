// Start-up on the Qt adapter: from app_main's start to the end of the overlay's first
// paint that shows a composed frame, with the embedded publication and bitmaps and
// globe.avi through FFmpeg when it is built; "port_us" is what making the bitmaps, the
// decoder and the port took before it, as main() makes them. Offscreen unless
// QT_QPA_PLATFORM says otherwise:
//
//   start_up_qt_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include "bench/qt/qt_bench_main.h"
#include "platform/qt/overlay_window.h"
#include "platform/qt/qt_port.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "shell/app.h"

#include <QApplication>
#include <QEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace {

using namespace zembrik;
using Clock = std::chrono::steady_clock;

using Decoder = zembrik::bench::BenchClipDecoder;

// Lets the overlay's first paint after start-up run, notes when it ended and ends the
// loop. Paints before the loop runs (none are expected) show no frame yet.
struct FirstPaint final : QObject {
    Port& port;
    bool loop_running = false;
    Clock::time_point at{};
    explicit FirstPaint(Port& p) : port(p) {}
    bool eventFilter(QObject* target, QEvent* event) override {
        if (!loop_running || at != Clock::time_point{} || event->type() != QEvent::Paint ||
            dynamic_cast<qt::OverlayWindow*>(target) == nullptr)
            return false;
        target->event(event);
        at = Clock::now();
        port.post_quit(0);
        return true;
    }
};

void BM_qt_start_up_to_first_frame(benchmark::State& state) {
#ifdef ZEMBRIK_GLOBE_CLIP
    std::filesystem::current_path(std::filesystem::path(ZEMBRIK_GLOBE_CLIP).parent_path());
#endif
    state.SetLabel(QGuiApplication::platformName().toStdString());
    Clock::duration port_total{};
    for (auto _ : state) {
        const auto made = Clock::now();
        EmbeddedBitmaps bitmaps;
        Decoder decoder;
        qt::QtPort port(bitmaps, decoder);
        port_total += Clock::now() - made;
        FirstPaint first(port);
        QCoreApplication::instance()->installEventFilter(&first);
        // The loop is running once the first queued call runs.
        QMetaObject::invokeMethod(
            &first, [&] { first.loop_running = true; }, Qt::QueuedConnection);
        const auto start = Clock::now();
        app_main(port);
        QCoreApplication::instance()->removeEventFilter(&first);
        if (first.at == Clock::time_point{}) {
            state.SkipWithError("the overlay never painted");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(first.at - start).count());
    }
    state.counters["port_us"] = std::chrono::duration<double>(port_total).count() /
                                static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_qt_start_up_to_first_frame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return zembrik::bench::run_qt_benchmarks(argc, argv);
}
