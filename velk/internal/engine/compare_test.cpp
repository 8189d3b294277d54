#include "velk/internal/engine/compare.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <complex>
#include <deque>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "velk/internal/fixtures/inputs.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/internal/fixtures/types.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace demo {

struct Point {
  int X = 0;
  int Y = 0;
};
BOOST_DESCRIBE_STRUCT(Point, (), (X, Y))

// KP orders by A alone: {1, 1} and {1, 9} are one key to a map of KPs.
struct KP {
  int A = 0;
  int B = 0;
  bool operator<(const KP& o) const { return A < o.A; }
};
BOOST_DESCRIBE_STRUCT(KP, (), (A, B))

// Key comparisons that break the rules maps rely on.
struct AlwaysLess {
  bool operator()(int, int) const { return true; }
};
struct LessOrEqual {
  bool operator()(int a, int b) const { return a <= b; }
};
struct NeverEqual {
  bool operator()(int, int) const { return false; }
};
struct CaseBlindLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return std::tolower(x) < std::tolower(y); });
  }
};

struct Chain {
  int V = 0;
  std::unique_ptr<Chain> Next;
};
BOOST_DESCRIBE_STRUCT(Chain, (), (V, Next))

// Ring: nodes of lists that may close cycles, on one side or on both.
struct Ring {
  int V = 0;
  Ring* Next = nullptr;
  std::string S;
};
BOOST_DESCRIBE_STRUCT(Ring, (), (V, Next, S))

// A Seed grows (by a transformer) into a list and the next Seed.
struct Seed {
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(Seed, (), (N))
struct Grown {
  std::shared_ptr<Chain> List;
  std::shared_ptr<Seed> More;
};
BOOST_DESCRIBE_STRUCT(Grown, (), (List, More))

// Nested sequences: children by value, and graph nodes that share children
// and may point back at their ancestors.
struct Nest {
  int V = 0;
  std::vector<Nest> Kids;
};
BOOST_DESCRIBE_STRUCT(Nest, (), (V, Kids))
struct GNode {
  int V = 0;
  std::vector<GNode*> Kids;
};
BOOST_DESCRIBE_STRUCT(GNode, (), (V, Kids))

class Account {
 public:
  Account(std::string owner, long balance) : Owner(std::move(owner)), balance_(balance) {}
  std::string Owner;

 private:
  long balance_;
  BOOST_DESCRIBE_CLASS(Account, (), (Owner), (), (balance_))
};

class Failing {
 public:
  explicit Failing(int code) : code_(code) {}
  std::string Error() const { return "failed"; }

 private:
  int code_;
  BOOST_DESCRIBE_CLASS(Failing, (), (), (), (code_))
};

// User code that throws: an Equal method, and the texts of a value.
struct ThrowsInEqual {
  int V = 0;
  bool Equal(const ThrowsInEqual&) const { throw std::runtime_error("Equal"); }
};
BOOST_DESCRIBE_STRUCT(ThrowsInEqual, (), (V))
struct ThrowsInString {
  int V = 0;
  std::string String() const { throw std::runtime_error("String"); }
};
BOOST_DESCRIBE_STRUCT(ThrowsInString, (), (V))
struct ThrowsInError {
  int V = 0;
  std::string Error() const { throw std::runtime_error("Error"); }
};
BOOST_DESCRIBE_STRUCT(ThrowsInError, (), (V))

// Compared by their own Equal: only the name matters.
struct Tagged {
  std::string Name;
  int Serial = 0;
  bool Equal(const Tagged& o) const { return Name == o.Name; }
};
BOOST_DESCRIBE_STRUCT(Tagged, (), (Name, Serial))

// An Equal of the wrong shape is not the type's equality.
struct Odd {
  int A = 0;
  int Equal(const Odd&) const { return 1; }
};
BOOST_DESCRIBE_STRUCT(Odd, (), (A))

int calls = 0;
struct Moody {
  int A = 0;
  bool Equal(const Moody&) const { return ++calls % 2 == 0; }
};
BOOST_DESCRIBE_STRUCT(Moody, (), (A))

struct Wrapper {
  std::vector<int> Items;
};
BOOST_DESCRIBE_STRUCT(Wrapper, (), (Items))

// An Equal inherited from a base compares the base's part only: it is not
// the equality of the derived type.
struct Keyed {
  int ID = 0;
  bool Equal(const Keyed& o) const { return ID == o.ID; }
};
BOOST_DESCRIBE_STRUCT(Keyed, (), (ID))
struct Named : Keyed {
  std::string Name;
};
BOOST_DESCRIBE_STRUCT(Named, (Keyed), (Name))

// Holds a handle to any datum, itself included.
struct Holder {
  int V = 0;
  velk::reflect::Any Held;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (V, Held))

int twice(const int& v) { return 2 * v; }
long negate(int v) noexcept { return -v; }
int drift(const int& v) {
  static int n = 0;
  return v + ++n;
}
std::vector<bool> wrapBit(const bool& b) { return {b}; }
// Functions only the full symbol table names: internal linkage, an
// anonymous namespace, a lambda.
static int halve(const int& v) { return v / 2; }
namespace {
int wander(const int& v) {
  static int n = 0;
  return v - ++n;
}
}  // namespace
int (*driftingLambda())(const int&) {
  return +[](const int& v) {
    static int n = 0;
    return v * 2 + ++n;
  };
}
velk::reflect::Any same(const velk::reflect::Any& v) { return v; }

// Calls of user functions, in order, with whether each ran on the thread
// that called Diff.
std::vector<bool> onCallerThread;
std::thread::id caller;
void logCall() { onCallerThread.push_back(std::this_thread::get_id() == caller); }
struct Logged {
  int V = 0;
  bool Equal(const Logged& o) const {
    logCall();
    return V == o.V;
  }
};
BOOST_DESCRIBE_STRUCT(Logged, (), (V))
struct LoggedPair {
  Logged L;
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(LoggedPair, (), (L, N))

// A record whose vector holds a type with its own Equal: pairs of them are
// walked, so that every call of the method is made.
struct LoggedHolder {
  int Id = 0;
  std::vector<Logged> Items;
};
BOOST_DESCRIBE_STRUCT(LoggedHolder, (), (Id, Items))
// The same with a map, which no shortcut takes: the calls of the full walk.
struct LoggedHolderWalked {
  int Id = 0;
  std::vector<Logged> Items;
  std::map<int, int> None;
};
BOOST_DESCRIBE_STRUCT(LoggedHolderWalked, (), (Id, Items, None))

// Records whose equal pairs are told by their leaves and sequences:
// fixed and growing ones, of texts, numbers and structs, nested, and a tree
// that may nest deeper than such telling goes.
struct TaggedRecord {
  std::int64_t Id = 0;
  std::string Name;
  std::array<std::string, 3> Tags;
  std::vector<int> Counts;
  std::vector<std::vector<Point>> Grid;
  double Score = 0;
};
BOOST_DESCRIBE_STRUCT(TaggedRecord, (), (Id, Name, Tags, Counts, Grid, Score))

struct Tree {
  int V = 0;
  std::vector<Tree> Kids;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (V, Kids))

// Rows of leaves, for options aimed at some fields; Nested holds a struct,
// Blanked a blank field, Sealed a private member, Loop a value whose
// transformer leads back to it.
struct Row {
  std::int64_t Id = 0;
  std::string Name;
  double Score = 0;
  int Count = 0;
};
BOOST_DESCRIBE_STRUCT(Row, (), (Id, Name, Score, Count))

struct Nested {
  int K = 0;
  Row In;
};
BOOST_DESCRIBE_STRUCT(Nested, (), (K, In))

struct Blanked {
  int A = 0;
  int _ = 0;
  std::string B;
};
BOOST_DESCRIBE_STRUCT(Blanked, (), (A, _, B))

class Sealed {
 public:
  Sealed() = default;
  Sealed(int a, int b) : A(a), b_(b) {}
  int A = 0;

 private:
  int b_ = 0;
  BOOST_DESCRIBE_CLASS(Sealed, (), (A), (), (b_))
};

struct Loop {
  int V = 0;
  std::string S;
};
BOOST_DESCRIBE_STRUCT(Loop, (), (V, S))

}  // namespace demo

namespace velk::internal::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// recorder writes down the events of the walk as text.
class recorder : public ReporterInterface {
 public:
  void PushStep(PathStep ps) override { events.push_back("push " + ps.String()); }
  void Report(Result r) override {
    std::string e = r.Equal() ? "equal" : "unequal";
    if (r.ByIgnore()) e += " ignore";
    if (r.ByMethod()) e += " method";
    if (r.ByCycle()) e += " cycle";
    events.push_back(e);
  }
  void PopStep() override { events.push_back("pop"); }
  std::vector<std::string> events;
};

// ignoreWhere is an ignore restricted by a predicate on the path.
class ignoreWhere final : public option {
 public:
  explicit ignoreWhere(std::function<bool(const Path&)> where)
      : option(optionRecord::anything(optionKind::ignore, true)), where_(std::move(where)) {}
  const option* filter(state& s, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
    return where_(s.curPath) ? this : nullptr;
  }
  void apply(state& s, const reflect::Value&, const reflect::Value&) const override { s.report(true, ReportByIgnore); }
  std::string String() const override { return "Ignore()"; }

