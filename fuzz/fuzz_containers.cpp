// fuzz/fuzz_containers.cpp
//
// Fuzz target for the standard library types that have mappings of their
// own: sequences other than std::vector (deques, lists, forward lists,
// valarrays, spans), the four kinds of set with the standard comparison and
// with comparisons of their own (a case-blind one, an ordering that ties
// different elements), pairs, tuples, bitsets, durations, paths, texts held
// by std::string_view, a described enum with values that have no name, and
// self-referring families of shared pointers in std::lists. The input
// decodes into two values; each run checks:
//
//   - Diff(x, y).empty() == Equal(x, y), and the same for (y, x);
//   - Diff(x, y) is empty exactly when Diff(y, x) is;
//   - Diff(x, x), and Diff(x, y) for a y built from the same bytes, are
//     empty unless a NaN takes part;
//   - a report is empty, or printable UTF-8 that ends with a line feed;
//   - a Failure carries one of the messages the engine documents (a NaN in
//     a set), Diff and Equal fail alike, and no other exception escapes;
//   - a Reporter sees as many pops as pushes;
//   - on Plain, parts whose operator== states the intended equality (sets
//     as sets, sequences element by element), Equal agrees with it.
//
// Input layout: 2 header bytes (how y is made, extra checks), then the
// body x is decoded from (and y: the same bytes, a mutated copy, or the
// second half).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bitset>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <forward_list>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <valarray>
#include <vector>

#include <boost/describe.hpp>

#include "fuzz/fuzz_util.h"
#include "velk/velk.h"

namespace fuzzcont {

enum class Mood { Calm, Busy, Gone };
BOOST_DESCRIBE_ENUM(Mood, Calm, Busy, Gone)

struct CaseBlindLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  }
};
struct CaseBlindHash {
  std::size_t operator()(const std::string& s) const {
    std::string l;
    for (char c : s) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::hash<std::string>()(l);
  }
};
struct CaseBlindEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    return !CaseBlindLess()(a, b) && !CaseBlindLess()(b, a);
  }
};

// Item orders by K alone: items that differ in Note are one element to a set.
struct Item {
  int K = 0;
  std::string Note;
  bool operator<(const Item& o) const { return K < o.K; }
};
BOOST_DESCRIBE_STRUCT(Item, (), (K, Note))

// Family members may hold themselves, or an ancestor, among their kids.
struct Family {
  int V = 0;
  std::list<std::shared_ptr<Family>> Kids;
};
BOOST_DESCRIBE_STRUCT(Family, (), (V, Kids))

struct Box {
  std::deque<int> Deq;
  std::list<std::string> Lst;
  std::forward_list<double> Fwd;  // NaNs allowed
  std::valarray<int> Val;
  std::vector<int> Backing;
  std::span<const int> View;  // a view of Backing
  std::set<int> Set;
  std::multiset<std::string> Multi;
  std::unordered_set<std::string> Hashed;
  std::unordered_multiset<int> HashedMulti;
  std::set<std::string, CaseBlindLess> Blind;
  std::unordered_multiset<std::string, CaseBlindHash, CaseBlindEqual> BlindMulti;
  std::set<Item> Items;
  std::set<double> Reals;  // a NaN aborts the comparison
  std::pair<int, std::string> Pair;
  std::tuple<short, bool, std::vector<int>> Tuple;
  std::bitset<12> Bits;
  std::chrono::milliseconds Wait{0};
  std::filesystem::path Where;
  std::string_view Name;  // into a fixed pool
  Mood M = Mood::Calm;    // also values without a name
  std::map<std::pair<int, int>, std::multiset<int>> Nested;
  std::list<std::shared_ptr<Family>> Families;

