#pragma once
// Two sides of a comparison timed in turns, so both see the same machine load.
#include <benchmark/benchmark.h>

#include <chrono>

namespace zembrik::bench {

// Each iteration runs ours() then other(); the counters are microseconds per call of
// each side ("ours_us", "other_us") and ours / other ("ratio"). Use with UseManualTime.
template <class Ours, class Other>
void alternate(benchmark::State& state, Ours&& ours, Other&& other) {
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    Clock::duration ours_total{}, other_total{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ours();
        const auto t1 = Clock::now();
        other();
        const auto t2 = Clock::now();
        ours_total += t1 - t0;
        other_total += t2 - t1;
        state.SetIterationTime(seconds(t2 - t0));
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = seconds(ours_total) / n * 1e6;
    state.counters["other_us"] = seconds(other_total) / n * 1e6;
    state.counters["ratio"] = seconds(ours_total) / seconds(other_total);
}

} // namespace zembrik::bench
