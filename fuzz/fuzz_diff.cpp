// fuzz/fuzz_diff.cpp
//
// Fuzz target for the comparison engine and its report. The input decodes
// into two values of one of three families and a set of options:
//
//   Record  a wide struct of described types: scalars with NaNs, texts of
//           arbitrary bytes, sequences, ordered and hashed maps, optionals,
//           variants, a non-public member, a type with its own Equal, trees,
//           and nodes whose raw pointers form cycles (also seen as linked
//           lists);
//   Nest    sequences of structs nested deep: chains, combs, trees, long
//           lists (struct Nest { int V; std::vector<Nest> Kids; });
//   Keyed   maps whose order or hash is the user's: a comparator type, a
//           hash and equality that fold case, keys that hash alike, a key
//           type ordered by one field.
//
// Each run checks the properties every comparison must have:
//
//   - Diff(x, y).empty() == Equal(x, y), and the same for (y, x);
//   - Diff(x, y) is empty exactly when Diff(y, x) is;
//   - Diff(x, x), and Diff(x, y) for a y built from the same bytes, are
//     empty unless a NaN takes part;
//   - a report is empty, or printable UTF-8 that ends with a line feed;
//   - a Failure carries one of the messages the engine documents, Diff and
//     Equal fail alike, and no other exception escapes;
//   - a Reporter sees strictly nested events, well-formed results, and
//     each pair of map entries once; it leaves the report as it is, and an
//     exception it throws reaches the caller unchanged;
//   - where the intended equality is known (Plain, Nest, Keyed), Equal
//     agrees with it;
//   - every call gives the same verdict, report, failure, reporter events
//     and calls of the drawn user functions with the engine's shortcuts and
//     without them (fuzzutil::twice), in a search direction and spacing
//     that a hash of the input fixes.
//
// Input layout: 4 header bytes (how y is made and the family, options, the
// extra check, the count of mutations), then for an edited y the edits (3
// bytes each), then the body that x is decoded from. See fuzz/README.md for
// the environment variables that lift the limit on the depth of Nest values.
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
#include "velk/opts.h"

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

// Link: the nodes of a linked list, walked by the engine in a loop; the
// Nodes of a Record without their jumps.
struct Link {
  int V = 0;
  Link* Next = nullptr;
};
BOOST_DESCRIBE_STRUCT(Link, (), (V, Next))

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
  bool Equal(const Version& o) const {
    fuzzutil::noteCall("Version::Equal", Major, Minor, o.Major, o.Minor);
    return Major == o.Major;
  }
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

// Nest nests sequences of structs to a depth the input picks: chains (one
// kid a level), trees, combs.
struct Nest {
  int V = 0;
  std::vector<Nest> Kids;
  bool operator==(const Nest&) const = default;
};
BOOST_DESCRIBE_STRUCT(Nest, (), (V, Kids))

// Map keys and orders of the user's own. Point hashes by X alone, so that
// points of one X collide.
struct Point {
  int X = 0;
  int Y = 0;
  bool operator==(const Point&) const = default;
};
BOOST_DESCRIBE_STRUCT(Point, (), (X, Y))

struct PointHash {
  std::size_t operator()(const Point& p) const { return std::hash<int>()(p.X); }
};

// Rank orders by Level alone and has no equality: a std::map of it holds one
// entry per level, and finds the entry of another Rank of that level.
struct Rank {
  int Level = 0;
  int Name = 0;
  bool operator<(const Rank& o) const { return Level < o.Level; }
};
BOOST_DESCRIBE_STRUCT(Rank, (), (Level, Name))

// Grade orders by Level alone too, but its equality looks at both fields.
struct Grade {
  int Level = 0;
  int Name = 0;
  bool operator<(const Grade& o) const { return Level < o.Level; }
  bool operator==(const Grade&) const = default;
};
BOOST_DESCRIBE_STRUCT(Grade, (), (Level, Name))

struct Descending {
  bool operator()(int a, int b) const { return a > b; }
};

// ByLength makes texts of one length one key.
struct ByLength {
  bool operator()(const std::string& a, const std::string& b) const { return a.size() < b.size(); }
};

// NaNLast orders the NaNs, as one key, after every number.
struct NaNLast {
  bool operator()(double a, double b) const {
    if (std::isnan(a)) return false;
    return std::isnan(b) || a < b;
  }
};

// FoldHash and FoldEqual make texts that differ in ASCII case one key.
inline char folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
struct FoldHash {
  std::size_t operator()(const std::string& s) const {
    std::size_t h = 0;
    for (char c : s) h = h * 131 + static_cast<unsigned char>(folded(c));
    return h;
  }
};
struct FoldEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) { return folded(p) == folded(q); });
  }
};

// Keyed holds maps whose order or hash is not velk's: the comparison must
// still pair entries by equal keys.
struct Keyed {
  std::map<int, std::string, Descending> Down;
  std::map<std::string, int, ByLength> ByLen;
  std::map<double, int, NaNLast> Reals;
  std::unordered_map<std::string, int, FoldHash, FoldEqual> Folded;
  std::unordered_map<Point, int, PointHash> Points;
  std::map<std::array<int, 2>, Nest, std::greater<>> Pairs;
  // One-field orders: see regressions/README.md.
  std::map<Rank, int> Ranks;
  std::map<Grade, int> Grades;
};
BOOST_DESCRIBE_STRUCT(Keyed, (), (Down, ByLen, Reals, Folded, Points, Pairs, Ranks, Grades))

}  // namespace fuzzdemo

