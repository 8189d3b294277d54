// fuzz/fuzz_containers.cpp
//
// Fuzz target for the standard library types that have mappings of their
// own: sequences other than std::vector (deques, lists, forward lists,
// valarrays, spans), the four kinds of set with the standard comparison and
// with comparisons of their own (a case-blind one, an ordering that ties
// different elements), pairs, tuples, bitsets, durations, paths, texts held
// by std::string_view, a described enum with values that have no name, and
// self-referring families of shared pointers in std::lists; and the types
// compared whole, as one value (error codes of several categories,
// exception pointers, bitsets of several sizes, described structs with no
// fields), alone, in structs and in every kind of range. The input decodes
// into two values; each run checks:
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
//     as sets, sequences element by element), and on the values compared
//     whole, alone and in every range, Equal agrees with it;
//   - every call gives the same verdict, report, failure, reporter events
//     and calls of user functions with the engine's shortcuts and without
//     them (fuzzutil::twice).
//
// Input layout: 2 header bytes (how y is made; extra checks, options and
// the order of decoding), then the body x is decoded from (and y: the same
// bytes, a mutated copy, or the second half).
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
#include <optional>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <valarray>
#include <vector>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "fuzz/fuzz_util.h"
#include "velk/velk.h"
#include "velk/opts.h"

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

// ---------------------------------------------------------------------------
// Values compared whole: each is one leaf to the engine, however it is held.

// Empty has no members; Mute has one that it does not describe, so that to
// velk, as to its operator==, any two are equal.
struct Empty {
  bool operator==(const Empty&) const { return true; }
};
BOOST_DESCRIBE_STRUCT(Empty, (), ())

struct Mute {
  int unseen = 0;
  bool operator==(const Mute&) const { return true; }
};
BOOST_DESCRIBE_STRUCT(Mute, (), ())

struct Coded {
  int Id = 0;
  std::error_code Code;
  bool operator==(const Coded&) const = default;
};
BOOST_DESCRIBE_STRUCT(Coded, (), (Id, Code))

struct Caught {
  std::exception_ptr Error;
  Empty Nothing;
  bool operator==(const Caught&) const = default;
};
BOOST_DESCRIBE_STRUCT(Caught, (), (Error, Nothing))

struct Whole {
  std::error_code Code;
  std::exception_ptr Thrown;
  std::bitset<1> Bit;
  std::bitset<13> Bits13;
  std::bitset<64> Bits64;
  std::bitset<65> Bits65;
  std::bitset<300> Bits300;
  Empty None;
  Mute Quiet;
  Coded Held;
  Caught Trap;
  std::optional<std::error_code> Maybe;
  std::vector<std::error_code> Codes;
  std::list<std::error_code> CodeList;
  std::deque<std::error_code> CodeDeque;
  std::forward_list<std::error_code> CodeChain;
  std::array<std::error_code, 3> CodeArray;
  std::set<std::error_code> CodeSet;
  std::multiset<std::error_code> CodeBag;
  std::vector<std::vector<std::error_code>> CodeRows;
  std::vector<std::optional<std::error_code>> MaybeCodes;
  std::map<int, std::error_code> ByNumber;
  std::map<std::error_code, int> ByCode;
  std::vector<std::exception_ptr> Throws;
  std::list<std::exception_ptr> ThrowList;
  std::array<std::exception_ptr, 2> ThrowPair;
  std::vector<std::bitset<8>> Bytes;
  std::deque<std::bitset<65>> Wide;
  std::array<std::bitset<13>, 2> BitPair;
  std::vector<Empty> Nones;
  std::list<Mute> Quiets;
  std::array<Empty, 2> NonePair;
  std::vector<Coded> Helds;
  std::deque<Coded> HeldDeque;
  std::list<Caught> Traps;
  std::vector<std::pair<int, std::error_code>> Pairs;
  std::tuple<std::error_code, std::exception_ptr, std::bitset<8>> Tuple;
  bool operator==(const Whole&) const = default;
};
BOOST_DESCRIBE_STRUCT(Whole, (),
                      (Code, Thrown, Bit, Bits13, Bits64, Bits65, Bits300, None, Quiet, Held, Trap, Maybe, Codes,
                       CodeList, CodeDeque, CodeChain, CodeArray, CodeSet, CodeBag, CodeRows, MaybeCodes, ByNumber,
                       ByCode, Throws, ThrowList, ThrowPair, Bytes, Wide, BitPair, Nones, Quiets, NonePair, Helds,
                       HeldDeque, Traps, Pairs, Tuple))

