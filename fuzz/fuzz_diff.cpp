// fuzz/fuzz_diff.cpp
//
// Fuzz target for the comparison engine and its report. The input decodes
// into two values of one family of described types (scalars with NaNs,
// texts of arbitrary bytes, sequences, ordered and hashed maps, optionals,
// variants, a non-public member, a type with its own Equal, trees, and
// nodes whose raw pointers form cycles) and a set of options. Each run
// checks the properties every comparison must have:
//
//   - Diff(x, y).empty() == Equal(x, y), and the same for (y, x);
//   - Diff(x, y) is empty exactly when Diff(y, x) is;
//   - Diff(x, x), and Diff(x, y) for a y built from the same bytes, are
//     empty unless a NaN takes part;
//   - a report is empty, or printable UTF-8 that ends with a line feed;
//   - a Failure carries one of the messages the engine documents, Diff and
//     Equal fail alike, and no other exception escapes;
//   - a Reporter sees strictly nested events, well-formed results, and
//     each pair of map entries once;
//   - on Plain, a type whose operator== states the intended equality,
//     Equal agrees with operator==.
//
// Input layout: 4 header bytes (how y is made, options, extra checks), then
// for a mutated y the mutations (3 bytes each), then the body that x is
// decoded from. Nesting stays shallow (well under 50 levels): the report of
// a deep unequal structure grows with the square of its depth by design.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <variant>
#include <vector>

#include <boost/describe.hpp>

#include "fuzz/fuzz_util.h"
#include "velk/path.h"
#include "velk/velk.h"

namespace fuzzdemo {

enum class Color { Red, Green, Blue };

// Unused appears in no value: a transformer of it applies to nothing.
struct Unused {};
BOOST_DESCRIBE_STRUCT(Unused, (), ())

struct Node {
  int V = 0;
  Node* Next = nullptr;
  Node* Jump = nullptr;
};
BOOST_DESCRIBE_STRUCT(Node, (), (V, Next, Jump))

struct Tree {
  int V = 0;
  std::vector<Tree> Kids;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (V, Kids))

// Sealed has a non-public member: reading it needs an Exporter.
class Sealed {
 public:
  std::string Name;
  int code_ = 0;  // public for the builder, described as private

 private:
  BOOST_DESCRIBE_CLASS(Sealed, (), (Name), (), (code_))
};

// Version decides equality itself and ignores Minor.
struct Version {
  int Major = 0;
  int Minor = 0;
  bool Equal(const Version& o) const { return Major == o.Major; }
};
BOOST_DESCRIBE_STRUCT(Version, (), (Major, Minor))

// Tagged has a described base, whose members come first.
struct Meta {
  int Id = 0;
  std::string Tag;
};
BOOST_DESCRIBE_STRUCT(Meta, (), (Id, Tag))

struct Tagged : Meta {
  int Extra = 0;
};
BOOST_DESCRIBE_STRUCT(Tagged, (Meta), (Extra))

struct Record {
  bool Flag = false;
  int I = 0;
  double D = 0;
  float F = 0;
  long L = 0;
  Color C = Color::Red;
  std::string S;
  std::vector<int> Ints;
  std::vector<double> Reals;
  std::vector<unsigned char> Bytes;
  std::array<short, 4> Quad{};
  std::map<std::string, int> Names;
  std::unordered_map<int, int> Hashed;
  std::map<double, int> Ordered;           // never a NaN key: std::map needs an order
  std::unordered_map<double, int> Floats;  // NaN keys allowed
  std::map<std::optional<int>, int> OptKeys;
  std::map<std::array<int, 2>, int> Pairs;
  std::map<Color, std::string> Colors;
  std::unordered_map<std::string, std::vector<int>> Groups;
  std::vector<bool> Bits;
  std::optional<int> Maybe;
  std::variant<std::monostate, int, std::string> Choice;
  std::vector<std::vector<int>> Grid;
  Tree Root;
  std::vector<Node> Nodes;
  Node* Head = nullptr;  // into Nodes
  std::map<Node*, int> ByNode;  // keys into Nodes
  std::optional<Tagged> Tag;
  std::optional<Sealed> Hidden;
  std::optional<Version> Ver;
  Record* Back = nullptr;  // this record or an ancestor
  std::unique_ptr<Record> Child;
};
BOOST_DESCRIBE_STRUCT(Record, (),
                      (Flag, I, D, F, L, C, S, Ints, Reals, Bytes, Quad, Names, Hashed, Ordered, Floats, OptKeys,
                       Pairs, Colors, Groups, Bits, Maybe, Choice, Grid, Root, Nodes, Head, ByNode, Tag, Hidden, Ver,
                       Back, Child))

// Plain holds only parts whose operator== states the intended equality,
// so that velk::Equal can be checked against it. Labels has C-string keys
// from a pool in which two distinct arrays hold the same text: their map
// keys them by address, velk by text, pairing entries of equal text in the
// map's order.
struct Plain {
  bool B = false;
  int I = 0;
  std::string S;
  std::vector<int> Ints;
  std::vector<bool> Bits;
  std::array<short, 3> Trio{};
  std::map<std::string, int> Names;
  std::map<const char*, int> Labels;
  std::unordered_map<int, int> Hashed;
  std::map<std::optional<int>, int> OptKeys;
  std::map<std::array<int, 2>, int> Pairs;
  std::optional<int> Maybe;
  std::variant<std::monostate, int, std::string> Choice;
  std::vector<std::vector<int>> Grid;