  Box() = default;
  Box(const Box&) = delete;  // View points into Backing
  Box& operator=(const Box&) = delete;
  ~Box() {
    // The families may hold themselves: let go of every kid first.
    std::vector<std::shared_ptr<Family>> all(Families.begin(), Families.end());
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (auto& k : all[i]->Kids) {
        if (k && k->V >= 0) {
          k->V = -1;
          all.push_back(k);
        }
      }
    }
    for (auto& f : all) f->Kids.clear();
  }
};
BOOST_DESCRIBE_STRUCT(Box, (),
                      (Deq, Lst, Fwd, Val, Backing, View, Set, Multi, Hashed, HashedMulti, Blind, BlindMulti, Items,
                       Reals, Pair, Tuple, Bits, Wait, Where, Name, M, Nested, Families))

// Plain holds only parts whose operator== states the intended equality.
struct Plain {
  std::deque<int> Deq;
  std::list<std::string> Lst;
  std::set<int> Set;
  std::multiset<std::string> Multi;
  std::unordered_set<std::string> Hashed;
  std::unordered_multiset<int> HashedMulti;
  std::pair<int, std::string> Pair;
  std::tuple<short, bool, std::vector<int>> Tuple;
  std::bitset<12> Bits;
  std::chrono::milliseconds Wait{0};
  std::string_view Name;
  Mood M = Mood::Calm;
  std::map<std::pair<int, int>, std::multiset<int>> Nested;

  bool operator==(const Plain& o) const {
    return std::tie(Deq, Lst, Set, Multi, Hashed, HashedMulti, Pair, Tuple, Bits, Wait, Name, M, Nested) ==
           std::tie(o.Deq, o.Lst, o.Set, o.Multi, o.Hashed, o.HashedMulti, o.Pair, o.Tuple, o.Bits, o.Wait, o.Name,
                    o.M, o.Nested);
  }
};
BOOST_DESCRIBE_STRUCT(Plain, (), (Deq, Lst, Set, Multi, Hashed, HashedMulti, Pair, Tuple, Bits, Wait, Name, M, Nested))

}  // namespace fuzzcont

namespace {

using fuzzcont::Box;
using fuzzcont::Plain;
using fuzzutil::Outcome;
using fuzzutil::violated;

constexpr std::string_view namePool[] = {"", "a", "A", "ab", "b", "\xff"};

class Builder {
 public:
  Builder(const std::uint8_t* data, std::size_t size) : in_(data, size) {}
  bool nan() const { return nan_; }
  bool nanInSet() const { return nanInSet_; }

  void box(Box& b) {
    for (int n = count(); n > 0; --n) b.Deq.push_back(small());
    for (int n = count(); n > 0; --n) b.Lst.push_back(text());
    for (int n = count(); n > 0; --n) b.Fwd.push_front(real());
    b.Val.resize(static_cast<std::size_t>(count()));
    for (int& v : b.Val) v = small();
    for (int n = count(); n > 0; --n) b.Backing.push_back(small());
    b.View = std::span<const int>(b.Backing).subspan(0, b.Backing.size() / 2);
    for (int n = count(); n > 0; --n) b.Set.insert(small());
    for (int n = count(); n > 0; --n) b.Multi.insert(text());
    for (int n = count(); n > 0; --n) b.Hashed.insert(text());
    for (int n = many(); n > 0; --n) b.HashedMulti.insert(small() % 3);
    for (int n = count(); n > 0; --n) b.Blind.insert(text());
    for (int n = count(); n > 0; --n) b.BlindMulti.insert(text());
    for (int n = count(); n > 0; --n) b.Items.insert({small() % 4, text()});
    // A NaN ties with every element, so the set may keep it or not.
    for (int n = in_.ConsumeIntegralInRange(0, 2); n > 0; --n) b.Reals.insert(real());
    for (double d : b.Reals) nanInSet_ = nanInSet_ || std::isnan(d);
    b.Pair = {small(), text()};
    b.Tuple = {static_cast<short>(small()), in_.ConsumeBool(), {}};
    for (int n = count(); n > 0; --n) std::get<2>(b.Tuple).push_back(small());
    b.Bits = std::bitset<12>(in_.ConsumeIntegral<std::uint16_t>());
    b.Wait = std::chrono::milliseconds(small());
    b.Where = std::filesystem::path(text() + (in_.ConsumeBool() ? "//" : "/") + text());
    b.Name = namePool[in_.ConsumeIntegralInRange<std::size_t>(0, std::size(namePool) - 1)];
    b.M = static_cast<fuzzcont::Mood>(in_.ConsumeIntegralInRange(0, 4));
    for (int n = count(); n > 0; --n) {
      auto& m = b.Nested[{small() % 3, small() % 3}];
      for (int k = count(); k > 0; --k) m.insert(small() % 2);
    }
    families(b.Families);
  }

