// A page of ten text blocks against the same page with ten pictures in the same
// rectangles: the front frame (texts are mapped from their kept rectangles as pictures
// are, so the two should cost about the same) and the page's set-up (layout and glyph
// drawing against decoding nothing: the start-up cost texts add).
//
//   taskset -c 2 render_text_bench --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true
//
// The "ratio" counters are texts / pictures.
#include "bench/alternate.h"
#include "render/frame.h"
#include "render/scene.h"
#include "render/scene_setup.h"
#include "resources/fonts/carried_fonts.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace zembrik::bench {
namespace {

// Every picture a 300 x 100 pattern.
class PatternBitmaps final : public BitmapLibrary {
  public:
    PatternBitmaps() : pixels_(300 * 100) {
        for (std::size_t i = 0; i < pixels_.size(); ++i)
            pixels_[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00FFFFFF;
    }
    bool load_bitmap(const char*, BitmapImage& out) override {
        out = {300, 100, pixels_.data()};
        return true;
    }

  private:
    std::vector<uint32_t> pixels_;
};

class NullSink final : public FrameSink {
  public:
    void present(const DrawSurface&, int32_t, int32_t) override {}
};

// Ten blocks in two columns of five, each 440 x 180 page units.
std::string page_markup(bool texts) {
    std::string m = "<PAGES>1</PAGES><FONT f>DejaVu Sans,13</FONT>"
                    "<STRING s>The quick brown fox jumps over the lazy dog, and then some "
                    "more words so the block wraps over three lines of text.</STRING>"
                    "<BITMAP b>b.bmp,300,100</BITMAP>";
    for (int i = 0; i < 10; ++i) {
        const std::string x = std::to_string(40 + (i % 2) * 480);
        const std::string y = std::to_string(20 + (i / 2) * 195);
        if (texts) {
            m += "<TEXT s>1," + x + "," + y + ",440,1,f,180,0h,0h,JUSTIFY,NO,NO,NO,NO,NO,NO</TEXT>";
        } else {
            m += "<IMAGE b>1," + x + "," + y + ",440,180,2,NO</IMAGE>";
        }
    }
    return m;
}

struct Page {
    std::string markup;
    std::unique_ptr<Scene> scene = std::make_unique<Scene>();
};

void set_up(Page& p, bool texts) {
    static PatternBitmaps bitmaps;
    static CarriedFonts fonts;
    p.scene = std::make_unique<Scene>();
    const std::span<const uint8_t> bytes{reinterpret_cast<const uint8_t*>(p.markup.data()),
                                         p.markup.size()};
    set_up_scene(*p.scene, bytes, bitmaps, fonts);
    (void)texts;
}

void BM_front_frame_texts_vs_pictures(benchmark::State& state) {
    Page texts{page_markup(true)}, pictures{page_markup(false)};
    set_up(texts, true);
    set_up(pictures, false);
    NullSink a, b;
    paint_frame(*texts.scene, a);
    paint_frame(*pictures.scene, b);
    alternate(
        state, [&] { paint_frame(*texts.scene, a); }, [&] { paint_frame(*pictures.scene, b); });
}
BENCHMARK(BM_front_frame_texts_vs_pictures)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_set_up_texts_vs_pictures(benchmark::State& state) {
    Page texts{page_markup(true)}, pictures{page_markup(false)};
    alternate(
        state, [&] { set_up(texts, true); }, [&] { set_up(pictures, false); });
}
BENCHMARK(BM_set_up_texts_vs_pictures)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zembrik::bench

BENCHMARK_MAIN();