  static std::vector<std::pair<std::string, int>> byText(const std::map<const char*, int>& m) {
    std::vector<std::pair<std::string, int>> v(m.begin(), m.end());
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return v;
  }
  bool operator==(const Plain& o) const {
    return std::tie(B, I, S, Ints, Bits, Trio, Names, Hashed, OptKeys, Pairs, Maybe, Choice, Grid) ==
               std::tie(o.B, o.I, o.S, o.Ints, o.Bits, o.Trio, o.Names, o.Hashed, o.OptKeys, o.Pairs, o.Maybe,
                        o.Choice, o.Grid) &&
           byText(Labels) == byText(o.Labels);
  }
};
BOOST_DESCRIBE_STRUCT(Plain, (),
                      (B, I, S, Ints, Bits, Trio, Names, Labels, Hashed, OptKeys, Pairs, Maybe, Choice, Grid))

}  // namespace fuzzdemo

namespace {

using fuzzdemo::Node;
using fuzzdemo::Plain;
using fuzzdemo::Record;
using fuzzdemo::Tree;
using fuzzutil::violated;

// What the builder put into a value, for the expectations.
struct Traits {
  bool nanDouble = false;  // a NaN in a double node
  bool nanFloat = false;   // a NaN in a float node
  bool nanKey = false;     // a NaN key in a hashed map
  bool hidden = false;     // a Sealed value is present
  bool nodeKeys = false;   // raw pointer keys: identities, unequal across builds
};

class Builder {
 public:
  Builder(const std::uint8_t* data, std::size_t size) : in_(data, size) {}
  const Traits& traits() const { return traits_; }