 private:
  std::function<bool(const Path&)> where_;
};

Option ignoring(std::function<bool(const Path&)> where) { return asOption(std::make_shared<ignoreWhere>(std::move(where))); }

using fixtures::FailureOf;

template <class X, class Y, class... O>
std::vector<std::string> eventsOf(const X& x, const Y& y, const O&... opts) {
  recorder r;
  Diff(x, y, Reporter(r), opts...);
  return r.events;
}

TEST(Diff, EqualValuesGiveTheEmptyText) {
  EXPECT_EQ(Diff(std::string("a"), std::string("a")), "");
  EXPECT_EQ(Diff(nullptr, nullptr), "");
  EXPECT_TRUE(Equal(demo::Point{1, 2}, demo::Point{1, 2}));
  std::string d = Diff("Hello World", "Hello Go");
  ASSERT_FALSE(d.empty());
  EXPECT_EQ(d.back(), '\n');
}

TEST(Diff, LeafRules) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  void (*nilFn)() = nullptr;
  void (*fn)() = [] {};
  EXPECT_FALSE(Equal(nan, nan));
  EXPECT_TRUE(Equal(0.0, -0.0));
  EXPECT_TRUE(Equal(std::complex<double>(1, -0.0), std::complex<double>(1, 0.0)));
  EXPECT_FALSE(Equal(std::complex<double>(1, nan), std::complex<double>(1, nan)));
  EXPECT_FALSE(Equal(fn, fn));
  EXPECT_TRUE(Equal(nilFn, nilFn));
  EXPECT_FALSE(Equal(fn, nilFn));
  EXPECT_TRUE(Equal(static_cast<unsigned char>(200), static_cast<unsigned char>(200)));
  EXPECT_FALSE(Equal(-1, 1));
  EXPECT_TRUE(Equal(true, true));
  int a = 0, b = 0;
  EXPECT_FALSE(Equal(static_cast<void*>(&a), static_cast<void*>(&b)));
}

TEST(Diff, AbsentAndMismatchedRoots) {
  EXPECT_FALSE(Equal(nullptr, 1));
  EXPECT_FALSE(Equal(std::string("1"), nullptr));
  // Different types meet at the root as two interface values.
  EXPECT_THAT(eventsOf(1, 1L), ElementsAre("push root", "unequal", "pop"));
  EXPECT_THAT(eventsOf(nullptr, 1), ElementsAre("push root", "unequal", "pop"));
  EXPECT_THAT(eventsOf(2, 2), ElementsAre("push {int}", "equal", "pop"));
}

TEST(Diff, StructFieldsInOrder) {
  EXPECT_THAT(eventsOf(demo::Point{1, 2}, demo::Point{1, 3}),
              ElementsAre("push {demo.Point}", "push .X", "equal", "pop", "push .Y", "unequal", "pop", "pop"));
}

TEST(Diff, OwnEqualMethod) {
  EXPECT_TRUE(Equal(demo::Tagged{"a", 1}, demo::Tagged{"a", 2}));
  EXPECT_THAT(eventsOf(demo::Tagged{"a", 1}, demo::Tagged{"b", 1}),
              ElementsAre("push {demo.Tagged}", "unequal method", "pop"));
  // The wrong shape compares field by field.
  EXPECT_THAT(eventsOf(demo::Odd{1}, demo::Odd{1}), ElementsAre("push {demo.Odd}", "push .A", "equal", "pop", "pop"));
}

TEST(Diff, InheritedEqualIsNotTheTypesOwn) {
  demo::Named x, y;
  x.Name = "x";
  y.Name = "y";
  EXPECT_FALSE(Equal(x, y));
  EXPECT_THAT(eventsOf(x, y), ElementsAre("push {demo.Named}", "push .Keyed", "equal method", "pop", "push .Name",
                                          "unequal", "pop", "pop"));
}

TEST(Diff, SlicesAlignedByTheEditScript) {
  EXPECT_THAT(eventsOf(std::vector<int>{1, 2, 3}, std::vector<int>{1, 3}),
              ElementsAre("push {[]int}", "push [0]", "equal", "pop", "push [1->?]", "unequal", "pop", "push [2->1]",
                          "equal", "pop", "pop"));
  EXPECT_THAT(eventsOf(std::array<int, 2>{1, 2}, std::array<int, 2>{1, 2}),
              ElementsAre("push {[2]int}", "push [0]", "equal", "pop", "push [1]", "equal", "pop", "pop"));
  EXPECT_THAT(eventsOf(std::vector<int>{}, std::vector<int>{}), ElementsAre("push {[]int}", "pop"));
}

TEST(Diff, MapsInKeyOrder) {
  std::map<std::string, int> x = {{"b", 1}}, y = {{"a", 1}};
  EXPECT_THAT(eventsOf(x, y), ElementsAre("push {map[string]int}", "push [\"a\"]", "unequal", "pop", "push [\"b\"]",
                                          "unequal", "pop", "pop"));
  std::unordered_map<int, int> u1 = {{3, 1}, {1, 1}, {2, 1}}, u2 = {{2, 1}, {3, 1}, {1, 1}};
  EXPECT_TRUE(Equal(u1, u2));
}

TEST(Diff, MapKeysOfEveryKindOfCppKey) {
  // Sequences and optionals are keys of C++ maps, ordered by their content.
  std::map<std::vector<int>, int> vx = {{{1}, 1}, {{2}, 2}}, vy = {{{1}, 1}, {{2}, 3}};
  EXPECT_THAT(eventsOf(vx, vy), ElementsAre("push {map[[]int]int}", "push [[]int{1}]", "equal", "pop",
                                            "push [[]int{2}]", "unequal", "pop", "pop"));
  std::map<std::optional<int>, int> ox = {{1, 1}, {2, 2}}, oy = {{1, 1}, {2, 3}};
  auto events = eventsOf(ox, oy);
  EXPECT_EQ(std::count(events.begin(), events.end(), "unequal"), 1);
  // C strings are keys by their address: two keys of the same text are two
  // entries, each compared with its counterpart.
  static char a1[] = "a", a2[] = "a";
  std::map<const char*, int> cx = {{a1, 1}, {a2, 2}}, cy = {{a1, 1}, {a2, 3}};
  EXPECT_FALSE(Equal(cx, cy));
  EXPECT_TRUE(Equal(cx, std::map<const char*, int>{{a1, 1}, {a2, 2}}));
  // Maps have no key order.
  std::map<std::map<int, int>, int> mx = {{{{1, 1}}, 1}, {{{2, 2}}, 2}}, my = {{{{1, 1}}, 1}};
  EXPECT_EQ(FailureOf([&] { Diff(mx, my); }), "*reflect.Type is not comparable");
}

TEST(Diff, MapKeyWithNaNs) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::map<double, int> x = {{nan, 1}}, y = {{1.0, 1}};
  EXPECT_EQ(FailureOf([&] { Diff(x, y); }),
            "{map[float64]int} has map key with NaNs\nconsider providing a Comparer to compare the map");
}

TEST(Diff, MapEntriesPairByTheMapsOwnKeys) {
  // Keys the map holds equivalent but that differ field by field are a key
  // difference: the entry of x removed, the entry of y inserted.
  std::map<demo::KP, int> x = {{{1, 1}, 10}}, y = {{{1, 9}, 10}};
  EXPECT_FALSE(Equal(x, y));
  EXPECT_THAT(eventsOf(x, y), ElementsAre("push {map[demo.KP]int}", "push [demo.KP{A:1, B:1}]", "unequal", "pop",
                                          "push [demo.KP{A:1, B:9}]", "unequal", "pop", "pop"));
  EXPECT_TRUE(Equal(x, std::map<demo::KP, int>{{{1, 1}, 10}}));
  EXPECT_FALSE(Equal(x, std::map<demo::KP, int>{{{1, 1}, 11}}));
  std::map<std::string, int, demo::CaseBlindLess> cx = {{"A", 1}, {"b", 2}}, cy = {{"a", 1}, {"b", 2}};
  EXPECT_FALSE(Equal(cx, cy));
  EXPECT_TRUE(Equal(cx, std::map<std::string, int, demo::CaseBlindLess>{{"b", 2}, {"A", 1}}));
}

