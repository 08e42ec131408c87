// The cost of one tick against the 40 ms budget. budget_ratio is the measured time of
// one tick divided by 40 ms: below 1 the program keeps up. "c_allocs_per_tick" counts
// the malloc-family calls made during the ticks (FFmpeg's own: its demuxer gives each
// packet a new buffer and each frame new references), "new_per_tick" the C++ heap
// allocations (ours; the soak test holds them at zero).
#include "platform/headless/headless_port.h"
#include "shell/application.h"

#ifdef ZEMBRIK_GLOBE_CLIP
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#endif

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include <chrono>
#include <filesystem>
#include <memory>

// Allocation counting: glibc's allocator under the malloc family, counted while
// `counting` is on. The counters are this benchmark's only global state, because the
// allocator is global.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
struct AllocationCounts {
    bool counting = false;
    uint64_t c_calls = 0;
    uint64_t news = 0;
};
AllocationCounts g_allocations;

void count_c_call() {
    if (g_allocations.counting) ++g_allocations.c_calls;
}
void* counted_new(std::size_t n) {
    if (g_allocations.counting) ++g_allocations.news;
    void* p = __libc_malloc(n == 0 ? 1 : n);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
} // namespace

extern "C" {
void* malloc(std::size_t n) {
    count_c_call();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    count_c_call();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) {
    count_c_call();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
    count_c_call();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
    count_c_call();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    count_c_call();
    void* p = __libc_memalign(alignment, n);
    if (p == nullptr) return 12; // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

void* operator new(std::size_t n) {
    return counted_new(n);
}
void* operator new[](std::size_t n) {
    return counted_new(n);
}
void operator delete(void* p) noexcept {
    __libc_free(p);
}
void operator delete[](void* p) noexcept {
    __libc_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    __libc_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    __libc_free(p);
}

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
        g_allocations = {};
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state) {
            if (!automatic) p.set_cursor(300 + (i * 7) % 400, 200 + (i * 3) % 300);
            g_allocations.counting = true;
            p.run_next_timer();
            g_allocations.counting = false;
            ++i;
        }
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (state.iterations() > 0) {
            const auto ticks = static_cast<double>(state.iterations());
            state.counters["budget_ratio"] = elapsed.count() / (ticks * BUDGET_SECONDS);
            state.counters["c_allocs_per_tick"] =
                static_cast<double>(g_allocations.c_calls) / ticks;
            state.counters["new_per_tick"] = static_cast<double>(g_allocations.news) / ticks;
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
