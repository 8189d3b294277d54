// Options on the equal walk: velk::Equal of equal described structs with no
// option, with an option for a type that does not occur, and with options
// aimed at one field (an ignore, a tolerance, a transformer), each through
// a path filter and through a filter that names its field.
// Options may cost only where they can apply.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/data.h"
#include "bench/measure.h"
#include "velk/internal/options/options.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace benchdata {

struct Sample {
  std::int64_t Id = 0;
  std::string Name;
  double Score = 0;
  std::int64_t Count = 0;
};
BOOST_DESCRIBE_STRUCT(Sample, (), (Id, Name, Score, Count))

}  // namespace benchdata

namespace {

constexpr std::size_t kSamples = 100'000;

std::vector<benchdata::Sample> samples() {
  std::vector<benchdata::Sample> v(kSamples);
  for (std::size_t i = 0; i < kSamples; ++i) {
    v[i] = {static_cast<std::int64_t>(i), bench::label("s", i), static_cast<double>(bench::Scramble(i) % 1000) / 8,
            bench::Scramble(i)};
  }
  return v;
}

const std::vector<benchdata::Sample>& xs() {
  static const auto v = samples();
  return v;
}
const std::vector<benchdata::Sample>& ys() {
  static const auto v = samples();
  return v;
}

auto atField(const char* name) {
  return [name](const velk::Path& p) {
    return p.Last().Is<velk::StructField>() && p.Last().As<velk::StructField>().Name() == name;
  };
}

void run(benchmark::State& state, const velk::Option& opt) {
  if (!velk::Equal(xs(), ys(), opt)) {
    state.SkipWithError("velk reports a difference between equal values");
    return;
  }
  bench::Measure(state, kSamples, [&] { return velk::Equal(xs(), ys(), opt); });
}

void BM_Options_None(benchmark::State& s) { run(s, velk::Options{}); }
void BM_Options_TypeThatDoesNotOccur(benchmark::State& s) {
  run(s, velk::Comparer([](const float& a, const float& b) { return a == b; }));
}
// A filter that knows its field: the other fields keep their fast paths.
void BM_Options_IgnoreOneField(benchmark::State& s) {
  namespace engine = velk::internal::engine;
  run(s, engine::asOption(std::make_shared<engine::oneFieldFilter>(velk::reflect::TypeOf<benchdata::Sample>(), 0,
                                                                   engine::optionOf(velk::Ignore()))));
}
// A path filter's predicate is the user's: it is asked at every node.
void BM_Options_IgnoreOneFieldByPath(benchmark::State& s) {
  run(s, velk::FilterPath(atField("Id"), velk::Ignore()));
}
void BM_Options_IgnoreFields(benchmark::State& s) { run(s, velk::opts::IgnoreFields<benchdata::Sample>("Id")); }
void BM_Options_EquateApproxOnOneField(benchmark::State& s) {
  run(s, velk::FilterPath(atField("Score"), velk::opts::EquateApprox(1e-9, 0)));
}
void BM_Options_ToleranceOnOneField(benchmark::State& s) {
  run(s, velk::FilterPath(atField("Score"),
                          velk::Comparer([](const double& a, const double& b) { return std::abs(a - b) < 1e-9; })));
}
void BM_Options_TransformerOnOneField(benchmark::State& s) {
  run(s, velk::FilterPath(atField("Name"),
                          velk::Transformer("Len", [](const std::string& t) { return t.size(); })));
}
// The same options aimed at their field by name: the engine knows the
// field from the types, and no predicate is asked at its nodes.
void BM_Options_EquateApproxOnNamedField(benchmark::State& s) {
  run(s, velk::opts::FilterField<benchdata::Sample>("Score", velk::opts::EquateApprox(1e-9, 0)));
}
void BM_Options_ToleranceOnNamedField(benchmark::State& s) {
  run(s, velk::opts::FilterField<benchdata::Sample>(
             "Score", velk::Comparer([](const double& a, const double& b) { return std::abs(a - b) < 1e-9; })));
}
void BM_Options_TransformerOnNamedField(benchmark::State& s) {
  run(s, velk::opts::FilterField<benchdata::Sample>(
             "Name", velk::Transformer("Len", [](const std::string& t) { return t.size(); })));
}

}  // namespace

BENCHMARK(BM_Options_None)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_TypeThatDoesNotOccur)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_IgnoreOneField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_IgnoreOneFieldByPath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_IgnoreFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_EquateApproxOnOneField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_ToleranceOnOneField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_TransformerOnOneField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_EquateApproxOnNamedField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_ToleranceOnNamedField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Options_TransformerOnNamedField)->Unit(benchmark::kMillisecond);