namespace {

using fuzzdemo::Keyed;
using fuzzdemo::Link;
using fuzzdemo::Nest;
using fuzzdemo::Node;
using fuzzdemo::Plain;
using fuzzdemo::Record;
using fuzzdemo::Tree;
using fuzzutil::Stream;
using fuzzutil::Outcome;
using fuzzutil::violated;

// Settings read once from the environment.
struct Settings {
  int nestDepth = 6;         // deepest level of a Nest value
  int nestNodes = 16;        // most nodes of a Nest value, or of a list of them
};

const Settings& settings() {
  static const Settings s = [] {
    Settings r;
    if (const char* d = std::getenv("FUZZ_DEEP"); d != nullptr && *d != '\0' && *d != '0') {
      r.nestDepth = 300;
      r.nestNodes = 600;
    }
    if (const char* d = std::getenv("FUZZ_NEST_DEPTH"); d != nullptr && std::atoi(d) > 0) {
      r.nestDepth = std::atoi(d);
      r.nestNodes = std::max(r.nestNodes, 2 * r.nestDepth);
    }
    return r;
  }();
  return s;
}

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
      // Deep nesting is the Nest family's: here it only costs time.
      if (settings().nestDepth < 8) prune(r.Root, 4);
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
    if (has(15)) {
      // Each comparison that meets a type's own Equal checks it on a new
      // thread, at least once a call (about 0.3 ms of CPU with the
      // sanitizers, and 1 to 2 ms of waiting for the thread on a busy
      // machine): a quarter of the records keep it.
      const fuzzdemo::Version v{smallInt(), smallInt()};
      if (has(22) && has(23)) r.Ver = v;
    }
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

