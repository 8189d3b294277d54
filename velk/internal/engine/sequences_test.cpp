// Sequences other than std::vector: the standard containers, views and
// arrays, and a user's ranges, all compared and reported as a vector of the
// same elements is.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <forward_list>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <valarray>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"

namespace demo {

// Shelf is a user's range: a vector inside, walked by its own iterators,
// that counts how often it is asked for them.
class Shelf {
 public:
  using value_type = int;
  explicit Shelf(std::vector<int> v) : v_(std::move(v)) {}
  // The count goes up here and not in end(), so one pass over the elements that takes both
  // iterators adds one. The method is const, which is why begins has to be mutable.
  std::vector<int>::const_iterator begin() const {
    ++begins;
    return v_.begin();
  }
  std::vector<int>::const_iterator end() const { return v_.end(); }
  mutable int begins = 0;

 private:
  std::vector<int> v_;
};

// Ring is a forward-only range without a size of its own.
class Ring {
 public:
  using value_type = std::string;
  explicit Ring(std::initializer_list<std::string> v) : l_(v) {}
  auto begin() const { return l_.begin(); }
  auto end() const { return l_.end(); }

 private:
  // A std::forward_list has no size(), so the length of a Ring can be found only by walking it.
  std::forward_list<std::string> l_;
};

// The unique_ptr makes Box move-only, and it stays an aggregate, so the tests build nested boxes
// with braces.
struct Box {
  int V = 0;
  std::unique_ptr<Box> Inner;
};
// The empty parentheses say there are no bases. The second list names the fields, so a field added
// to Box has to be added here too.
BOOST_DESCRIBE_STRUCT(Box, (), (V, Inner))

// Sealed can be neither copied nor moved.
struct Sealed {
  // A declared constructor means Sealed is no aggregate; elements have to be built in place from
  // an int.
  explicit Sealed(int v) : V(v) {}
  Sealed(const Sealed&) = delete;
  Sealed& operator=(const Sealed&) = delete;
  int V;
};
BOOST_DESCRIBE_STRUCT(Sealed, (), (V))

struct Family {
  int V = 0;
  // A family can hold a shared_ptr to itself here, which is how the cycle test ties its knot.
  std::list<std::shared_ptr<Family>> Kids;
};
BOOST_DESCRIBE_STRUCT(Family, (), (V, Kids))

}  // namespace demo