  void plain(Plain& p) {
    static char pool[4][2] = {"a", "a", "b", "c"};
    p.B = in_.ConsumeBool();
    p.I = smallInt();
    p.S = text(24);
    ints(p.Ints, 12);
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 20); i < n; ++i) {
      p.Bits.push_back(in_.ConsumeBool());
    }
    for (short& t : p.Trio) t = static_cast<short>(smallInt());
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 3); i < n; ++i) p.Names[text(4)] = smallInt();
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 4); i < n; ++i) {
      p.Labels[pool[in_.ConsumeIntegralInRange<int>(0, 3)]] = smallInt();
    }
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 3); i < n; ++i) p.Hashed[smallInt()] = smallInt();
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 3); i < n; ++i) {
      std::optional<int> k;
      if (in_.ConsumeBool()) k = smallInt();
      p.OptKeys[k] = smallInt();
    }
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 3); i < n; ++i) {
      p.Pairs[{smallInt(), smallInt()}] = smallInt();
    }
    if (in_.ConsumeBool()) p.Maybe = smallInt();
    switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
      case 1: p.Choice = smallInt(); break;
      case 2: p.Choice = text(6); break;
      default: break;
    }
    for (std::size_t i = 0, n = in_.ConsumeIntegralInRange<std::size_t>(0, 3); i < n; ++i) ints(p.Grid.emplace_back(), 4);
  }

  void record(Record& r, Record* parent, int depth) {
    std::uint32_t present = in_.ConsumeIntegral<std::uint32_t>();
    auto has = [&](int bit) { return (present >> bit) & 1u; };
    r.Flag = in_.ConsumeBool();
    r.I = smallInt();
    if (has(0)) r.D = real();
    if (has(1)) r.F = realFloat();
    r.L = in_.ConsumeIntegral<long>();
    r.C = static_cast<fuzzdemo::Color>(in_.ConsumeIntegralInRange<int>(0, 3));  // 3: no enumerator
    r.S = text(96);
    if (has(2)) ints(r.Ints, 80);
    if (has(3)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 12);
      for (std::size_t i = 0; i < n; ++i) r.Reals.push_back(real());
    }
    if (has(4)) {
      std::string b = in_.ConsumeRandomLengthString(100);
      r.Bytes.assign(b.begin(), b.end());
    }
    for (short& q : r.Quad) q = in_.ConsumeIntegral<short>();
    if (has(5)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 6);
      for (std::size_t i = 0; i < n; ++i) r.Names[text(12)] = smallInt();
    }
    if (has(6)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 8);
      for (std::size_t i = 0; i < n; ++i) r.Hashed[smallInt()] = smallInt();
    }
    if (has(7)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 6);
      for (std::size_t i = 0; i < n; ++i) {
        double k = real();
        if (!std::isnan(k)) r.Ordered[k] = smallInt();
      }
    }
    if (has(8)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 6);
      for (std::size_t i = 0; i < n; ++i) {
        double k = real();
        if (std::isnan(k)) traits_.nanKey = true;
        r.Floats[k] = smallInt();
      }
    }
    if (has(9)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 4);
      for (std::size_t i = 0; i < n; ++i) {
        std::optional<int> k;
        if (in_.ConsumeBool()) k = smallInt();
        r.OptKeys[k] = smallInt();
      }
    }
    if (has(17)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 4);
      for (std::size_t i = 0; i < n; ++i) r.Pairs[{smallInt(), smallInt()}] = smallInt();
    }
    if (has(18)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 3);
      for (std::size_t i = 0; i < n; ++i) {
        r.Colors[static_cast<fuzzdemo::Color>(in_.ConsumeIntegralInRange<int>(0, 3))] = text(8);
      }
    }
    if (has(19)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 3);
      for (std::size_t i = 0; i < n; ++i) ints(r.Groups[text(6)], 6);
    }
    if (has(20)) {
      std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 80);
      for (std::size_t i = 0; i < n; ++i) r.Bits.push_back(in_.ConsumeBool());
    }
    if (has(10)) r.Maybe = smallInt();
    switch (in_.ConsumeIntegralInRange<int>(0, 2)) {
      case 1: r.Choice = smallInt(); break;
      case 2: r.Choice = text(24); break;
      default: break;
    }
    if (has(11)) {
      std::size_t rows = in_.ConsumeIntegralInRange<std::size_t>(0, 6);
      for (std::size_t i = 0; i < rows; ++i) ints(r.Grid.emplace_back(), 8);
    }
    if (has(12)) {
      // Each candidate pair of a slice is compared in full, nested slices
      // included, so the cost of trees grows quickly with their size.
      int budget = 24;
      tree(r.Root, in_.ConsumeIntegralInRange<int>(0, 6), budget);
    }
    if (has(13)) nodes(r);
    if (has(21)) {
      r.Tag.emplace();
      r.Tag->Id = smallInt();
      r.Tag->Tag = text(8);
      r.Tag->Extra = smallInt();
    }
    if (has(14)) {
      traits_.hidden = true;
      r.Hidden.emplace();
      r.Hidden->Name = text(10);
      r.Hidden->code_ = smallInt();
    }
    if (has(15)) r.Ver = fuzzdemo::Version{smallInt(), smallInt()};
    switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
      case 1: r.Back = &r; break;
      case 2: r.Back = parent; break;
      default: break;
    }
    if (depth < 3 && has(16)) {
      r.Child = std::make_unique<Record>();
      record(*r.Child, &r, depth + 1);
    }
  }

 private:
  int smallInt() {
    // Mostly small values, so that equal elements and keys are common.
    if (in_.ConsumeBool()) return in_.ConsumeIntegralInRange<int>(-3, 3);
    return in_.ConsumeIntegral<int>();
  }

  double real() {
    switch (in_.ConsumeIntegralInRange<int>(0, 7)) {
      case 0: traits_.nanDouble = true; return std::numeric_limits<double>::quiet_NaN();
      case 1: return in_.ConsumeBool() ? 0.0 : -0.0;
      case 2: return in_.ConsumeBool() ? HUGE_VAL : -HUGE_VAL;
      case 3: return std::numeric_limits<double>::denorm_min() * in_.ConsumeIntegralInRange<int>(-4, 4);
      case 4: return in_.ConsumeIntegralInRange<int>(-3, 3) * 0.5;
      default: {
        double d = in_.ConsumeFloatingPoint<double>();
        if (std::isnan(d)) traits_.nanDouble = true;
        return d;
      }
    }
  }

  float realFloat() {
    switch (in_.ConsumeIntegralInRange<int>(0, 3)) {
      case 0: traits_.nanFloat = true; return std::numeric_limits<float>::quiet_NaN();
      case 1: return -0.0f;
      case 2: return 0.1f;
      default: {
        float f = in_.ConsumeFloatingPoint<float>();
        if (std::isnan(f)) traits_.nanFloat = true;
        return f;
      }
    }
  }

  std::string text(std::size_t max) {
    // Either raw bytes or a few lines of text, to reach the text forms.
    if (in_.ConsumeIntegralInRange<int>(0, 3) != 0) return in_.ConsumeRandomLengthString(max);
    std::string s;
    std::size_t lines = in_.ConsumeIntegralInRange<std::size_t>(0, 8);
    for (std::size_t i = 0; i < lines; ++i) s += in_.ConsumeRandomLengthString(16) + "\n";
    return s;
  }

  void ints(std::vector<int>& v, std::size_t max) {
    std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, max);
    for (std::size_t i = 0; i < n; ++i) v.push_back(in_.ConsumeIntegralInRange<int>(-2, 5));
  }

  void tree(Tree& t, int depth, int& budget) {
    t.V = smallInt();
    if (depth == 0) return;
    std::size_t kids = in_.ConsumeIntegralInRange<std::size_t>(0, 3);
    for (std::size_t i = 0; i < kids && budget > 0; ++i) {
      --budget;
      tree(t.Kids.emplace_back(), depth - 1, budget);
    }
  }

  void nodes(Record& r) {
    // Raw pointers between elements of one vector: chains, cycles, shared
    // targets. The vector is sized first so that its elements stay put.
    std::size_t n = in_.ConsumeIntegralInRange<std::size_t>(0, 8);
    r.Nodes.resize(n);
    auto pick = [&]() -> Node* {
      std::size_t i = in_.ConsumeIntegralInRange<std::size_t>(0, n);
      return i == n ? nullptr : &r.Nodes[i];
    };
    for (Node& node : r.Nodes) {
      node.V = smallInt();
      node.Next = pick();
      node.Jump = pick();
    }
    if (n > 0) r.Head = pick();
    std::size_t keys = in_.ConsumeIntegralInRange<std::size_t>(0, n);
    for (std::size_t i = 0; i < keys; ++i) r.ByNode[pick()] = smallInt();
    if (keys > 0) traits_.nodeKeys = true;
  }

  FuzzedDataProvider in_;
  Traits traits_;
};