  static void prune(Tree& t, int depth) {
    if (depth == 0) t.Kids.clear();
    for (Tree& k : t.Kids) prune(k, depth - 1);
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


// ---------------------------------------------------------------------------
// Nest values: chains, combs, trees and wide lists, up to the depth and size
// of the settings.

class NestBuilder {
 public:
  NestBuilder(const std::uint8_t* data, std::size_t size) : in_(data, size) {}

  void build(Nest& root) {
    budget_ = settings().nestNodes;
    add(root);
  }

  // forest decodes a few roots, for comparisons of []Nest.
  void forest(std::vector<Nest>& roots) {
    budget_ = settings().nestNodes;
    roots.resize(in_.ConsumeIntegralInRange<std::size_t>(0, 3));
    for (Nest& n : roots) add(n);
  }

 private:
  void add(Nest& root) {
    const Settings& s = settings();
    const int shape = in_.ConsumeIntegralInRange<int>(0, 3);
    const int depth = in_.ConsumeIntegralInRange<int>(0, s.nestDepth);
    switch (shape) {
      case 0: chain(root, depth, false); break;
      case 1: chain(root, depth, true); break;
      case 2: tree(root, depth); break;
      default: {  // one long list of shallow elements
        root.V = value();
        const int n = in_.ConsumeIntegralInRange<int>(0, std::max(budget_, 0));
        for (int i = 0; i < n && budget_ > 0; ++i) tree(root.Kids.emplace_back(), std::min(depth, 2));
      }
    }
  }

  int value() {
    // Few values, so that equal elements are common and the alignment of
    // the sequences has choices to make.
    return in_.ConsumeBool() ? in_.ConsumeIntegralInRange<int>(0, 2) : in_.ConsumeIntegral<int>();
  }

  void chain(Nest& n, int depth, bool comb) {
    // Iterative: a deep chain needs no deep recursion here.
    Nest* at = &n;
    for (int level = 0;; ++level) {
      at->V = value();
      --budget_;
      if (level == depth) break;
      if (comb) {
        // Leaves beside the way down, before or after it.
        const int side = in_.ConsumeIntegralInRange<int>(0, 2);
        for (int i = 0; i < side && budget_ > 1; ++i, --budget_) at->Kids.push_back(Nest{value(), {}});
        if (in_.ConsumeBool()) std::reverse(at->Kids.begin(), at->Kids.end());
      }
      at->Kids.emplace_back();
      at = &at->Kids.back();
      if (budget_ <= 0 && !comb) budget_ = 1;  // a chain is as deep as it says
    }
  }

  void tree(Nest& n, int depth) {
    n.V = value();
    --budget_;
    if (depth == 0) return;
    const int kids = in_.ConsumeIntegralInRange<int>(0, 3);
    for (int i = 0; i < kids && budget_ > 0; ++i) tree(n.Kids.emplace_back(), depth - 1);
  }

  FuzzedDataProvider in_;
  int budget_ = 0;
};

int depthOf(const Nest& n) {
  int d = 0;
  for (const Nest* at = &n; !at->Kids.empty(); at = &at->Kids.back()) ++d;
  int deepest = d;
  for (const Nest& k : n.Kids) deepest = std::max(deepest, 1 + depthOf(k));
  return deepest;
}

int sizeOf(const Nest& n) {
  int size = 1;
  for (const Nest& k : n.Kids) size += sizeOf(k);
  return size;
}

// editNest makes one edit at a node that three bytes pick: the first says
// what, the other two seed the way down.
void editNest(Nest& root, std::uint8_t op, std::uint8_t a, std::uint8_t b) {
  Stream r(static_cast<std::uint32_t>(a) << 8 | b);
  Nest* n = &root;
  int level = 0;
  for (; !n->Kids.empty() && r.below(8) != 0; ++level) n = &n->Kids[r.below(n->Kids.size())];
  auto at = [&](std::size_t size) { return static_cast<std::ptrdiff_t>(r.below(size)); };
  const Settings& s = settings();
  switch (op % 7) {
    case 0: n->V = static_cast<int>(static_cast<unsigned>(n->V) + 1 + op / 7 % 3); break;
    case 1:
      if (!n->Kids.empty()) n->Kids.erase(n->Kids.begin() + at(n->Kids.size()));
      break;
    case 2: {  // a copy of a sibling, or a new leaf, somewhere in the list
      Nest copy = n->Kids.empty() ? Nest{op / 7 % 3, {}} : n->Kids[r.below(n->Kids.size())];
      if (sizeOf(root) + sizeOf(copy) > 2 * s.nestNodes) break;
      n->Kids.insert(n->Kids.begin() + at(n->Kids.size() + 1), std::move(copy));
      break;
    }
    case 3: n->Kids.clear(); break;
    case 4: {  // a chain hung below, no deeper than the settings allow
      const int len = std::min(1 + op / 7 % std::max(1, s.nestDepth / 2), s.nestDepth - level);
      Nest* end = n;
      for (int i = 0; i < len; ++i) end = &end->Kids.emplace_back();
      break;
    }
    case 5:
      if (n->Kids.size() >= 2) std::swap(n->Kids[r.below(n->Kids.size())], n->Kids[r.below(n->Kids.size())]);
      break;
    default: n->V = ~n->V; break;
  }
}

// ---------------------------------------------------------------------------
// Keyed values: small maps with colliding keys under their own orders.

class KeyedBuilder {
 public:
  KeyedBuilder(const std::uint8_t* data, std::size_t size) : in_(data, size) {}
  bool nanKey() const { return nanKey_; }

  void build(Keyed& k) {
    const std::uint8_t present = in_.ConsumeIntegral<std::uint8_t>();
    auto count = [&](int bit) { return (present >> bit & 1) ? in_.ConsumeIntegralInRange<int>(0, 5) : 0; };
    for (int i = 0, n = count(0); i < n; ++i) k.Down[small()] = word(3);
    for (int i = 0, n = count(1); i < n; ++i) k.ByLen[word(4)] = small();
    for (int i = 0, n = count(2); i < n; ++i) k.Reals[real()] = small();
    for (int i = 0, n = count(3); i < n; ++i) k.Folded[word(3)] = small();
    for (int i = 0, n = count(4); i < n; ++i) k.Points[{small(), small()}] = small();
    for (int i = 0, n = count(5); i < n; ++i) {
      Nest v;
      v.V = small();
      for (int j = 0, m = in_.ConsumeIntegralInRange<int>(0, 2); j < m; ++j) v.Kids.push_back({small(), {}});
      k.Pairs[{small(), small()}] = std::move(v);
    }
    for (int i = 0, n = count(6); i < n; ++i) k.Ranks[{small(), small()}] = small();
    for (int i = 0, n = count(7); i < n; ++i) k.Grades[{small(), small()}] = small();
  }

  int small() { return in_.ConsumeIntegralInRange<int>(0, 3); }

  std::string word(std::size_t max) {
    static const char letters[] = "abAB";
    std::string s(in_.ConsumeIntegralInRange<std::size_t>(0, max), 'a');
    for (char& c : s) c = letters[in_.ConsumeIntegralInRange<int>(0, 3)];
    return s;
  }

  double real() {
    switch (in_.ConsumeIntegralInRange<int>(0, 5)) {
      case 0: nanKey_ = true; return std::numeric_limits<double>::quiet_NaN();
      case 1: return -0.0;
      case 2: return 0.0;
      case 3: return in_.ConsumeBool() ? HUGE_VAL : -HUGE_VAL;
      default: return in_.ConsumeIntegralInRange<int>(-2, 2) * 0.5;
    }
  }

 private:
  FuzzedDataProvider in_;
  bool nanKey_ = false;
};

// pick gives an iterator to the entry a stream picks, or end() if empty.
template <class M>
auto pick(M& m, Stream& r) {
  auto it = m.begin();
  if (!m.empty()) std::advance(it, static_cast<std::ptrdiff_t>(r.below(m.size())));
  return it;
}

// rekey replaces the key of one entry by f(key), keeping its value; the new
// key may well be the same entry of the map under its own order.
template <class M, class F>
void rekey(M& m, Stream& r, F f) {
  auto it = pick(m, r);
  if (it == m.end()) return;
  auto key = f(it->first);
  auto value = it->second;
  m.erase(it);
  m.insert_or_assign(std::move(key), std::move(value));
}

// editKeyed makes one edit that three bytes pick: drop an entry, change a
// value, or give an entry a key that its map's order or hash takes for the
// same one while velk must not.
void editKeyed(Keyed& k, std::uint8_t op, std::uint8_t a, std::uint8_t b) {
  Stream r(static_cast<std::uint32_t>(a) << 8 | b);
  const int what = op % 3;
  auto change = [&](auto& m, auto newKey) {
    if (what == 0) {
      if (auto it = pick(m, r); it != m.end()) m.erase(it);
    } else if (what == 1) {
      if (auto it = pick(m, r); it != m.end()) {
        if constexpr (std::is_same_v<std::decay_t<decltype(it->second)>, std::string>) {
          it->second += 'x';
        } else if constexpr (std::is_same_v<std::decay_t<decltype(it->second)>, Nest>) {
          it->second.Kids.push_back({});
        } else {
          it->second += 1;
        }
      }
    } else {
      rekey(m, r, newKey);
    }
  };
  switch (op / 3 % 8) {
    case 0: change(k.Down, [&](int key) { return key + 1; }); break;
    case 1:
      change(k.ByLen, [&](std::string s) {
        if (!s.empty()) s[r.below(s.size())] ^= 3;  // a <-> b, A <-> B: same length
        return s;
      });
      break;
    case 2:
      change(k.Reals, [&](double d) {
        if (d == 0) return -d;
        if (r.below(4) == 0) return std::numeric_limits<double>::quiet_NaN();
        return d + 0.5;
      });
      break;
    case 3:
      change(k.Folded, [&](std::string s) {
        if (!s.empty()) s[r.below(s.size())] ^= 0x20;  // other case
        return s;
      });
      break;
    case 4: change(k.Points, [&](fuzzdemo::Point p) { return fuzzdemo::Point{p.X, p.Y + 1}; }); break;
    case 5: change(k.Pairs, [&](std::array<int, 2> p) { return std::array<int, 2>{p[0], p[1] + 1}; }); break;
    case 6: change(k.Ranks, [&](fuzzdemo::Rank p) { return fuzzdemo::Rank{p.Level, p.Name + 1}; }); break;
    default: change(k.Grades, [&](fuzzdemo::Grade p) { return fuzzdemo::Grade{p.Level, p.Name + 1}; }); break;
  }
}

// The intended equality of maps: the same keys, by the key type's own
// equality (for Rank, both fields), with equal values.
template <class M, class Less, class Same>
bool sameEntries(const M& x, const M& y, Less less, Same same) {
  if (x.size() != y.size()) return false;
  std::vector<std::pair<typename M::key_type, typename M::mapped_type>> a(x.begin(), x.end()), b(y.begin(), y.end());
  auto byKey = [&](const auto& p, const auto& q) { return less(p.first, q.first); };
  std::sort(a.begin(), a.end(), byKey);
  std::sort(b.begin(), b.end(), byKey);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!same(a[i].first, b[i].first) || !(a[i].second == b[i].second)) return false;
  }
  return true;
}

