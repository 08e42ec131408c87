// The cost of one tick against the 40 ms budget. budget_ratio is the measured time of
// one tick divided by 40 ms: below 1 the program keeps up.
#include "platform/headless/headless_port.h"
#include "shell/application.h"

#ifdef ZEMBRIK_GLOBE_CLIP
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#endif

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>

namespace zembrik {
namespace {

constexpr double BUDGET_SECONDS = TICK_INTERVAL_MS / 1000.0;

void run_ticks(benchmark::State& state, ClipDecoder& decoder, bool automatic) {
    HeadlessConfig config;
    config.decoder = &decoder;
    HeadlessPort port(config);
    auto app = std::make_unique<Application>(port);
    port.script = [&](HeadlessPort& p) {
        p.set_recording(false);
        if (automatic) {
            p.click_button(AUTO_BUTTON_ID);
        } else {
            p.panel_mouse(MouseMessage::move, 125, 10);
            p.panel_mouse(MouseMessage::left_up, 125, 10);
        }
        int32_t i = 0;
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (!automatic) p.set_cursor(300 + (i * 7) % 400, 200 + (i * 3) % 300);
            p.run_next_timer();
            ++i;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (state.iterations() > 0) {
            state.counters["budget_ratio"] =
                elapsed.count() / (static_cast<double>(state.iterations()) * BUDGET_SECONDS);
        }
        p.close_panel();
    };
    app->start_up();
    app->run();
}

void BM_AutomaticTick(benchmark::State& state) {
#ifdef ZEMBRIK_GLOBE_CLIP
    // The viewer opens "globe.avi" from the current folder.
    std::filesystem::current_path(std::filesystem::path(ZEMBRIK_GLOBE_CLIP).parent_path());
    FfmpegClipDecoder decoder;
    state.SetLabel("globe.avi through FFmpeg");
#else
    NoClipDecoder decoder;
    state.SetLabel("no clip");
#endif
    run_ticks(state, decoder, true);
}

void BM_GrabTiltSpinTick(benchmark::State& state) {
#ifdef ZEMBRIK_GLOBE_CLIP
    std::filesystem::current_path(std::filesystem::path(ZEMBRIK_GLOBE_CLIP).parent_path());
    FfmpegClipDecoder decoder;
#else
    NoClipDecoder decoder;
#endif
    run_ticks(state, decoder, false);
}

BENCHMARK(BM_AutomaticTick)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GrabTiltSpinTick)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace zembrik

BENCHMARK_MAIN();
