// The shortcuts of the walk held to the plain walk: over values of many
// shapes, with and without options, the verdict, the report, a reporter's
// events and the calls of user functions are the same either way; and
// values the type table compares whole (error codes, exception pointers)
// keep their verdict inside sequences and records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cmath>
#include <exception>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "velk/internal/fixtures/inputs.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace demo {

// Holds a value compared whole beside an ordinary text. The test gives both sides the same Name,
// so the verdict on the record can come from Code alone.
struct Outcome {
  std::string Name;
  std::error_code Code;
};
BOOST_DESCRIBE_STRUCT(Outcome, (), (Name, Code))

struct Failed {
  // The only field, so a Failed is equal to another exactly when their exception pointers are
  // judged equal.
  std::exception_ptr Error;
};
BOOST_DESCRIBE_STRUCT(Failed, (), (Error))

struct Empty {};
BOOST_DESCRIBE_STRUCT(Empty, (), ())

struct Row {
  int Id = 0;
  std::string Label;
  double Weight = 0;
};
BOOST_DESCRIBE_STRUCT(Row, (), (Id, Label, Weight))

struct Nested {
  std::vector<Row> Rows;
  std::map<std::string, int> Counts;
  std::optional<int> Maybe;
};
BOOST_DESCRIBE_STRUCT(Nested, (), (Rows, Counts, Maybe))

struct Link {
  int V = 0;
  // Dropping the last owner of a node drops the next one too, so destroying a list recurses once
  // per node. Lists of 50 can be left to that; the list of 100,000 nodes further down has to be
  // unlinked by hand.
  std::shared_ptr<Link> Next;
};
BOOST_DESCRIBE_STRUCT(Link, (), (V, Next))

}  // namespace demo

