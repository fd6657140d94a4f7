// Times the frames of a benchmark's loop and counts what they take from the heap (our operator
// new and the physics and navigation libraries' hooks), into a ring made before measuring so
// that keeping the figures allocates nothing; reports p50, p99 and allocations per frame.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "platform/memory/library_allocations.h"

namespace gf::bench {

class FrameTimer {
public:
    FrameTimer() : times_(1 << 14) {}

    /// Runs `frame` once, timed and counted.
    template <class F>
    void Measure(F&& frame) {
        const uint64_t before = Allocations();
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        allocations_ += Allocations() - before;
        times_[frames_ % times_.size()] =
            std::chrono::duration<double, std::milli>(end - start).count();
        ++frames_;
    }

    size_t frames() const { return frames_; }

    /// p50_ms, p99_ms and allocs/frame into the benchmark's counters.
    void Report(benchmark::State& state) {
        std::vector<double>& t = times_;
        t.resize(std::min(frames_, t.size()));
        std::sort(t.begin(), t.end());
        auto at = [&](double q) {
            return t.empty() ? 0.0 : t[static_cast<size_t>(q * static_cast<double>(t.size() - 1))];
        };
        state.counters["p50_ms"] = at(0.50);
        state.counters["p99_ms"] = at(0.99);
        state.counters["allocs/frame"] =
            frames_ ? static_cast<double>(allocations_) / static_cast<double>(frames_) : 0.0;
    }

    static uint64_t Allocations() { return HeapAllocationCount(); }

private:
    std::vector<double> times_;
    size_t frames_ = 0;
    uint64_t allocations_ = 0;
};

}  // namespace gf::bench