const auto equalKeys = [](const auto& p, const auto& q) { return p == q; };
const auto byFields = [](const auto& p, const auto& q) { return std::tie(p.Level, p.Name) < std::tie(q.Level, q.Name); };
const auto sameFields = [](const auto& p, const auto& q) { return p.Level == q.Level && p.Name == q.Name; };

// Keyed's maps of one-field key orders (Ranks, Grades) apart from the rest.
bool strictPartEqual(const Keyed& x, const Keyed& y) {
  return sameEntries(x.Down, y.Down, std::less<>(), equalKeys) && sameEntries(x.ByLen, y.ByLen, std::less<>(), equalKeys) &&
         sameEntries(x.Reals, y.Reals, std::less<>(), equalKeys) &&
         sameEntries(x.Folded, y.Folded, std::less<>(), equalKeys) &&
         sameEntries(x.Points, y.Points, [](const auto& p, const auto& q) { return std::tie(p.X, p.Y) < std::tie(q.X, q.Y); },
                     equalKeys) &&
         sameEntries(x.Pairs, y.Pairs, std::less<>(), equalKeys);
}

bool coarsePartEqual(const Keyed& x, const Keyed& y) {
  return sameEntries(x.Ranks, y.Ranks, byFields, sameFields) && sameEntries(x.Grades, y.Grades, byFields, sameFields);
}

// Checker is a Reporter that verifies the shape of the event stream.
class Checker : public velk::ReporterInterface {
 public:
  void PushStep(velk::PathStep step) override {
    if (!frames_.empty() && frames_.back().reported) violated("reporter: a child step after the node's Report");
    if (!frames_.empty()) {
      Frame& parent = frames_.back();
      parent.children = true;
      if (step.Is<velk::MapIndex>()) {
        // Each pair of map entries is compared once.
        auto [vx, vy] = step.Values();
        if (vx.IsValid() && vy.IsValid() && !parent.entries.insert({vx.UnsafeAddr(), vy.UnsafeAddr()}).second) {
          violated("reporter: one pair of map entries compared twice", step.String());
        }
      }
    }
    frames_.push_back({});
    if (frames_.size() > 4096) violated("reporter: path deeper than the values");
    events_ += "push ";
    events_ += step.String();
    events_ += '\n';
    (void)step.Type();
  }
  void Report(velk::Result r) override {
    if (frames_.empty()) violated("reporter: Report outside any step");
    Frame& f = frames_.back();
    if (f.reported) violated("reporter: two Reports for one node");
    if (f.children) violated("reporter: Report after the node's children");
    f.reported = true;
    const velk::ResultFlags main = r.Flags() & (velk::ReportEqual | velk::ReportUnequal | velk::ReportByIgnore);
    if (main != velk::ReportEqual && main != velk::ReportUnequal && main != velk::ReportByIgnore) {
      violated("reporter: result without exactly one of equal, unequal, ignored");
    }
    const velk::ResultFlags by = r.Flags() & (velk::ReportByMethod | velk::ReportByFunc | velk::ReportByCycle);
    if ((by & (by - 1)) != 0) violated("reporter: result with two deciders");
    if (!r.Equal()) ++unequal_;
    events_ += "report " + std::to_string(static_cast<unsigned>(r.Flags())) + "\n";
  }
  void PopStep() override {
    if (frames_.empty()) violated("reporter: PopStep without PushStep");
    frames_.pop_back();
    events_ += "pop\n";
  }
  void finish() const {
    if (!frames_.empty()) violated("reporter: steps left open at the end of the walk");
  }
  long unequal() const { return unequal_; }
  const std::string& events() const { return events_; }

 private:
  struct Frame {
    bool reported = false, children = false;
    std::set<std::pair<const void*, const void*>> entries;
  };
  std::vector<Frame> frames_;
  long unequal_ = 0;
  std::string events_;  // for the oracle
};

// Thrower is a Reporter that throws an exception of its own at its n-th
// event of one kind: the exception must reach the caller of Diff as it is.
struct Thrown {
  int at;
};

class Thrower : public velk::ReporterInterface {
 public:
  enum Where { push, report, pop };
  Thrower(int at, Where where) : at_(at), where_(where) {}
  void PushStep(velk::PathStep) override { tick(push); }
  void Report(velk::Result) override { tick(report); }
  void PopStep() override { tick(pop); }
  bool threw() const { return threw_; }
  int events() const { return events_; }

 private:
  void tick(Where w) {
    ++events_;
    if (w == where_ && !threw_ && ++count_ == at_) {
      threw_ = true;
      throw Thrown{at_};
    }
  }
  int at_, count_ = 0, events_ = 0;
  Where where_;
  bool threw_ = false;
};

bool nanKeyFailure(const std::string& m) {
  return m.find("has map key with NaNs\nconsider providing a Comparer to compare the map") != std::string::npos;
}

bool knownFailure(const std::string& m) {
  return nanKeyFailure(m) || m.rfind("cannot handle unexported field at ", 0) == 0;
}

bool showReports() {
  static const bool show = std::getenv("FUZZ_DIFF_REPORT") != nullptr;
  return show;
}

// run makes one call, with the engine's shortcuts and again without them,
// whose only failures are the target's known ones; the two must agree.
template <class F>
Outcome run(const char* what, F&& f) {
  return fuzzutil::twice(what, std::forward<F>(f), knownFailure);
}

void checkReport(const Outcome& d) {
  if (!d.failed) fuzzutil::checkReport(d.text);
}

// Which of Diff and Equal checkPair calls.
enum class Calls { both, diff, equal };

// checkPair compares Diff and Equal for one ordered pair and returns Diff,
// or runs one of them.
template <class X, class Y>
Outcome checkPair(const X& x, const Y& y, const std::vector<velk::Option>& opts, Calls calls = Calls::both) {
  velk::Options o(opts);
  if (calls == Calls::equal) return run("Equal", [&](Outcome& out) { out.equal = velk::Equal(x, y, o); });
  Outcome d = run("Diff", [&](Outcome& out) {
    out.text = velk::Diff(x, y, o);
    out.equal = out.text.empty();
  });
  checkReport(d);
  if (calls == Calls::diff) return d;
  Outcome e = run("Equal", [&](Outcome& out) { out.equal = velk::Equal(x, y, o); });
  if (d.failed != e.failed) violated("Diff and Equal disagree on failing", d.text + "\n---\n" + e.text);
  if (d.failed && d.text != e.text) violated("Diff and Equal fail with different messages", d.text + "\n---\n" + e.text);
  if (!d.failed && d.text.empty() != e.equal) violated("Diff(x,y).empty() != Equal(x,y)", d.text);
  return d;
}

