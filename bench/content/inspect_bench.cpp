// zembrik-inspect's work on random mark-up characters (most of it draws a warning):
// loading with a listening sink, the warning lines with their line and column, and the
// JSON document. It must stay linear: BM_InspectTenfold reports the time of 2 MB over
// that of 200 KB as "ratio", which must stay at most 12.
//
//   content_inspect_bench --benchmark_repetitions=7 --benchmark_report_aggregates_only=true
#include "content/publication.h"
#include "content/warning_report.h"
#include "tools/inspect/inspect_json.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <span>
#include <string>

namespace {

using namespace zembrik;

// Random characters of the mark-up, with a tag word now and then; the same text for
// the same size every run.
std::string random_markup(std::size_t size) {
    static const char* const WORDS[] = {"<TEXT ",  "</TEXT>",  "<IMAGE ",     "</IMAGE>",
                                        "<BOX>",   "</BOX>",   "<STRING ",    "</STRING>",
                                        "<TITLE>", "</TITLE>", "<MULTI-BOX>", "<LINK>",
                                        "</LINK>", "<SIZE>",   "<FOO>"};
    static const std::string CHARS = "<<<>>//  ,,,\r\nABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcxyz-h";
    std::mt19937 rng(7);
    std::uniform_int_distribution<std::size_t> word(0, std::size(WORDS) - 1);
    std::uniform_int_distribution<std::size_t> ch(0, CHARS.size() - 1);
    std::string text;
    text.reserve(size + 16);
    while (text.size() < size) {
        if (rng() % 10 == 0)
            text += WORDS[word(rng)];
        else
            text += CHARS[ch(rng)];
    }
    text.resize(size);
    return text;
}

std::size_t inspect(const std::string& text) {
    auto pub = std::make_unique<Publication>();
    CollectingSink sink;
    load_publication(*pub, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &sink);
    const std::string lines = warning_lines("random.txt", pub->text(), std::move(sink.warnings));
    const std::string json = publication_json(*pub);
    return lines.size() + json.size();
}

constexpr std::size_t SMALL = 200'000;

void BM_InspectRandomMarkup(benchmark::State& state) {
    const std::string text = random_markup(SMALL * static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(inspect(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_InspectRandomMarkup)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// Both sizes in each iteration, so that both see the same machine.
void BM_InspectTenfold(benchmark::State& state) {
    const std::string small = random_markup(SMALL), large = random_markup(10 * SMALL);
    double small_s = 0, large_s = 0;
    for (auto _ : state) {
        using clock = std::chrono::steady_clock;
        const auto t0 = clock::now();
        benchmark::DoNotOptimize(inspect(small));
        const auto t1 = clock::now();
        benchmark::DoNotOptimize(inspect(large));
        const auto t2 = clock::now();
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        small_s += a;
        large_s += b;
        state.SetIterationTime(a + b);
    }
    state.counters["small_ms"] = 1e3 * small_s / static_cast<double>(state.iterations());
    state.counters["large_ms"] = 1e3 * large_s / static_cast<double>(state.iterations());
    state.counters["ratio"] = large_s / small_s;
}
BENCHMARK(BM_InspectTenfold)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