namespace velk {
namespace {

using internal::fixtures::CallLog;
using internal::fixtures::ExpectSameWithoutShortcuts;
using internal::fixtures::WithoutShortcuts;

// The category is the same for every code, so two codes differ only by their number.
std::error_code codeOf(int n) { return {n, std::generic_category()}; }

// Throwing and catching is what gives the pointer a real exception object, which it then keeps
// alive after the handler ends. Each call makes a separate exception, so the pointers of two calls
// are unequal under std::exception_ptr's own comparison, which looks at identity and not at the
// text.
std::exception_ptr thrown(const char* what) {
  try {
    throw std::runtime_error(what);
  } catch (...) {
    return std::current_exception();
  }
}

// expectUnequalAsTheirValues checks that x and y, which hold unequal
// values, are unequal as those are, each equal to itself, and the same
// without shortcuts.
template <class T>
void expectUnequalAsTheirValues(const T& x, const T& y, internal::fixtures::Site where = internal::fixtures::Site()) {
  ::testing::ScopedTrace trace(where.file, where.line, "expectUnequalAsTheirValues");
  // The verdict and the report are checked apart, since a report could be empty although the
  // verdict is false. The later calls cover both the unequal pair and a value against itself.
  EXPECT_FALSE(Equal(x, y));
  EXPECT_NE(Diff(x, y), "");
  EXPECT_TRUE(Equal(x, x));
  ExpectSameWithoutShortcuts(x, y);
  ExpectSameWithoutShortcuts(x, x);
}

TEST(WholeValues, KeepTheirVerdictInSequencesAndRecords) {
  const std::error_code a = codeOf(1), b = codeOf(2);
  // The helper presumes parts that are unequal on their own. Stopping here keeps a wrong verdict
  // on the bare codes from showing up as failures of the containers.
  ASSERT_FALSE(Equal(a, b));
  expectUnequalAsTheirValues(std::vector{a}, std::vector{b});
  // Only the middle elements differ, so a walk that judged by the ends or by the length alone
  // would call these equal.
  expectUnequalAsTheirValues(std::vector{a, a, b}, std::vector{a, b, b});
  expectUnequalAsTheirValues(std::list{a}, std::list{b});
  expectUnequalAsTheirValues(std::array{a}, std::array{b});
  expectUnequalAsTheirValues(std::vector<demo::Outcome>{{"x", a}}, std::vector<demo::Outcome>{{"x", b}});
  // The codes sit two sequences deep, so the verdict has to pass up through an inner vector as
  // well.
  expectUnequalAsTheirValues(std::vector<std::vector<std::error_code>>{{a}}, std::vector<std::vector<std::error_code>>{{b}});

  const std::exception_ptr e = thrown("e"), f = thrown("f");
  ASSERT_FALSE(Equal(e, f));
  expectUnequalAsTheirValues(std::vector{e}, std::vector{f});
  expectUnequalAsTheirValues(std::list{e}, std::list{f});
  expectUnequalAsTheirValues(std::array{e}, std::array{f});
  expectUnequalAsTheirValues(std::vector<demo::Failed>{{e}}, std::vector<demo::Failed>{{f}});
  // A null pointer against a set one. The element type is spelled out because deduction from
  // nullptr would make a vector of std::nullptr_t.
  expectUnequalAsTheirValues(std::vector<std::exception_ptr>{e}, std::vector<std::exception_ptr>{nullptr});

  // Bits 0001 against 0010: one bit is set on each side, so a count of set bits would not tell
  // them apart.
  expectUnequalAsTheirValues(std::vector{std::bitset<4>(1)}, std::vector{std::bitset<4>(2)});
}

TEST(WholeValues, ReportTheirElementsAsTheValuesAlone) {
  const std::vector<std::error_code> x{codeOf(1)}, y{codeOf(2)};
  // The helper also returns the outcome it compared, so the report can be searched without a
  // second walk.
  const std::string report = ExpectSameWithoutShortcuts(x, y).report;
  EXPECT_THAT(report, ::testing::HasSubstr("- \t"));
  EXPECT_THAT(report, ::testing::HasSubstr("+ \t"));
  // Equal elements count as equal leaves, unequal ones as differences.
  EXPECT_TRUE(Equal(std::vector{codeOf(3), codeOf(4)}, std::vector{codeOf(3), codeOf(4)}));
}

TEST(WholeValues, EmptyRecordsAreEqualEitherWay) {
  // The lengths differ but no element has a field that could. No verdict is asserted here, only
  // that both walks agree on one.
  ExpectSameWithoutShortcuts(std::vector<demo::Empty>(3), std::vector<demo::Empty>(5));
  ExpectSameWithoutShortcuts(std::vector<demo::Empty>(2), std::vector<demo::Empty>(2));
}

// The default of -1 matches no index, so all weights are 1.0. With changedAt 40, row 40 gets the
// weight 0.5 and keeps its Id and Label, so the changed row still resembles its counterpart.
std::vector<demo::Row> rows(int n, int changedAt = -1) {
  std::vector<demo::Row> r;
  for (int i = 0; i < n; ++i) r.push_back({i, "row " + std::to_string(i), i == changedAt ? 0.5 : 1.0});
  return r;
}

TEST(Shortcuts, GiveWhatThePlainWalkGivesOverManyShapes) {
  ExpectSameWithoutShortcuts(rows(100), rows(100));
  ExpectSameWithoutShortcuts(rows(100), rows(100, 40));
  // The first 25 rows are equal and the last five exist on the left only.
  ExpectSameWithoutShortcuts(rows(30), rows(25));
  std::vector<int> longX(300), longY(300);
  for (int i = 0; i < 300; ++i) longX[i] = longY[i] = i;
  // The order matters for where the edits land: -1 is written at index 150, and the insertion at
  // 20 then moves it to 151. The walk meets one added element and, after the shift, one changed
  // element.
  longY[150] = -1;
  longY.insert(longY.begin() + 20, 7);
  ExpectSameWithoutShortcuts(longX, longY);
  // std::vector<bool> packs its bits and hands out proxies, so its elements cannot be reached as
  // plain bool objects in memory.
  ExpectSameWithoutShortcuts(std::vector<bool>(100, true), std::vector<bool>(99, true));
  ExpectSameWithoutShortcuts(std::map<int, std::string>{{1, "a"}, {2, "b"}},
                             std::map<int, std::string>{{1, "a"}, {3, "c"}});
  ExpectSameWithoutShortcuts(std::set<std::string>{"a", "b", "c"}, std::set<std::string>{"a", "c", "d"});
  ExpectSameWithoutShortcuts(std::unordered_set<int>{1, 2, 3}, std::unordered_set<int>{1, 2, 3});
  ExpectSameWithoutShortcuts(std::list<std::string>{"a", "b"}, std::list<std::string>{"a", "x", "b"});
  // The two differ in each field at once: the weight of row 4, the count under "a", and a set
  // optional against an empty one.
  demo::Nested n1{rows(10), {{"a", 1}}, 3}, n2{rows(10, 4), {{"a", 2}}, std::nullopt};
  ExpectSameWithoutShortcuts(n1, n2);
  ExpectSameWithoutShortcuts(std::vector<demo::Nested>{n1, n1, n2}, std::vector<demo::Nested>{n1, n2, n2});
  ExpectSameWithoutShortcuts(std::vector<std::vector<int>>{{1, 2}, {3}}, std::vector<std::vector<int>>{{1, 2}, {4}});
  // NAN is unequal to itself under ==, so a shortcut that compared bytes could give another
  // verdict than an element by element walk.
  ExpectSameWithoutShortcuts(std::vector<double>{1, NAN}, std::vector<double>{1, NAN});

  auto list = [](int n, int changedAt) {
    std::shared_ptr<demo::Link> head;
    // Built from the tail, since a node needs its successor when it is made. The head therefore
    // ends up with V 0. Changing node 30 gives it -30; a changedAt of 0 would change nothing, as
    // -0 is 0.
    for (int i = n - 1; i >= 0; --i) head = std::make_shared<demo::Link>(demo::Link{i == changedAt ? -i : i, head});
    return head;
  };
  // Each call builds its own nodes, so the equality cannot come from both sides sharing a pointer.
  ExpectSameWithoutShortcuts(list(50, -1), list(50, -1));
  ExpectSameWithoutShortcuts(list(50, -1), list(50, 30));
}

// Logs before it decides, so that accepted and rejected pairs both leave an entry. Weights 0.5 and
// 1.0 are too far apart for the 0.25 limit, while 1.0 and 1.1 are near.
bool nearLogged(const double& a, const double& b) {
  CallLog::Log("near " + std::to_string(a) + " " + std::to_string(b));
  return std::abs(a - b) < 0.25;
}

// Cuts "row 12" to "row", which makes all labels built by rows() alike. Shorter texts, the empty
// one included, pass through whole, as substr limits the count to what is there.
std::string labelLogged(const std::string& s) {
  CallLog::Log("label " + s);
  return s.substr(0, 3);
}

TEST(Shortcuts, GiveWhatThePlainWalkGivesWithOptions) {
  const auto x = rows(40), y = rows(40, 12);
  ExpectSameWithoutShortcuts(x, y, Comparer(nearLogged));
  ExpectSameWithoutShortcuts(x, y, Transformer("Label", labelLogged));
  // Weight is the only field in which row 12 differs, so this option removes the whole difference.
  ExpectSameWithoutShortcuts(x, y, velk::opts::IgnoreFields<demo::Row>("Weight"));
  ExpectSameWithoutShortcuts(x, y, velk::opts::IgnoreFields<demo::Row>("Label"), Comparer(nearLogged));
  // The margin of 0.6 covers the gap of 0.5 between the two weights of row 12.
  ExpectSameWithoutShortcuts(x, y, velk::opts::EquateApprox(0, 0.6));
  // Passes unequal pairs to Ignore and leaves equal ones to the usual comparison. The log entry
  // comes first, so pairs that the filter turns down are recorded too.
  ExpectSameWithoutShortcuts(x, y, FilterValues([](const double& a, const double& b) {
                                     CallLog::Log("values " + std::to_string(a) + " " + std::to_string(b));
                                     return a != b;
                                   },
                                                Ignore()));
  // Rows 0, 5, 10 and 15 are dropped on both sides. Rows 18 and 19 stay on the left without a
  // partner, so ignoring elements does not hide the difference in length.
  ExpectSameWithoutShortcuts(rows(20), rows(18),
                             velk::opts::IgnoreSliceElements([](const demo::Row& r) { return r.Id % 5 == 0; }));
  // Sorted, these are 1, 2, 3 and 1, 2, 4, so only the last elements differ.
  ExpectSameWithoutShortcuts(std::vector<int>{3, 1, 2}, std::vector<int>{1, 2, 4},
                             velk::opts::SortSlices([](const int& a, const int& b) { return a < b; }));
  ExpectSameWithoutShortcuts(std::map<std::string, double>{{"a", 1.0}, {"b", 2.0}},
                             std::map<std::string, double>{{"a", 1.1}, {"b", 3.0}}, Comparer(nearLogged));
  demo::Nested n1{x, {{"a", 1}}, 3}, n2{y, {{"a", 2}}, 3};
  ExpectSameWithoutShortcuts(n1, n2, velk::opts::IgnoreTypes<int>());
  // The path text holds field names without a row index, so one filter speaks for the weights of
  // all rows. The counts under "a" still differ.
  ExpectSameWithoutShortcuts(n1, n2, FilterPath([](const Path& p) { return p.String() == "Rows.Weight"; }, Ignore()));
}

TEST(Shortcuts, GiveWhatThePlainWalkGivesOnRandomSequences) {
  constexpr unsigned seed = 11;
  std::mt19937 rng(seed);
  // Gives 0 to n - 1. n must be positive, since the remainder by zero is undefined.
  auto small = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  auto randomRows = [&] {
    std::vector<demo::Row> r(static_cast<std::size_t>(small(14)));
    // Three ids, two labels and three weights allow just 18 different rows, so equal and repeated
    // rows come up often. The braces evaluate the draws from left to right, which keeps the
    // sequence of values fixed for a seed.
    for (demo::Row& row : r) row = {small(3), std::string(1, static_cast<char>('a' + small(2))), 0.5 * small(3)};
    return r;
  };
  const std::vector<std::vector<Option>> options = {
      {},
      {Comparer(nearLogged)},
      {Transformer("Label", labelLogged)},
      {velk::opts::IgnoreFields<demo::Row>("Label")},
      {FilterPath([](const Path& p) {
         CallLog::Log("path " + p.GoString());
         // Is is asked before As, so the step is read as a struct field only once it is known to
         // be one. Weights are multiples of 0.5, so nearLogged accepts only equal ones here.
         return p.Last().Is<StructField>() && p.Last().As<StructField>().Name() == "Weight";
       }, Comparer(nearLogged))},
      {velk::opts::IgnoreSliceElements([](const demo::Row& r) { return r.Id == 2; })},
      {Comparer([](const float& a, const float& b) { return a == b; })},  // reaches nothing
      // A path filter of an option for the elements: asked at the lone
      // elements' paths of the ignore pre-pass too.
      {FilterPath([](const Path& p) {
         CallLog::Log("row path " + p.GoString());
         return p.Last().Is<SliceIndex>() && p.Last().As<SliceIndex>().Key() == 1;
       }, Comparer([](const demo::Row& a, const demo::Row& b) { return a.Id == b.Id; }))},
  };
  for (int round = 0; round < 60; ++round) {
    // About one round in four compares x with a copy of itself; independent draws would seldom
    // give equal sequences. x is declared first because y may be copied from it.
    const std::vector<demo::Row> x = randomRows(), y = small(4) == 0 ? x : randomRows();
    // The callback refers to x and y, so this object must be declared after them and is destroyed
    // before them.
    const internal::fixtures::Round inputs(seed, round, [&] { return internal::fixtures::Inputs("x", x, "y", y); });
    // Taken by reference because the trace below computes the index of the option set from the
    // element's address; a copy would make that subtraction meaningless.
    for (const std::vector<Option>& opts : options) {
      SCOPED_TRACE(::testing::Message() << "options " << &opts - options.data());
      const Option o = Options(opts);
      ExpectSameWithoutShortcuts(x, y, o);
      // The same two sequences in swapped order, so an inner sequence may have its equal at
      // another index.
      ExpectSameWithoutShortcuts(std::vector<std::vector<demo::Row>>{x, y}, std::vector<std::vector<demo::Row>>{y, x}, o);
      std::map<int, demo::Row> mx, my;
      std::multiset<std::string> sx, sy;
      // emplace keeps the first row of a repeated Id, which leaves at most three map entries,
      // while the multiset keeps each repeated label.
      for (const demo::Row& r : x) mx.emplace(r.Id, r), sx.insert(r.Label);
      for (const demo::Row& r : y) my.emplace(r.Id, r), sy.insert(r.Label);
      ExpectSameWithoutShortcuts(mx, my, o);
      ExpectSameWithoutShortcuts(sx, sy, o);
    }
  }
}

TEST(Shortcuts, ThePlainWalkGoesAsDeepAsTheValues) {
  // A list walked node by node, without the loop that takes lists where
  // nobody listens: the stack must hold, and the verdict be the loop's.
  constexpr int depth = 100'000;
  // Two separate lists with equal values, so no node is shared and the walk must go to the end to
  // find them equal.
  std::shared_ptr<demo::Link> hx, hy;
  for (int i = depth - 1; i >= 0; --i) {
    hx = std::make_shared<demo::Link>(demo::Link{i, hx});
    hy = std::make_shared<demo::Link>(demo::Link{i, hy});
  }
  EXPECT_TRUE(WithoutShortcuts([&] { return Equal(hx, hy); }));
  // A raw pointer walks the list without touching the reference counts.
  demo::Link* last = hy.get();
  while (last->Next != nullptr) last = last->Next.get();
  // The change sits in the deepest node, where V was 99,999, so a false verdict proves that the
  // walk got all the way down.
  last->V = -1;
  EXPECT_FALSE(WithoutShortcuts([&] { return Equal(hx, hy); }));
  EXPECT_FALSE(Equal(hx, hy));
  // Released one node at a time: the destructors' recursion would not fit.
  for (auto* head : {&hx, &hy}) {
    while (*head != nullptr) *head = std::move((*head)->Next);
  }
}

}  // namespace
}  // namespace velk
