// Loading the embedded publication, and generated ones of about 100 KB and 1 MB whose
// TEXT and IMAGE elements name keys spread over the STRING and BITMAP tables. The
// load should grow linearly: 10x the text within 12x the time.
#include "content/publication.h"
#include "resources/resource_table.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace {

using namespace zembrik;

// groups of one STRING, BITMAP, TEXT, IMAGE and BOX each; 370 groups make ~100 KB.
std::string generated_publication(uint32_t groups) {
    std::string text = "<TITLE>Generated</TITLE>\r\n<PAGES>3</PAGES>\r\n<SIZE>600,450</SIZE>\r\n"
                       "<PAPERCOLOR>0F3F3F3h</PAPERCOLOR>\r\n";
    // A cheap mixing step so references land all over the tables, not in order.
    const auto spread = [groups](uint32_t i) { return (i * 2654435761u) % groups; };
    for (uint32_t i = 0; i < groups; ++i) {
        const std::string n = std::to_string(i);
        const std::string s = std::to_string(spread(i));
        const std::string b = std::to_string(spread(i + 1));
        text +=
            "<STRING body" + n + ">Paragraph " + n + " of the generated publication.</STRING>\r\n";
        text += "<BITMAP pic" + n + ">images\\pic" + n + ".bmp,215,170</BITMAP>\r\n";
        text += "<TEXT body" + s +
                ">1,10,20,300,2,side,40,0FFh,0FF00h,LEFT,YES,NO,YES,NO,NO,YES</TEXT>\r\n";
        text += "<IMAGE pic" + b + ">1,608,310,327,325,0,NO</IMAGE>\r\n";
        text += (i % 8 == 0 ? "<MULTI-BOX>1,372,604,334,278,3,080FF00h,0h</MULTI-BOX>\r\n"
                            : "<BOX>1,532,46,440,423,2,080FFFFh,0h</BOX>\r\n");
    }
    return text;
}

void load(benchmark::State& state, std::span<const uint8_t> bytes) {
    for (auto _ : state) {
        auto pub = std::make_unique<Publication>();
        load_publication(*pub, bytes);
        benchmark::DoNotOptimize(pub->table(IMAGE_TABLE).count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
    state.counters["text_bytes"] = static_cast<double>(bytes.size());
}

void BM_LoadEmbedded(benchmark::State& state) {
    load(state, embedded_publication());
}
BENCHMARK(BM_LoadEmbedded);

void BM_LoadGenerated(benchmark::State& state) {
    const std::string text = generated_publication(370 * static_cast<uint32_t>(state.range(0)));
    load(state, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
}
BENCHMARK(BM_LoadGenerated)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