// What a family allows its values to meet.
struct Allow {
  bool full = true;         // Diff and Equal for (y, x) and (x, x) too, not only for (x, y)
  bool nanX = false;        // x holds a NaN node: Diff(x,x) may be non-empty
  bool failXY = false;      // Diff(x,y) may fail, and differently from Diff(y,x)
  bool failXX = false;      // Diff(x,x) may fail
};

struct Pairing {
  Outcome xy, yx, xx;
};

// core runs the checks every family shares: both directions, x against
// itself. Unless `full`, (y, x) runs Equal alone and (x, x) Diff alone: a
// report of two unequal values is the costliest call of all.
template <class T>
Pairing core(const T& x, const T& y, const std::vector<velk::Option>& opts, const Allow& allow) {
  Pairing p;
  p.xy = checkPair(x, y, opts);
  if (showReports()) std::fprintf(stderr, "--- Diff(x, y) ---\n%s\n", p.xy.text.c_str());
  p.yx = checkPair(y, x, opts, allow.full ? Calls::both : Calls::equal);
  if (!p.xy.failed && !p.yx.failed && p.xy.equal != p.yx.equal) {
    violated("Diff(x,y) and Diff(y,x) disagree on equality", p.xy.text + "\n---\n" + p.yx.text);
  }
  if ((p.xy.failed || p.yx.failed) && !allow.failXY) {
    violated(p.xy.failed != p.yx.failed ? "Diff(x,y) and Diff(y,x) disagree on failing" : "Diff(x,y) failed",
             p.xy.text + "\n---\n" + p.yx.text);
  }
  p.xx = checkPair(x, x, opts, allow.full ? Calls::both : Calls::diff);
  if (!p.xx.failed && !allow.nanX && !p.xx.text.empty()) violated("Diff(x,x) is not empty", p.xx.text);
  if (p.xx.failed && !allow.failXX) violated("Diff(x,x) failed", p.xx.text);
  return p;
}

// The extra check of an input: byte 2 without its top bit, modulo 6. Each
// is a walk of its own over values that the core checks walked already, so
// an input runs one of them.
enum Extra : std::uint8_t {
  withNothing,
  withChecker,  // a checking reporter beside the built-in one
  withOthers,   // values of other types, absent values
  withParts,    // parts as roots; an option that applies to nothing
  withPlain,    // Record: Plain values against operator==; others: an option that applies to nothing
  withThrower,  // a reporter that throws
};

template <class T>
void checkWithChecker(const T& x, const T& y, const std::vector<velk::Option>& opts, const Outcome& xy) {
  Outcome d = run("Diff with a checking Reporter", [&](Outcome& out) {
    Checker c;
    out.text = velk::Diff(x, y, velk::Options(opts), velk::Reporter(c));
    out.equal = out.text.empty();
    c.finish();
    if ((c.unequal() > 0) == out.text.empty()) violated("reporter's unequal count and the report disagree", out.text);
    out.events = c.events();
  });
  checkReport(d);
  if (d.failed != xy.failed) violated("a Reporter changes failing", d.text + "\n---\n" + xy.text);
  if (!d.failed) {
    if (d.text.empty() != xy.text.empty()) violated("a Reporter changes the outcome", d.text + "\n---\n" + xy.text);
    if (d.text != xy.text) violated("a Reporter changes the report", d.text + "\n---\n" + xy.text);
  }
}

template <class T>
void checkUnrelated(const T& x, const T& y, const Outcome& xy) {
  // Without options the report tree keeps only what the report can show;
  // an option that applies to nothing here keeps all of it. The reports
  // must be the same.
  const auto unrelated = velk::Transformer("Unused", [](const fuzzdemo::Unused&) { return 0; });
  Outcome d = run("Diff with an option that applies to nothing", [&](Outcome& out) {
    out.text = velk::Diff(x, y, unrelated);
    out.equal = out.text.empty();
  });
  if (d.failed != xy.failed || d.text != xy.text) {
    violated("an option that applies to nothing changes the report", d.text + "\n---\n" + xy.text);
  }
}

// linksOf is nodes as links: each Next to the link of the same place.
std::vector<Link> linksOf(const std::vector<Node>& nodes) {
  std::vector<Link> links(nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    links[i].V = nodes[i].V;
    if (nodes[i].Next != nullptr) links[i].Next = &links[static_cast<std::size_t>(nodes[i].Next - nodes.data())];
  }
  return links;
}

template <class T>
void checkWithThrower(const T& x, const T& y, const std::vector<velk::Option>& opts, const Outcome& xy,
                      std::uint8_t at) {
  // From PopStep too: it runs while the walk leaves a node, and its
  // exception must not end the process (see regressions/README.md).
  const auto where = static_cast<Thrower::Where>(at % 3);
  // The same with the engine's shortcuts and without them: the reporter
  // throws, or the walk fails, at the same place in both.
  std::string seen[2];
  for (int plain = 0; plain < 2; ++plain) {
    std::optional<velk::internal::variation::ScopedShortcuts> off;
    if (plain) off.emplace(false);
    Thrower t(1 + 2 * at, where);
    bool caught = false, failed = false;
    std::string message;
    try {
      (void)velk::Diff(x, y, velk::Options(opts), velk::Reporter(t));
    } catch (const Thrown&) {
      caught = true;
    } catch (const velk::Failure& f) {
      if (!xy.failed) violated("a reporter that throws makes the comparison fail", f.what());
      failed = true;
      message = f.what();
    } catch (...) {
      violated("a reporter's exception changed on its way out");
    }
    // A PopStep that throws while the walk leaves by a failure meets an
    // exception already on its way: the failure goes on, and the reporter's
    // is dropped.
    if (t.threw() != caught && !failed) violated("a reporter's exception did not reach the caller");
    seen[plain] = std::string(caught ? "thrown" : "returned") + (t.threw() ? ", threw" : "") +
                  (failed ? ", failed: " + message : "") + ", after " + std::to_string(t.events()) + " events";
  }
  if (seen[0] != seen[1]) {
    violated("the shortcuts and the plain walk disagree",
             "Diff with a throwing Reporter\n--- with shortcuts ---\n" + seen[0] + "\n--- plain walk ---\n" + seen[1]);
  }
  Outcome again = run("Diff after a reporter's exception", [&](Outcome& out) {
    out.text = velk::Diff(x, y, velk::Options(opts));
    out.equal = out.text.empty();
  });
  if (again.failed != xy.failed || again.text != xy.text) {
    violated("a comparison after a reporter's exception differs", again.text + "\n---\n" + xy.text);
  }
}

