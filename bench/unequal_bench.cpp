// One difference among many elements: Diff walks everything and builds a
// report, which stays bounded however large the inputs.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/data.h"
#include "bench/measure.h"
#include "velk/velk.h"

namespace {

constexpr std::size_t kVectorLen = 1'000'000;

// Both vectors are function-local statics: they are built on the first call and reused if the
// library calls the function again to settle its iteration count.
void BM_Int64Vector_OneChanged_Diff(benchmark::State& state) {
  static const std::vector<std::int64_t> x = bench::Int64s(kVectorLen);
  static const std::vector<std::int64_t> y = [] {
    auto v = bench::Int64s(kVectorLen);
    // The change sits at index 500,000, so 500,000 elements precede it and 499,999 follow.
    v[kVectorLen / 2] += 1;
    return v;
  }();
  bench::MeasureDiff(state, kVectorLen, x, y);
}

constexpr std::size_t kRowsLen = 100'000;

void BM_RowVector_OneChanged_Diff(benchmark::State& state) {
  static const std::vector<benchdata::Row> x = bench::Rows(kRowsLen);
  static const std::vector<benchdata::Row> y = [] {
    auto v = bench::Rows(kRowsLen);
    // Only field Y of row 50,000 moves; the row's other fields keep the values Rows gave them.
    v[kRowsLen / 2].Y += 1;
    return v;
  }();
  bench::MeasureDiff(state, kRowsLen, x, y);
}

}  // namespace

BENCHMARK(BM_Int64Vector_OneChanged_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowVector_OneChanged_Diff)->Unit(benchmark::kMillisecond);