  void plain(Plain& p) {
    Box b;
    box(b);
    p.Deq = b.Deq;
    p.Lst = b.Lst;
    p.Set = b.Set;
    p.Multi = b.Multi;
    p.Hashed = b.Hashed;
    p.HashedMulti = b.HashedMulti;
    p.Pair = b.Pair;
    p.Tuple = b.Tuple;
    p.Bits = b.Bits;
    p.Wait = b.Wait;
    p.Name = b.Name;
    p.M = b.M;
    p.Nested = b.Nested;
  }

 private:
  int count() { return in_.ConsumeIntegralInRange(0, 4); }
  int many() { return in_.ConsumeBool() ? in_.ConsumeIntegralInRange(0, 300) : count(); }
  int small() { return in_.ConsumeIntegralInRange(-3, 3); }
  std::string text() {
    static const char letters[] = {'a', 'A', 'b', 'B', '\n', '\xc3'};
    std::string s;
    for (int n = in_.ConsumeIntegralInRange(0, 3); n > 0; --n) {
      s += letters[in_.ConsumeIntegralInRange<std::size_t>(0, sizeof letters - 1)];
    }
    return s;
  }
  double real() {
    switch (in_.ConsumeIntegralInRange(0, 5)) {
      case 0:
        nan_ = true;
        return std::numeric_limits<double>::quiet_NaN();
      case 1: return -0.0;
      case 2: return std::numeric_limits<double>::infinity();
      default: return small() / 2.0;
    }
  }
  // families makes a few members whose kids are members of the same list,
  // so that they may hold themselves or each other.
  void families(std::list<std::shared_ptr<fuzzcont::Family>>& out) {
    std::vector<std::shared_ptr<fuzzcont::Family>> made;
    for (int n = in_.ConsumeIntegralInRange(0, 3); n > 0; --n) {
      made.push_back(std::make_shared<fuzzcont::Family>(fuzzcont::Family{small(), {}}));
    }
    for (auto& f : made) {
      for (int k = in_.ConsumeIntegralInRange(0, 2); k > 0 && !made.empty(); --k) {
        f->Kids.push_back(made[in_.ConsumeIntegralInRange<std::size_t>(0, made.size() - 1)]);
      }
    }
    out.assign(made.begin(), made.end());
  }

  FuzzedDataProvider in_;
  bool nan_ = false;
  bool nanInSet_ = false;
};

bool knownFailure(const std::string& m) {
  return m.find("has set element with NaNs\nconsider providing a Comparer to compare the set") != std::string::npos;
}

// run makes one call, whose only failures are the target's known ones.
template <class F>
Outcome run(F&& f) {
  return fuzzutil::run(std::forward<F>(f), knownFailure);
}

// Balance counts a reporter's events.
class Balance : public velk::reporterIface {
 public:
  void PushStep(velk::PathStep) override { ++depth_; }
  void Report(velk::Result) override {
    if (depth_ <= 0) violated("a result outside every step");
  }
  void PopStep() override {
    if (--depth_ < 0) violated("more pops than pushes");
  }
  int depth() const { return depth_; }

