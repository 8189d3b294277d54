// bench/measure.h
//
// The timed loop shared by every benchmark: runs the call once per
// iteration, counts heap use around the call only, and sets the per-element
// figures.
//
//   bench::Measure(state, v.size(), [&] { return velk::Equal(a, b); });
#ifndef VELK_BENCH_MEASURE_H_
#define VELK_BENCH_MEASURE_H_

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "bench/alloc_counter.h"
#include "velk/internal/diff/diff.h"
#include "velk/velk.h"

namespace bench {

// Measure times call() and reports, beside the time per iteration:
//   time/elem    time per element (cpu time; SI-prefixed seconds)
//   allocs/elem  operator new calls per element during the call
//   allocs/call  the same per call, to tell a constant few from per-node cost
//   peak_bytes   most heap held at once above the level at the call's start
//   peak_bytes/elem  the same per element
// The call's result is kept alive through DoNotOptimize and destroyed inside
// the bracket, so a returned report counts with the call that built it.
template <class F>
void Measure(benchmark::State& state, std::size_t elems, F&& call) {
  std::uint64_t allocs = 0;
  std::uint64_t peak = 0;
  for (auto _ : state) {
    AllocScope scope;
    {
      auto result = call();
      benchmark::DoNotOptimize(result);
    }
    AllocDelta d = scope.Read();
    allocs += d.Count;
    peak = std::max(peak, d.PeakBytes);
  }
  auto n = static_cast<double>(elems);
  auto iters = static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(elems));
  state.counters["time/elem"] = benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
  state.counters["allocs/elem"] = benchmark::Counter(static_cast<double>(allocs) / (iters * n));
  state.counters["allocs/call"] = benchmark::Counter(static_cast<double>(allocs) / iters);
  state.counters["peak_bytes"] =
      benchmark::Counter(static_cast<double>(peak), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  state.counters["peak_bytes/elem"] = benchmark::Counter(static_cast<double>(peak) / n);
}

// Baseline runs an inlinable comparison so that the compiler can neither
// hoist it out of the loop nor fold it: both operands escape, and memory is
// clobbered after every call.
template <class T, class Eq>
void Baseline(benchmark::State& state, std::size_t elems, const T& x, const T& y, Eq&& eq) {
  Measure(state, elems, [&] {
    benchmark::DoNotOptimize(&x);
    benchmark::DoNotOptimize(&y);
    bool r = eq(x, y);
    benchmark::ClobberMemory();
    return r;
  });
}

// LineCount is the number of lines of a report.
inline std::int64_t LineCount(const std::string& report) {
  return std::count(report.begin(), report.end(), '\n');
}

// MeasureDiff times velk::Diff of two values that differ. Before timing it
// computes the report once (the first call also makes the type
// descriptors), records its size as report_bytes and report_lines and which end the
// edit-script search of this process starts from as forward_first (1: the
// front; alignments, and so costs, can differ between the two), and skips
// the benchmark when no difference is found.
template <class T, class U>
void MeasureDiff(benchmark::State& state, std::size_t elems, const T& x, const U& y) {
  const std::string report = velk::Diff(x, y);
  if (report.empty()) {
    state.SkipWithError("velk finds no difference in values that differ");
    return;
  }
  state.counters["report_bytes"] = benchmark::Counter(static_cast<double>(report.size()));
  state.counters["report_lines"] = benchmark::Counter(static_cast<double>(LineCount(report)));
  state.counters["forward_first"] = benchmark::Counter(velk::internal::diff::ForwardFirst() ? 1 : 0);
  Measure(state, elems, [&] { return velk::Diff(x, y); });
}

}  // namespace bench

#endif  // VELK_BENCH_MEASURE_H_