template <class T>
void extras(const T& x, const T& y, const std::vector<velk::Option>& opts, const Pairing& p,
            Extra extra, std::uint8_t at) {
  if (extra == withChecker) checkWithChecker(x, y, opts, p.xy);
  if (extra == withThrower) checkWithThrower(x, y, opts, p.xy, at);
  if (extra == withOthers) {
    // Values of other types, and an absent value, are never equal.
    Outcome a = checkPair(x, fuzzdemo::Unused{}, opts);
    if (!a.failed && a.text.empty()) violated("values of two types reported equal");
    Outcome b = checkPair(x, nullptr, opts);
    if (!b.failed && b.text.empty()) violated("value equal to nothing");
    Outcome c = checkPair(nullptr, nullptr, opts);
    if (c.failed || !c.text.empty()) violated("nothing unequal to nothing", c.text);
  }
}

// Header: how y is made and the family in byte 0, options in byte 1, extra
// checks in byte 2, the count of mutations in byte 3 (when y is mutated).
struct Header {
  std::uint8_t how = 0;     // 0: y from the same bytes, 1: x edited, 2: two halves
  std::uint8_t family = 0;  // 0: Record, 1: Nest, 2: Keyed
  std::uint8_t optBits = 0;
  Extra extra = withNothing;
  bool full = false;        // top bit of byte 2: see core
  std::uint8_t at = 0;  // byte 3 above the count: where the throwing reporter throws
  const std::uint8_t* muts = nullptr;  // 3 bytes each
  std::size_t mutations = 0;
  const std::uint8_t* body = nullptr;
  std::size_t size = 0;
};

// ---------------------------------------------------------------------------
// Record: the wide family.