 private:
  int depth_ = 0;
};

template <class X, class Y>
Outcome checkPair(const X& x, const Y& y) {
  Outcome d = run([&](Outcome& out) { out.text = velk::Diff(x, y); });
  Outcome e = run([&](Outcome& out) { out.equal = velk::Equal(x, y); });
  if (!d.failed) fuzzutil::checkReport(d.text);
  if (d.failed != e.failed) violated("Diff and Equal disagree on failing", d.text + "\n---\n" + e.text);
  if (d.failed && d.text != e.text) violated("Diff and Equal fail with different messages", d.text + "\n---\n" + e.text);
  if (!d.failed && d.text.empty() != e.equal) violated("Diff(x,y).empty() != Equal(x,y)", d.text);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t how = data[0] % 3;  // 0: y from the same bytes, 1: one byte changed, 2: two halves
  const std::uint8_t extra = data[1];
  data += 2;
  size -= 2;
  std::vector<std::uint8_t> xb(data, data + size), yb = xb;
  if (how == 1 && !yb.empty()) {
    yb[extra % yb.size()] ^= 0x5A;
  } else if (how == 2) {
    xb.resize(size / 2);
    yb.assign(data + size / 2, data + size);
  }

  Box x, y;
  Builder bx(xb.data(), xb.size()), by(yb.data(), yb.size());
  bx.box(x);
  by.box(y);

  Outcome xy = checkPair(x, y);
  Outcome yx = checkPair(y, x);
  if (!xy.failed && !yx.failed && xy.text.empty() != yx.text.empty()) {
    violated("Diff(x,y) and Diff(y,x) disagree on equality", xy.text + "\n---\n" + yx.text);
  }
  if (xy.failed != yx.failed) violated("Diff(x,y) and Diff(y,x) disagree on failing", xy.text + "\n---\n" + yx.text);
  if ((xy.failed || yx.failed) && !bx.nanInSet() && !by.nanInSet()) violated("failed without a NaN in a set");

  Outcome xx = checkPair(x, x);
  if (xx.failed != bx.nanInSet()) violated("Diff(x,x) fails other than for a NaN in a set", xx.text);
  if (!xx.failed && !bx.nan() && !xx.text.empty()) violated("Diff(x,x) is not empty", xx.text);
  if (how == 0 && !xy.failed && !bx.nan() && !xy.text.empty()) {
    violated("Diff of two equal builds is not empty", xy.text);
  }

  if (extra & 1) {
    Balance b;
    Outcome d = run([&](Outcome& out) { out.text = velk::Diff(x, y, velk::Reporter(b)); });
    if (d.failed != xy.failed) violated("a Reporter changes failing", d.text + "\n---\n" + xy.text);
    if (!d.failed && b.depth() != 0) violated("pushes and pops do not pair up");
    if (!d.failed && d.text != xy.text) violated("a Reporter changes the report", d.text + "\n---\n" + xy.text);
  }
  if (extra & 2) {
    // Parts as roots, and next to braced lists.
    checkPair(x.Deq, y.Deq);
    checkPair(x.HashedMulti, y.HashedMulti);
    checkPair(x.Items, y.Items);
    checkPair(x.Families, y.Families);
    checkPair(x.Name, std::string(y.Name));
    Outcome o = run([&](Outcome& out) { out.equal = velk::Equal(x.Set, {0, 1}); });
    if (o.equal != (x.Set == std::set<int>{0, 1})) violated("a set next to a braced list");
  }
  if (extra & 4) {
    Plain px, py;
    Builder(xb.data(), xb.size()).plain(px);
    Builder(yb.data(), yb.size()).plain(py);
    for (const Plain* p : {&px, &py}) {
      for (const Plain* q : {&px, &py}) {
        Outcome o = checkPair(*p, *q);
        if (o.failed) violated("Plain values failed", o.text);
        if (o.text.empty() != (*p == *q)) {
          violated(*p == *q ? "equal Plain values reported different" : "different Plain values reported equal", o.text);
        }
      }
    }
  }
  return 0;
}
