// The video work of one tick (advance_video_clock + draw_video_frame) against a flat,
// front-facing paint_frame, both measured in this binary:
//
//   video_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// The counter "ratio" of each tick benchmark is its CPU time per tick divided by the CPU
// time of one paint_frame measured in the same run (bar: at most 0.10); "inset_bytes" is
// the memory the inset path holds (decoder buffer and video_surface) beyond the codec's
// own buffers.
#include "platform/ffmpeg/ffmpeg_clip_decoder.h"
#include "platform/ffmpeg/ffmpeg_clip_encoder.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/globe/globe_render.h"
#include "resources/resource_table.h"
#include "shell/video_clip.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace zembrik::bench {
namespace {

class WindowSink final : public FrameSink {
  public:
    explicit WindowSink(std::size_t pixels) : window(pixels) {}
    void present(const DrawSurface& back_buffer, int32_t, int32_t) override {
        std::memcpy(window.data(), back_buffer.pixels, back_buffer.pixel_count() * 4);
    }
    std::vector<uint32_t> window;
};

std::unique_ptr<Scene> make_flat_scene() {
    static EmbeddedBitmaps bitmaps;
    auto scene = std::make_unique<Scene>();
    set_up_scene(*scene, embedded_publication(), bitmaps);
    set_desktop(*scene, 0x304050);
    return scene;
}

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// CPU seconds per flat, front-facing paint_frame, from a short run of its own. CPU
// time, as the benchmarks' rates use: the machines are shared, and both sides run on
// this one thread (the decoder starts no threads).
double seconds_per_paint_frame() {
    static const double seconds = [] {
        auto scene = make_flat_scene();
        WindowSink sink(scene->back_buffer.pixel_count());
        for (int i = 0; i < 5; ++i)
            paint_frame(*scene, sink);
        const int frames = 300;
        const double start = thread_cpu_seconds();
        for (int i = 0; i < frames; ++i)
            paint_frame(*scene, sink);
        return (thread_cpu_seconds() - start) / frames;
    }();
    return seconds;
}

void BM_PaintFrameFlatFront(benchmark::State& state) {
    auto scene = make_flat_scene();
    WindowSink sink(scene->back_buffer.pixel_count());
    for (auto _ : state) {
        paint_frame(*scene, sink);
        benchmark::DoNotOptimize(sink.window.data());
    }
}
BENCHMARK(BM_PaintFrameFlatFront);

// A temporary folder for the run's clips, removed at exit.
struct BenchFolder {
    std::filesystem::path path = std::filesystem::temp_directory_path() /
                                 ("zembrik_video_bench_" + std::to_string(::getpid()));
    BenchFolder() { std::filesystem::create_directories(path); }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// The MJPEG copy of the globe clip, written once per run.
const std::string& mjpeg_globe_clip() {
    static const BenchFolder folder;
    static const std::string path = [] {
        const std::string file = (folder.path / "globe_mjpeg.avi").string();
        EncodedClipSpec spec;
        spec.encoder = "mjpeg";
        spec.width = GLOBE_CLIP_WIDTH;
        spec.height = GLOBE_CLIP_HEIGHT;
        spec.frame_count = GLOBE_CLIP_FRAMES;
        const bool written =
            write_encoded_clip(file.c_str(), spec, [](uint32_t index, std::span<uint32_t> pixels) {
                render_globe_frame(index, GLOBE_CLIP_WIDTH, GLOBE_CLIP_HEIGHT, pixels);
            });
        return written ? file : std::string();
    }();
    return path;
}

// Ticks 40 ms apart over the whole loop, as the tick handler drives them.
void run_ticks(benchmark::State& state, const char* file) {
    const double frame_seconds = seconds_per_paint_frame();
    FfmpegClipDecoder decoder;
    VideoClip clip;
    start_video(clip);
    clip.file_name = file;
    open_video(clip, decoder);
    if (!clip.has_stream) {
        state.SkipWithError("clip did not open");
        return;
    }
    DrawSurface surface;
    create_surface(surface, VIDEO_WIDTH, VIDEO_HEIGHT);
    uint32_t now = 0xFFFFF000u; // crosses the counter's wrap-around
    start_video_clock(clip, now);
    for (auto _ : state) {
        now += TICK_INTERVAL_MS;
        advance_video_clock(clip, now);
        draw_video_frame(clip, decoder, surface);
        benchmark::DoNotOptimize(surface.pixels);
    }
    state.counters["paint_frame_us"] = frame_seconds * 1e6;
    // frame_seconds * iterations / time is paint_frame's time over a tick's; inverted,
    // the tick's share of a frame.
    state.counters["ratio"] = benchmark::Counter(
        frame_seconds, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["inset_bytes"] =
        static_cast<double>(decoder.buffer_bytes() + surface.pixel_count() * sizeof(uint32_t));
    release_surface(surface);
}

void BM_VideoTickGlobeRaw(benchmark::State& state) {
    run_ticks(state, ZEMBRIK_GLOBE_CLIP);
}
BENCHMARK(BM_VideoTickGlobeRaw);

void BM_VideoTickGlobeMjpeg(benchmark::State& state) {
    const std::string& file = mjpeg_globe_clip();
    if (file.empty()) {
        state.SkipWithError("MJPEG clip could not be written");
        return;
    }
    run_ticks(state, file.c_str());
}
BENCHMARK(BM_VideoTickGlobeMjpeg);

} // namespace
} // namespace zembrik::bench

BENCHMARK_MAIN();
