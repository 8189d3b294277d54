/*
 * Tests the texts of paths and steps, indexing beyond a path's ends, and the values a struct field
 * step hands out. Most tests chain calls on a small builder that makes step records by hand, so no
 * comparison has to run to get a path. Others fill in a single record and wrap it as a step.
 * Either way the record has to outlive the step, which points to it.
 */
#include "velk/path.h"

#include <fmt/core.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "velk/internal/options/options.h"
#include "velk/reflect/type_of.h"
#include "velk/fmt.h"
#include "velk/internal/engine/value_format.h"
#include "velk/velk.h"

namespace p {

struct P {
  int A = 0;
};
BOOST_DESCRIBE_STRUCT(P, (), (A))

struct S {
  int L = 0;
};
BOOST_DESCRIBE_STRUCT(S, (), (L))

class Hidden {
 public:
  Hidden(int a, int b) : a_(a), b_(b) {}

 private:
  int a_;
  int b_;
  // The last list names the private members, and the macro stands inside the class because only
  // there may it refer to them. Their order gives the field indexes: a_ is 0 and b_ is 1.
  BOOST_DESCRIBE_CLASS(Hidden, (), (), (), (a_, b_))
};

// Serves as the function of a named transformer; the tests here look only at the transformer's
// name in the path text and never run a comparison with it.
int keep(const int& v) { return v; }

}  // namespace p

namespace velk {
namespace {

using internal::vocabulary::indirect;
using internal::vocabulary::mapIndex;
using internal::vocabulary::pathStep;
using internal::vocabulary::sliceIndex;
using internal::vocabulary::structField;
using internal::vocabulary::transform;
using internal::vocabulary::typeAssertion;

// steps builds a path from step records that live as long as it does.
class steps {
 public:
  explicit steps(const reflect::Type* rootType) {
    root_.typ = rootType;
    path.push(internal::vocabulary::stepOf(&root_));
  }

  steps& field(std::string_view name) {
    auto& r = add<structField>();
    r.name = name;
    return *this;
  }
  steps& index(std::int64_t x, std::int64_t y) {
    auto& r = add<sliceIndex>();
    r.xkey = x;
    r.ykey = y;
    return *this;
  }
  steps& key(const std::string& k) {
    // The string is stored before a value is made from it, so that the value is taken from the
    // builder's own copy and not from the caller's argument, which may be a temporary.
    keys_.push_back(k);
    add<mapIndex>().key = reflect::ValueOf(keys_.back());
    return *this;
  }
  steps& deref() {
    add<indirect>();
    return *this;
  }
  steps& assertion(const reflect::Type* t) {
    add<typeAssertion>().typ = t;
    return *this;
  }
  steps& transformed(const internal::engine::transformer& t) {
    add<transform>().trans = &t;
    return *this;
  }

  internal::vocabulary::walkPath path;

