// What a report costs beside the verdict: Diff and Equal of the same values,
// many elements and a few changes, so that the ratio of the two shows what
// the report adds per element. peak_bytes/elem is the heap a call holds at
// its peak (above its inputs) per element.
//
//   Int64s           1,000,000 int64, one changed, or every 10th changed
//   Records          100,000 records {int64, text, 3 texts, double}, 1% of
//                    them changed in one field; the 3 texts as an array, or
//                    as a vector
//   Items            200,000 structs of leaves, 3 of them changed in one field

#include <benchmark/benchmark.h>

#include <boost/describe.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bench/data.h"
#include "bench/measure.h"
#include "velk/velk.h"

namespace benchdata {

// Entry is a record of four fields of different kinds; Tags an array, and
// in TaggedEntry a vector (a sequence inside each element).
struct Entry {
  std::int64_t Id = 0;
  std::string Name;
  std::array<std::string, 3> Tags;
  double Score = 0;
};
BOOST_DESCRIBE_STRUCT(Entry, (), (Id, Name, Tags, Score))

struct TaggedEntry {
  std::int64_t Id = 0;
  std::string Name;
  std::vector<std::string> Tags;
  double Score = 0;
};
BOOST_DESCRIBE_STRUCT(TaggedEntry, (), (Id, Name, Tags, Score))

// Item is a struct as a user writes one, of leaves only.
struct Item {
  std::int64_t Id = 0;
  std::string Title;
  double Price = 0;
  int Stock = 0;
  bool Active = false;
};
BOOST_DESCRIBE_STRUCT(Item, (), (Id, Title, Price, Stock, Active))

}  // namespace benchdata

namespace {

// measurePair is one benchmark's timed call, Diff or Equal, on x and y.
template <class T>
void measurePair(benchmark::State& state, bool diff, std::size_t n, const T& x, const T& y) {
  if (diff) {
    bench::MeasureDiff(state, n, x, y);
  } else {
    if (velk::Equal(x, y)) state.SkipWithError("the values are equal");
    bench::Measure(state, n, [&] { return velk::Equal(x, y); });
  }
}

constexpr std::size_t kInts = 1'000'000;

const std::vector<std::int64_t>& intsX() {
  static const std::vector<std::int64_t> x = bench::Int64s(kInts);
  return x;
}

void BM_Cost_Int64s_OneChanged(benchmark::State& state) {
  static const std::vector<std::int64_t> y = [] {
    auto v = bench::Int64s(kInts);
    v[kInts / 2] += 1;
    return v;
  }();
  measurePair(state, state.range(0) != 0, kInts, intsX(), y);
}

void BM_Cost_Int64s_Every10thChanged(benchmark::State& state) {
  static const std::vector<std::int64_t> y = [] {
    auto v = bench::Int64s(kInts);
    for (std::size_t i = 9; i < kInts; i += 10) v[i] += 1;
    return v;
  }();
  measurePair(state, state.range(0) != 0, kInts, intsX(), y);
}

constexpr std::size_t kRecords = 100'000;

// records makes n records and, for the y side, changes one field of every
// 100th, by turns the name, one tag and the score.
template <class R>
std::vector<R> records(std::size_t n, bool changed) {
  std::vector<R> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    R& r = v[i];
    r.Id = static_cast<std::int64_t>(i + 1);
    r.Name = bench::label("name ", static_cast<std::size_t>(bench::Scramble(i) % 5000));
    r.Tags = {bench::label("t", i % 300), bench::label("t", (i * 7) % 300), bench::label("t", (i * 13) % 300)};
    r.Score = static_cast<double>(bench::Scramble(i) % 1000000) / 100;
    if (!changed || i % 100 != 37) continue;
    switch (i / 100 % 3) {
      case 0: r.Name += "!"; break;
      case 1: r.Tags[1] += "!"; break;
      default: r.Score += 1; break;
    }
  }
  return v;
}

void BM_Cost_Records_OnePercentChanged(benchmark::State& state) {
  static const auto x = records<benchdata::Entry>(kRecords, false);
  static const auto y = records<benchdata::Entry>(kRecords, true);
  measurePair(state, state.range(0) != 0, kRecords, x, y);
}

void BM_Cost_TaggedRecords_OnePercentChanged(benchmark::State& state) {
  static const auto x = records<benchdata::TaggedEntry>(kRecords, false);
  static const auto y = records<benchdata::TaggedEntry>(kRecords, true);
  measurePair(state, state.range(0) != 0, kRecords, x, y);
}

constexpr std::size_t kItems = 200'000;

std::vector<benchdata::Item> items(std::size_t n) {
  std::vector<benchdata::Item> v(n);
  for (std::size_t i = 0; i < n; ++i) {
    v[i] = {static_cast<std::int64_t>(i), bench::label("item", i), static_cast<double>(i % 1000) / 4,
            static_cast<int>(i % 17), i % 3 == 0};
  }
  return v;
}

void BM_Cost_Items_ThreeChanged(benchmark::State& state) {
  static const auto x = items(kItems);
  static const auto y = [] {
    auto v = items(kItems);
    v[1000].Price += 1;
    v[kItems / 2].Title += "!";
    v[kItems - 1000].Stock += 1;
    return v;
  }();
  measurePair(state, state.range(0) != 0, kItems, x, y);
}

}  // namespace

// Argument 1: Diff; 0: Equal.
BENCHMARK(BM_Cost_Int64s_OneChanged)->ArgName("diff")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cost_Int64s_Every10thChanged)->ArgName("diff")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cost_Records_OnePercentChanged)->ArgName("diff")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cost_TaggedRecords_OnePercentChanged)->ArgName("diff")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cost_Items_ThreeChanged)->ArgName("diff")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