TEST(Diff, MapKeysWhoseComparisonBreaksTheRules) {
  struct Case {
    int line;
    std::function<void()> diff;
    std::string want;
  } cases[] = {
      {__LINE__, [] { Diff(std::map<int, int, demo::AlwaysLess>{{1, 1}}, std::map<int, int, demo::AlwaysLess>{}); },
       "{map[int]int} has map key type int whose ordering is not a strict weak order on its keys\n"
       "consider providing a Comparer to compare the map"},
      {__LINE__,
       [] { Equal(std::map<int, int, demo::LessOrEqual>{{1, 1}, {2, 2}}, std::map<int, int, demo::LessOrEqual>{}); },
       "{map[int]int} has map key type int whose ordering is not a strict weak order on its keys\n"
       "consider providing a Comparer to compare the map"},
      {__LINE__,
       [] {
         using M = std::unordered_map<int, int, std::hash<int>, demo::NeverEqual>;
         Diff(M{{1, 1}}, M{{1, 1}});
       },
       "{map[int]int} has map key type int whose equality is not an equivalence on its keys\n"
       "consider providing a Comparer to compare the map"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.diff), c.want) << "line " << c.line;
}

TEST(Diff, PointersAndInterfaces) {
  int a = 1, b = 1;
  EXPECT_TRUE(Equal(&a, &b));
  EXPECT_THAT(eventsOf(&a, static_cast<int*>(nullptr)), ElementsAre("push {*int}", "unequal", "pop"));
  EXPECT_TRUE(Equal(std::optional<int>(), std::optional<int>()));
  EXPECT_FALSE(Equal(std::optional<int>(1), std::optional<int>()));
  using V = std::variant<std::monostate, int, long>;
  EXPECT_THAT(eventsOf(V(1), V(1L)), ElementsAre("push root", "unequal", "pop"));
  EXPECT_THAT(eventsOf(V(1), V(1)), ElementsAre("push root", "push .(int)", "equal", "pop", "pop"));
  EXPECT_TRUE(Equal(V(), V()));
}

// nestChain is depth levels of one child each, the deepest holding `leaf`.
demo::Nest nestChain(int depth, int leaf) {
  demo::Nest n{leaf, {}};
  for (int d = 1; d < depth; ++d) {
    demo::Nest up{d, {}};
    up.Kids.push_back(std::move(n));  // a braced list would copy the levels below
    n = std::move(up);
  }
  return n;
}

demo::Nest nestTree(int depth, int leaf) {
  if (depth == 1) return demo::Nest{leaf, {}};
  return demo::Nest{depth, {nestTree(depth - 1, depth), nestTree(depth - 1, leaf), nestTree(depth - 1, depth)}};
}

// graph is a node whose children are one shared node, whose children in turn
// point back at the root and at a leaf holding `leaf`.
struct graph {
  demo::GNode root, shared, leaf;
  explicit graph(int v) : leaf{v, {}} {
    shared.V = 2;
    shared.Kids = {&root, &leaf, &leaf};
    root.V = 1;
    root.Kids = {&shared, &leaf, &shared};
  }
};

TEST(Diff, NestedSequencesKeepTheSearchsVerdicts) {
  // An ignore that applies nowhere makes the walk keep no verdicts: the
  // reports, events and verdicts must be those of the walk that keeps them.
  const Option keepsNone = ignoring([](const Path&) { return false; });
  auto same = [&](const auto& x, const auto& y, int line) {
    EXPECT_EQ(Diff(x, y), Diff(x, y, keepsNone)) << "line " << line;
    EXPECT_EQ(eventsOf(x, y), eventsOf(x, y, keepsNone)) << "line " << line;
    EXPECT_EQ(Equal(x, y), Equal(x, y, keepsNone)) << "line " << line;
  };
  same(nestChain(10, 0), nestChain(10, 0), __LINE__);
  same(nestChain(10, 0), nestChain(10, 1), __LINE__);
  same(nestChain(10, 0), nestChain(9, 0), __LINE__);
  same(nestTree(4, 0), nestTree(4, 0), __LINE__);
  same(nestTree(4, 0), nestTree(4, 7), __LINE__);
  const graph gx(3), gy(3), gz(4);
  same(gx.root, gy.root, __LINE__);
  same(gx.root, gz.root, __LINE__);
  same(std::vector<const demo::GNode*>{&gx.shared, &gx.root}, std::vector<const demo::GNode*>{&gz.root, &gz.shared},
       __LINE__);

  // Deep enough that comparing each level's elements again at every level
  // below would never end.
  EXPECT_TRUE(Equal(nestChain(2000, 0), nestChain(2000, 0)));
  EXPECT_FALSE(Equal(nestChain(2000, 0), nestChain(2000, 1)));
  EXPECT_EQ(Diff(nestChain(2000, 0), nestChain(2000, 0)), "");
  EXPECT_NE(Diff(nestChain(2000, 0), nestChain(2000, 1)), "");
  EXPECT_FALSE(Equal(nestTree(9, 0), nestTree(9, 1)));
}

// throwing is a reporter that throws from the events named.
class throwing : public ReporterInterface {
 public:
  explicit throwing(std::string push, std::string report, std::string pop)
      : push_(std::move(push)), report_(std::move(report)), pop_(std::move(pop)) {}
  void PushStep(PathStep) override {
    if (!push_.empty()) throw std::runtime_error(push_);
  }
  void Report(Result) override {
    if (!report_.empty()) throw std::runtime_error(report_);
  }
  void PopStep() override {
    if (!pop_.empty()) throw std::runtime_error(pop_);
  }

 private:
  std::string push_, report_, pop_;
};

TEST(Diff, ExceptionsOfUserCodeReachTheCaller) {
  auto thrown = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "(nothing thrown)";
  };
  const std::vector<int> x = {1, 2}, y = {1, 3};
  struct Case {
    int line;
    std::function<void()> call;
    std::string want;
  } cases[] = {
      {__LINE__, [&] { throwing r("PushStep", "", ""); Diff(x, y, Reporter(r)); }, "PushStep"},
      {__LINE__, [&] { throwing r("", "Report", ""); Diff(x, y, Reporter(r)); }, "Report"},
      {__LINE__, [&] { throwing r("", "", "PopStep"); Diff(x, y, Reporter(r)); }, "PopStep"},
      {__LINE__, [&] { throwing r("", "", "PopStep"); Equal(x, y, Reporter(r)); }, "PopStep"},
      // A PopStep that throws while the first exception unwinds is dropped.
      {__LINE__, [&] { throwing r("", "Report", "PopStep"); Diff(x, y, Reporter(r)); }, "Report"},
      {__LINE__,
       [] {
         auto allow = Exporter([](const reflect::Type*) -> bool { throw std::runtime_error("Exporter"); });
         Diff(demo::Account("a", 1), demo::Account("a", 2), allow);
       },
       "Exporter"},
      {__LINE__,
       [&] { Diff(x, y, Transformer("T", [](const int&) -> int { throw std::runtime_error("Transformer"); })); },
       "Transformer"},
      {__LINE__, [] { Diff(demo::ThrowsInEqual{1}, demo::ThrowsInEqual{2}); }, "Equal"},
  };
  for (const Case& c : cases) EXPECT_EQ(thrown(c.call), c.want) << "line " << c.line;
  // A value shown whole is shown by its own text; where that throws, by its
  // fields.
  EXPECT_THAT(Diff(std::vector<demo::ThrowsInString>{{1}}, std::vector<demo::ThrowsInString>{}), HasSubstr("{V: 1}"));
  EXPECT_THAT(Diff(std::vector<demo::ThrowsInError>{{1}}, std::vector<demo::ThrowsInError>{}), HasSubstr("{V: 1}"));
}

TEST(Diff, CyclesCloseOnTheSamePair) {
  demo::Node a1{1}, a2{2};
  a1.Next = &a2;
  a2.Next = &a1;
  demo::Node b1{1}, b2{2};
  b1.Next = &b2;
  b2.Next = &b1;
  EXPECT_TRUE(Equal(&a1, &b1));
  auto events = eventsOf(&a1, &b1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "equal cycle"), 1);
  // A circular list against one that ends.
  demo::Node c1{1}, c2{2};
  c1.Next = &c2;
  EXPECT_FALSE(Equal(&a1, &c1));
  // Loops closing at different places.
  demo::Node d1{1}, d2{2};
  d1.Next = &d2;
  d2.Next = &d2;
  EXPECT_FALSE(Equal(&a1, &d1));
}

TEST(Diff, CyclesThroughTheEmptyInterface) {
  // The empty interface refers to the datum it holds, as a pointer would.
  reflect::Any a, b;
  a = reflect::ValueOf(a);
  b = reflect::ValueOf(b);
  EXPECT_TRUE(Equal(a, b));
  EXPECT_THAT(eventsOf(a, b), ElementsAre("push root", "push .(interface {})", "equal cycle", "pop", "pop"));

  demo::Holder x{1, {}}, y{1, {}}, z{2, {}}, end{1, {}};
  x.Held = reflect::ValueOf(x);
  y.Held = reflect::ValueOf(y);
  z.Held = reflect::ValueOf(z);
  int one = 1;
  end.Held = reflect::ValueOf(one);
  EXPECT_TRUE(Equal(x, y));
  EXPECT_THAT(eventsOf(x, y),
              ElementsAre("push {demo.Holder}", "push .V", "equal", "pop", "push .Held", "push .(demo.Holder)",
                          "push .V", "equal", "pop", "push .Held", "equal cycle", "pop", "pop", "pop", "pop"));
  EXPECT_FALSE(Equal(x, z));
  EXPECT_FALSE(Equal(x, end));
  // A holder that holds itself against one holding another: a loop on one
  // side only.
  demo::Holder w{1, {}}, v{1, {}};
  w.Held = reflect::ValueOf(v);
  v.Held = reflect::ValueOf(y);
  EXPECT_FALSE(Equal(x, w));

  // A transformer's result is a new value, even when it holds the very datum
  // the transformer was given: applied again and again, it is a recursion,
  // not a cycle.
  demo::Node n1{1}, n2{2};
  EXPECT_EQ(FailureOf([&] { Equal(n1, n2, Transformer("Same", &demo::same)); }),
            "recursive set of Transformers detected:\n\tTransformer(Same, demo.same): interface {} => interface "
            "{}\nconsider using velkopts.AcyclicTransformer");
}