namespace velk {
namespace {

using ::testing::HasSubstr;
using internal::fixtures::ExpectInBothDirections;
using internal::fixtures::ReportOf;

// The table is checked through the static types alone, without a value of any of them. The names
// use the element's own name, so long gives int64 and float gives float32, and nested arrays print
// the outer length first.
TEST(Sequences, NamedAsSlicesOfTheirElements) {
  struct Case {
    const reflect::Type* t;
    reflect::Kind kind;
    const char* name;
  } cases[] = {
      {reflect::TypeOf<std::deque<int>>(), reflect::Kind::Slice, "[]int"},
      {reflect::TypeOf<std::list<std::string>>(), reflect::Kind::Slice, "[]string"},
      {reflect::TypeOf<std::forward_list<double>>(), reflect::Kind::Slice, "[]float64"},
      {reflect::TypeOf<std::span<const int>>(), reflect::Kind::Slice, "[]int"},
      {reflect::TypeOf<std::span<int, 3>>(), reflect::Kind::Slice, "[]int"},
      {reflect::TypeOf<std::initializer_list<long>>(), reflect::Kind::Slice, "[]int64"},
      {reflect::TypeOf<std::valarray<float>>(), reflect::Kind::Slice, "[]float32"},
      {reflect::TypeOf<demo::Shelf>(), reflect::Kind::Slice, "[]int"},
      {reflect::TypeOf<demo::Ring>(), reflect::Kind::Slice, "[]string"},
      {reflect::TypeOf<std::string[2]>(), reflect::Kind::Array, "[2]string"},
      {reflect::TypeOf<const char* [2]>(), reflect::Kind::Array, "[2]string"},
      {reflect::TypeOf<int[2][3]>(), reflect::Kind::Array, "[2][3]int"},
      {reflect::TypeOf<std::unique_ptr<int>[2]>(), reflect::Kind::Array, "[2]*int"},
      {reflect::TypeOf<std::deque<std::list<int>>>(), reflect::Kind::Slice, "[][]int"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.t->Kind(), c.kind) << c.name;
    EXPECT_EQ(c.t->String(), c.name);
  }
  // These three keep their elements in one block of memory, and the type's operations have to say
  // so.
  EXPECT_TRUE(reflect::detail::opsOf(reflect::TypeOf<std::span<int>>()).contiguous);
  EXPECT_TRUE(reflect::detail::opsOf(reflect::TypeOf<std::valarray<int>>()).contiguous);
  EXPECT_TRUE(reflect::detail::opsOf(reflect::TypeOf<std::initializer_list<int>>()).contiguous);
  // Containers of one kind print alike and are still different types.
  EXPECT_FALSE(Equal(std::list<int>{1}, std::vector<int>{1}));
}

// Each container reports as the vector of the same elements does.
template <class C>
void expectReportsAsVector(const std::vector<int>& x, const std::vector<int>& y,
                           internal::fixtures::Site where = internal::fixtures::Site()) {
  ::testing::ScopedTrace trace(where.file, where.line, "expectReportsAsVector");
  // C needs a constructor from two iterators. std::valarray and Shelf have none, so
  // ReportLikeVectors builds those itself.
  const C cx(x.begin(), x.end()), cy(y.begin(), y.end());
  for (bool forward : {true, false}) {
    EXPECT_EQ(ReportOf(cx, cy, forward), ReportOf(x, y, forward)) << reflect::TypeOf<C>()->String();
  }
  // The vector's own operator== is the measure here, so Equal is held to something outside the
  // library.
  EXPECT_EQ(Equal(cx, cy), x == y);
}

TEST(Sequences, ReportLikeVectors) {
  // The short pair has one edit of each sort: 5 becomes 50, 8 is gone and 11 is added at the end.
  std::vector<int> shortX = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, shortY = {1, 2, 3, 4, 50, 6, 7, 9, 10, 11};
  std::vector<int> longX, longY;
  for (int i = 0; i < 300; ++i) longX.push_back(i);
  longY = longX;
  // Index 100 becomes -1, then the element 200 is erased, so longY has 299 elements and the two
  // changes lie far apart, with long equal runs around them.
  longY[100] = -1;
  longY.erase(longY.begin() + 200);
  // The pairs hold copies of the vectors, which live until the loop ends, so the spans made from x
  // and y stay valid. The last pair is equal and covers the case without a difference.
  for (const auto& [x, y] : {std::pair{shortX, shortY}, std::pair{longX, longY}, std::pair{longX, longX}}) {
    expectReportsAsVector<std::deque<int>>(x, y);
    expectReportsAsVector<std::list<int>>(x, y);
    expectReportsAsVector<std::forward_list<int>>(x, y);
    std::span<const int> sx(x), sy(y);
    EXPECT_EQ(ReportOf(sx, sy, true), ReportOf(x, y, true));
    std::valarray<int> vx(x.data(), x.size()), vy(y.data(), y.size());
    EXPECT_EQ(ReportOf(vx, vy, true), ReportOf(x, y, true));
    EXPECT_EQ(ReportOf(demo::Shelf(x), demo::Shelf(y), true), ReportOf(x, y, true));
  }
  std::initializer_list<int> ix = {1, 2}, iy = {1, 3};
  ExpectInBothDirections(ix, iy, "  []int{\n  \t1,\n- \t2,\n+ \t3,\n  }\n");
  ExpectInBothDirections(demo::Ring{"a", "b"}, demo::Ring{"a"}, "  []string{\n  \t\"a\",\n- \t\"b\",\n  }\n");
}

TEST(Sequences, BracedListsAsOperands) {
  // Next to a container, a braced list is a container of that type.
  const std::vector<int> v = {1, 2, 3};
  EXPECT_TRUE(Equal(v, {1, 2, 3}));
  EXPECT_TRUE(Equal({1, 2, 3}, v));
  // The lambda ends the life of the flavour object right after its one Diff, so it does not reach
  // the checks below.
  EXPECT_EQ(ReportOf(v, std::vector<int>{1, 2, 4}, true), [&] {
    internal::variation::ScopedSpacingFlavour ordinary(true);
    return Diff(v, {1, 2, 4});
  }());
  // The braced list becomes a set first, so its order does not matter.
  EXPECT_TRUE(Equal(std::set<int>{1, 2}, {2, 1}));
  EXPECT_TRUE(Equal(std::map<std::string, int>{{"a", 1}}, {{"a", 1}}));
  EXPECT_FALSE(Equal(std::map<std::string, int>{{"a", 1}}, {{"a", 2}}));
  // Two lists are two sequences of their elements.
  EXPECT_TRUE(Equal({1, 2}, {1, 2}));
  // This one lasts to the end of the test, for the exact text expected from Diff.
  internal::variation::ScopedSpacingFlavour ordinary(true);
  EXPECT_EQ(Diff({1, 2}, {1, 3}), "  []int{\n  \t1,\n- \t2,\n+ \t3,\n  }\n");
}

TEST(Sequences, ArraysOfAnyElementType) {
  std::string sx[2] = {"a", "b"}, sy[2] = {"a", "c"};
  ExpectInBothDirections(sx, sy, "  [2]string{\n  \t\"a\",\n- \t\"b\",\n+ \t\"c\",\n  }\n");
  // Only the last element differs, so the equal first row is expected on one line while the second
  // is opened up to show 4 against 5.
  int mx[2][2] = {{1, 2}, {3, 4}}, my[2][2] = {{1, 2}, {3, 5}};
  ExpectInBothDirections(mx, my, "  [2][2]int{\n  \t{1, 2},\n  \t{\n  \t\t3,\n- \t\t4,\n+ \t\t5,\n  \t},\n  }\n");
  // The two pointers are never the same address; the difference reported is that of the ints they
  // point to.
  std::unique_ptr<int> px[1] = {std::make_unique<int>(1)}, py[1] = {std::make_unique<int>(2)};
  ExpectInBothDirections(px, py, "  [1]*int{\n- \t&1,\n+ \t&2,\n  }\n");
  EXPECT_TRUE(Equal(mx, mx));
}

TEST(Sequences, RangesAreWalkedOncePerComparison) {
  // How often a range is asked for its elements does not grow with their
  // number: no element is reached by walking from the first again.
  auto begins = [](int n, bool equal) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = i;
    demo::Shelf x(v);
    // x already has its own copy of v, so the change reaches y alone: for n = 100, element 50
    // becomes -1.
    if (!equal) v[static_cast<std::size_t>(n / 2)] = -1;
    demo::Shelf y(v);
    const std::string d = ReportOf(x, y, true);
    EXPECT_EQ(d.empty(), equal);
    if (!equal) {
      EXPECT_THAT(d, HasSubstr("- \t" + std::to_string(n / 2) + ",\n+ \t-1,\n"));
    }
    EXPECT_EQ(Equal(x, y), equal);
    return x.begins + y.begins;
  };
  // The equal and the unequal case are each compared with themselves at another length, since they
  // may take a different number of passes. No fixed number is demanded, just the same one for 100
  // and 10000 elements.
  EXPECT_EQ(begins(100, true), begins(10000, true));
  EXPECT_EQ(begins(100, false), begins(10000, false));
}

TEST(Sequences, ByteContainersOutsideOneBlock) {
  // Only bytes in one block of memory read as text; others are elements.
  std::string text(100, 'a');
  std::string other = text;
  other[50] = 'b';
  std::deque<unsigned char> dx(text.begin(), text.end()), dy(other.begin(), other.end());
  // The letter a is 0x61, so two of them side by side show equal neighbours printed as numbers and
  // not as text.
  EXPECT_THAT(Diff(dx, dy), HasSubstr("0x61, 0x61"));
  std::list<char> lx(text.begin(), text.end()), ly(other.begin(), other.end());
  EXPECT_THAT(Diff(lx, ly), HasSubstr("0x62"));
  // The parentheses matter: braces would make two elements, 3 and 0x20, instead of three spaces.
  std::deque<unsigned char> spaces(3, ' ');
  EXPECT_EQ(ReportOf(spaces, std::deque<unsigned char>{}, true), "  []uint8{\n- \t0x20,\n- \t0x20,\n- \t0x20,\n  }\n");
}

TEST(Sequences, MoveOnlyAndNonCopyableElements) {
  std::vector<std::unique_ptr<demo::Box>> vx, vy;
  // Both outer boxes have V 1; the difference, 2 against 3, lies in the inner box, behind two
  // pointers.
  vx.push_back(std::make_unique<demo::Box>(demo::Box{1, std::make_unique<demo::Box>(demo::Box{2, nullptr})}));
  vy.push_back(std::make_unique<demo::Box>(demo::Box{1, std::make_unique<demo::Box>(demo::Box{3, nullptr})}));
  ExpectInBothDirections(vx, vy,
                         "  []*demo.Box{\n"
                         "  \t&{\n"
                         "  \t\tV: 1,\n"
                         "  \t\tInner: &demo.Box{\n"
                         "- \t\t\tV:     2,\n"
                         "+ \t\t\tV:     3,\n"
                         "  \t\t\tInner: nil,\n"
                         "  \t\t},\n"
                         "  \t},\n"
                         "  }\n");
  std::map<int, std::unique_ptr<int>> mx, my;
  mx[1] = std::make_unique<int>(1);
  my[1] = std::make_unique<int>(1);
  EXPECT_TRUE(Equal(mx, my));
  // An optional is reported like a pointer, so one around a unique_ptr prints with two ampersands.
  std::optional<std::unique_ptr<int>> ox(std::make_unique<int>(4)), oy(std::make_unique<int>(5));
  ExpectInBothDirections(ox, oy, "  &&int(\n- \t4,\n+ \t5,\n  )\n");
  std::list<demo::Box> lx, ly;
  lx.emplace_back(demo::Box{7, nullptr});
  // V is 7 on both sides, so what differs is a null Inner against one that points to a default
  // Box.
  ly.emplace_back(demo::Box{7, std::make_unique<demo::Box>()});
  EXPECT_FALSE(Equal(lx, ly));
  // A deque can grow by emplace_back without moving its elements; a std::vector would not compile
  // with Sealed here.
  std::deque<demo::Sealed> sx, sy;
  sx.emplace_back(1);
  sy.emplace_back(2);
  ExpectInBothDirections(sx, sy, "  []demo.Sealed{\n- \t{V: 1},\n+ \t{V: 2},\n  }\n");
  std::optional<demo::Sealed> os1(std::in_place, 1), os2(std::in_place, 1);
  EXPECT_TRUE(Equal(os1, os2));
  // Here the operands themselves cannot be copied, so this compiles only while Equal takes them by
  // reference.
  const demo::Sealed a(1), b(2);
  EXPECT_FALSE(Equal(a, b));
}

TEST(Sequences, CyclesThroughSharedPointersInLists) {
  auto x = std::make_shared<demo::Family>(demo::Family{1, {}});
  auto y = std::make_shared<demo::Family>(demo::Family{1, {}});
  // Each family becomes its own child, so a walk that did not notice the cycle would never end.
  // The two cycles have the same shape and values, hence equal.
  x->Kids.push_back(x);
  y->Kids.push_back(y);
  EXPECT_TRUE(Equal(x, y));
  // Cycles deserve this check because the search must not keep a verdict that met one, so here a
  // shortcut could part from the plain walk.
  internal::fixtures::ExpectSameWithoutShortcuts(x, y);
  // Now V differs at every turn of the cycle, and the report has to name the reference instead of
  // printing the family again without end.
  y->V = 2;
  EXPECT_THAT(Diff(x, y), HasSubstr("⟪ref#0⟫"));
  internal::fixtures::ExpectSameWithoutShortcuts(x, y);
  // Break the cycles, or the families never go.
  x->Kids.clear();
  y->Kids.clear();
}

}  // namespace
}  // namespace velk
