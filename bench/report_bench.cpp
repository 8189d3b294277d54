// Reports and memory bounded whatever the input: long runs of changes, a
// change deep in a wide tree or at the end of a long chain, long lists of
// records that all differ. Each case is large, so it runs one iteration;
// what matters are report_bytes, report_lines and peak_bytes.

#include <benchmark/benchmark.h>

#include <boost/describe.hpp>

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/data.h"
#include "bench/measure.h"
#include "velk/velk.h"

namespace benchdata {

// Record is a struct of three fields of different kinds.
struct Record {
  int I = 0;
  std::string S;
  double D = 0;
};
BOOST_DESCRIBE_STRUCT(Record, (), (I, S, D))

struct Tree {
  int V = 0;
  std::vector<Tree> Kids;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (V, Kids))

struct Chain {
  int V = 0;
  std::unique_ptr<Chain> Next;
};
BOOST_DESCRIBE_STRUCT(Chain, (), (V, Next))

struct Count {
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(Count, (), (N))

}  // namespace benchdata

namespace {

using benchdata::Record;

// Inputs are the two values of a case and the heap they hold, counted while
// they were built (input_bytes); input_bytes + peak_bytes is the heap of the
// whole process at its peak.
template <class T>
struct Inputs {
  T x, y;
  std::int64_t bytes = 0;
};

template <class T, class Make>
Inputs<T> build(Make make) {
  Inputs<T> in;
  const std::int64_t before = bench::LiveBytes();
  make(in.x, in.y);
  in.bytes = bench::LiveBytes() - before;
  return in;
}

template <class T>
void measure(benchmark::State& state, std::size_t elems, const Inputs<T>& in) {
  state.counters["input_bytes"] =
      benchmark::Counter(static_cast<double>(in.bytes), benchmark::Counter::kDefaults, benchmark::Counter::kIs1024);
  bench::MeasureDiff(state, elems, in.x, in.y);
}

constexpr std::size_t kRecords = 1'000'000;

// A million records that all differ in one field.
void BM_Report_RecordsAllDiffer(benchmark::State& state) {
  const auto in = build<std::vector<Record>>([](auto& x, auto& y) {
    for (std::size_t i = 0; i < kRecords; ++i) {
      const int n = static_cast<int>(i);
      x.push_back({n, bench::label("name", i), n * 0.5});
      y.push_back({-n - 1, bench::label("name", i), n * 0.5});
    }
  });
  measure(state, kRecords, in);
}

// A million records that differ in every field.
void BM_Report_RecordsAllFieldsDiffer(benchmark::State& state) {
  const auto in = build<std::vector<Record>>([](auto& x, auto& y) {
    for (std::size_t i = 0; i < kRecords; ++i) {
      const int n = static_cast<int>(i);
      x.push_back({n, bench::label("name", i), n * 0.5});
      y.push_back({-n - 1, bench::label("other", i), n * 0.25 + 1});
    }
  });
  measure(state, kRecords, in);
}

// A million records behind unique_ptrs, one field of one of them changed.
void BM_Report_PointersOneChanged(benchmark::State& state) {
  const auto in = build<std::vector<std::unique_ptr<Record>>>([](auto& x, auto& y) {
    for (std::size_t i = 0; i < kRecords; ++i) {
      const int n = static_cast<int>(i);
      x.push_back(std::make_unique<Record>(Record{n, bench::label("name", i), n * 0.5}));
      y.push_back(std::make_unique<Record>(Record{n, bench::label("name", i), n * 0.5}));
    }
    y[kRecords / 2]->I = -1;
  });
  measure(state, kRecords, in);
}

constexpr std::size_t kInts = 10'000'000;

// Ten million numbers against none: one run of ten million inserted records.
void BM_Report_NumbersAgainstNone(benchmark::State& state) {
  const auto in = build<std::vector<int>>([](auto&, auto& y) { y.assign(kInts, 3); });
  measure(state, kInts, in);
}

// A transformer whose output is ten million numbers on one side, none on
// the other; with an option taking part, the report tree is not trimmed
// while the numbers are walked, only as their records arrive.
void BM_Report_TransformedNumbers(benchmark::State& state) {
  const auto seq = velk::Transformer("Seq", [](const benchdata::Count& c) {
    return std::vector<int>(static_cast<std::size_t>(c.N), 7);
  });
  const benchdata::Count x{0}, y{static_cast<int>(kInts)};
  const std::string report = velk::Diff(x, y, seq);
  state.counters["report_bytes"] = benchmark::Counter(static_cast<double>(report.size()));
  state.counters["report_lines"] = benchmark::Counter(static_cast<double>(bench::LineCount(report)));
  bench::Measure(state, kInts, [&] { return velk::Diff(x, y, seq); });
}

constexpr std::size_t kTextBytes = 100'000'000;

// unrelatedText is n letters from a generator seeded with seed.
std::string unrelatedText(std::size_t n, std::uint64_t seed) {
  std::string s(n, ' ');
  for (char& c : s) {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    c = static_cast<char>('a' + (seed >> 33) % 26);
  }
  return s;
}

// Two unrelated texts of 100 MB, in one line each: they are shown in
// chunks of 64 bytes.
void BM_Report_UnrelatedTexts(benchmark::State& state) {
  const auto in = build<std::string>([](auto& x, auto& y) {
    x = unrelatedText(kTextBytes, 1);
    y = unrelatedText(kTextBytes, 2);
  });
  measure(state, kTextBytes, in);
}

// A tree of 87,381 nodes (four children each, eight levels below the root)
// in which one leaf differs.
void BM_Report_TreeOneLeaf(benchmark::State& state) {
  const auto in = build<benchdata::Tree>([](auto& x, auto& y) {
    int next = 0;
    auto grow = [&next](auto& self, int depth) -> benchdata::Tree {
      benchdata::Tree t{next++, {}};
      for (int i = 0; depth > 0 && i < 4; ++i) t.Kids.push_back(self(self, depth - 1));
      return t;
    };
    x = grow(grow, 8);
    y = x;
    y.Kids[1].Kids[2].Kids[3].Kids[0].Kids[1].Kids[2].Kids[3].Kids[0].V = -1;
  });
  measure(state, 87'381, in);
}

// A chain of 10,000 nodes whose last value differs.
void BM_Report_DeepChain(benchmark::State& state) {
  constexpr int kDepth = 10'000;
  const auto in = build<std::unique_ptr<benchdata::Chain>>([](auto& x, auto& y) {
    for (auto* side : {&x, &y}) {
      for (int i = kDepth - 1; i >= 0; --i) {
        const int v = side == &y && i == kDepth - 1 ? -1 : i;
        side->reset(new benchdata::Chain{v, std::move(*side)});
      }
    }
  });
  measure(state, kDepth, in);
}

// Two bitsets of a million bits that differ in one bit.
void BM_Report_BitSetOneBit(benchmark::State& state) {
  constexpr std::size_t kBits = 1'000'000;
  const auto in = build<std::bitset<kBits>>([](auto& x, auto&) { x.set(70); });
  measure(state, kBits, in);
}

}  // namespace

BENCHMARK(BM_Report_RecordsAllDiffer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_RecordsAllFieldsDiffer)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_PointersOneChanged)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_NumbersAgainstNone)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_TransformedNumbers)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_UnrelatedTexts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_TreeOneLeaf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_DeepChain)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Report_BitSetOneBit)->Unit(benchmark::kMillisecond)->Iterations(1);