TEST(Diff, ElementsThatPointBackAtThemselves) {
  std::vector<demo::Node> xs(2), ys(2);
  xs[0].Next = &xs[0];
  ys[0].Next = &ys[0];
  EXPECT_TRUE(Equal(xs, ys));
}

TEST(Diff, UnexportedFieldsNeedAnExporter) {
  demo::Account x("ann", 1), y("ann", 2);
  EXPECT_EQ(FailureOf([&] { Diff(x, y); }),
            "cannot handle unexported field at {demo.Account}.balance_:\n\t\"demo\".Account\nconsider using a custom "
            "Comparer; if you control the implementation of type, you can also consider using an Exporter, "
            "AllowUnexported, or velkopts.IgnoreUnexported");
  EXPECT_EQ(FailureOf([&] { Diff(demo::Failing(1), demo::Failing(2)); }),
            "cannot handle unexported field at {demo.Failing}.code_:\n\t\"demo\".Failing\nconsider using "
            "velkopts.EquateErrors to compare error values");
  auto allowAccounts = Exporter([](const reflect::Type* t) { return t == reflect::TypeOf<demo::Account>(); });
  EXPECT_FALSE(Equal(x, y, allowAccounts));
  EXPECT_TRUE(Equal(x, demo::Account("ann", 1), allowAccounts));
  // An ignore taking the field first avoids the abort.
  auto skipBalance = ignoring([](const Path& p) { return p.String() == "balance_"; });
  EXPECT_TRUE(Equal(x, y, skipBalance));
}

TEST(Options, Refused) {
  EXPECT_EQ(FailureOf([] { Diff(1, 2, asOption(std::make_shared<ignore>())); }),
            "cannot use an unfiltered option: Ignore()");
  EXPECT_EQ(FailureOf([] { Diff(1, 2, Options{Options{asOption(std::make_shared<ignore>())}}); }),
            "cannot use an unfiltered option: Ignore()");

  class custom final : public option {
   public:
    custom() : option(optionRecord::anything(optionKind::other, false)) {}
    const option* filter(state&, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
      return nullptr;
    }
  };
  EXPECT_THAT(FailureOf([&] { Diff(1, 2, asOption(std::make_shared<custom>())); }), HasSubstr("unknown option "));
}

TEST(Options, IgnoreWinsAndCountsNothing) {
  auto all = ignoring([](const Path&) { return true; });
  EXPECT_THAT(eventsOf(1, 2, all), ElementsAre("push {int}", "equal ignore", "pop"));
  EXPECT_EQ(Diff(1, 2, all), "");
  auto lengthOf = Transformer("Len", [](const std::string& s) { return s.size(); });
  EXPECT_TRUE(Equal(std::string("a"), std::string("b"), lengthOf, all));
  // Ignored slice elements are replayed unpaired and reported ignored.
  auto second = ignoring([](const Path& p) { return p.Last().Is<SliceIndex>() && p.Last().As<SliceIndex>().SplitKeys().first == 1; });
  EXPECT_THAT(eventsOf(std::vector<int>{1, 9, 3}, std::vector<int>{1, 3}, second),
              ElementsAre("push {[]int}", "push [0]", "equal", "pop", "push [1->?]", "equal ignore", "pop",
                          "push [2->1]", "equal", "pop", "pop"));
}

TEST(Options, UnknownKindsMayYieldAnIgnore) {
  // An option of a kind the engine does not know may decide by an ignore,
  // which the sequence rule's ignore pre-pass has to see.
  class secondIgnored final : public option {
   public:
    secondIgnored() : option(optionRecord::anything(optionKind::other, true)) {}
    const option* filter(state& s, const reflect::Type*, const reflect::Value&, const reflect::Value&) const override {
      PathStep last = s.curPath.Last();
      return last.Is<SliceIndex>() && last.As<SliceIndex>().SplitKeys().first == 1 ? &ignore_ : nullptr;
    }
    ignore ignore_;
  };
  EXPECT_THAT(eventsOf(std::vector<int>{1, 9, 3}, std::vector<int>{1, 3}, asOption(std::make_shared<secondIgnored>())),
              ElementsAre("push {[]int}", "push [0]", "equal", "pop", "push [1->?]", "equal ignore", "pop",
                          "push [2->1]", "equal", "pop", "pop"));
}

TEST(Options, Transformers) {
  auto lengthOf = Transformer("Len", [](const std::string& s) { return s.size(); });
  EXPECT_TRUE(Equal(std::string("ab"), std::string("cd"), lengthOf));
  EXPECT_FALSE(Equal(std::string("ab"), std::string("c"), lengthOf));
  EXPECT_THAT(eventsOf(std::string("ab"), std::string("c"), lengthOf),
              ElementsAre("push {string}", "push Len()", "unequal", "pop", "pop"));
  // Never applied directly to its own output.
  auto other = Transformer("Other", [](const std::string& s) { return s; });
  EXPECT_THAT(eventsOf(std::string("a"), std::string("a"), other),
              ElementsAre("push {string}", "push Other()", "equal", "pop", "pop"));
  std::string msg = FailureOf([&] { Diff(std::string("a"), std::string("b"), lengthOf, other); });
  EXPECT_THAT(msg, HasSubstr("ambiguous set of applicable options at {string}:\n\tTransformer(Len, "));
  EXPECT_THAT(msg, HasSubstr("\n\tTransformer(Other, "));
  EXPECT_THAT(msg, HasSubstr("\nconsider using filters to ensure at most one Comparer or Transformer may apply"));
}

TEST(Options, TransformersOfPlainFunctionsAreNamedByTheirSymbol) {
  EXPECT_TRUE(Equal(1, 1, Transformer("Twice", &demo::twice)));
  EXPECT_FALSE(Equal(1, 2, Transformer("Twice", demo::twice)));
  EXPECT_THAT(eventsOf(1, 2, Transformer("Neg", &demo::negate)),
              ElementsAre("push {int}", "push Neg()", "unequal", "pop", "pop"));
  EXPECT_EQ(FailureOf([] { Diff(1, 2, Transformer("Twice", &demo::twice), Transformer("Neg", &demo::negate)); }),
            "ambiguous set of applicable options at {int}:\n\tTransformer(Twice, demo.twice)\n\tTransformer(Neg, "
            "demo.negate)\nconsider using filters to ensure at most one Comparer or Transformer may apply");
  EXPECT_EQ(FailureOf([] { Diff(1, 1, Transformer("Drift", &demo::drift)); }),
            "non-deterministic function detected: demo.drift");

  EXPECT_EQ(FailureOf([] { Diff(1, 2, Transformer("Half", &demo::halve), Transformer("Neg", &demo::negate)); }),
            "ambiguous set of applicable options at {int}:\n\tTransformer(Half, demo.halve)\n\tTransformer(Neg, "
            "demo.negate)\nconsider using filters to ensure at most one Comparer or Transformer may apply");
  EXPECT_EQ(FailureOf([] { Diff(1, 1, Transformer("Wander", &demo::wander)); }),
            "non-deterministic function detected: demo.wander");
  EXPECT_THAT(FailureOf([] { Diff(1, 1, Transformer("Drift", demo::driftingLambda())); }),
              ::testing::MatchesRegex("non-deterministic function detected: demo\\.driftingLambda\\.func[0-9]+"));
}

TEST(Options, RecursiveTransformers) {
  // Each application wraps the value one level deeper: a path that grows
  // without end, found by the recursion scan.
  auto deeper = Transformer("Deeper", [](const demo::Wrapper& w) { return demo::Wrapper{w.Items}; });
  auto back = Transformer("Back", [](const std::vector<int>& v) { return demo::Wrapper{v}; });
  std::string msg = FailureOf([&] { Equal(demo::Wrapper{{1}}, demo::Wrapper{{1}}, deeper, back); });
  EXPECT_THAT(msg, HasSubstr("recursive set of Transformers detected:\n\tTransformer(Deeper, "));
  EXPECT_THAT(msg, HasSubstr(": demo.Wrapper => demo.Wrapper"));
  EXPECT_THAT(msg, HasSubstr("\nconsider using velkopts.AcyclicTransformer"));
}

