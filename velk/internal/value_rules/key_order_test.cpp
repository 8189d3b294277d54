/*
 * Checks the order of map keys, through isLess for pairs and SortKeys for lists. Many list cases
 * go through sortAll, which wraps plain values in reflect handles, sorts those and converts the
 * survivors back, so one expectation covers both the order and the dropped duplicates. Several
 * pair cases ask in both directions, because two false answers are what make keys tie and
 * collapse. Kinds without an order and operands of different types are expected to throw Failure.
 */
#include "velk/internal/value_rules/key_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "velk/failure.h"
#include "velk/reflect/type_of.h"

namespace sorttest {

struct Key {
  int A = 0;
  std::string B;
};
BOOST_DESCRIBE_STRUCT(Key, (), (A, B))

class Hidden {
 public:
  explicit Hidden(int n) : n_(n) {}
  int n() const { return n_; }

 private:
  int n_;
  BOOST_DESCRIBE_CLASS(Hidden, (), (), (), (n_))
};

}  // namespace sorttest

// Two enums that print alike ("x.E") and differ only by package path.
namespace a::x {
enum E : int { One = 1 };
}
namespace b::x {
enum E : int { One = 1 };
}

namespace velk::internal::value_rules {
namespace {

using reflect::Value;
using reflect::ValueOf;
using testing::ElementsAre;

// sortAll sorts handles to the elements of `xs` and returns the kept ones.
template <class T>
std::vector<T> sortAll(std::initializer_list<T> xs) {
  std::vector<Value> keys;
  for (const T& x : xs) keys.push_back(ValueOf(x));
  SortKeys(keys);
  std::vector<T> out;
  for (const Value& k : keys) out.push_back(k.As<T>());
  return out;
}

TEST(SortKeys, SortsAndDeduplicates) {
  EXPECT_THAT(sortAll<int>({3, 1, 3, 2}), ElementsAre(1, 2, 3));
  EXPECT_THAT(sortAll<long>({-5, 7, -5, 0}), ElementsAre(-5, 0, 7));
  // ~0UL has to come last: compared as a signed number it would be -1 and sort before 0.
  EXPECT_THAT(sortAll<unsigned long>({~0UL, 1, 0}), ElementsAre(0UL, 1UL, ~0UL));
  EXPECT_THAT(sortAll<bool>({true, false, true}), ElementsAre(false, true));
  EXPECT_THAT(sortAll<std::string>({"b", "ab", "", "a", "b"}), ElementsAre("", "a", "ab", "b"));
  EXPECT_THAT(sortAll<std::string>({"\xff", "z", "\x01"}), ElementsAre("\x01", "z", "\xff"));  // bytes, unsigned
  // An empty list returns before SortKeys reads its front element.
  EXPECT_TRUE(sortAll<int>({}).empty());
}

TEST(SortKeys, FloatsNaNFirstAndZerosCollapse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<double> got = sortAll<double>({1.0, nan, -0.0, -1.0, 0.0, nan});
  ASSERT_EQ(got.size(), 4u);
  EXPECT_TRUE(std::isnan(got[0]));  // the two NaNs are one key
  EXPECT_EQ(got[1], -1.0);
  EXPECT_EQ(got[2], 0.0);
  // -0.0 stands before 0.0 in the input, the stable sort keeps tied keys in that order, and the
  // later one is dropped.
  EXPECT_TRUE(std::signbit(got[2]));  // the first of -0 and +0 stays
  EXPECT_EQ(got[3], 1.0);

  std::vector<float> f = sortAll<float>({0.0f, -0.0f, std::numeric_limits<float>::quiet_NaN()});
  ASSERT_EQ(f.size(), 2u);
  EXPECT_TRUE(std::isnan(f[0]));
  // Here +0 came first in the input, so it is the zero that stays.
  EXPECT_FALSE(std::signbit(f[1]));
}

TEST(IsLess, Complex) {
  using C = std::complex<double>;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    // Printed on failure to point at the table row, since all rows share one EXPECT_EQ.
    int line;
    C x, y;
    bool want;
  };
  const Case cases[] = {
      {__LINE__, C(1, 5), C(2, 0), true},    // real parts decide
      {__LINE__, C(2, 0), C(1, 5), false},
      {__LINE__, C(1, 1), C(1, 2), true},    // equal real parts: imaginary ones
      {__LINE__, C(1, 2), C(1, 1), false},
      {__LINE__, C(nan, 1), C(nan, 2), true},  // NaN real parts tie
      {__LINE__, C(nan, 9), C(0, 0), true},    // NaN sorts first
      {__LINE__, C(0, nan), C(0, 0), true},
      {__LINE__, C(-0.0, 0), C(0, 0), false},
      {__LINE__, C(0, 0), C(-0.0, 0), false},
  };
  for (const Case& c : cases) EXPECT_EQ(isLess(ValueOf(c.x), ValueOf(c.y)), c.want) << "line " << c.line;
}

TEST(SortKeys, StructsAndArraysPartByPart) {
  // A decides first and B only when A ties: {0, "z"} leads although its text is the greatest. The
  // second {1, "b"} is dropped, leaving three keys.
  std::vector<sorttest::Key> keys = sortAll<sorttest::Key>({{1, "b"}, {0, "z"}, {1, "a"}, {1, "b"}});
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].A, 0);
  EXPECT_EQ(keys[1].B, "a");
  EXPECT_EQ(keys[2].B, "b");

  using A = std::array<int, 2>;
  EXPECT_THAT(sortAll<A>({A{1, 2}, A{1, 1}, A{0, 9}, A{1, 1}}), ElementsAre(A{0, 9}, A{1, 1}, A{1, 2}));

  // Private fields are read-only, and read all the same.
  std::vector<Value> hidden;
  sorttest::Hidden h3(3), h1(1);
  hidden = {ValueOf(h3), ValueOf(h1)};
  // The list 3, 1 is two ascending runs of one key each, so this goes through the merge in
  // SortKeys, not the full sort.
  SortKeys(hidden);
  EXPECT_EQ(hidden[0].As<sorttest::Hidden>().n(), 1);
  EXPECT_TRUE(isLess(ValueOf(h1).Field(0), ValueOf(h3).Field(0)));
  EXPECT_TRUE(ValueOf(h1).Field(0).IsReadOnly());
}