// Fuzzy is a category of its own whose numbers share messages: 1 says what
// generic 1 says, odd and even numbers say "odd" and "even", 0 nothing.
class Fuzzy : public std::error_category {
 public:
  const char* name() const noexcept override { return "fuzzy"; }
  std::string message(int v) const override {
    if (v == 0) return "";
    if (v == 1) return std::generic_category().message(1);
    return v % 2 != 0 ? "odd" : "even";
  }
};

const std::error_category& fuzzy() {
  static const Fuzzy c;
  return c;
}

// Exceptions of one pool for all inputs, so that two values may hold the
// same object: two distinct objects of one message, another type, a text
// with a line feed and a bad byte, and one that is not a std::exception.
const std::exception_ptr& thrown(std::size_t i) {
  static const std::exception_ptr pool[] = {
      nullptr,
      std::make_exception_ptr(std::runtime_error("boom")),
      std::make_exception_ptr(std::runtime_error("boom")),
      std::make_exception_ptr(std::logic_error("other")),
      std::make_exception_ptr(std::runtime_error("two\nlines \xff")),
      std::make_exception_ptr(42),
  };
  return pool[i % std::size(pool)];
}
constexpr std::size_t thrownKinds = 6;

std::error_code codeOf(std::size_t i) {
  switch (i % 12) {
    case 1: return {0, std::generic_category()};
    case 2: return {1, std::generic_category()};
    case 3: return {2, std::generic_category()};
    case 4: return {1, std::system_category()};
    case 5: return {2, std::system_category()};
    case 6: return std::make_error_code(std::errc::permission_denied);
    case 7: return {1, fuzzy()};
    case 8: return {3, fuzzy()};
    case 9: return {4, fuzzy()};
    case 10: return {0, fuzzy()};
    case 11: return {-1, std::generic_category()};
    default: return {};
  }
}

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
  Whole W;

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
                       Reals, Pair, Tuple, Bits, Wait, Where, Name, M, Nested, Families, W))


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
  Whole W;

  bool operator==(const Plain& o) const {
    return std::tie(Deq, Lst, Set, Multi, Hashed, HashedMulti, Pair, Tuple, Bits, Wait, Name, M, Nested, W) ==
           std::tie(o.Deq, o.Lst, o.Set, o.Multi, o.Hashed, o.HashedMulti, o.Pair, o.Tuple, o.Bits, o.Wait, o.Name,
                    o.M, o.Nested, o.W);
  }
};
BOOST_DESCRIBE_STRUCT(Plain, (), (Deq, Lst, Set, Multi, Hashed, HashedMulti, Pair, Tuple, Bits, Wait, Name, M, Nested, W))

}  // namespace fuzzcont

namespace {

using fuzzcont::Box;
using fuzzcont::Plain;
using fuzzcont::Whole;
using fuzzutil::Outcome;
using fuzzutil::violated;

constexpr std::string_view namePool[] = {"", "a", "A", "ab", "b", "\xff"};

class Builder {
 public:
  // wholeFirst decodes the values compared whole before the rest, which
  // otherwise get the bytes the rest leaves (often none, in short inputs).
  Builder(const std::uint8_t* data, std::size_t size, bool wholeFirst)
      : in_(data, size), wholeFirst_(wholeFirst) {}
  bool nan() const { return nan_; }
  bool nanInSet() const { return nanInSet_; }