TEST(Options, RecursionThroughBitsOfVectorBool) {
  // Each bit is wrapped in a new vector, again and again: the bits share no
  // storage that could close a cycle, so the recursion scan finds the loop.
  std::vector<bool> x = {true}, y = {true};
  EXPECT_EQ(FailureOf([&] { Equal(x, y, Transformer("Wrap", &demo::wrapBit)); }),
            "recursive set of Transformers detected:\n\tTransformer(Wrap, demo.wrapBit): bool => []bool\nconsider "
            "using velkopts.AcyclicTransformer");
}

TEST(Guards, CheckScheduleWidens) {
  dynChecker d;
  std::vector<int> checked;
  for (int i = 1; i <= 22; ++i) {
    if (d.Next()) checked.push_back(i);
  }
  EXPECT_THAT(checked, ElementsAre(1, 2, 4, 7, 11, 16, 22));
}

TEST(Guards, RecursionScanRunsAtEachDoubling) {
  pathStep root;
  vocabulary::walkPath p;
  recChecker r;
  for (int i = 0; i < 65535; ++i) p.push(vocabulary::stepOf(&root));
  r.Check(p);
  EXPECT_EQ(r.next, 65536);
  p.push(vocabulary::stepOf(&root));
  r.Check(p);
  EXPECT_EQ(r.next, 131072);
}

TEST(Guards, NonDeterministicFunctions) {
  int counter = 0;
  auto flaky = Transformer("Flaky", [&counter](const int& v) { return v + ++counter; });
  EXPECT_THAT(FailureOf([&] { Equal(1, 1, flaky); }), HasSubstr("non-deterministic function detected: "));
  // A result that is not equal to itself is let through.
  auto nan = Transformer("NaN", [](const int&) { return std::numeric_limits<double>::quiet_NaN(); });
  EXPECT_FALSE(Equal(1, 1, nan));

  demo::calls = 0;
  EXPECT_EQ(FailureOf([] { Equal(demo::Moody{}, demo::Moody{}); }),
            "non-deterministic or non-symmetric function detected: demo.Moody.Equal");
}

TEST(Guards, OneCheckScheduleForAllUserFunctionsAndBothWalks) {
  // Each checked call is preceded by the check's call on another thread.
  demo::onCallerThread.clear();
  demo::caller = std::this_thread::get_id();
  auto logged = Transformer("Log", [](const int& n) {
    demo::logCall();
    return n;
  });
  std::vector<demo::LoggedPair> x(6), y(6);
  y[5].N = 1;
  EXPECT_FALSE(Diff(x, y, logged).empty());
  std::vector<int> checked;
  int call = 0;
  for (std::size_t i = 0; i < demo::onCallerThread.size(); ++i) {
    if (!demo::onCallerThread[i]) continue;
    ++call;
    if (i > 0 && !demo::onCallerThread[i - 1]) checked.push_back(call);
  }
  ASSERT_GT(call, 46);
  std::vector<int> want;
  for (int k = 1, n = 1; n <= call; n += k++) want.push_back(n);
  EXPECT_EQ(checked, want);
}

// Where only the built-in reporter listens, the report walk counts the
// equal elements the report shows only as counts instead of walking them.
// A user's reporter still sees every node, and where the walk of an
// element calls the user's code (an Equal method) every element is walked,
// as with an option that applies to nothing here.
TEST(Diff, TheReportWalkCountsOnlyWhereNobodyCanTell) {
  const auto unrelated = Transformer("Unused", [](const demo::Unused&) { return 0; });
  std::vector<demo::Point> px(300), py;
  for (int i = 0; i < 300; ++i) px[static_cast<std::size_t>(i)] = {i, -i};
  py = px;
  py[150].Y = 1;
  const std::vector<std::string> events = eventsOf(px, py);
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("push"); }),
            1 + 300 * 3);
  EXPECT_EQ(Diff(px, py), Diff(px, py, unrelated));

  std::vector<demo::LoggedPair> lx(300), ly(300);
  ly[150].N = 1;
  demo::caller = std::this_thread::get_id();
  demo::onCallerThread.clear();
  const std::string counted = Diff(lx, ly);
  const std::size_t calls = demo::onCallerThread.size();
  demo::onCallerThread.clear();
  EXPECT_EQ(Diff(lx, ly, unrelated), counted);
  EXPECT_EQ(demo::onCallerThread.size(), calls);
}

// A reporter makes the engine walk every node; without one, simple
// sequence elements and map entries take shortcuts that must agree with it.
TEST(Diff, ShortcutsAgreeWithTheFullWalk) {
  constexpr unsigned seed = 7;
  std::mt19937 rng(seed);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto small = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 300; ++round) {
    std::vector<demo::Point> px(static_cast<std::size_t>(small(6))), py(static_cast<std::size_t>(small(6)));
    for (auto& p : px) p = {small(3), small(2)};
    for (auto& p : py) p = {small(3), small(2)};
    std::vector<double> dx(static_cast<std::size_t>(small(5))), dy(static_cast<std::size_t>(small(5)));
    for (auto& d : dx) d = small(4) == 0 ? nan : small(2);
    for (auto& d : dy) d = small(4) == 0 ? nan : small(2);
    std::map<int, std::string> mx, my;
    std::unordered_map<std::string, int> ux, uy;
    for (int k = small(5); k > 0; --k) mx[small(6)] = std::string(1, static_cast<char>('a' + small(2)));
    for (int k = small(5); k > 0; --k) my[small(6)] = std::string(1, static_cast<char>('a' + small(2)));
    for (int k = small(5); k > 0; --k) ux[std::string(1, static_cast<char>('a' + small(4)))] = small(2);
    for (int k = small(5); k > 0; --k) uy[std::string(1, static_cast<char>('a' + small(4)))] = small(2);
    const fixtures::Round inputs(seed, round, [&] {
      return fixtures::Inputs("px", px, "py", py, "dx", dx, "dy", dy, "mx", mx, "my", my, "ux", ux, "uy", uy);
    });

    recorder r;
    EXPECT_EQ(Equal(px, py), Equal(px, py, Reporter(r)));
    EXPECT_EQ(Equal(dx, dy), Equal(dx, dy, Reporter(r)));
    EXPECT_EQ(Equal(mx, my), Equal(mx, my, Reporter(r)));
    EXPECT_EQ(Equal(ux, uy), Equal(ux, uy, Reporter(r)));
    // Diff checks that its report agrees with the count of the first walk.
    EXPECT_EQ(Diff(px, py).empty(), Equal(px, py));
    EXPECT_EQ(Diff(mx, my).empty(), Equal(mx, my));
    EXPECT_EQ(Diff(ux, uy).empty(), Equal(ux, uy));
  }
}

// The counts of equal and unequal leaves, walked with or without a
// reporter: the shortcuts count what the full walk counts.
template <class X>
diff::Result countsOf(const X& x, const X& y, bool withReporter) {
  recorder r;
  std::vector<Option> opts;
  if (withReporter) opts.push_back(Reporter(r));
  state s(opts);
  pathStep root;
  rootStep(s, root, reflect::ValueOf(x), reflect::ValueOf(y));
  s.compareAny(vocabulary::stepOf(&root));
  return s.result;
}

// Records are told equal or not without a walk only where nothing of the
// user's takes part below them: the method of an element type is called
// for the elements of records that differ elsewhere, and of equal ones.
TEST(Diff, RecordsWithMethodsBelowAreWalked) {
  demo::caller = std::this_thread::get_id();
  auto callsOf = [](auto record) {
    using R = decltype(record);
    std::vector<R> x(5), y;
    for (int i = 0; i < 5; ++i) {
      x[static_cast<std::size_t>(i)].Id = i;
      x[static_cast<std::size_t>(i)].Items.assign(3, demo::Logged{i});
    }
    y = x;
    y[1].Id = 7;
    y[3].Items[2].V = 8;
    std::vector<std::vector<bool>> calls;
    for (const auto* other : {&x, &y}) {
      demo::onCallerThread.clear();
      Equal(x, *other);
      calls.push_back(demo::onCallerThread);
    }
    return calls;
  };
  const auto calls = callsOf(demo::LoggedHolder{});
  EXPECT_FALSE(calls[0].empty());
  EXPECT_EQ(calls, callsOf(demo::LoggedHolderWalked{}));
}