 private:
  template <class R>
  R& add() {
    auto rec = std::make_shared<R>();  // deleted as an R
    R& r = *rec;
    // Moving the pointer leaves the record where it is, so r and the step made from its address
    // stay good even when the vector grows.
    records_.push_back(std::move(rec));
    path.push(internal::vocabulary::stepOf(&r));
    return r;
  }
  pathStep root_;
  std::vector<std::shared_ptr<pathStep>> records_;
  // A deque, because push_back on it leaves references to earlier strings valid, which a vector
  // would not do when it grows.
  std::deque<std::string> keys_;
};

TEST(Path, IndexOutsideGivesTheEmptyRootStep) {
  Path empty;
  steps five(reflect::TypeOf<int>());
  five.field("A").field("B").field("C").field("D");
  ASSERT_EQ(five.path.Len(), 5u);
  // With five steps the valid indexes run from -5 to 4, so 5 and -6 are the nearest ones outside;
  // an empty path has none at all.
  for (PathStep s : {empty.Index(-1), empty.Last(), five.path.Index(5), five.path.Index(-6)}) {
    EXPECT_EQ(s.Type(), nullptr);
    EXPECT_EQ(s.String(), "<nil>");
    EXPECT_FALSE(s.Values().first.IsValid());
    EXPECT_FALSE(s.Values().second.IsValid());
  }
  EXPECT_EQ(five.path.Index(-1).String(), ".D");
  EXPECT_EQ(five.path.Index(0).String(), "{int}");
  EXPECT_EQ(five.path.Index(-5).String(), "{int}");
}

TEST(PathStep, RootTexts) {
  EXPECT_EQ(steps(reflect::TypeOf<p::P>()).path.Last().String(), "{p.P}");
  EXPECT_EQ(steps(reflect::TypeOf<std::map<std::string, int>>()).path.Last().String(), "{map[string]int}");
  // The empty interface's text form has braces.
  EXPECT_EQ(steps(reflect::TypeOf<reflect::Any>()).path.Last().String(), "root");
  EXPECT_EQ(steps(nullptr).path.Last().String(), "<nil>");
}

TEST(PathStep, SliceIndexTextsAndKeys) {
  struct {
    std::int64_t x, y;
    const char* text;
    // Key gives an index only when both sides agree, and -1 otherwise; SplitKeys still returns the
    // two sides as they were set.
    std::int64_t key;
  } cases[] = {
      {3, 3, "[3]", 3},
      {3, -1, "[3->?]", -1},
      {-1, 4, "[?->4]", -1},
      {3, 4, "[3->4]", -1},
  };
  for (const auto& c : cases) {
    sliceIndex r;
    r.xkey = c.x;
    r.ykey = c.y;
    SliceIndex s = internal::vocabulary::stepOf(&r).As<SliceIndex>();
    EXPECT_EQ(s.String(), c.text);
    EXPECT_EQ(s.Key(), c.key) << c.text;
    EXPECT_EQ(s.SplitKeys(), std::make_pair(c.x, c.y)) << c.text;
  }
}

TEST(PathStep, MapKeyTexts) {
  mapIndex r;
  std::string k = "k";
  r.key = reflect::ValueOf(k);
  EXPECT_EQ(internal::vocabulary::stepOf(&r).String(), "[\"k\"]");
  // A key that holds itself is cut off, as deep literals are.
  reflect::Any self;
  self = reflect::ValueOf(self);
  r.key = reflect::ValueOf(self);
  EXPECT_EQ(internal::vocabulary::stepOf(&r).String(), "[...]");
}

TEST(Path, StringJoinsFieldNamesOnly) {
  steps s(reflect::TypeOf<p::P>());
  EXPECT_EQ(s.path.String(), "");
  s.field("A");
  EXPECT_EQ(s.path.String(), "A");
  // The index, the dereference and the map key leave no trace in the short form. In the long form
  // the dereference vanishes too, because a field follows it.
  s.index(1, 1).deref().field("B").key("k");
  EXPECT_EQ(s.path.String(), "A.B");
  EXPECT_EQ(fmt::format("{}|{:#}", s.path, s.path), "A.B|{p.P}.A[1].B[\"k\"]");
}

TEST(Path, GoString) {
  Option t = Transformer("T", &p::keep);
  // The reference points into the option that t shares, so t has to stay alive while the paths use
  // trans. The unchecked cast relies on the option being a transformer.
  const auto& trans = static_cast<const internal::engine::transformer&>(*internal::engine::optionOf(t));
  const reflect::Type* any = reflect::TypeOf<reflect::Any>();

  steps first(reflect::TypeOf<p::P*>());
  // The first dereference is absorbed by field A; the last has no step after it, so it becomes a
  // bare star in front of everything.
  first.deref().field("A").key("k").deref();
  EXPECT_EQ(first.path.GoString(), "*{*p.P}.A[\"k\"]");

  steps second(any);
  // The dereference before L is absorbed, while the one before index 2 wraps all the text so far
  // in parentheses, so that the index applies to the dereferenced value.
  second.field("M").key("key").assertion(reflect::TypeOf<p::S*>()).deref().field("L").deref().index(2, 2).index(3, 3)
      .field("F");
  EXPECT_EQ(second.path.GoString(), "(*root.M[\"key\"].(*p.S).L)[2][3].F");

  steps third(any);
  third.transformed(trans).index(1, 1);
  EXPECT_EQ(third.path.GoString(), "T(root)[1]");
  EXPECT_EQ(third.path.Index(1).String(), "T()");

  // Dereferences in a row are gathered; at the end they have no parentheses.
  steps twoAtTheEnd(any);
  twoAtTheEnd.field("A").deref().deref();
  EXPECT_EQ(twoAtTheEnd.path.GoString(), "**root.A");
  steps twoBeforeAnElement(any);
  twoBeforeAnElement.deref().deref().index(0, 0);
  EXPECT_EQ(twoBeforeAnElement.path.GoString(), "(**root)[0]");
  steps nested(any);
  // The wrappers open in reverse order as T(, (* and T(, then each closes in turn after root,
  // before .A is added.
  nested.transformed(trans).deref().transformed(trans).field("A");
  EXPECT_EQ(nested.path.GoString(), "T((*T(root))).A");
}

TEST(StructField, ForcedUnexportedFieldIsReadFromTheParents) {
  p::Hidden x(1, 2), y(3, 4), other(9, 9);
  const reflect::Type* t = reflect::TypeOf<p::Hidden>();
  reflect::Value vx = reflect::ValueOf(x), vy = reflect::ValueOf(y);
  structField r;
  r.typ = t->Field(1).Type;
  r.name = t->Field(1).Name;
  r.idx = 1;
  r.field = &t->Field(1);
  // The values stored in the step are not the ones a forced read gives.
  r.vx = reflect::ValueOf(other).Field(0);
  // Both stored values come from other and hold 9, so the 2 and 4 expected below can only have
  // been read from the parents x and y.
  r.vy = reflect::ValueOf(other).Field(0);
  r.unexported = true;
  r.pvx = vx.Addressable();
  r.pvy = vy.Addressable();

  auto [sx, sy] = internal::vocabulary::stepOf(&r).Values();
  // Comparing addresses shows that the step returns the stored field itself, not merely one with
  // an equal number.
  EXPECT_EQ(sx.UnsafeAddr(), r.vx.UnsafeAddr()) << "without forced access the stored values";
  EXPECT_TRUE(sx.IsReadOnly());

  r.mayForce = true;
  for (bool paddr : {false, true}) {
    // paddr decides whether the forced values are addressable; in both cases they read the same
    // numbers and are no longer read-only.
    r.paddr = paddr;
    auto [fx, fy] = internal::vocabulary::stepOf(&r).Values();
    EXPECT_EQ(fx.Int(), 2);
    EXPECT_EQ(fy.Int(), 4);
    EXPECT_EQ(fx.Type(), r.typ);
    EXPECT_FALSE(fx.IsReadOnly());
    EXPECT_FALSE(fy.IsReadOnly());
    EXPECT_EQ(fx.CanAddr(), paddr);
    EXPECT_EQ(fy.CanAddr(), paddr);
  }
  StructField sf = internal::vocabulary::stepOf(&r).As<StructField>();
  EXPECT_EQ(sf.Name(), "b_");
  EXPECT_EQ(sf.Index(), 1);
  EXPECT_EQ(sf.String(), ".b_");
}

}  // namespace
}  // namespace velk