TEST(SortKeys, PointersByAddress) {
  int xs[3] = {};
  // The addresses come out of array order and &xs[0] twice, so the result shows both sorting and
  // removal by address; the pointed-to ints are all 0 and could not tell them apart.
  std::vector<int*> got = sortAll<int*>({&xs[2], &xs[0], nullptr, &xs[1], &xs[0]});
  EXPECT_THAT(got, ElementsAre(nullptr, &xs[0], &xs[1], &xs[2]));
  std::vector<void*> raw = sortAll<void*>({&xs[1], &xs[0]});
  EXPECT_THAT(raw, ElementsAre(&xs[0], &xs[1]));
}

TEST(SortKeys, InterfacesByHeldValueThenKindThenTypeName) {
  using V = std::variant<std::monostate, int, std::string, a::x::E, b::x::E, long>;
  // Nine values give seven keys: the two empty variants tie, and so do the two "s" strings. 3 and
  // 3L both stay, because their held types differ and the numbers are then not compared.
  std::vector<V> got = sortAll<V>({
      V(std::string("s")), V(b::x::One), V(5), V(), V(a::x::One), V(3L), V(3), V(std::string("s")), V(),
  });
  // nil first; int (kind int, "int" before "x.E"); the two x.E by package
  // path; then int64; then string.
  EXPECT_THAT(got, ElementsAre(V(), V(3), V(5), V(a::x::One), V(b::x::One), V(3L), V(std::string("s"))));
}

TEST(IsLess, HolderThatHoldsItselfEnds) {
  reflect::Any p, q;
  p = ValueOf(p);
  q = ValueOf(q);
  // On both sides the held value has the type and address of its holder, so less answers false at
  // once where following the chain would loop forever. With false in both directions the two count
  // as equal keys.
  EXPECT_FALSE(isLess(ValueOf(p), ValueOf(q)));
  EXPECT_FALSE(isLess(ValueOf(q), ValueOf(p)));
}

TEST(IsLess, SequencesAndOptionalsOrderByContent) {
  std::vector<int> a{1, 2}, b{1, 3}, prefix{1};
  EXPECT_TRUE(isLess(ValueOf(a), ValueOf(b)));
  EXPECT_FALSE(isLess(ValueOf(b), ValueOf(a)));
  // No element differs within the common length, so the lengths decide: 1 < 2.
  EXPECT_TRUE(isLess(ValueOf(prefix), ValueOf(a)));
  EXPECT_FALSE(isLess(ValueOf(a), ValueOf(std::vector<int>{1, 2})));
  std::optional<int> none, one = 1, two = 2, otherOne = 1;
  EXPECT_TRUE(isLess(ValueOf(none), ValueOf(one)));
  EXPECT_TRUE(isLess(ValueOf(one), ValueOf(two)));
  // one and otherOne are separate objects that both hold 1. Ordered by address, one of these two
  // directions would be true.
  EXPECT_FALSE(isLess(ValueOf(one), ValueOf(otherOne)));
  EXPECT_FALSE(isLess(ValueOf(otherOne), ValueOf(one)));
}

TEST(IsLess, KindsWithoutOrderAbort) {
  std::map<int, int> s1, s2;
  std::map<int, int> m1, m2;
  std::function<void()> f1, f2;
  // The operand is the key's type descriptor, which %T names by the
  // descriptors' own type, whatever the kind.
  const auto notComparable = testing::ThrowsMessage<Failure>(testing::StrEq("*reflect.Type is not comparable"));
  EXPECT_THAT([&] { isLess(ValueOf(s1), ValueOf(s2)); }, notComparable);
  EXPECT_THAT([&] { isLess(ValueOf(m1), ValueOf(m2)); }, notComparable);
  EXPECT_THAT([&] { isLess(ValueOf(f1), ValueOf(f2)); }, notComparable);
  // Two keys are needed to reach the failure: a single key passes the type check and is never
  // compared.
  std::vector<Value> keys = {ValueOf(s1), ValueOf(s2)};
  EXPECT_THAT([&] { SortKeys(keys); }, notComparable);

  // A slice inside an array is reached only when the parts before it tie.
  using Pair = std::variant<std::monostate, std::map<int, int>>;
  // Both variants hold the same map type, so the comparison goes from array to variant to map and
  // fails there, whatever the maps contain. Held types that differed would have been ordered by
  // kind or name first.
  std::array<Pair, 1> p1{Pair(std::map<int, int>{{1, 1}})}, p2{Pair(std::map<int, int>{{2, 2}})};
  EXPECT_THAT([&] { isLess(ValueOf(p1), ValueOf(p2)); }, notComparable);

  int i = 0;
  long l = 0;
  // Both operands are 0, but int and long are different types, so the type check fails before any
  // values are compared.
  EXPECT_THAT([&] { isLess(ValueOf(i), ValueOf(l)); },
              testing::ThrowsMessage<Failure>(testing::StrEq("assertion failure")));
}

}  // namespace
}  // namespace velk::internal::value_rules