// Checker is a Reporter that verifies the shape of the event stream.
class Checker : public velk::reporterIface {
 public:
  void PushStep(velk::PathStep step) override {
    if (!frames_.empty() && frames_.back().reported) violated("reporter: a child step after the node's Report");
    if (!frames_.empty()) {
      Frame& parent = frames_.back();
      parent.children = true;
      if (step.Is<velk::MapIndex>()) {
        // Each pair of map entries is compared once.
        auto [vx, vy] = step.Values();
        if (vx.IsValid() && vy.IsValid() &&
            !parent.entries.insert({vx.UnsafeAddr(), vy.UnsafeAddr()}).second) {
          violated("reporter: one pair of map entries compared twice", step.String());
        }
      }
    }
    frames_.push_back({});
    if (frames_.size() > 4096) violated("reporter: path deeper than the values");
    (void)step.String();
    (void)step.Type();
  }
  void Report(velk::Result r) override {
    if (frames_.empty()) violated("reporter: Report outside any step");
    Frame& f = frames_.back();
    if (f.reported) violated("reporter: two Reports for one node");
    if (f.children) violated("reporter: Report after the node's children");
    f.reported = true;
    const velk::resultFlags main = r.flags & (velk::reportEqual | velk::reportUnequal | velk::reportByIgnore);
    if (main != velk::reportEqual && main != velk::reportUnequal && main != velk::reportByIgnore) {
      violated("reporter: result without exactly one of equal, unequal, ignored");
    }
    const velk::resultFlags by = r.flags & (velk::reportByMethod | velk::reportByFunc | velk::reportByCycle);
    if ((by & (by - 1)) != 0) violated("reporter: result with two deciders");
    if (!r.Equal()) ++unequal_;
  }
  void PopStep() override {
    if (frames_.empty()) violated("reporter: PopStep without PushStep");
    frames_.pop_back();
  }
  void finish() const {
    if (!frames_.empty()) violated("reporter: steps left open at the end of the walk");
  }
  long unequal() const { return unequal_; }

