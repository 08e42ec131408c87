// paint_frame in its four cases against the floor (the two overlay copies every frame
// makes), the views users see against the flat upright frame, and the flat front-facing
// frame against the same frame composed with pixman.
//
//   render_frame_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only=true
//
// prints the medians, and for the floor the least of the repetitions ("_min"); the
// counters "ratio" of the side-by-side benchmarks are the figures to compare with their
// bars (turned / flat <= 2.0 in BM_turned_vs_flat, ours / pixman <= 0.4). The worst
// frame against the floor stays printed, but two copies measure the machine's memory
// more than the code. Our window takes the changed rectangle (BM_flat_front_vs_pixman/0)
// or the whole rows it spans (/1); the "full_copies" variants make our frame copy the
// whole overlay twice, as it did before it tracked what it drew. The pixman side always
// copies it whole.
//
// The upright start-up view is the one view whose curl lines stand exactly upright.
// What a user sees most is Auto and leaning views: BM_auto_sweep_vs_upright_flat
// replays the views of AUTO_SWEEP_TICKS automatic ticks (its ratio: the sweep's mean
// frame / the flat upright frame), BM_leaning_vs_upright_flat/N sets each leaning view,
// flat and turned, beside the flat upright frame, and BM_leaning_turned_vs_flat/N each
// leaning turned frame beside the same view flat (its ratio: leaning turned / leaning
// flat).
#include "bench/alternate.h"
#include "bench/render/pixman_frame.h"
#include "interaction/tick.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/bitmaps/embedded_bitmaps.h"
#include "resources/resource_table.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace zembrik::bench {
namespace {

// The present step of a window that keeps its contents: a copy of the changed
// rectangle, or of the whole rows it spans (the whole frame when it gets one without
// a rectangle).
class WindowSink final : public FrameSink {
  public:
    explicit WindowSink(std::size_t pixels, bool whole_rows = false)
        : window(pixels), whole_rows_(whole_rows) {}
    void present(const DrawSurface& back_buffer, int32_t, int32_t) override {
        std::memcpy(window.data(), back_buffer.pixels, back_buffer.pixel_count() * 4);
    }
    void present_changed(const DrawSurface& back_buffer, int32_t width, int32_t height,
                         Rect changed) override {
        if (changed.left >= changed.right || changed.top >= changed.bottom) return;
        if (whole_rows_) {
            // Rows are stored bottom-up: image rows top..bottom-1 are one contiguous run.
            const std::size_t first = storage_index(width, height, 0, changed.bottom - 1);
            const std::size_t count =
                static_cast<std::size_t>(changed.bottom - changed.top) * width;
            std::memcpy(window.data() + first, back_buffer.pixels + first, count * 4);
            return;
        }
        const std::size_t bytes = static_cast<std::size_t>(changed.right - changed.left) * 4;
        for (int32_t y = changed.top; y < changed.bottom; ++y) {
            const std::size_t at = storage_index(width, height, changed.left, y);
            std::memcpy(window.data() + at, back_buffer.pixels + at, bytes);
        }
    }
    std::vector<uint32_t> window;