TEST(Diff, ShortcutsKeepTheCounts) {
  constexpr unsigned seed = 11;
  std::mt19937 rng(seed);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  auto small = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto text = [&] { return std::string(1, static_cast<char>('a' + small(3))); };
  for (int round = 0; round < 200; ++round) {
    auto size = [&](int n) { return static_cast<std::size_t>(small(n)); };
    std::vector<std::vector<demo::Point>> px(size(4)), py(size(4));
    for (auto* side : {&px, &py}) {
      for (auto& row : *side) {
        row.resize(size(5));
        for (auto& p : row) p = {small(3), small(2)};
      }
    }
    std::array<double, 4> ax{}, ay{};
    for (auto* side : {&ax, &ay}) {
      for (double& d : *side) d = small(4) == 0 ? nan : small(2);
    }
    std::map<std::string, std::vector<int>> mx, my;
    std::unordered_map<long, std::string> ux, uy;
    for (auto* side : {&mx, &my}) {
      for (int k = small(4); k > 0; --k) (*side)[text()] = std::vector<int>(size(3), small(2));
    }
    for (auto* side : {&ux, &uy}) {
      for (int k = small(5); k > 0; --k) (*side)[small(6)] = text();
    }
    const fixtures::Round inputs(seed, round, [&] {
      return fixtures::Inputs("px", px, "py", py, "ax", ax, "ay", ay, "mx", mx, "my", my, "ux", ux, "uy", uy);
    });
    EXPECT_EQ(countsOf(px, py, false), countsOf(px, py, true));
    EXPECT_EQ(countsOf(ax, ay, false), countsOf(ax, ay, true));
    std::vector<demo::TaggedRecord> tx(size(6)), ty;
    for (auto& t : tx) {
      t = {small(2), text(), {text(), text(), text()}, std::vector<int>(size(3), small(2)), {}, small(3) == 0 ? nan : 1};
      t.Grid.resize(size(3));
      for (auto& row : t.Grid) row.assign(size(3), demo::Point{small(2), small(2)});
    }
    ty = tx;
    for (auto& t : ty) {
      if (small(3) == 0) t.Tags[static_cast<std::size_t>(small(3))] = text();
      if (small(3) == 0) t.Counts.push_back(small(2));
      if (small(3) == 0 && !t.Grid.empty()) t.Grid.back().push_back({small(2), small(2)});
    }
    if (!ty.empty() && small(2) == 0) ty.erase(ty.begin());
    const fixtures::Round records(seed, round, [&] { return fixtures::Inputs("tx", tx, "ty", ty); });
    EXPECT_EQ(countsOf(tx, ty, false), countsOf(tx, ty, true));
    // Trees nested past the depth equal values are told at, equal or
    // differing at the bottom.
    std::vector<demo::Tree> deepX(2), deepY;
    for (demo::Tree& root : deepX) {
      demo::Tree* at = &root;
      for (int depth = 30 + small(10); depth > 0; --depth) at = &at->Kids.emplace_back(demo::Tree{small(2), {}});
    }
    deepY = deepX;
    if (small(2) == 0) deepY[1].Kids.clear();
    const fixtures::Round trees(seed, round, [&] { return fixtures::Inputs("deepX", deepX, "deepY", deepY); });
    EXPECT_EQ(countsOf(deepX, deepY, false), countsOf(deepX, deepY, true));
    EXPECT_EQ(countsOf(mx, my, false), countsOf(mx, my, true));
    EXPECT_EQ(countsOf(ux, uy, false), countsOf(ux, uy, true));

    // Entries in key order, each key once, as sorting the keys of both and
    // looking each up gives.
    std::map<long, std::pair<const std::string*, const std::string*>> entries;
    for (const auto& [k, v] : ux) entries[k].first = &v;
    for (const auto& [k, v] : uy) entries[k].second = &v;
    diff::Result want;
    std::vector<std::string> keys;
    for (const auto& [k, e] : entries) {
      keys.push_back("push [" + std::to_string(k) + "]");
      ++(e.first && e.second && *e.first == *e.second ? want.NumSame : want.NumDiff);
    }
    EXPECT_EQ(countsOf(ux, uy, false), want);
    auto events = eventsOf(ux, uy);
    std::vector<std::string> pushes;
    std::copy_if(events.begin(), events.end(), std::back_inserter(pushes),
                 [](const std::string& e) { return e.starts_with("push ["); });
    EXPECT_EQ(pushes, keys);
  }
  // Verdicts too large to keep beside each element (unequal elements with
  // 2^16 equal leaves) are found again by the walk.
  std::vector<std::array<int, 70000>> wx(3), wy(3);
  wy[1][5] = 1;
  EXPECT_EQ(countsOf(wx, wy, false), countsOf(wx, wy, true));
  EXPECT_EQ(countsOf(wx, wy, false), (diff::Result{3 * 70000 - 1, 1}));
}

// The counts, verdicts and aborts with options, walked with or without a
// reporter listening (which turns every shortcut off): shortcuts taken
// where an option reaches some fields or some values only count what the
// full walk counts, and abort where it aborts.
template <class X>
std::string walkWith(const X& x, const X& y, const std::vector<Option>& given, bool withReporter,
                     bool alsoPlain = true, fixtures::Site where = fixtures::Site()) {
  ::testing::ScopedTrace trace(where.file, where.line, "walkWith");
  recorder r;
  std::vector<Option> opts = given;
  if (withReporter) opts.push_back(Reporter(r));
  auto walk = [&] {
    diff::Result got;
    std::string failure = FailureOf([&] {
      state s(opts);
      pathStep root;
      rootStep(s, root, reflect::ValueOf(x), reflect::ValueOf(y));
      s.compareAny(vocabulary::stepOf(&root));
      got = s.result;
    });
    return failure + " same=" + std::to_string(got.NumSame) + " diff=" + std::to_string(got.NumDiff);
  };
  const std::string counted = walk();
  if (!alsoPlain) return counted;
  const std::vector<std::string> events = std::exchange(r.events, {});
  // The plain walk counts the same, and tells a reporter the same.
  EXPECT_EQ(counted, fixtures::WithoutShortcuts(walk)) << "without shortcuts";
  EXPECT_EQ(events, r.events) << "without shortcuts";
  return counted;
}

template <class T>
Option onField(int field, Option opt) {
  return asOption(std::make_shared<oneFieldFilter>(reflect::TypeOf<T>(), field, optionOf(opt)));
}