  void box(Box& b) {
    if (wholeFirst_) whole(b.W);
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
    if (!wholeFirst_) whole(b.W);
  }

  // whole fills the members of w that a mask of presence bits picks, so
  // that most of them stay empty and a changed byte changes a few.
  void whole(Whole& w) {
    const auto present = in_.ConsumeIntegral<std::uint64_t>();
    auto has = [&](int bit) { return (present >> bit & 1u) != 0; };
    auto code = [&] { return fuzzcont::codeOf(in_.ConsumeIntegral<std::uint8_t>()); };
    auto thrown = [&] { return fuzzcont::thrown(in_.ConsumeIntegralInRange<std::size_t>(0, fuzzcont::thrownKinds - 1)); };
    auto codes = [&](auto& c) {
      for (int n = count(); n > 0; --n) c.insert(c.end(), code());
    };
    if (has(0)) w.Code = code();
    if (has(1)) w.Thrown = thrown();
    if (has(2)) w.Bit = std::bitset<1>(in_.ConsumeIntegral<std::uint8_t>());
    if (has(3)) w.Bits13 = std::bitset<13>(in_.ConsumeIntegral<std::uint16_t>());
    if (has(4)) w.Bits64 = std::bitset<64>(in_.ConsumeIntegral<std::uint64_t>());
    if (has(5)) bits(w.Bits65);
    if (has(6)) bits(w.Bits300);
    if (has(7)) w.Quiet.unseen = small();
    if (has(8)) w.Held = {small(), code()};
    if (has(9)) w.Trap.Error = thrown();
    if (has(10)) w.Maybe = code();
    if (has(11)) codes(w.Codes);
    if (has(12)) codes(w.CodeList);
    if (has(13)) codes(w.CodeDeque);
    if (has(14)) {
      for (int n = count(); n > 0; --n) w.CodeChain.push_front(code());
    }
    if (has(15)) {
      for (auto& c : w.CodeArray) c = code();
    }
    if (has(16)) codes(w.CodeSet);
    if (has(17)) codes(w.CodeBag);
    if (has(18)) {
      for (int n = count(); n > 0; --n) codes(w.CodeRows.emplace_back());
    }
    if (has(19)) {
      for (int n = count(); n > 0; --n) {
        w.MaybeCodes.push_back(in_.ConsumeBool() ? std::optional<std::error_code>(code()) : std::nullopt);
      }
    }
    if (has(20)) {
      for (int n = count(); n > 0; --n) w.ByNumber[small()] = code();
    }
    if (has(21)) {
      for (int n = count(); n > 0; --n) w.ByCode[code()] = small();
    }
    if (has(22)) {
      for (int n = count(); n > 0; --n) w.Throws.push_back(thrown());
    }
    if (has(23)) {
      for (int n = count(); n > 0; --n) w.ThrowList.push_back(thrown());
    }
    if (has(24)) {
      for (auto& t : w.ThrowPair) t = thrown();
    }
    if (has(25)) {
      for (int n = count(); n > 0; --n) w.Bytes.emplace_back(in_.ConsumeIntegral<std::uint8_t>());
    }
    if (has(26)) {
      for (int n = count(); n > 0; --n) bits(w.Wide.emplace_back());
    }
    if (has(27)) {
      for (auto& b : w.BitPair) b = std::bitset<13>(in_.ConsumeIntegral<std::uint16_t>());
    }
    if (has(28)) w.Nones.resize(static_cast<std::size_t>(count()));
    if (has(29)) {
      for (int n = count(); n > 0; --n) w.Quiets.push_back({small()});
    }
    if (has(30)) {
      for (int n = count(); n > 0; --n) w.Helds.push_back({small(), code()});
    }
    if (has(31)) {
      for (int n = count(); n > 0; --n) w.HeldDeque.push_back({small(), code()});
    }
    if (has(32)) {
      for (int n = count(); n > 0; --n) w.Traps.push_back({thrown(), {}});
    }
    if (has(33)) {
      for (int n = count(); n > 0; --n) w.Pairs.emplace_back(small(), code());
    }
    if (has(34)) w.Tuple = {code(), thrown(), std::bitset<8>(in_.ConsumeIntegral<std::uint8_t>())};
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
    p.W = b.W;
  }