void runRecord(const Header& h) {
  // The size of a Record, and of its report, grows with the bytes it is
  // decoded from; beyond these it grows more of the same.
  const std::size_t size = std::min<std::size_t>(h.size, 512);
  std::vector<std::uint8_t> xb(h.body, h.body + size), yb = xb;
  if (h.how == 1) {
    for (std::size_t i = 0; i < h.mutations && !yb.empty(); ++i) {
      std::size_t pos = (static_cast<std::size_t>(h.muts[3 * i]) << 8 | h.muts[3 * i + 1]) % yb.size();
      yb[pos] ^= h.muts[3 * i + 2] == 0 ? 1 : h.muts[3 * i + 2];
    }
  } else if (h.how == 2) {
    xb.resize(size / 2);
    yb.assign(h.body + size / 2, h.body + size);
  }

  auto x = std::make_unique<Record>(), y = std::make_unique<Record>();
  Builder bx(xb.data(), xb.size()), by(yb.data(), yb.size());
  bx.record(*x, nullptr, 0);
  by.record(*y, nullptr, 0);
  const Traits& tx = bx.traits();
  const Traits& ty = by.traits();

  // Options: a bit each, all transformers deterministic and symmetric. The
  // engine checks user functions on threads of their own, each check a new
  // thread (see Ver in Builder::record): the transformers take part in a
  // quarter of the inputs, and only in the comparisons of x and y.
  std::vector<velk::Option> opts, exporterOnly;
  const std::uint8_t optBits = h.optBits;
  // The top bit trades the transformers for the ready-made options.
  const bool ready = optBits & 0x80;
  const bool transformers = !ready && (optBits & 0x60) == 0x60;
  const bool exporter = optBits & 1, lower = transformers && (optBits & 2), finite = transformers && (optBits & 4),
             modulo = transformers && (optBits & 8);
  if (exporter) {
    opts.push_back(velk::Exporter([](const velk::reflect::Type* t) {
      fuzzutil::noteCall("Exporter", reinterpret_cast<std::uintptr_t>(t));
      return true;
    }));
    exporterOnly = opts;
  }
  if (lower) {
    opts.push_back(velk::Transformer("Lower", [](const std::string& s) {
      fuzzutil::noteCall("Lower", s);
      std::string t = s;
      for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      return t;
    }));
  }
  if (finite) {
    opts.push_back(velk::Transformer("Finite", [](const double& d) {
      fuzzutil::noteCall("Finite", d);
      return std::isnan(d) ? 0.0 : d;
    }));
  }
  if (modulo) {
    opts.push_back(velk::Transformer("Mod3", [](const short& v) {
      fuzzutil::noteCall("Mod3", v);
      return static_cast<short>(v % 3);
    }));
  }
  // The ready-made options are all symmetric, so every check holds with
  // them as it does without.
  const bool equateNaNs = ready && (optBits & 4);
  if (ready && (optBits & 2)) opts.push_back(velk::opts::EquateApprox(0.01, 1e-9));
  if (equateNaNs) {
    opts.push_back(velk::opts::EquateNaNs());
    opts.push_back(velk::opts::EquateEmpty());
  }
  if (ready && (optBits & 8)) {
    opts.push_back(velk::opts::IgnoreFields<fuzzdemo::Record>("I", "Tag.Extra", "Tag.Meta.Tag", "Root.V"));
    opts.push_back(velk::opts::FilterField<fuzzdemo::Record>("L", velk::Comparer([](const long& a, const long& b) {
      fuzzutil::noteCall("Quarter", a, b);
      return a / 4 == b / 4;
    })));
    opts.push_back(velk::opts::FilterField<fuzzdemo::Record>("S", velk::Transformer("Len", [](const std::string& s) {
      fuzzutil::noteCall("Len", s);
      return s.size();
    })));
  }
  if (ready && (optBits & 0x20)) {
    opts.push_back(velk::opts::SortSlices([](const int& a, const int& b) {
      fuzzutil::noteCall("Less", a, b);
      return a < b;
    }));
  }
  if (ready && (optBits & 0x40)) {
    opts.push_back(velk::opts::IgnoreSliceElements([](const double& d) {
      fuzzutil::noteCall("Huge", d);
      return !(d > -1e6 && d < 1e6);
    }));
    opts.push_back(velk::opts::IgnoreMapEntries([](const std::string& k, const int& v) {
      fuzzutil::noteCall("ShortKey", k, v);
      return k.size() == 1;
    }));
    opts.push_back(velk::opts::IgnoreTypes<fuzzdemo::Version>());
  }
  if ((optBits & 16) && !opts.empty()) opts = {velk::Options(std::vector<velk::Option>(opts))};

  // NaN in a compared node makes even a value unequal to itself.
  const bool nanX = (tx.nanDouble && !finite && !equateNaNs) || (tx.nanFloat && !equateNaNs);
  const bool nanY = (ty.nanDouble && !finite && !equateNaNs) || (ty.nanFloat && !equateNaNs);

  Allow allow;
  allow.full = h.full;
  allow.nanX = nanX;
  allow.failXY = true;  // a NaN key, a private field without an Exporter
  allow.failXX = tx.nanKey || (tx.hidden && !exporter);
  const Pairing p = core(*x, *y, opts, allow);
  if (p.xy.failed != p.yx.failed && !(tx.nanKey || ty.nanKey)) {
    violated("Diff(x,y) and Diff(y,x) disagree on failing", p.xy.text + "\n---\n" + p.yx.text);
  }
  if (h.how == 0 && !p.xy.failed && !nanX && !nanY && !tx.nodeKeys && !p.xy.text.empty()) {
    violated("Diff of two equal builds is not empty", p.xy.text);
  }
  if (h.extra == withOthers) {
    // Values of different types, and an absent value, are never equal.
    Outcome a = checkPair(*x, x->Root, exporterOnly);
    if (!a.failed && a.text.empty()) violated("Record equal to a Tree");
    if (a.failed) violated("values of different types failed", a.text);
  }
  extras(*x, *y, h.extra == withOthers ? exporterOnly : opts, p, h.extra, h.at);
  if (h.extra == withPlain) {
    // Against the intended equality, on data decoded from the same bytes.
    Plain px, py;
    Builder(xb.data(), xb.size()).plain(px);
    Builder(yb.data(), yb.size()).plain(py);
    for (const auto* a : {&px, &py}) {
      for (const auto* b : {&px, &py}) {
        Outcome o = checkPair(*a, *b, {});  // the transformers would change the equality
        if (o.failed) violated("Plain values failed", o.text);
        if (o.text.empty() != (*a == *b)) {
          violated(*a == *b ? "equal Plain values reported different" : "different Plain values reported equal", o.text);
        }
      }
    }
  }
  if (h.extra == withParts) {
    if (opts.empty()) checkUnrelated(*x, *y, p.xy);
    // Parts on their own, as roots: they reach the root-level forms.
    checkPair(x->S, y->S, opts);
    checkPair(x->Bytes, y->Bytes, opts);
    checkPair(x->Ints, y->Ints, opts);
    checkPair(x->Nodes, y->Nodes, opts);
    checkPair(x->Head, y->Head, opts);
    // The same nodes as linked lists, from the first node and as elements,
    // with the options and without (then also against an option that
    // applies to nothing, which keeps the built-in reporter from the loop).
    const std::vector<Link> lx = linksOf(x->Nodes), ly = linksOf(y->Nodes);
    checkPair(lx, ly, opts);
    checkUnrelated(lx, ly, checkPair(lx, ly, {}));
    if (!lx.empty() && !ly.empty()) {
      checkPair(&lx.front(), &ly.front(), opts);
      checkUnrelated(&lx.front(), &ly.front(), checkPair(&lx.front(), &ly.front(), {}));
    }
    checkPair(x->Choice, y->Choice, opts);
    Outcome n = checkPair(x->Nodes, x->Nodes, opts);
    if (n.failed || !n.text.empty()) violated("Nodes unequal to themselves", n.text);
  }
}

// ---------------------------------------------------------------------------
// Nest: deep sequences of structs, against operator==.

template <class T>
void checkAgainstModel(const T& x, const T& y, const Outcome& xy, const char* what) {
  if (xy.failed) violated(what, xy.text);
  if (xy.text.empty() != (x == y)) {
    violated(x == y ? "equal values reported different" : "different values reported equal", xy.text);
  }
}

// plainDepth: the deepest Nest values the oracle compares the plain way too.
constexpr int plainDepth = 8;

void runNest(const Header& h) {
  // Byte 1 picks one Nest or a list of them as the roots.
  const bool forest = h.optBits & 1;
  std::vector<Nest> x, y;
  auto build = [&](const std::uint8_t* p, std::size_t n, std::vector<Nest>& out) {
    NestBuilder b(p, n);
    if (forest) {
      b.forest(out);
    } else {
      b.build(out.emplace_back());
    }
  };
  if (h.how == 2) {
    build(h.body, h.size / 2, x);
    build(h.body + h.size / 2, h.size - h.size / 2, y);
  } else {
    build(h.body, h.size, x);
    build(h.body, h.size, y);
    for (std::size_t i = 0; i < h.mutations && !y.empty(); ++i) {
      const std::uint8_t* m = h.muts + 3 * i;
      editNest(y[m[1] % y.size()], m[0], m[1], m[2]);
    }
  }
  if (std::getenv("FUZZ_DIFF_DUMP") != nullptr) {
    for (const Nest& n : x) std::fprintf(stderr, "x: Nest of depth %d, %d nodes\n", depthOf(n), sizeOf(n));
    for (const Nest& n : y) std::fprintf(stderr, "y: Nest of depth %d, %d nodes\n", depthOf(n), sizeOf(n));
  }
  // The plain walk of nested sequences costs time exponential in their
  // depth: deeper values are held to the shortcut walk's own checks alone.
  int depth = 0;
  for (const auto* v : {&x, &y}) {
    for (const Nest& n : *v) depth = std::max(depth, depthOf(n));
  }
  const fuzzutil::ScopedFastOnly deep(depth > plainDepth);
  Allow allow;
  allow.full = h.full;
  if (forest) {
    const Pairing p = core(x, y, {}, allow);
    checkAgainstModel(x, y, p.xy, "[]Nest values failed");
    extras(x, y, {}, p, h.extra, h.at);
    if (h.extra == withPlain) checkUnrelated(x, y, p.xy);
  } else {
    const Pairing p = core(x[0], y[0], {}, allow);
    checkAgainstModel(x[0], y[0], p.xy, "Nest values failed");
    extras(x[0], y[0], {}, p, h.extra, h.at);
    if (h.extra == withPlain) checkUnrelated(x[0], y[0], p.xy);
    if (h.extra == withParts) {
      const Pairing k = core(x[0].Kids, y[0].Kids, {}, allow);
      checkAgainstModel(x[0].Kids, y[0].Kids, k.xy, "[]Nest values failed");
    }
  }
}