TEST(Diff, ShortcutsWithOptionsKeepTheCounts) {
  constexpr unsigned seed = 5;
  std::mt19937 rng(seed);
  auto small = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto text = [&] { return std::string(1 + small(2), static_cast<char>('a' + small(3))); };
  const auto near = Comparer([](const double& a, const double& b) { return std::abs(a - b) < 0.6; });
  const auto length = Transformer("Len", [](const std::string& s) { return s.size(); });
  const std::vector<std::pair<const char*, std::vector<Option>>> options = {
      {"ignore one field", {onField<demo::Row>(0, Ignore())}},
      {"ignore one field by path", {FilterPath([](const Path& p) { return p.Last().Is<StructField>() && p.Last().As<StructField>().Name() == "Id"; }, Ignore())}},
      {"tolerance on some values", {FilterValues([](const double& a, const double& b) { return a > 1 && b > 1; }, near)}},
      {"tolerance on one field", {onField<demo::Row>(2, near)}},
      {"transformer on one field", {onField<demo::Row>(1, length)}},
      {"transformer into references", {onField<demo::Row>(1, Transformer("Chars", [](const std::string& s) {
                                          return std::vector<char>(s.begin(), s.end());
                                        }))}},
      {"ignore some rows", {FilterValues([](const demo::Row& a, const demo::Row& b) { return a.Id == 0 && b.Id == 0; }, Ignore())}},
      {"ignore in nested", {onField<demo::Nested>(0, Ignore()), onField<demo::Row>(3, Ignore())}},
      {"blank and sealed", {onField<demo::Blanked>(0, Ignore()), onField<demo::Sealed>(0, near)}},
      {"exported sealed", {onField<demo::Sealed>(0, Ignore()), AllowUnexported<demo::Sealed>()}},
      {"two comparers on one field", {onField<demo::Row>(3, Comparer([](const int& a, const int& b) { return a == b; })),
                                      FilterValues([](const int& a, const int& b) { return a > 0 && b > 0; }, Comparer([](const int&, const int&) { return true; }))}},
      // Predicates that read the path above the field: the element's step,
      // with its values and keys, and the field's own values.
      {"ignore by the row's values", {FilterPath([](const Path& p) {
                                        if (!p.Last().Is<StructField>() || p.Last().As<StructField>().Name() != "Name") return false;
                                        auto [x, y] = p.Index(-2).Values();
                                        return x.IsValid() && y.IsValid() && x.Field(0).Int() == 0 && y.Field(0).Int() == 0;
                                      }, Ignore())}},
      {"tolerance by the row's keys", {FilterPath([](const Path& p) {
                                         return p.Index(-2).Is<SliceIndex>() && p.Index(-2).As<SliceIndex>().Key() == 1 &&
                                                p.Last().Values().first.Type() == reflect::TypeOf<double>();
                                       }, near)}},
      {"comparer that looks at NaN", {onField<demo::Row>(2, Comparer([](const double& a, const double& b) {
                                        return (std::isnan(a) && std::isnan(b)) || a == b;
                                      }))}},
      {"ignore and comparer on two fields", {onField<demo::Row>(0, Ignore()), onField<demo::Row>(2, near)}},
      {"ambiguous on one field", {onField<demo::Row>(2, near), onField<demo::Row>(2, near)}},
      // Fields ignored at every node of theirs, and ignores that depend on
      // the path above or come after an option that may call the user.
      {"ignore fields by name", {velk::opts::IgnoreFields<demo::Row>("Id", "Count")}},
      {"ignore every field", {onField<demo::Row>(0, Ignore()), onField<demo::Row>(1, Ignore()),
                              onField<demo::Row>(2, Ignore()), onField<demo::Row>(3, Ignore())}},
      {"ignore after a comparer", {onField<demo::Row>(2, near), velk::opts::IgnoreFields<demo::Row>("Score")}},
      {"ignore a field of a nested row", {velk::opts::IgnoreFields<demo::Nested>("In.Score")}},
      {"ignore after a path filter", {FilterPath([](const Path& p) { return p.Index(-2).Is<SliceIndex>(); }, near),
                                      onField<demo::Row>(2, Ignore())}},
      // Transformers whose results are leaves, checked, or decided by
      // another option.
      {"transformer and a comparer of its results",
       {onField<demo::Row>(1, length), Comparer([](const std::size_t& a, const std::size_t& b) { return a == b; })}},
      {"transformer into NaN", {onField<demo::Row>(1, Transformer("NaN", [](const std::string&) { return std::nan(""); }))}},
      {"drifting transformer", {onField<demo::Row>(1, Transformer("Drift", [n = 0](const std::string& s) mutable {
                                  return s.size() + static_cast<std::size_t>(++n);
                                }))}},
      // Lists behind a path predicate: at each field only the part that
      // may choose there is asked.
      {"approx by path", {FilterPath([](const Path& p) { return p.Last().Is<StructField>(); }, velk::opts::EquateApprox(0.6, 0))}},
      // Options aimed at fields by name, with chains of filters.
      {"approx on a named field", {velk::opts::FilterField<demo::Row>("Score", velk::opts::EquateApprox(0.6, 0))}},
      {"transformer on a named field", {velk::opts::FilterField<demo::Row>("Name", length)}},
      {"filters on a named field", {velk::opts::FilterField<demo::Row>("Score", FilterPath([](const Path& p) {
                                      return p.Index(-2).Is<SliceIndex>() && p.Index(-2).As<SliceIndex>().Key() != 0;
                                    }, FilterValues([](const double& a, const double& b) { return a > 0 && b > 0; }, near)))}},
      {"a named field of a nested row", {velk::opts::FilterField<demo::Nested>("In.Score", near)}},
      {"a list by path", {FilterPath([](const Path& p) { return p.Index(-2).Is<SliceIndex>(); },
                                     Options{near, Comparer([](const float& a, const float& b) { return a == b; }), length})}},
  };
  for (int round = 0; round < 60; ++round) {
    auto size = [&] { return static_cast<std::size_t>(small(6)); };
    std::vector<demo::Row> rx(size()), ry(size());
    for (auto* side : {&rx, &ry}) {
      for (auto& r : *side) r = {small(2), text(), small(5) == 4 ? std::nan("") : small(4) * 0.5, small(2)};
    }
    std::vector<demo::Nested> nx(size()), ny(size());
    for (auto* side : {&nx, &ny}) {
      for (auto& n : *side) n = {small(2), {small(2), text(), 1, small(2)}};
    }
    std::vector<demo::Blanked> bx(size()), by(size());
    for (auto* side : {&bx, &by}) {
      for (auto& b : *side) b = {small(2), small(2), text()};
    }
    std::vector<demo::Sealed> sx, sy;
    for (auto* side : {&sx, &sy}) {
      for (std::size_t k = size(); k > 0; --k) side->emplace_back(small(2), small(2));
    }
    const std::map<int, std::vector<demo::Row>> mx{{0, rx}, {1, ry}}, my{{0, ry}, {2, rx}};
    // Rows reached through the containers' own index and through a table.
    const std::deque<demo::Row> dx(rx.begin(), rx.end()), dy(ry.begin(), ry.end());
    const std::list<demo::Row> lx(rx.begin(), rx.end()), ly(ry.begin(), ry.end());
    const fixtures::Round inputs(seed, round, [&] {
      return fixtures::Inputs("rx", rx, "ry", ry, "nx", nx, "ny", ny, "bx", bx, "by", by, "sx", sx, "sy", sy);
    });
    for (const auto& [what, opts] : options) {
      EXPECT_EQ(walkWith(rx, ry, opts, false), walkWith(rx, ry, opts, true)) << what;
      EXPECT_EQ(walkWith(dx, dy, opts, false), walkWith(dx, dy, opts, true)) << what;
      EXPECT_EQ(walkWith(lx, ly, opts, false), walkWith(lx, ly, opts, true)) << what;
      EXPECT_EQ(walkWith(mx, my, opts, false), walkWith(mx, my, opts, true)) << what;
      EXPECT_EQ(walkWith(nx, ny, opts, false), walkWith(nx, ny, opts, true)) << what;
      EXPECT_EQ(walkWith(bx, by, opts, false), walkWith(bx, by, opts, true)) << what;
      EXPECT_EQ(walkWith(sx, sy, opts, false), walkWith(sx, sy, opts, true)) << what;
    }
  }
  // A transformer that leads back to its own value: the cycle closes where
  // the full walk closes it.
  std::vector<demo::Loop> lx{{1, "a"}, {2, "b"}, {3, "c"}}, ly{{1, "a"}, {2, "x"}, {4, "c"}};
  const std::vector<Option> self{Transformer("Self", [](const demo::Loop& l) { return &l; })};
  EXPECT_EQ(walkWith(lx, ly, self, false), walkWith(lx, ly, self, true));
  const std::vector<Option> selfByText{
      FilterPath([](const Path& p) { return p.Last().Is<StructField>(); },
                 Transformer("Self", [](const std::string& s) { return &s; }))};
  EXPECT_EQ(walkWith(lx, ly, selfByText, false), walkWith(lx, ly, selfByText, true));
  // The element is on the path itself: the transformer's first result
  // already returns to it.
  const std::vector<demo::Loop> one{{1, "a"}}, other{{1, "b"}};
  EXPECT_THAT(eventsOf(one, other, self[0]),
              ElementsAre("push {[]demo.Loop}", "push [0]", "push Self()", "equal cycle", "pop", "pop", "pop"));
}

// The fields options reach, decided in place where nobody listens, call
// the user's predicates, comparers and transformers on the same values in
// the same order as the search of the walk with a listener (which then
// walks the pairs again for its reports), whether the options are aimed at
// the field by a path predicate, by a filter that names the field or by
// the type alone, and whatever the predicates answer.
TEST(Diff, ShortcutsWithOptionsMakeTheSameCalls) {
  std::vector<std::string> log;
  auto note = [&log](const char* what, const auto& v) {
    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>) {
      log.push_back(std::string(what) + " " + std::to_string(v));
    } else {
      log.push_back(std::string(what) + " " + std::string(v));
    }
  };
  auto scoreByPath = [note](const Path& p) {
    note("path", p.GoString());
    return p.Last().Is<StructField>() && p.Last().As<StructField>().Name() == "Score";
  };
  auto positive = [note](const double& a, const double& b) {
    note("values", a);
    return a > 0 && b > 0;
  };
  const auto near = Comparer([note](const double& a, const double& b) {
    note("near", a);
    return std::abs(a - b) < 0.6;
  });
  const auto length = Transformer("Len", [note](const std::string& t) {
    note("len", t);
    return t.size();
  });
  const std::vector<std::pair<const char*, std::vector<Option>>> options = {
      {"comparer by path", {FilterPath(scoreByPath, near)}},
      {"values filter by path", {FilterPath(scoreByPath, FilterValues(positive, near))}},
      {"comparer by field name", {velk::opts::FilterField<demo::Row>("Score", FilterValues(positive, near))}},
      {"transformer by field name", {velk::opts::FilterField<demo::Row>("Name", length)}},
      {"transformer by path", {FilterPath([note](const Path& p) {
                                 note("path", p.GoString());
                                 return p.Index(-2).Is<SliceIndex>() && p.Index(-2).As<SliceIndex>().Key() != 1;
                               }, length)}},
      {"comparer of a type", {near}},
  };
  const std::vector<demo::Row> x{{1, "a", 1.0, 1}, {2, "bb", -1.0, 2}, {3, "c", 2.0, 3}, {4, "d", 0.5, 4}};
  const std::vector<demo::Row> y{{1, "a", 1.2, 1}, {2, "b", -1.0, 2}, {5, "cc", 2.9, 3}, {4, "d", 0.5, 4}};
  for (const auto& [what, opts] : options) {
    for (const auto* other : {&x, &y}) {
      log.clear();
      const std::string fast = walkWith(x, *other, opts, false, false);
      const std::vector<std::string> fastCalls = log;
      log.clear();
      EXPECT_EQ(fast, walkWith(x, *other, opts, true, false)) << what;
      ASSERT_GE(log.size(), fastCalls.size()) << what;
      log.resize(fastCalls.size());
      EXPECT_EQ(fastCalls, log) << what;
      EXPECT_FALSE(fastCalls.empty()) << what;
    }
  }
}

