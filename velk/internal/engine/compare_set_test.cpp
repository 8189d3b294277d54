/*
 * Checks how Equal and Diff treat standard sets, multisets and their hashed forms. The demo types
 * supply elements and orderings that separate equivalence in the set from equality of content, and
 * some that break the rules of an ordering. Tests compare the printed report, the final verdict,
 * or the list of steps that a recorder gathers through the reporter callbacks. Randomised rounds
 * then hold the leaf counts of a run without a reporter against those of a run with one, and the
 * verdicts against the standard containers' own operator==.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "velk/internal/engine/compare.h"
#include "velk/internal/fixtures/inputs.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"

namespace demo {

// Item orders by its key alone: {1, "a"} and {1, "b"} are one element to a
// set of Items.
struct Item {
  int Key = 0;
  std::string Note;
  bool operator<(const Item& o) const { return Key < o.Key; }
};
// Boost.Describe knows only the members named here, so a new field has to be added to this list as
// well.
BOOST_DESCRIBE_STRUCT(Item, (), (Key, Note))

struct CaseBlindLess {
  bool operator()(const std::string& a, const std::string& b) const {
    // Lower-cases both sides before comparing, so "A" and "a" are each not less than the other:
    // one element to a set, two different texts by content.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return std::tolower(x) < std::tolower(y); });
  }
};
// Hashes the lower-cased text, because strings that CaseBlindEqual calls equal must share a hash:
// "A" and "a" both hash as "a". Without that, equivalent copies could land in different buckets.
struct CaseBlindHash {
  std::size_t operator()(const std::string& s) const {
    std::string l;
    for (char c : s) l += static_cast<char>(std::tolower(c));
    return std::hash<std::string>()(l);
  }
};
struct CaseBlindEqual {
  bool operator()(const std::string& a, const std::string& b) const {
    // Equal means that neither sorts before the other, which keeps this in agreement with
    // CaseBlindLess.
    return !CaseBlindLess()(a, b) && !CaseBlindLess()(b, a);
  }
};
// Orderings that break the rules sets rely on.
struct LessOrEqual {
  // 5 <= 5 is true, so an element sorts before itself, which a strict weak order forbids.
  bool operator()(int a, int b) const { return a <= b; }
};
struct NeverEqual {
  // Even an element and itself are unequal here, so looking up 1 in a set that holds 1 finds
  // nothing.
  bool operator()(int, int) const { return false; }
};
// Ordering with a state of its own: two sets of one type in opposite orders.
struct Directed {
  // The direction belongs to the set object and not to its type, so the type alone does not tell
  // in which order a set iterates.
  bool down = false;
  bool operator()(int a, int b) const { return down ? b < a : a < b; }
};

struct Tags {
  std::set<std::string> Names;
  std::unordered_multiset<int> Counts;
};
BOOST_DESCRIBE_STRUCT(Tags, (), (Names, Counts))

}  // namespace demo

namespace velk::internal::engine {
namespace {

using ::testing::ElementsAre;
using fixtures::ExpectInBothDirections;

// Turns the reporter callbacks into a flat list of strings in call order. Of a result it keeps
// just equal or unequal, so tests can pin the exact order of steps.
class recorder : public ReporterInterface {
 public:
  void PushStep(PathStep ps) override { events.push_back("push " + ps.String()); }
  void Report(Result r) override { events.push_back(r.Equal() ? "equal" : "unequal"); }
  void PopStep() override { events.push_back("pop"); }
  std::vector<std::string> events;
};

template <class X, class Y>
std::vector<std::string> eventsOf(const X& x, const Y& y) {
  recorder r;
  Diff(x, y, Reporter(r));
  return r.events;
}

using fixtures::FailureOf;

TEST(Sets, ReportsReadAsSets) {
  // 2 is on the left side alone and gets a minus, 4 is on the right alone and gets a plus; both
  // appear at their sorted places among the common elements.
  ExpectInBothDirections(std::set<int>{1, 2, 3, 5}, std::set<int>{1, 3, 4, 5},
                         "  set[int]{\n"
                         "  \t1,\n"
                         "- \t2,\n"
                         "  \t3,\n"
                         "+ \t4,\n"
                         "  \t5,\n"
                         "  }\n");
  // Hashed sets too list their elements in order.
  ExpectInBothDirections(std::unordered_set<std::string>{"x", "y", "z"}, std::unordered_set<std::string>{"z", "w", "y"},
                         "  set[string]{\n"
                         "+ \t\"w\",\n"
                         "- \t\"x\",\n"
                         "  \t\"y\",\n"
                         "  \t\"z\",\n"
                         "  }\n");
  // A multiset pairs copies one to one.
  ExpectInBothDirections(std::multiset<int>{1, 1, 1, 2}, std::multiset<int>{1, 2, 2},
                         "  multiset[int]{\n"
                         "  \t1,\n"
                         "- \t1,\n"
                         "- \t1,\n"
                         "  \t2,\n"
                         "+ \t2,\n"
                         "  }\n");
  // Whole sets as struct fields, and equal context folded.
  demo::Tags a{{"a", "b", "c", "d", "e", "f"}, {7, 7}}, b{{"a", "b", "c", "d", "e", "g"}, {7}};
  // Names share a to e and differ in f against g: the two equal elements nearest the change stay
  // as context, and a, b and c fold into one line. Counts pairs one 7 and leaves the other as
  // removed.
  ExpectInBothDirections(a, b,
                         "  demo.Tags{\n"
                         "  \tNames: set[string]{\n"
                         "  \t\t... // 3 identical elements\n"
                         "  \t\t\"d\",\n"
                         "  \t\t\"e\",\n"
                         "- \t\t\"f\",\n"
                         "+ \t\t\"g\",\n"
                         "  \t},\n"
                         "  \tCounts: multiset[int]{\n"
                         "  \t\t7,\n"
                         "- \t\t7,\n"
                         "  \t},\n"
                         "  }\n");
  // As map values these small sets print on one line each, the entry being shown once as removed
  // and once as inserted.
  ExpectInBothDirections(std::map<int, std::set<int>>{{1, {}}}, std::map<int, std::set<int>>{{1, {2}}},
                         "  map[int]set[int]{\n"
                         "- \t1: {},\n"
                         "+ \t1: {2},\n"
                         "  }\n");
}

TEST(Sets, ElementsAreStepsKeyedByThemselves) {
  // The root step encloses one step per distinct element of both sides, in the order 1, 2, 3. An
  // element found on one side alone is an unequal leaf, and the shared 2 is an equal one.
  EXPECT_THAT(eventsOf(std::set<int>{1, 2}, std::set<int>{2, 3}),
              ElementsAre("push {set[int]}", "push [1]", "unequal", "pop", "push [2]", "equal", "pop", "push [3]",
                          "unequal", "pop", "pop"));
  // Two empty sets give no leaf at all: just the root is entered and left.
  EXPECT_THAT(eventsOf(std::set<int>{}, std::set<int>{}), ElementsAre("push {set[int]}", "pop"));
  // Different set types meet at the root as two interface values.
  EXPECT_FALSE(Equal(std::set<int>{1}, std::unordered_set<int>{1}));
  EXPECT_FALSE(Equal(std::set<int>{1}, std::multiset<int>{1}));
}

TEST(Sets, ElementsPairAsTheSetsFindThem) {
  // Equivalent to the set, different in content: a removed and an inserted
  // element, as for map keys.
  std::set<demo::Item> ix = {{1, "a"}, {2, "b"}}, iy = {{1, "z"}, {2, "b"}};
  EXPECT_FALSE(Equal(ix, iy));
  // Each of the two items with key 1 is reported whole, as a single unequal leaf. The item with
  // key 2 is paired and walked into, so Key and Note each give an equal leaf of their own.
  EXPECT_THAT(eventsOf(ix, iy),
              ElementsAre("push {set[demo.Item]}", "push [demo.Item{Key:1, Note:\"a\"}]", "unequal", "pop",
                          "push [demo.Item{Key:1, Note:\"z\"}]", "unequal", "pop",
                          "push [demo.Item{Key:2, Note:\"b\"}]", "push .Key", "equal", "pop", "push .Note", "equal",
                          "pop", "pop", "pop"));
  using Blind = std::set<std::string, demo::CaseBlindLess>;
  EXPECT_FALSE(Equal(Blind{"A", "b"}, Blind{"a", "b"}));
  EXPECT_TRUE(Equal(Blind{"A", "b"}, Blind{"b", "A"}));
  // Copies that a multiset holds equivalent pair by content, whatever
  // their order in the set.
  using BlindHashed = std::unordered_multiset<std::string, demo::CaseBlindHash, demo::CaseBlindEqual>;
  // Both sides hold "a" twice and "A" and "b" once. The first three are one run of equivalent
  // copies, within which content has to decide the pairs.
  EXPECT_TRUE(Equal(BlindHashed{"a", "A", "a", "b"}, BlindHashed{"A", "b", "a", "a"}));
  EXPECT_FALSE(Equal(BlindHashed{"a", "A"}, BlindHashed{"A", "A"}));
  using BlindMulti = std::multiset<std::string, demo::CaseBlindLess>;
  // An ordered multiset keeps equivalent elements in insertion order, so the sides iterate as a,
  // A, a and A, a, a; comparing them position by position would wrongly find a difference.
  EXPECT_TRUE(Equal(BlindMulti{"a", "A", "a"}, BlindMulti{"A", "a", "a"}));
  // One "A" pairs off, leaving "a" on the left and an "A" on the right. The left set holds "a"
  // first, yet the report lists both "A" lines before it.
  ExpectInBothDirections(BlindMulti{"a", "A"}, BlindMulti{"A", "A"},
                         "  multiset[string]{\n"
                         "  \t\"A\",\n"
                         "+ \t\"A\",\n"
                         "- \t\"a\",\n"
                         "  }\n");
  // Sets of one type whose orderings disagree still pair by lookup.
  std::set<int, demo::Directed> up({1, 2, 3}, demo::Directed{false}), down({3, 2, 1}, demo::Directed{true});
  // One set iterates 1, 2, 3 and the other 3, 2, 1, so a plain merge of the two sequences would
  // miss pairs.
  EXPECT_TRUE(Equal(up, down));
  std::set<int, demo::Directed> downOther({4, 2, 1}, demo::Directed{true});
  // The steps follow the left set's ascending order, with 4, which the right set alone holds,
  // after them.
  EXPECT_THAT(eventsOf(up, downOther),
              ElementsAre("push {set[int]}", "push [1]", "equal", "pop", "push [2]", "equal", "pop", "push [3]",
                          "unequal", "pop", "push [4]", "unequal", "pop", "pop"));
}

TEST(Sets, ComparisonsThatBreakTheRulesAbort) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The line is kept so that a failed expectation names its table entry; want is compared with the
  // whole failure text.
  struct Case {
    int line;
    std::function<void()> diff;
    std::string want;
  } cases[] = {
      {__LINE__, [&] { Diff(std::set<double>{nan, 1.0}, std::set<double>{1.0}); },
       "{set[float64]} has set element with NaNs\nconsider providing a Comparer to compare the set"},
      {__LINE__,
       [] { Equal(std::set<int, demo::LessOrEqual>{1, 2}, std::set<int, demo::LessOrEqual>{1}); },
       "{set[int]} has set element type int whose ordering is not a strict weak order on its elements\n"
       "consider providing a Comparer to compare the set"},
      {__LINE__,
       [] {
         using S = std::unordered_set<int, std::hash<int>, demo::NeverEqual>;
         Diff(S{1}, S{1});
       },
       "{set[int]} has set element type int whose equality is not an equivalence on its elements\n"
       "consider providing a Comparer to compare the set"},
      {__LINE__,
       [] {
         // The set sits inside a map, so the path in the message has to include the key, [1]. With
         // y passed first, the two copies of 5 are on the right side.
         std::map<int, std::multiset<int, demo::LessOrEqual>> x, y;
         x[1] = {5, 5};
         y[1] = {5};
         Diff(y, x);
       },
       "{map[int]multiset[int]}[1] has set element type int whose ordering is not a strict weak order on its "
       "elements\nconsider providing a Comparer to compare the set"},
  };
  for (const Case& c : cases) EXPECT_EQ(FailureOf(c.diff), c.want) << "line " << c.line;
}

TEST(Sets, ManyEqualCopies) {
  // Linear in the number of copies: one merge, or one count per run.
  std::multiset<int> mx, my;
  std::unordered_multiset<int> ux, uy;
  // Each container receives 10,000 zeros and 10,000 ones; the extra 0 added afterwards makes the
  // right sides differ by a single copy.
  for (int i = 0; i < 20000; ++i) {
    mx.insert(i % 2);
    ux.insert(i % 2);
    my.insert(i % 2);
    uy.insert(i % 2);
  }
  my.insert(0);
  uy.insert(0);
  EXPECT_TRUE(Equal(mx, mx));
  EXPECT_TRUE(Equal(ux, ux));
  EXPECT_FALSE(Equal(mx, my));
  EXPECT_FALSE(Equal(ux, uy));
  const std::string d = fixtures::ReportOf(ux, uy, true);
  // The surplus 0 must show as one inserted element among the 20,000 equal pairs.
  EXPECT_THAT(d, ::testing::HasSubstr("+ \t0,\n")) << d;
  using BlindHashed = std::unordered_multiset<std::string, demo::CaseBlindHash, demo::CaseBlindEqual>;
  BlindHashed bx, by;
  for (int i = 0; i < 20000; ++i) {
    // All 20,000 strings are equivalent and form one run, with 10,000 of each spelling on both
    // sides. Trying every copy against every other could take 400 million comparisons.
    bx.insert(i % 2 ? "a" : "A");
    by.insert(i % 2 ? "A" : "a");
  }
  EXPECT_TRUE(Equal(bx, by));
}

// The counts of equal and unequal leaves, walked with or without a
// reporter: the sets counted without a walk count what the walk counts.
template <class X>
diff::Result countsOf(const X& x, const X& y, bool withReporter) {
  // Declared before the state so that it is destroyed after it, since the state's options may
  // refer to it.
  recorder r;
  std::vector<Option> opts;
  if (withReporter) opts.push_back(Reporter(r));
  state s(opts);
  vocabulary::pathStep root;
  rootStep(s, root, reflect::ValueOf(x), reflect::ValueOf(y));
  // Runs the comparison on a state built by hand, because the test needs the counts in its result
  // and not just a verdict.
  s.compareAny(vocabulary::stepOf(&root));
  return s.result;
}

TEST(Sets, CountedAsTheWalkCounts) {
  // The fixed seed, and a remainder instead of a library distribution, give the same inputs on
  // each run, as the output of mt19937 is set by the standard.
  constexpr unsigned seed = 5;
  std::mt19937 rng(seed);
  auto small = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto text = [&] { return std::string(1, static_cast<char>('a' + small(4))); };
  for (int round = 0; round < 300; ++round) {
    std::set<int> sx, sy;
    std::multiset<long> mx, my;
    std::unordered_set<std::string> ux, uy;
    std::unordered_multiset<int> umx, umy;
    std::set<demo::Item> ix, iy;
    // Zero to five passes, so empty sets occur too. The narrow value ranges make overlaps and
    // repeats frequent: sets drop the repeats, multisets keep them.
    for (int k = small(6); k > 0; --k) sx.insert(small(6)), mx.insert(small(3)), ux.insert(text());
    for (int k = small(6); k > 0; --k) sy.insert(small(6)), my.insert(small(3)), uy.insert(text());
    // With four keys and four notes, the two sides often hold the same key under different notes.
    // Within one set the first note inserted for a key stays.
    for (int k = small(8); k > 0; --k) umx.insert(small(3)), ix.insert({small(4), text()});
    for (int k = small(8); k > 0; --k) umy.insert(small(3)), iy.insert({small(4), text()});
    // Has to be a named object: a temporary would be gone before the checks below run.
    const fixtures::Round inputs(seed, round, [&] {
      return fixtures::Inputs("sx", sx, "sy", sy, "mx", mx, "my", my, "ux", ux, "uy", uy, "umx", umx, "umy", umy,
                              "ix", ix, "iy", iy);
    });
    EXPECT_EQ(countsOf(sx, sy, false), countsOf(sx, sy, true));
    EXPECT_EQ(countsOf(mx, my, false), countsOf(mx, my, true));
    EXPECT_EQ(countsOf(ux, uy, false), countsOf(ux, uy, true));
    EXPECT_EQ(countsOf(umx, umy, false), countsOf(umx, umy, true));
    EXPECT_EQ(countsOf(ix, iy, false), countsOf(ix, iy, true));
    EXPECT_EQ(Diff(umx, umy).empty(), Equal(umx, umy));
    // The standard operator== serves as an independent answer. The Item sets have no such check,
    // as Item defines no operator== for it to use.
    EXPECT_EQ(Equal(umx, umy), umx == umy);
    EXPECT_EQ(Equal(ux, uy), ux == uy);
    EXPECT_EQ(Equal(mx, my), mx == my);
    // Runs in 30 of the 300 rounds.
    if (round % 10 == 0) {
      fixtures::ExpectSameWithoutShortcuts(ux, uy);
      fixtures::ExpectSameWithoutShortcuts(umx, umy);
      fixtures::ExpectSameWithoutShortcuts(ix, iy);
    }
  }
}

TEST(Sets, OfMoveOnlyAndSharedElements) {
  // Sets of owners order, and pair, by address: the same object on both
  // sides is one element.
  auto shared = std::make_shared<int>(1);
  // c points to another int that also holds 1, so its difference from a can come from the address
  // alone.
  std::set<std::shared_ptr<int>> a = {shared}, b = {shared}, c = {std::make_shared<int>(1)};
  EXPECT_TRUE(Equal(a, b));
  EXPECT_FALSE(Equal(a, c));
  // Sets of unique_ptr cannot be copied, so these calls compile only while both sides are taken by
  // reference.
  std::set<std::unique_ptr<int>> u1, u2;
  EXPECT_TRUE(Equal(u1, u2));
  u1.insert(std::make_unique<int>(3));
  // Although owners pair by address, the report shows the value pointed to, &3, which is readable
  // and the same on each run.
  EXPECT_EQ(fixtures::ReportOf(u1, u2, true), "  set[*int]{\n- \t&3,\n  }\n");
}

}  // namespace
}  // namespace velk::internal::engine
