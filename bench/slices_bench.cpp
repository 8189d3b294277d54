// Long texts, byte vectors and vectors of numbers with scattered changes:
// Diff aligns them element by element (lines, bytes, numbers) and builds the
// report. Each kind runs at two sizes a factor of ten (bytes: four) apart, so
// that the per-element cost and the report size can be compared between them.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bench/measure.h"

namespace {

// rng is a small generator with a fixed seed, so every run and every
// platform builds the same inputs.
class rng {
 public:
  explicit rng(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // below returns a number in [0, n).
  std::uint64_t below(std::uint64_t n) { return next() % n; }

 private:
  std::uint64_t state_;
};

// randomLine appends 36 to 44 printable characters and a line feed. The
// first character is a letter, so that no line begins like a delimiter of
// the block form (three double quotes, or "...").
void randomLine(rng& r, std::string& out) {
  const std::size_t len = 36 + r.below(9);
  out += static_cast<char>('A' + r.below(26));
  for (std::size_t i = 1; i < len; ++i) out += static_cast<char>(' ' + r.below(95));
  out += '\n';
}

// changedLine is line (without its line feed) with a few characters
// replaced by other letters, so the two differ in more than white space.
std::string changedLine(rng& r, std::string line) {
  for (int k = 0; k < 3; ++k) {
    char& c = line[r.below(line.size())];
    c = c == 'z' ? 'y' : 'z';
  }
  return line;
}

// Texts is a pair of texts of about n lines; in y, one line in a hundred is
// changed, a new line inserted before it, or deleted, in turn. The seed does
// not depend on n: the lines of a smaller x begin a larger one.
struct Texts {
  std::string x, y;
  std::size_t lines = 0;
};

Texts MakeTexts(std::size_t n) {
  rng r(0x7E57ull);
  std::vector<std::string> lines(n);
  for (auto& l : lines) randomLine(r, l);
  Texts t;
  t.lines = n;
  for (const auto& l : lines) t.x += l;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& l = lines[i];
    if (i % 100 != 50) {
      t.y += l;
      continue;
    }
    switch (i / 100 % 3) {
      case 0:
        t.y += changedLine(r, l.substr(0, l.size() - 1));
        t.y += '\n';
        break;
      case 1:
        randomLine(r, t.y);
        t.y += l;
        break;
      default: break;  // deleted
    }
  }
  return t;
}

// Bytes returns n random bytes, so the content reads as binary, not text.
std::vector<std::uint8_t> Bytes(std::size_t n) {
  rng r(0xB17E5ull);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(r.next());
  return v;
}

// Doubles returns n doubles with fractional parts, none predictable from
// its index.
std::vector<double> Doubles(std::size_t n) {
  rng r(0xD0B1Eull);
  std::vector<double> v(n);
  for (auto& d : v) d = static_cast<double>(r.below(1'000'000'000)) / 1000.0;
  return v;
}

constexpr std::size_t kTextSmall = 10'000;
constexpr std::size_t kTextLarge = 100'000;

void BM_Slices_Text_Diff(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const Texts t = MakeTexts(n);
  bench::MeasureDiff(state, t.lines, t.x, t.y);
}

constexpr std::size_t kMiB = std::size_t{1} << 20;
constexpr std::size_t kByteChanges = 100;

void BM_Slices_Bytes_Diff(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> x = Bytes(n);
  std::vector<std::uint8_t> y = Bytes(n);
  for (std::size_t k = 0; k < kByteChanges; ++k) y[k * (n / kByteChanges) + n / (2 * kByteChanges)] ^= 0x5A;
  bench::MeasureDiff(state, n, x, y);
}

constexpr std::size_t kDoublesSmall = 100'000;
constexpr std::size_t kDoublesLarge = 1'000'000;

void BM_Slices_Doubles_Diff(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<double> x = Doubles(n);
  std::vector<double> y = Doubles(n);
  for (std::size_t i = 50; i < n; i += 100) y[i] += 0.5;
  bench::MeasureDiff(state, n, x, y);
}

// The baselines: operator== over a whole input and an equal copy of it, the
// cost of only reading both values once.
void BM_Slices_Text_OperatorEq(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const Texts t = MakeTexts(n);
  const std::string copy = t.x;
  bench::Baseline(state, t.lines, t.x, copy, std::equal_to<>());
}

void BM_Slices_Bytes_OperatorEq(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<std::uint8_t> x = Bytes(n), copy = Bytes(n);
  bench::Baseline(state, n, x, copy, std::equal_to<>());
}

void BM_Slices_Doubles_OperatorEq(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  const std::vector<double> x = Doubles(n), copy = Doubles(n);
  bench::Baseline(state, n, x, copy, std::equal_to<>());
}

}  // namespace

BENCHMARK(BM_Slices_Text_OperatorEq)->Arg(kTextSmall)->Arg(kTextLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slices_Bytes_OperatorEq)->Arg(kMiB)->Arg(4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slices_Doubles_OperatorEq)->Arg(kDoublesSmall)->Arg(kDoublesLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slices_Text_Diff)->Arg(kTextSmall)->Arg(kTextLarge)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slices_Bytes_Diff)->Arg(kMiB)->Arg(4 * kMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Slices_Doubles_Diff)->Arg(kDoublesSmall)->Arg(kDoublesLarge)->Unit(benchmark::kMillisecond);