// Lists are walked in a loop where nobody listens: the counts, and so the
// verdicts, of the walk through every node, also where a list returns to a
// node of its own, or to an element of a sequence above it on the path.
TEST(Deep, ListsKeepTheCountsOfTheFullWalk) {
  constexpr unsigned seed = 3;
  std::mt19937 rng(seed);
  auto small = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  const Option unrelated = Comparer([](const float& a, const float& b) { return a == b; });
  for (int round = 0; round < 400; ++round) {
    const std::size_t n = 1 + static_cast<std::size_t>(small(12));
    std::vector<demo::Ring> xs(n), ys(n);
    for (auto* side : {&xs, &ys}) {
      for (std::size_t i = 0; i < n; ++i) {
        demo::Ring& r = (*side)[i];
        r.V = small(4) == 0;
        r.S = std::string(1, small(6) == 0 ? 'b' : 'a');
        // Mostly on to the next node, now and then back, or to the end.
        const int to = small(10) == 0 ? small(static_cast<int>(n) + 1) : static_cast<int>(i) + 1;
        r.Next = to < static_cast<int>(n) ? &(*side)[static_cast<std::size_t>(to)] : nullptr;
      }
    }
    demo::Ring* hx = &xs[static_cast<std::size_t>(small(static_cast<int>(n)))];
    demo::Ring* hy = small(3) == 0 ? hx : &ys[static_cast<std::size_t>(small(static_cast<int>(n)))];
    // The nodes by where they lead: a node's Next as its index, n for the end.
    auto links = [n](const std::vector<demo::Ring>& side) {
      std::vector<std::size_t> to;
      for (const demo::Ring& r : side) to.push_back(r.Next == nullptr ? n : static_cast<std::size_t>(r.Next - side.data()));
      return to;
    };
    const fixtures::Round inputs(seed, round, [&] {
      return fixtures::Inputs("xs", xs, "ys", ys, "xs links", links(xs), "ys links", links(ys), "hx at",
                              static_cast<std::size_t>(hx - xs.data()), "hy in xs", hy == hx, "hy at",
                              static_cast<std::size_t>(hy - (hy == hx ? xs.data() : ys.data())));
    });
    const std::vector<Option> none, untouched{unrelated};
    for (const auto* opts : {&none, &untouched}) {
      EXPECT_EQ(walkWith(hx, hy, *opts, false), walkWith(hx, hy, *opts, true)) << round;
      EXPECT_EQ(walkWith(xs, ys, *opts, false), walkWith(xs, ys, *opts, true)) << round;
    }
    EXPECT_EQ(Diff(hx, hy).empty(), Equal(hx, hy));
    EXPECT_EQ(Diff(xs, ys).empty(), Equal(xs, ys));
    // An option that applies nowhere keeps the built-in reporter from the
    // loop: the report of the walk through every node.
    EXPECT_EQ(Diff(hx, hy), Diff(hx, hy, unrelated)) << round;
    EXPECT_EQ(Diff(xs, ys), Diff(xs, ys, unrelated)) << round;
  }
}

// Deep lists report as the walk through every node reports them, wherever
// they differ or close a cycle.
TEST(Deep, ListsReportAsTheWalkThroughTheirNodes) {
  constexpr std::size_t depth = 30'000;
  const Option unrelated = Comparer([](const float& a, const float& b) { return a == b; });
  auto list = [](std::vector<demo::Ring>& nodes) {
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i].Next = &nodes[i + 1];
  };
  std::vector<demo::Ring> xs(depth), ys(depth);
  list(xs);
  list(ys);
  const std::vector<std::function<void()>> changes = {
      [&] { ys.back().V = 1; },
      [&] { ys[depth / 2].S = "b"; },
      [&] { ys.back().Next = &ys[depth - 100]; },
      [&] { xs.back().Next = &xs[depth - 100]; },
      [&] { ys[depth - 50].Next = nullptr; },
  };
  for (const auto& change : changes) {
    change();  // the changes add up
    const std::string d = Diff(&xs[0], &ys[0]);
    EXPECT_EQ(d, Diff(&xs[0], &ys[0], unrelated));
    EXPECT_FALSE(d.empty());
  }
}

// The recursion scan runs at the lengths the path would have in a list, and
// aborts there as the walk through its nodes does.
TEST(Deep, ListsMeetTheRecursionScanWhereTheirNodesWould) {
  auto list = [](int length, int last) {
    auto head = std::make_shared<demo::Chain>();
    demo::Chain* c = head.get();
    for (int i = 1; i < length; ++i) {
      c->Next = std::make_unique<demo::Chain>();
      c = c->Next.get();
      c->V = i == length - 1 ? last : i;
    }
    return head;
  };
  // Each Seed grows into a list and the next Seed: the transformer twice on
  // the path once the second list is walked, which crosses the scan's
  // lengths.
  for (int length : {20, 40'000}) {
    const Option grow = Transformer("Grow", [&](const demo::Seed& s) {
      return demo::Grown{list(s.N == 2 ? 3 : length, s.N),
                         s.N > 1 ? std::make_shared<demo::Seed>(demo::Seed{s.N - 1}) : nullptr};
    });
    const demo::Seed x{2}, y{2};
    const std::string without = walkWith(x, y, {grow}, false);
    EXPECT_EQ(without, walkWith(x, y, {grow}, true)) << length;
    EXPECT_EQ(without.starts_with("recursive set of Transformers detected"), length > 20) << without;
  }
}

TEST(Deep, LongChainsOfPointers) {
  constexpr int depth = 200'000;
  auto build = [](int last) {
    auto head = std::make_unique<demo::Chain>();
    demo::Chain* c = head.get();
    for (int i = 1; i < depth; ++i) {
      c->Next = std::make_unique<demo::Chain>();
      c = c->Next.get();
      c->V = i == depth - 1 ? last : i;
    }
    return head;
  };
  auto teardown = [](std::unique_ptr<demo::Chain> head) {
    while (head) head = std::move(head->Next);
  };
  auto x = build(0), y = build(0), z = build(1);
  EXPECT_TRUE(Equal(x, y));
  EXPECT_FALSE(Equal(x, z));
  EXPECT_EQ(Diff(x, y), "");
  // The report draws the outermost and the innermost levels, with one line
  // for those between.
  std::string d = Diff(x, z);
  EXPECT_LT(d.size(), 1u << 20);
  EXPECT_THAT(d, HasSubstr("... // 199991 levels: .Next\n"));
  teardown(std::move(x));
  teardown(std::move(y));
  teardown(std::move(z));
}

TEST(Thread, ConcurrentDiffCallsDoNotInterfere) {
  std::vector<std::thread> threads;
  std::vector<std::string> results(4);
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([i, &results] {
      auto lengthOf = Transformer("Len", [](const std::string& s) { return s.size(); });
      std::map<std::string, std::vector<int>> x = {{"a", {1, 2, i}}}, y = {{"a", {1, 2, i + 1}}};
      for (int k = 0; k < 20; ++k) {
        results[static_cast<std::size_t>(i)] = Diff(x, y, lengthOf);
        Equal(std::string("ab"), std::string("cd"), lengthOf);
      }
    });
  }
  for (auto& t : threads) t.join();
  for (const auto& r : results) EXPECT_FALSE(r.empty());
}

// What a thread keeps for its next comparison (edit scripts, report nodes)
// goes when the thread ends; a comparison made by an object of the thread
// that is destroyed after that still works, with storage of its own.
TEST(Thread, ComparisonsAfterTheThreadsStorageIsGone) {
  static std::string lastReport;
  struct comparesWhenDestroyed {
    ~comparesWhenDestroyed() {
      std::vector<int> x(500, 1), y = x;
      y[250] = 2;
      lastReport = Diff(x, y);
    }
  };
  std::thread t([] {
    thread_local comparesWhenDestroyed probe;  // made before velk keeps anything on this thread
    static_cast<void>(&probe);
    std::vector<int> x(500, 1), y = x;
    y[7] = 3;
    EXPECT_FALSE(Diff(x, y).empty());
  });
  t.join();
  EXPECT_THAT(lastReport, HasSubstr("\t2,\n"));
  EXPECT_THAT(lastReport, HasSubstr("... // 233 identical ints\n"));
}

// A process made by fork has none of its parent's threads, so the checks
// of a child made after the parent's checker started run on a checker of
// the child's own (with the parent's, the child would wait for ever).
TEST(Fork, ChecksInTheChildRunOnAThreadOfItsOwn) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "threads are not started after fork under ThreadSanitizer";
#else
  const Option eq = Comparer([](const int& a, const int& b) { return a == b; });
  ASSERT_TRUE(Equal(std::vector<int>{1, 2}, std::vector<int>{1, 2}, eq));  // the parent's checker runs
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);  // a child that waits for ever ends by the alarm's signal
    const bool equal = Equal(std::vector<int>(100, 1), std::vector<int>(100, 1), eq);
    const bool unequal = Equal(std::vector<int>{1, 2}, std::vector<int>{1, 3}, eq);
    _exit(equal && !unequal ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
#endif
}

}  // namespace
}  // namespace velk::internal::engine
