// Sequences other than std::vector and sets: velk::Equal and velk::Diff on
// two equal values next to operator== on the same two objects, and Diff of
// two sets that differ in one element.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <list>
#include <set>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/data.h"
#include "bench/measure.h"
#include "velk/velk.h"

namespace {

constexpr std::size_t kSequenceLen = 1'000'000;
// Also the element count of the multisets in copiesPair, copies included.
constexpr std::size_t kSetLen = 100'000;
constexpr std::size_t kSmallSetLen = 10'000;

// Two equal values held as separate objects, so a comparison has to look at the contents.
template <class T>
struct Pair {
  T X, Y;
};

// Each container type C gets its own static pair, built on the first call and shared by the
// benchmarks that use it. Callers fetch it as an argument, before the timed loop starts, so
// building it is not measured.
template <class C>
const Pair<C>& sequencePair() {
  static const Pair<C> p = [] {
    const std::vector<std::int64_t> v = bench::Int64s(kSequenceLen);
    return Pair<C>{C(v.begin(), v.end()), C(v.begin(), v.end())};
  }();
  return p;
}

// The spans view two equal vectors.
const Pair<std::span<const std::int64_t>>& spanPair() {
  // The vectors must be static too: the spans in p only point into them and would dangle once a
  // local pair went away.
  static const Pair<std::vector<std::int64_t>> data{bench::Int64s(kSequenceLen), bench::Int64s(kSequenceLen)};
  static const Pair<std::span<const std::int64_t>> p{std::span<const std::int64_t>(data.X),
                                                     std::span<const std::int64_t>(data.Y)};
  return p;
}

std::vector<std::int64_t> setElements(std::size_t n) {
  std::vector<std::int64_t> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(bench::Scramble(i));
  return v;
}

// Gives n distinct labels in a shuffled order. 7919 is a prime that divides neither set size, so i
// * 7919 % n hits each index below n once: for n = 10,000 the labels start item-0, item-7919,
// item-5838. An n that is a multiple of 7919 would repeat labels and leave the set smaller than n.
std::vector<std::string> setTexts(std::size_t n) {
  std::vector<std::string> v;
  for (std::size_t i = 0; i < n; ++i) v.push_back(bench::label("item-", i * 7919 % n));
  return v;
}

// Each side is built from the elements in its own order, so the two hashed
// sets hold them in different orders.
template <class S, class E>
Pair<S> setPair(const std::vector<E>& v) {
  // Ordered sets sort their elements, so for them the reversed input changes only the order of
  // insertion, not the order of iteration.
  return Pair<S>{S(v.begin(), v.end()), S(v.rbegin(), v.rend())};
}

// The sets of 100,000 elements, or of 10,000 to show the cost grows with
// the number of elements alone.
const Pair<std::set<std::int64_t>>& intSetPair(std::size_t n = kSetLen) {
  // Both sizes are built on the first call, whichever one is asked for.
  static const auto big = setPair<std::set<std::int64_t>>(setElements(kSetLen));
  static const auto small = setPair<std::set<std::int64_t>>(setElements(kSmallSetLen));
  // Any n other than kSetLen selects the small pair. The callers also pass n on as the element
  // count, so a third size would give per-element figures for the wrong number of elements.
  return n == kSetLen ? big : small;
}
const Pair<std::unordered_set<std::string>>& textSetPair(std::size_t n = kSetLen) {
  static const auto big = setPair<std::unordered_set<std::string>>(setTexts(kSetLen));
  static const auto small = setPair<std::unordered_set<std::string>>(setTexts(kSmallSetLen));
  return n == kSetLen ? big : small;
}
// 100,000 elements of 100 values, a thousand copies each.
template <class S>
const Pair<S>& copiesPair() {
  // The lambda runs once per set type S, and setPair keeps the thousand copies only because S is a
  // multiset; a plain set would shrink to 100 elements.
  static const Pair<S> p = [] {
    std::vector<std::int64_t> v;
    for (std::size_t i = 0; i < kSetLen; ++i) v.push_back(static_cast<std::int64_t>(i % 100));
    return setPair<S>(v);
  }();
  return p;
}

// Runs Diff and Equal once outside the timed loop, so that a wrong answer stops the benchmark and
// first-call costs stay out of the figures.
template <class T>
bool checkEqual(benchmark::State& state, const Pair<T>& p) {
  if (!velk::Diff(p.X, p.Y).empty() || !velk::Equal(p.X, p.Y)) {
    // SkipWithError marks the run as failed but does not leave the function, so the callers must
    // return when they get false.
    state.SkipWithError("velk reports a difference between equal values");
    return false;
  }
  return true;
}

// n only scales the per-element figures; the work done depends on the pair, so the two have to
// match.
template <class T>
void equalEqual(benchmark::State& state, const Pair<T>& p, std::size_t n) {
  if (!checkEqual(state, p)) return;
  bench::Measure(state, n, [&] { return velk::Equal(p.X, p.Y); });
}

// The report is empty here, so this shows what Diff costs over Equal when there is nothing to
// print.
template <class T>
void diffEqual(benchmark::State& state, const Pair<T>& p, std::size_t n) {
  if (!checkEqual(state, p)) return;
  bench::Measure(state, n, [&] { return velk::Diff(p.X, p.Y); });
}

// The lambda takes references, so no copy of a container slips into the time or the allocation
// counts.
template <class T>
void operatorEqual(benchmark::State& state, const Pair<T>& p, std::size_t n) {
  bench::Baseline(state, n, p.X, p.Y, [](const T& x, const T& y) { return x == y; });
}

// The y side without its first element.
template <class S>
void diffOneRemoved(benchmark::State& state, const Pair<S>& p) {
  // The pair is shared and const, so the element is removed from a copy, made before the timed
  // loop.
  S y = p.Y;
  // Erasing by iterator removes a single element, where erasing by key would drop every copy in a
  // multiset. It is the smallest element of an ordered set, but whichever comes first in iteration
  // order in a hashed one.
  y.erase(y.begin());
  // The per-element figures divide by the larger side: 100,000 for x against 99,999 in y.
  bench::MeasureDiff(state, p.X.size(), p.X, y);
}

using Deque = std::deque<std::int64_t>;
using List = std::list<std::int64_t>;

void BM_Int64Deque_Equal(benchmark::State& s) { equalEqual(s, sequencePair<Deque>(), kSequenceLen); }
void BM_Int64Deque_OperatorEq(benchmark::State& s) { operatorEqual(s, sequencePair<Deque>(), kSequenceLen); }
void BM_Int64List_Equal(benchmark::State& s) { equalEqual(s, sequencePair<List>(), kSequenceLen); }
void BM_Int64List_OperatorEq(benchmark::State& s) { operatorEqual(s, sequencePair<List>(), kSequenceLen); }
void BM_Int64Span_Equal(benchmark::State& s) { equalEqual(s, spanPair(), kSequenceLen); }
void BM_Int64Span_OperatorEq(benchmark::State& s) {
  // std::span has no operator==, so std::equal stands in for it. The form with four iterators also
  // compares the lengths.
  bench::Baseline(s, kSequenceLen, spanPair().X, spanPair().Y,
                  [](std::span<const std::int64_t> x, std::span<const std::int64_t> y) {
                    return std::equal(x.begin(), x.end(), y.begin(), y.end());
                  });
}

// Reads the size given through Arg at registration; benchmarks registered without one must not
// call this.
std::size_t lenOf(const benchmark::State& s) { return static_cast<std::size_t>(s.range(0)); }

// lenOf both picks the pair and sets the element count, which keeps the two in step.
void BM_Int64Set_Equal(benchmark::State& s) { equalEqual(s, intSetPair(lenOf(s)), lenOf(s)); }
void BM_Int64Set_Diff(benchmark::State& s) { diffEqual(s, intSetPair(lenOf(s)), lenOf(s)); }
void BM_Int64Set_OperatorEq(benchmark::State& s) { operatorEqual(s, intSetPair(lenOf(s)), lenOf(s)); }
void BM_Int64Set_OneRemoved_Diff(benchmark::State& s) { diffOneRemoved(s, intSetPair(lenOf(s))); }

void BM_StringUnorderedSet_Equal(benchmark::State& s) { equalEqual(s, textSetPair(lenOf(s)), lenOf(s)); }
void BM_StringUnorderedSet_Diff(benchmark::State& s) { diffEqual(s, textSetPair(lenOf(s)), lenOf(s)); }
// The two sides iterate in different orders, so operator== has to look elements up by hash instead
// of walking both in step.
void BM_StringUnorderedSet_OperatorEq(benchmark::State& s) { operatorEqual(s, textSetPair(lenOf(s)), lenOf(s)); }
void BM_StringUnorderedSet_OneRemoved_Diff(benchmark::State& s) { diffOneRemoved(s, textSetPair(lenOf(s))); }

using Multi = std::multiset<std::int64_t>;
using HashedMulti = std::unordered_multiset<std::int64_t>;
// Equal values sit next to each other in an ordered multiset, so both sides iterate as the same
// sorted sequence.
void BM_Int64Multiset_Copies_Equal(benchmark::State& s) { equalEqual(s, copiesPair<Multi>(), kSetLen); }
void BM_Int64Multiset_Copies_OperatorEq(benchmark::State& s) { operatorEqual(s, copiesPair<Multi>(), kSetLen); }
void BM_Int64UnorderedMultiset_Copies_Equal(benchmark::State& s) { equalEqual(s, copiesPair<HashedMulti>(), kSetLen); }
// Here operator== has to match whole groups of equal keys, 100 groups of 1,000 elements.
void BM_Int64UnorderedMultiset_Copies_OperatorEq(benchmark::State& s) {
  operatorEqual(s, copiesPair<HashedMulti>(), kSetLen);
}
// One value is left with 999 copies against 1,000, so each value still occurs on both sides and
// only the number of copies tells them apart.
void BM_Int64UnorderedMultiset_Copies_OneRemoved_Diff(benchmark::State& s) {
  diffOneRemoved(s, copiesPair<HashedMulti>());
}

}  // namespace

BENCHMARK(BM_Int64Deque_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Deque_OperatorEq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64List_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64List_OperatorEq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Span_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Span_OperatorEq)->Unit(benchmark::kMillisecond);
// Each Arg registers a separate run. With cost linear in the elements, time/elem should stay close
// between the two, while the time per call grows about tenfold.
BENCHMARK(BM_Int64Set_Equal)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Set_Diff)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Set_OperatorEq)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Set_OneRemoved_Diff)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringUnorderedSet_Equal)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringUnorderedSet_Diff)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringUnorderedSet_OperatorEq)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StringUnorderedSet_OneRemoved_Diff)->Arg(kSmallSetLen)->Arg(kSetLen)->Unit(benchmark::kMillisecond);
// The multisets come in one size only, so there is no Arg here and the functions pass kSetLen
// themselves.
BENCHMARK(BM_Int64Multiset_Copies_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64Multiset_Copies_OperatorEq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64UnorderedMultiset_Copies_Equal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64UnorderedMultiset_Copies_OperatorEq)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Int64UnorderedMultiset_Copies_OneRemoved_Diff)->Unit(benchmark::kMillisecond);