 private:
  struct Frame {
    bool reported = false, children = false;
    std::set<std::pair<const void*, const void*>> entries;
  };
  std::vector<Frame> frames_;
  long unequal_ = 0;
};

// Outcome of one Diff or Equal call.
struct Outcome {
  bool failed = false;
  std::string text;  // the report, or the failure's message
  bool equal = false;
};

bool knownFailure(const std::string& m) {
  return m.find("has map key with NaNs\nconsider providing a Comparer to compare the map") != std::string::npos ||
         m.rfind("cannot handle unexported field at ", 0) == 0;
}

template <class F>
Outcome run(F&& f) {
  Outcome o;
  try {
    f(o);
  } catch (const velk::Failure& e) {
    o.failed = true;
    o.text = e.what();
    if (!knownFailure(o.text)) violated("velk::Failure with an unexpected message", o.text);
  } catch (const std::exception& e) {
    violated("an exception other than velk::Failure escaped", e.what());
  } catch (...) {
    violated("a non-standard exception escaped");
  }
  return o;
}

void checkReport(const Outcome& d) {
  if (!d.failed) fuzzutil::checkReport(d.text);
}

// checkPair compares Diff and Equal for one ordered pair and returns Diff.
template <class X, class Y>
Outcome checkPair(const X& x, const Y& y, const std::vector<velk::Option>& opts) {
  velk::Options o(opts);
  Outcome d = run([&](Outcome& out) { out.text = velk::Diff(x, y, o); });
  Outcome e = run([&](Outcome& out) { out.equal = velk::Equal(x, y, o); });
  checkReport(d);
  if (d.failed != e.failed) violated("Diff and Equal disagree on failing", d.text + "\n---\n" + e.text);
  if (d.failed && d.text != e.text) violated("Diff and Equal fail with different messages", d.text + "\n---\n" + e.text);
  if (!d.failed && d.text.empty() != e.equal) violated("Diff(x,y).empty() != Equal(x,y)", d.text);
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const std::uint8_t how = data[0] % 3;  // 0: y from the same bytes, 1: mutated bytes, 2: two halves
  const std::uint8_t optBits = data[1];
  const std::uint8_t extra = data[2];
  const std::size_t mutations = how == 1 ? data[3] % 8 : 0;
  data += 4;
  size -= 4;
  if (size < mutations * 3) return 0;
  const std::uint8_t* muts = data;
  data += mutations * 3;
  size -= mutations * 3;

  std::vector<std::uint8_t> xb(data, data + size), yb = xb;
  if (how == 1) {
    for (std::size_t i = 0; i < mutations && !yb.empty(); ++i) {
      std::size_t pos = (static_cast<std::size_t>(muts[3 * i]) << 8 | muts[3 * i + 1]) % yb.size();
      yb[pos] ^= muts[3 * i + 2] == 0 ? 1 : muts[3 * i + 2];
    }
  } else if (how == 2) {
    xb.resize(size / 2);
    yb.assign(data + size / 2, data + size);
  }

  auto x = std::make_unique<Record>(), y = std::make_unique<Record>();
  Builder bx(xb.data(), xb.size()), by(yb.data(), yb.size());
  bx.record(*x, nullptr, 0);
  by.record(*y, nullptr, 0);
  const Traits& tx = bx.traits();
  const Traits& ty = by.traits();

  // Options: a bit each, all transformers deterministic and symmetric. They
  // take types with few nodes: the engine checks user functions on helper
  // threads, which the sanitizers make costly.
  std::vector<velk::Option> opts;
  const bool exporter = optBits & 1, lower = optBits & 2, finite = optBits & 4, modulo = optBits & 8;
  if (exporter) opts.push_back(velk::Exporter([](const velk::reflect::Type*) { return true; }));
  if (lower) {
    opts.push_back(velk::Transformer("Lower", [](const std::string& s) {
      std::string t = s;
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return t;
    }));
  }
  if (finite) {
    opts.push_back(velk::Transformer("Finite", [](const double& d) { return std::isnan(d) ? 0.0 : d; }));
  }
  if (modulo) opts.push_back(velk::Transformer("Mod3", [](const short& v) { return static_cast<short>(v % 3); }));
  if ((optBits & 16) && !opts.empty()) opts = {velk::Options(std::vector<velk::Option>(opts))};

  // NaN in a compared node makes even a value unequal to itself.
  const bool nanX = (tx.nanDouble && !finite) || tx.nanFloat;
  const bool nanY = (ty.nanDouble && !finite) || ty.nanFloat;

  Outcome xy = checkPair(*x, *y, opts);
  Outcome yx = checkPair(*y, *x, opts);
  if (!xy.failed && !yx.failed && xy.text.empty() != yx.text.empty()) {
    violated("Diff(x,y) and Diff(y,x) disagree on equality", xy.text + "\n---\n" + yx.text);
  }
  if (xy.failed != yx.failed && !(tx.nanKey || ty.nanKey)) {
    violated("Diff(x,y) and Diff(y,x) disagree on failing", xy.text + "\n---\n" + yx.text);
  }

  Outcome xx = checkPair(*x, *x, opts);
  if (!xx.failed && !nanX && !xx.text.empty()) violated("Diff(x,x) is not empty", xx.text);
  if (xx.failed && !tx.nanKey && !(tx.hidden && !exporter)) violated("Diff(x,x) failed", xx.text);
  if (how == 0 && !xy.failed && !nanX && !nanY && !tx.nodeKeys && !xy.text.empty()) {
    violated("Diff of two equal builds is not empty", xy.text);
  }

  if (extra & 1) {
    // The same walk with a checking reporter beside the built-in one.
    Checker c;
    Outcome d = run([&](Outcome& out) { out.text = velk::Diff(*x, *y, velk::Options(opts), velk::Reporter(c)); });
    checkReport(d);
    if (d.failed != xy.failed) violated("a Reporter changes failing", d.text + "\n---\n" + xy.text);
    if (!d.failed) {
      c.finish();
      if (d.text.empty() != xy.text.empty()) violated("a Reporter changes the outcome", d.text + "\n---\n" + xy.text);
      if (!xy.failed && d.text != xy.text) violated("a Reporter changes the report", d.text + "\n---\n" + xy.text);
      if ((c.unequal() > 0) == d.text.empty()) violated("reporter's unequal count and the report disagree", d.text);
    }
  }
  if ((extra & 4) && opts.empty()) {
    // Without options the report tree keeps only what the report can show;
    // an option that applies to nothing here keeps all of it. The reports
    // must be the same.
    const auto unrelated = velk::Transformer("Unused", [](const fuzzdemo::Unused&) { return 0; });
    Outcome d = run([&](Outcome& out) { out.text = velk::Diff(*x, *y, unrelated); });
    if (d.failed != xy.failed || d.text != xy.text) {
      violated("an option that applies to nothing changes the report", d.text + "\n---\n" + xy.text);
    }
  }
  if (extra & 2) {
    // Values of different types, and an absent value, are never equal.
    Outcome a = checkPair(*x, x->Root, opts);
    if (!a.failed && a.text.empty()) violated("Record equal to a Tree");
    Outcome b = checkPair(*x, nullptr, opts);
    if (!b.failed && b.text.empty()) violated("value equal to nothing");
    if (a.failed) violated("values of different types failed", a.text);
    Outcome c = checkPair(nullptr, nullptr, opts);
    if (c.failed || !c.text.empty()) violated("nothing unequal to nothing", c.text);
  }
  if (extra & 8) {
    // Against the intended equality, on data decoded from the same bytes.
    Plain px, py;
    Builder(xb.data(), xb.size()).plain(px);
    Builder(yb.data(), yb.size()).plain(py);
    for (const auto* p : {&px, &py}) {
      for (const auto* q : {&px, &py}) {
        Outcome o = checkPair(*p, *q, {});  // the transformers would change the equality
        if (o.failed) violated("Plain values failed", o.text);
        if (o.text.empty() != (*p == *q)) {
          violated(*p == *q ? "equal Plain values reported different" : "different Plain values reported equal", o.text);
        }
      }
    }
  }
  if (extra & 4) {
    // Parts on their own, as roots: they reach the root-level forms.
    checkPair(x->S, y->S, opts);
    checkPair(x->Bytes, y->Bytes, opts);
    checkPair(x->Ints, y->Ints, opts);
    checkPair(x->Nodes, y->Nodes, opts);
    checkPair(x->Head, y->Head, opts);
    checkPair(x->Choice, y->Choice, opts);
    Outcome n = checkPair(x->Nodes, x->Nodes, opts);
    if (n.failed || !n.text.empty()) violated("Nodes unequal to themselves", n.text);
  }
  return 0;
}