  private:
    bool whole_rows_;
};

// The frame as it was before the damage ranges: back_buffer marked wholly changed,
// so both copies take the whole overlay, and a window that takes the whole frame.
class FullCopySink final : public FrameSink {
  public:
    explicit FullCopySink(std::size_t pixels) : window(pixels) {}
    void present(const DrawSurface& back_buffer, int32_t, int32_t) override {
        std::memcpy(window.data(), back_buffer.pixels, back_buffer.pixel_count() * 4);
    }
    std::vector<uint32_t> window;
};

void paint_full_frame(Scene& scene, FullCopySink& sink) {
    scene.back_buffer.mark_all_damaged();
    paint_frame(scene, sink);
}

struct Case {
    const char* name;
    bool back;
    int32_t turn;
};
constexpr Case CASES[] = {{"front_flat", false, 0},
                          {"front_turned", false, 12000},
                          {"back_flat", true, 0},
                          {"back_turned", true, 12000}};

std::unique_ptr<Scene> make_scene(const Case& c) {
    static EmbeddedBitmaps bitmaps; // decoded once for every benchmark
    auto scene = std::make_unique<Scene>();
    set_up_scene(*scene, embedded_publication(), bitmaps);
    // A desktop and a video frame with some detail, so no copy is of a flat colour.
    DrawSurface desktop;
    create_surface(desktop, scene->overlay_width, scene->overlay_height);
    for (int32_t y = 0; y < desktop.height; ++y)
        for (int32_t x = 0; x < desktop.width; ++x)
            desktop.pixels[storage_index(desktop.width, desktop.height, x, y)] =
                static_cast<uint32_t>(x / 4) << 16 | static_cast<uint32_t>(y / 3) << 8 | 0x40;
    set_desktop(*scene, desktop);
    DrawSurface& v = scene->video_surface;
    for (int32_t y = 0; y < v.height; ++y)
        for (int32_t x = 0; x < v.width; ++x)
            v.pixels[storage_index(v.width, v.height, x, y)] =
                ((x / 16 + y / 16) % 2 ? 0x2060C0u : 0xE0E0F0u) + static_cast<uint32_t>(x);
    if (c.back) {
        scene->view.spin_angle = std::numbers::pi;
        scene->view.spin_cos = std::cos(std::numbers::pi);
        scene->view.spin_sin = std::sin(std::numbers::pi);
    }
    scene->view.turn_angle = c.turn;
    return scene;
}

void copy_floor(std::vector<uint32_t>& window, DrawSurface& back, const DrawSurface& snapshot) {
    std::memcpy(window.data(), back.pixels, back.pixel_count() * 4);
    std::memcpy(back.pixels, snapshot.pixels, back.pixel_count() * 4);
}

// The smallest of the repetitions: the floor is two memory-bound copies, whose time
// depends on where the buffers happen to sit, so its least is the steadiest figure.
double smallest(const std::vector<double>& v) {
    return v.empty() ? 0.0 : *std::min_element(v.begin(), v.end());
}

void BM_floor(benchmark::State& state) {
    auto scene = make_scene(CASES[0]);
    std::vector<uint32_t> window(scene->back_buffer.pixel_count());
    // Every page of the three buffers touched before timing starts.
    copy_floor(window, scene->back_buffer, scene->desktop_snapshot);
    for (auto _ : state) {
        copy_floor(window, scene->back_buffer, scene->desktop_snapshot);
        benchmark::DoNotOptimize(window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_floor)->ComputeStatistics("min", smallest);

void BM_paint_frame(benchmark::State& state) {
    const Case& c = CASES[state.range(0)];
    state.SetLabel(c.name);
    auto scene = make_scene(c);
    WindowSink sink(scene->back_buffer.pixel_count());
    paint_frame(*scene, sink); // the first frame composes page_surface
    for (auto _ : state) {
        paint_frame(*scene, sink);
        benchmark::DoNotOptimize(sink.window.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_paint_frame)->DenseRange(0, 3);

// `paint` drawing `ours` against paint_frame drawing `other`, alternating.
template <class Paint>
void side_by_side(benchmark::State& state, Scene& ours, Paint paint, Scene& other) {
    WindowSink ours_sink(ours.back_buffer.pixel_count());
    WindowSink other_sink(other.back_buffer.pixel_count());
    paint(ours, ours_sink); // the first frame composes page_surface
    paint_frame(other, other_sink);
    alternate(
        state,
        [&] {
            paint(ours, ours_sink);
            benchmark::DoNotOptimize(ours_sink.window.data());
            benchmark::ClobberMemory();
        },
        [&] {
            paint_frame(other, other_sink);
            benchmark::DoNotOptimize(other_sink.window.data());
            benchmark::ClobberMemory();
        });
}

void paint_view(Scene& scene, WindowSink& sink) {
    paint_frame(scene, sink);
}

// The turned front frame against the flat one, alternating, both ours: the curl's
// cost in flat frames (the curl draws about half the pixels the flat frame does).
void BM_turned_vs_flat(benchmark::State& state) {
    auto turned = make_scene(CASES[1]);
    auto flat = make_scene(CASES[0]);
    side_by_side(state, *turned, paint_view, *flat);
}
BENCHMARK(BM_turned_vs_flat)->UseManualTime();

// The flat upright frame: the start-up view, the page not turned.
const Case& upright_flat() {
    return CASES[0];
}

// `paint` drawing `ours` beside the flat upright frame.
template <class Paint> void beside_upright_flat(benchmark::State& state, Scene& ours, Paint paint) {
    auto flat = make_scene(upright_flat());
    side_by_side(state, ours, paint, *flat);
}

// Ticks of the Auto sweep: ten seconds of the viewer in Auto at 40 ms a tick.
constexpr int32_t AUTO_SWEEP_TICKS = 250;

// The views of the first AUTO_SWEEP_TICKS automatic ticks from `start`, stepped as the
// viewer's Auto steps them: three angles, the distance swinging, the page turning (and
// flat again once past the last turn).
std::vector<ViewState> auto_sweep(const ViewState& start) {
    std::vector<ViewState> views;
    ViewState view = start;
    TickState tick;
    for (int32_t i = 0; i < AUTO_SWEEP_TICKS; ++i) {
        automatic_view_step(view, tick);
        views.push_back(view);
    }
    return views;
}

void BM_auto_sweep_vs_upright_flat(benchmark::State& state) {
    auto scene = make_scene(upright_flat());
    const std::vector<ViewState> views = auto_sweep(scene->view);
    std::size_t next = 0;
    beside_upright_flat(state, *scene, [&](Scene& s, WindowSink& sink) {
        s.view = views[next];
        next = next + 1 == views.size() ? 0 : next + 1;
        paint_frame(s, sink);
    });
    state.counters["views"] = static_cast<double>(views.size());
}
// A whole number of sweeps (the first call, before timing, takes view 0 once more), so
// the mean is that of every view alike.
BENCHMARK(BM_auto_sweep_vs_upright_flat)->UseManualTime()->Iterations(4 * AUTO_SWEEP_TICKS);

// Front-facing views that lean as Auto's and a grab's do, at the start-up distance:
// rolled in the screen's plane, tilted and spun, or all three.
struct Lean {
    const char* name;
    double tilt, spin, roll;
};
constexpr Lean LEANS[] = {{"rolled", 0.0, 0.0, -1.0},
                          {"tilted_spun", 0.4, 0.5, -1.57},
                          {"all_three", 0.3, 0.6, -1.2},
                          {"all_three_back_leaning", -0.5, -0.35, -2.1}};
constexpr int32_t LEANING_TURN = CASES[1].turn; // the turned cases' turn

std::unique_ptr<Scene> make_leaning_scene(const Lean& lean, int32_t turn) {
    auto scene = make_scene(upright_flat());
    set_tilt_angle(scene->view, lean.tilt);
    set_spin_angle(scene->view, lean.spin);
    set_roll_angle(scene->view, lean.roll);
    scene->view.turn_angle = turn;
    return scene;
}

// Range: 0..3 the leaning views flat, 4..7 the same turned.
void BM_leaning_vs_upright_flat(benchmark::State& state) {
    const Lean& lean = LEANS[state.range(0) % 4];
    const bool turned = state.range(0) >= 4;
    state.SetLabel(std::string(lean.name) + (turned ? " turned" : " flat"));
    auto scene = make_leaning_scene(lean, turned ? LEANING_TURN : 0);
    beside_upright_flat(state, *scene, paint_view);
}
BENCHMARK(BM_leaning_vs_upright_flat)->DenseRange(0, 7)->UseManualTime();

void BM_leaning_turned_vs_flat(benchmark::State& state) {
    const Lean& lean = LEANS[state.range(0)];
    state.SetLabel(lean.name);
    auto turned = make_leaning_scene(lean, LEANING_TURN);
    auto flat = make_leaning_scene(lean, 0);
    side_by_side(state, *turned, paint_view, *flat);
}
BENCHMARK(BM_leaning_turned_vs_flat)->DenseRange(0, 3)->UseManualTime();

// The worst case, front and turned, against the floor; `paint` draws one frame into a
// Sink.
template <class Sink, class Paint> void worst_vs_floor(benchmark::State& state, Paint paint) {
    auto scene = make_scene(CASES[1]);
    Sink sink(scene->back_buffer.pixel_count());
    paint(*scene, sink);
    std::vector<uint32_t> window(scene->back_buffer.pixel_count());
    alternate(
        state,
        [&] {
            paint(*scene, sink);
            benchmark::DoNotOptimize(sink.window.data());
            benchmark::ClobberMemory();
        },
        [&] {
            copy_floor(window, scene->back_buffer, scene->desktop_snapshot);
            benchmark::DoNotOptimize(window.data());
            benchmark::ClobberMemory();
        });
}

void BM_worst_vs_floor(benchmark::State& state) {
    worst_vs_floor<WindowSink>(state,
                               [](Scene& scene, WindowSink& sink) { paint_frame(scene, sink); });
}
BENCHMARK(BM_worst_vs_floor)->UseManualTime()->ComputeStatistics("min", smallest);

// The same with both copies of the whole overlay every frame.
void BM_worst_full_copies_vs_floor(benchmark::State& state) {
    worst_vs_floor<FullCopySink>(state, paint_full_frame);
}
BENCHMARK(BM_worst_full_copies_vs_floor)->UseManualTime()->ComputeStatistics("min", smallest);

// Pixels within `margin` of the outline of any drawn quad: edges may differ (pixman
// anti-aliases, our sheet and boxes carry an outline, rows meet at line ends).
std::vector<bool> edge_mask(Scene& scene, int32_t margin) {
    const int32_t w = scene.overlay_width, h = scene.overlay_height;
    std::vector<bool> mask(static_cast<std::size_t>(w) * h, false);
    auto mark_segment = [&](ScreenPoint a, ScreenPoint b) {
        const int32_t steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1;
        for (int32_t i = 0; i <= steps; ++i) {
            const int32_t px = a.x + (b.x - a.x) * i / steps, py = a.y + (b.y - a.y) * i / steps;
            for (int32_t dy = -margin; dy <= margin; ++dy)
                for (int32_t dx = -margin; dx <= margin; ++dx) {
                    const int32_t x = px + dx, y = py + dy;
                    if (x >= 0 && y >= 0 && x < w && y < h)
                        mask[static_cast<std::size_t>(y) * w + x] = true;
                }
        }
    };
    auto mark = [&](const WorldQuad& q) {
        for (int i = 0; i < 4; ++i)
            mark_segment(q.s[i], q.s[(i + 1) & 3]);
    };
    const PageSize page = scene.page_size();
    ViewState& view = scene.view;
    set_page_geometry(scene.geometry, page);
    project_quad(view, scene.geometry.page_quad);
    mark(scene.geometry.page_quad);
    WorldQuad video = scene.geometry.video_quad;
    project_quad(view, video);
    mark(video);
    for (TableIndex t : {BOX_TABLE, IMAGE_TABLE}) {
        const ElementTable& table = scene.publication.table(t);
        for (uint32_t i = 0; i < table.count; ++i) {
            // BOX and IMAGE records share the layout of page, x, y, width, height.
            const BoxRecord& r = *reinterpret_cast<const BoxRecord*>(
                table.records.data() + static_cast<std::size_t>(i) * table.record_size);
            WorldQuad quad;
            place_element_rect(view, page, static_cast<int16_t>(r.x), static_cast<int16_t>(r.y),
                               static_cast<int16_t>(r.width), static_cast<int16_t>(r.height), quad,
                               ElementSpace::overlay);
            mark(quad);
        }
    }
    return mask;
}

// Both sides must have drawn the same frame away from edges; otherwise one of them
// skipped work and the timing means nothing. Nearest sampling on two different
// rasterisers may pick a neighbouring texel, so a pixel agrees when the peer shows its
// colour at the same place or one pixel away, or a colour within 12 per channel. Where
// the two step over a texel at different columns of a high-contrast spot even that
// fails, so one pixel in a thousand may differ: one skipped image alone would be
// tens of thousands. Exits the program on a disagreement.
bool close(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int d = static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF);
        if (d > 12 || d < -12) return false;
    }
    return true;
}

void check_agreement(Scene& scene, const std::vector<uint32_t>& ours_bottom_up,
                     const std::vector<uint32_t>& pixman_top_down) {
    const int32_t w = scene.overlay_width, h = scene.overlay_height;
    const std::vector<bool> edges = edge_mask(scene, 4);
    auto theirs = [&](int32_t x, int32_t y) {
        return pixman_top_down[static_cast<std::size_t>(y) * w + x] & 0xFFFFFF;
    };
    long compared = 0, mismatched = 0, drawn = 0;
    for (int32_t y = 1; y + 1 < h; ++y)
        for (int32_t x = 1; x + 1 < w; ++x) {
            if (edges[static_cast<std::size_t>(y) * w + x]) continue;
            const uint32_t ours = ours_bottom_up[storage_index(w, h, x, y)];
            ++compared;
            if (ours != scene.desktop_snapshot.pixels[storage_index(w, h, x, y)]) ++drawn;
            bool found = false;
            for (int32_t dy = -1; dy <= 1 && !found; ++dy)
                for (int32_t dx = -1; dx <= 1 && !found; ++dx)
                    found = theirs(x + dx, y + dy) == ours;
            if (found || close(ours, theirs(x, y))) continue;
            if (mismatched < 3)
                std::fprintf(stderr, "mismatch at (%d, %d): ours %06X pixman %06X\n", x, y, ours,
                             theirs(x, y));
            ++mismatched;
        }
    // The sheet covers about 586 x 440 pixels; far fewer means a side drew nothing.
    std::fprintf(stderr, "frames agree: %ld of %ld pixels away from edges differ\n", mismatched,
                 compared);
    if (mismatched > compared / 1000 || drawn < 200000) {
        std::fprintf(stderr,
                     "render_frame_bench: the two frames disagree: %ld of %ld pixels away from "
                     "edges differ (%ld drawn)\n",
                     mismatched, compared, drawn);
        std::exit(1);
    }
}

// The flat front frame, ours drawn by `paint` into `sink`, against pixman's.
template <class Sink, class Paint>
void flat_front_vs_pixman(benchmark::State& state, Scene& scene, Sink& sink, Paint paint) {
    paint(scene, sink);
    PixmanFrame peer(scene);
    peer.paint(scene);
    check_agreement(scene, sink.window, peer.window());
    alternate(
        state,
        [&] {
            paint(scene, sink);
            benchmark::DoNotOptimize(sink.window.data());
            benchmark::ClobberMemory();
        },
        [&] {
            peer.paint(scene);
            benchmark::DoNotOptimize(peer.window().data());
            benchmark::ClobberMemory();
        });
}

// Range 0: the window takes the changed rectangle; 1: the whole rows it spans.
void BM_flat_front_vs_pixman(benchmark::State& state) {
    auto scene = make_scene(CASES[0]);
    WindowSink sink(scene->back_buffer.pixel_count(), state.range(0) == 1);
    flat_front_vs_pixman(state, *scene, sink, [](Scene& s, WindowSink& k) { paint_frame(s, k); });
}
BENCHMARK(BM_flat_front_vs_pixman)->Arg(0)->Arg(1)->UseManualTime();

// The same with both copies of the whole overlay every frame on our side too.
void BM_flat_front_full_copies_vs_pixman(benchmark::State& state) {
    auto scene = make_scene(CASES[0]);
    FullCopySink sink(scene->back_buffer.pixel_count());
    flat_front_vs_pixman(state, *scene, sink, paint_full_frame);
}
BENCHMARK(BM_flat_front_full_copies_vs_pixman)->UseManualTime();

} // namespace
} // namespace zembrik::bench

BENCHMARK_MAIN();