 private:
  int count() { return in_.ConsumeIntegralInRange(0, 4); }
  int many() { return in_.ConsumeBool() ? in_.ConsumeIntegralInRange(0, 300) : count(); }
  int small() { return in_.ConsumeIntegralInRange(-3, 3); }
  // bits sets a few bits of a wide bitset, and at times all of them.
  template <std::size_t N>
  void bits(std::bitset<N>& b) {
    if (in_.ConsumeIntegralInRange(0, 7) == 0) b.set();
    for (int n = count(); n > 0; --n) b.flip(in_.ConsumeIntegralInRange<std::size_t>(0, N - 1));
  }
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
  bool wholeFirst_;
  bool nan_ = false;
  bool nanInSet_ = false;
};

bool knownFailure(const std::string& m) {
  return m.find("has set element with NaNs\nconsider providing a Comparer to compare the set") != std::string::npos;
}

// twice makes one call with the engine's shortcuts and without them; the
// two must agree (see fuzzutil::twice).
template <class F>
Outcome twice(const char* what, F&& f) {
  return fuzzutil::twice(what, std::forward<F>(f), knownFailure);
}

// Balance counts a reporter's events, and keeps them for the oracle.
class Balance : public velk::ReporterInterface {
 public:
  void PushStep(velk::PathStep step) override {
    ++depth_;
    events_ += "push " + step.String() + "\n";
  }
  void Report(velk::Result r) override {
    if (depth_ <= 0) violated("a result outside every step");
    events_ += "report " + std::to_string(static_cast<unsigned>(r.Flags())) + "\n";
  }
  void PopStep() override {
    if (--depth_ < 0) violated("more pops than pushes");
    events_ += "pop\n";
  }
  int depth() const { return depth_; }
  const std::string& events() const { return events_; }