// ---------------------------------------------------------------------------
// Keyed: maps of the user's own orders and hashes, against their model.

bool nanKeyIn(const Keyed& k) {
  return std::any_of(k.Reals.begin(), k.Reals.end(), [](const auto& e) { return std::isnan(e.first); });
}

// checkMap holds one map, compared as a root, to its model.
template <class M>
void checkMap(const M& x, const M& y, bool same, bool canFail, const char* what) {
  Allow allow;
  allow.failXY = allow.failXX = canFail;
  const Pairing p = core(x, y, {}, allow);
  if (p.xy.failed) {
    if (!nanKeyFailure(p.xy.text)) violated("a map failed with another message", p.xy.text);
    return;
  }
  if (p.xy.text.empty() != same) {
    violated(same ? "equal maps reported different" : "different maps reported equal",
             std::string(what) + "\n" + p.xy.text);
  }
}

void runKeyed(const Header& h) {
  Keyed x, y;
  if (h.how == 2) {
    KeyedBuilder(h.body, h.size / 2).build(x);
    KeyedBuilder(h.body + h.size / 2, h.size - h.size / 2).build(y);
  } else {
    KeyedBuilder(h.body, h.size).build(x);
    KeyedBuilder(h.body, h.size).build(y);
    for (std::size_t i = 0; i < h.mutations; ++i) {
      const std::uint8_t* m = h.muts + 3 * i;
      editKeyed(y, m[0], m[1], m[2]);
    }
  }
  if (std::getenv("FUZZ_DIFF_DUMP") != nullptr) {
    for (const Keyed* k : {&x, &y}) {
      std::fprintf(stderr, "%s: Down %zu, ByLen %zu, Reals %zu, Folded %zu, Points %zu, Pairs %zu, Ranks %zu, Grades %zu\n",
                   k == &x ? "x" : "y", k->Down.size(), k->ByLen.size(), k->Reals.size(), k->Folded.size(),
                   k->Points.size(), k->Pairs.size(), k->Ranks.size(), k->Grades.size());
    }
  }
  const bool nanKey = nanKeyIn(x) || nanKeyIn(y);

  Allow allow;
  allow.full = h.full;
  allow.failXY = nanKey;
  allow.failXX = nanKeyIn(x);
  const Pairing p = core(x, y, {}, allow);
  for (const Outcome* o : {&p.xy, &p.yx, &p.xx}) {
    if (o->failed && !nanKeyFailure(o->text)) violated("Keyed values failed with another message", o->text);
  }
  if (!p.xy.failed) {
    // Keys that one-field orders (Ranks, Grades) take for one entry differ
    // by both fields to the model, as they must to velk.
    const bool same = strictPartEqual(x, y) && coarsePartEqual(x, y);
    if (p.xy.text.empty() != same) {
      violated(same ? "equal maps reported different" : "different maps reported equal", p.xy.text);
    }
  } else if (!nanKey) {
    violated("Keyed values failed", p.xy.text);
  }
  extras(x, y, {}, p, h.extra, h.at);
  if (h.extra == withPlain) checkUnrelated(x, y, p.xy);
  if (h.extra == withParts) {
    checkMap(x.Down, y.Down, sameEntries(x.Down, y.Down, std::less<>(), equalKeys), false, "Down");
    checkMap(x.ByLen, y.ByLen, sameEntries(x.ByLen, y.ByLen, std::less<>(), equalKeys), false, "ByLen");
    checkMap(x.Reals, y.Reals, sameEntries(x.Reals, y.Reals, std::less<>(), equalKeys), nanKey, "Reals");
    checkMap(x.Folded, y.Folded, sameEntries(x.Folded, y.Folded, std::less<>(), equalKeys), false, "Folded");
    checkMap(x.Points, y.Points,
             sameEntries(x.Points, y.Points, [](const auto& a, const auto& b) { return std::tie(a.X, a.Y) < std::tie(b.X, b.Y); },
                         equalKeys),
             false, "Points");
    checkMap(x.Pairs, y.Pairs, sameEntries(x.Pairs, y.Pairs, std::less<>(), equalKeys), false, "Pairs");
    checkMap(x.Ranks, y.Ranks, sameEntries(x.Ranks, y.Ranks, byFields, sameFields), false, "Ranks");
    checkMap(x.Grades, y.Grades, sameEntries(x.Grades, y.Grades, byFields, sameFields), false, "Grades");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzzutil::InputVariations fixed(data, size);
  if (size < 4) return 0;
  Header h;
  h.how = data[0] % 3;
  h.family = (data[0] >> 2) % 3;
  h.optBits = data[1];
  h.extra = static_cast<Extra>((data[2] & 0x7F) % 6);
  h.full = data[2] & 0x80;
  h.mutations = h.how == 1 ? data[3] % 8 : 0;
  h.at = data[3] >> 3;
  data += 4;
  size -= 4;
  if (size < h.mutations * 3) return 0;
  h.muts = data;
  h.body = data + h.mutations * 3;
  h.size = size - h.mutations * 3;
  switch (h.family) {
    case 0: runRecord(h); break;
    case 1: runNest(h); break;
    default: runKeyed(h); break;
  }
  return 0;
}
