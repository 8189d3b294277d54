// The equal walk: velk::Diff (empty report) and velk::Equal on two equal
// values, each next to operator== on the same two objects.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "bench/data.h"
#include "bench/measure.h"
#include "velk/velk.h"

namespace {

constexpr std::size_t kVectorLen = 1'000'000;
constexpr std::size_t kRows = 100'000;
constexpr std::size_t kMapLen = 100'000;

// Pair holds two distinct, equal values, built once for all benchmarks.
template <class T>
struct Pair {
  T X, Y;
};

const Pair<std::vector<std::int64_t>>& int64Pair() {
  static const Pair<std::vector<std::int64_t>> p{bench::Int64s(kVectorLen), bench::Int64s(kVectorLen)};
  return p;
}

const Pair<std::vector<benchdata::Row>>& rowPair() {
  static const Pair<std::vector<benchdata::Row>> p{bench::Rows(kRows), bench::Rows(kRows)};
  return p;
}

const Pair<std::vector<benchdata::PlainRow>>& plainRowPair() {
  static const Pair<std::vector<benchdata::PlainRow>> p{bench::PlainRows(kRows), bench::PlainRows(kRows)};
  return p;
}

const Pair<std::map<int, std::string>>& mapPair() {
  static const Pair<std::map<int, std::string>> p{bench::IntMap(kMapLen), bench::IntMap(kMapLen)};
  return p;
}

// checkEqual runs both entry points once before timing: a wrong answer
// makes the figures meaningless, and the first call also builds the type
// descriptors, which are a one-time cost.
template <class T>
bool checkEqual(benchmark::State& state, const Pair<T>& p) {
  if (!velk::Diff(p.X, p.Y).empty() || !velk::Equal(p.X, p.Y)) {
    state.SkipWithError("velk reports a difference between equal values");
    return false;
  }
  return true;
}

template <class T>
void diffEqual(benchmark::State& state, const Pair<T>& p, std::size_t n) {
  if (!checkEqual(state, p)) return;
  bench::Measure(state, n, [&] { return velk::Diff(p.X, p.Y); });
}

template <class T>
void equalEqual(benchmark::State& state, const Pair<T>& p, std::size_t n) {
  if (!checkEqual(state, p)) return;
  bench::Measure(state, n, [&] { return velk::Equal(p.X, p.Y); });
}

template <class T>
void operatorEqual(benchmark::State& state, const Pair<T>& p, std::size_t n) {
  bench::Baseline(state, n, p.X, p.Y, [](const T& x, const T& y) { return x == y; });
}

void BM_Int64Vector_Diff(benchmark::State& s) { diffEqual(s, int64Pair(), kVectorLen); }
void BM_Int64Vector_Equal(benchmark::State& s) { equalEqual(s, int64Pair(), kVectorLen); }
void BM_Int64Vector_OperatorEq(benchmark::State& s) { operatorEqual(s, int64Pair(), kVectorLen); }

void BM_RowVector_Diff(benchmark::State& s) { diffEqual(s, rowPair(), kRows); }
void BM_RowVector_Equal(benchmark::State& s) { equalEqual(s, rowPair(), kRows); }
void BM_RowVector_OperatorEq(benchmark::State& s) { operatorEqual(s, rowPair(), kRows); }

// The same rows as a plain aggregate: as fast as the described ones.
void BM_PlainRowVector_Diff(benchmark::State& s) { diffEqual(s, plainRowPair(), kRows); }
void BM_PlainRowVector_Equal(benchmark::State& s) { equalEqual(s, plainRowPair(), kRows); }

void BM_IntStringMap_Diff(benchmark::State& s) { diffEqual(s, mapPair(), kMapLen); }
void BM_IntStringMap_Equal(benchmark::State& s) { equalEqual(s, mapPair(), kMapLen); }
void BM_IntStringMap_OperatorEq(benchmark::State& s) { operatorEqual(s, mapPair(), kMapLen); }

}  // namespace

BENCHMARK(BM_Int64Vector_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Vector_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Vector_OperatorEq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowVector_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowVector_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RowVector_OperatorEq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRowVector_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRowVector_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntStringMap_Diff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntStringMap_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IntStringMap_OperatorEq)->Unit(benchmark::kMillisecond);