 private:
  int depth_ = 0;
  std::string events_;
};

// The options an input may give the comparisons of Box values: none, the
// ready-made equality of errors, a transformer of error codes or a
// comparer of exception pointers (both logged for the oracle).
std::vector<velk::Option> optionsOf(std::uint8_t pick) {
  switch (pick % 4) {
    case 1: return {velk::opts::EquateErrors()};
    case 2:
      return {velk::Transformer("Value", [](const std::error_code& c) {
        fuzzutil::noteCall("Value", c.value());
        return c.value();
      })};
    case 3:
      return {velk::Comparer([](const std::exception_ptr& a, const std::exception_ptr& b) {
        fuzzutil::noteCall("BothSet", a == nullptr, b == nullptr);
        return (a == nullptr) == (b == nullptr);
      })};
    default: return {};
  }
}

template <class X, class Y>
Outcome checkPair(const X& x, const Y& y, const std::vector<velk::Option>& opts = {}) {
  const velk::Options o(opts);
  Outcome d = twice("Diff", [&](Outcome& out) {
    out.text = velk::Diff(x, y, o);
    out.equal = out.text.empty();
  });
  Outcome e = twice("Equal", [&](Outcome& out) { out.equal = velk::Equal(x, y, o); });
  if (!d.failed) fuzzutil::checkReport(d.text);
  if (d.failed != e.failed) violated("Diff and Equal disagree on failing", d.text + "\n---\n" + e.text);
  if (d.failed && d.text != e.text) violated("Diff and Equal fail with different messages", d.text + "\n---\n" + e.text);
  if (!d.failed && d.text.empty() != e.equal) violated("Diff(x,y).empty() != Equal(x,y)", d.text);
  return d;
}

// checkModel compares two values without options, where their operator==
// states the intended equality.
template <class T>
void checkModel(const T& x, const T& y, const char* what) {
  Outcome o = checkPair(x, y);
  if (o.failed) violated("values compared whole failed", std::string(what) + "\n" + o.text);
  if (o.text.empty() != (x == y)) {
    violated(x == y ? "equal values reported different" : "different values reported equal",
             std::string(what) + "\n" + o.text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const fuzzutil::InputVariations fixed(data, size);
  const std::uint8_t how = data[0] % 3;  // 0: y from the same bytes, 1: one byte changed, 2: two halves
  const std::uint8_t extra = data[1];    // checks in bits 0-2, the options in bits 3-4, the order in bit 5
  const bool wholeFirst = extra & 0x20;
  const std::vector<velk::Option> opts = optionsOf(extra >> 3);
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
  Builder bx(xb.data(), xb.size(), wholeFirst), by(yb.data(), yb.size(), wholeFirst);
  bx.box(x);
  by.box(y);

  Outcome xy = checkPair(x, y, opts);
  Outcome yx = checkPair(y, x, opts);
  if (!xy.failed && !yx.failed && xy.text.empty() != yx.text.empty()) {
    violated("Diff(x,y) and Diff(y,x) disagree on equality", xy.text + "\n---\n" + yx.text);
  }
  if (xy.failed != yx.failed) violated("Diff(x,y) and Diff(y,x) disagree on failing", xy.text + "\n---\n" + yx.text);
  if ((xy.failed || yx.failed) && !bx.nanInSet() && !by.nanInSet()) violated("failed without a NaN in a set");

  Outcome xx = checkPair(x, x, opts);
  if (xx.failed != bx.nanInSet()) violated("Diff(x,x) fails other than for a NaN in a set", xx.text);
  if (!xx.failed && !bx.nan() && !xx.text.empty()) violated("Diff(x,x) is not empty", xx.text);
  if (how == 0 && !xy.failed && !bx.nan() && !xy.text.empty()) {
    violated("Diff of two equal builds is not empty", xy.text);
  }

  if (extra & 1) {
    Outcome d = twice("Diff with a Reporter", [&](Outcome& out) {
      Balance b;
      out.text = velk::Diff(x, y, velk::Options(opts), velk::Reporter(b));
      out.equal = out.text.empty();
      if (b.depth() != 0) violated("pushes and pops do not pair up");
      out.events = b.events();
    });
    if (d.failed != xy.failed) violated("a Reporter changes failing", d.text + "\n---\n" + xy.text);
    if (!d.failed && d.text != xy.text) violated("a Reporter changes the report", d.text + "\n---\n" + xy.text);
  }
  if (extra & 2) {
    // Parts as roots, and next to braced lists.
    checkPair(x.Deq, y.Deq);
    checkPair(x.HashedMulti, y.HashedMulti);
    checkPair(x.Items, y.Items);
    checkPair(x.Families, y.Families);
    checkPair(x.Name, std::string(y.Name));
    // Each value compared whole, and each range of them, as a root, where
    // x or y holds more than the default.
    static const Whole none;
    boost::mp11::mp_for_each<boost::describe::describe_members<Whole, boost::describe::mod_public>>([&](auto m) {
      if (!(x.W.*m.pointer == none.*m.pointer) || !(y.W.*m.pointer == none.*m.pointer)) {
        checkModel(x.W.*m.pointer, y.W.*m.pointer, m.name);
      }
    });
    checkModel(std::vector<Whole>{x.W}, std::vector<Whole>{y.W}, "std::vector<Whole>");
    checkPair(x.W, y.W, opts);
    Outcome o = twice("Equal of a set and a braced list", [&](Outcome& out) { out.equal = velk::Equal(x.Set, {0, 1}); });
    if (o.equal != (x.Set == std::set<int>{0, 1})) violated("a set next to a braced list");
  }
  if (extra & 4) {
    Plain px, py;
    Builder(xb.data(), xb.size(), wholeFirst).plain(px);
    Builder(yb.data(), yb.size(), wholeFirst).plain(py);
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
