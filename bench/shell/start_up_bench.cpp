// Start-up on the headless port: from app_main's start to the first composed frame
// presented (the first tick's, which the script fires as soon as the loop runs), with
// the embedded publication, the embedded bitmaps and globe.avi through FFmpeg when it
// is built. The port is made before the clock starts, as each main() makes its port
// before app_main; "port_us" is what making it took (the bitmaps decoded, the fake
// desktop painted), reported beside the figure.
//
//   start_up_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include "platform/headless/headless_port.h"
#include "shell/app.h"

#ifdef ZEMBRIK_GLOBE_CLIP
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

namespace zembrik {
namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_start_up_to_first_frame(benchmark::State& state) {
#ifdef ZEMBRIK_GLOBE_CLIP
    // The viewer opens "globe.avi" from the current folder.
    std::filesystem::current_path(std::filesystem::path(ZEMBRIK_GLOBE_CLIP).parent_path());
    state.SetLabel("globe.avi through FFmpeg");
#else
    state.SetLabel("no clip");
#endif
    Clock::duration port_total{};
    for (auto _ : state) {
        const auto made = Clock::now();
#ifdef ZEMBRIK_GLOBE_CLIP
        FfmpegClipDecoder decoder;
#else
        NoClipDecoder decoder;
#endif
        HeadlessConfig config;
        config.decoder = &decoder;
        HeadlessPort port(config);
        Clock::time_point first_frame{};
        // The snapshot's present comes first; the second present is the first frame.
        port.on_present = [&](const DrawSurface&) {
            if (port.present_count() == 2) first_frame = Clock::now();
        };
        port.script = [](HeadlessPort& p) {
            p.run_next_timer();
            p.close_panel();
        };
        const auto start = Clock::now();
        const int32_t code = app_main(port);
        if (code != 0 || port.present_count() < 2) {
            state.SkipWithError("no frame was presented");
            return;
        }
        state.SetIterationTime(seconds(first_frame - start));
        port_total += start - made;
    }
    state.counters["port_us"] = seconds(port_total) / static_cast<double>(state.iterations()) * 1e6;
}
BENCHMARK(BM_start_up_to_first_frame)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zembrik

BENCHMARK_MAIN();
