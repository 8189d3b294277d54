/*
 * Drives valueNode by hand in place of the engine: each test fills step records, pushes them from
 * a root, reports on leaves, pops back up and then reads the links and counts left in the tree.
 * The cases cover record children, single-child chains, the tally of each kind of result, calls
 * out of order, and a chain deep enough to exhaust the stack if it were dropped recursively. The
 * trees here are built without a pool, so their nodes and records live on the heap.
 */
#include "velk/internal/report/value_node.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "velk/options.h"
#include "velk/path.h"
#include "velk/reflect/type_of.h"

namespace demo {

struct Pair {
  int A = 0;
  int B = 0;
};
// Boost.Describe lists the members here, with the empty parentheses standing for no base classes.
// A new field has to be added to the list as well.
BOOST_DESCRIBE_STRUCT(Pair, (), (A, B))

}  // namespace demo

namespace velk::internal::report {
namespace {

using reflect::TypeOf;
using reflect::Value;
using reflect::ValueOf;
using testing::StrEq;
using testing::ThrowsMessage;

// set rewrites a step record for the next node, as the engine does, and
// hands out the step.
template <class Rec>
PathStep set(Rec& rec, const reflect::Type* t, Value x = {}, Value y = {}) {
  // The same record is overwritten for each step, so a node has to take its type and values out of
  // the step while it is being pushed. Left at their defaults, x and y are invalid values, which
  // stand for a side that is missing.
  rec.typ = t;
  rec.vx = x;
  rec.vy = y;
  return vocabulary::stepOf(&rec);
}

// negate stands for a transformer: a transform step tells its name and its
// function.
class negateInfo final : public vocabulary::transformInfo {
 public:
  negateInfo() : transformInfo("Neg") {}
  // The value is built from the address of fn_, so it is of use only as long as this object lives;
  // the constant negate below lasts for the whole run.
  reflect::Value fnc() const override { return reflect::Value(TypeOf<int (*)(int)>(), &fn_); }
  Option handle() const override { return Option(); }

 private:
  int (*fn_)(int) = [](int x) { return -x; };
};
const negateInfo negate;

TEST(ValueNode, StructFieldsBecomeRecordsKeyedByName) {
  const demo::Pair px{1, 2}, py{1, 3};
  vocabulary::pathStep rootRec;
  vocabulary::structField f;
  auto root = valueNode::pushRootStep(set(rootRec, TypeOf<demo::Pair>(), ValueOf(px), ValueOf(py)));

  std::string name = "A";
  // f.name refers to the buffer of name, which the test changes later to show that the record keys
  // do not depend on it.
  f.name = name;
  valueNode* a = root->PushStep(set(f, TypeOf<int>(), ValueOf(px.A), ValueOf(py.A)));
  a->Report(Result{ReportEqual});
  EXPECT_EQ(a->PopStep(), root.get());

  // The engine rewrites the record and the text its name points at.
  name = "B";
  f.name = name;
  valueNode* b = root->PushStep(set(f, TypeOf<int>(), ValueOf(px.B), ValueOf(py.B)));
  b->Report(Result{ReportUnequal});
  EXPECT_EQ(b->PopStep(), root.get());
  // Changed once more after both pushes, so a key still pointing into this buffer could not read
  // "A" or "B" below.
  name = "overwritten";

  EXPECT_EQ(root->PopStep(), nullptr);
  EXPECT_EQ(root->NumSame, 1);
  EXPECT_EQ(root->NumDiff, 1);
  // Each pop adds the child itself plus its descendants: two leaves give 0 + 1 and 0 + 1, while
  // MaxDepth takes the maximum and stays 1.
  EXPECT_EQ(root->NumChildren, 2);
  EXPECT_EQ(root->MaxDepth, 1);
  EXPECT_FALSE(root->Value);
  ASSERT_EQ(root->Records.size(), 2u);
  EXPECT_EQ(root->Records[0].Key.Type(), TypeOf<std::string>());
  EXPECT_EQ(root->Records[0].Key.Str(), "A");
  EXPECT_EQ(root->Records[1].Key.Str(), "B");
  EXPECT_EQ(root->Records[1].Value.get(), b);
  EXPECT_EQ(b->parent, root.get());
  EXPECT_EQ(b->ValueX.Int(), 2);
  EXPECT_EQ(b->ValueY.Int(), 3);
  EXPECT_EQ(b->MaxDepth, 0);
}

TEST(ValueNode, ElementsAndEntriesBecomeRecords) {
  const std::vector<int> x{1}, y{2};
  const std::string key = "k";
  vocabulary::pathStep rootRec;
  vocabulary::sliceIndex elem;
  vocabulary::mapIndex entry;
  auto root = valueNode::pushRootStep(set(rootRec, TypeOf<std::vector<int>>(), ValueOf(x), ValueOf(y)));
  // An invalid y makes this an element present only in x. Report returns nothing, so the next line
  // reaches the node again through the last record to pop it.
  root->PushStep(set(elem, TypeOf<int>(), ValueOf(x[0]), Value()))->Report(Result{ReportUnequal});
  root->Records.back().Value->PopStep();
  entry.key = ValueOf(key);
  // The root has a vector type, yet a map entry is accepted: PushStep links by the kind of the
  // step, not by the type of the node.
  root->PushStep(set(entry, TypeOf<int>(), Value(), ValueOf(y[0])))->Report(Result{ReportUnequal});
  root->Records.back().Value->PopStep();

  ASSERT_EQ(root->Records.size(), 2u);
  EXPECT_FALSE(root->Records[0].Key.IsValid());
  EXPECT_FALSE(root->Records[0].Value->ValueY.IsValid());
  EXPECT_EQ(root->Records[1].Key.Str(), "k");
  EXPECT_FALSE(root->Records[1].Value->ValueX.IsValid());
  EXPECT_EQ(root->NumDiff, 2);
}

// interface -> type assertion -> pointer -> dereference -> struct -> field
// -> transform -> leaf: every single-child step links Value, and the
// transform names itself on the node above it.
TEST(ValueNode, SingleChildStepsFormAChain) {
  demo::Pair p{1, 2};
  demo::Pair* pp = &p;
  vocabulary::pathStep rootRec;
  vocabulary::typeAssertion assertion;
  vocabulary::indirect deref;
  vocabulary::structField f;
  vocabulary::transform trans;
  trans.trans = &negate;
  f.name = "A";
  // What the transformer would yield for 1 and 2. The field has 1 on both sides, so the one
  // difference in this tree lies below the transform.
  const int nx = -1, ny = -2;

  auto root = valueNode::pushRootStep(set(rootRec, TypeOf<reflect::Any>()));
  valueNode* n = root->PushStep(set(assertion, TypeOf<demo::Pair*>(), ValueOf(pp), ValueOf(pp)));
  n = n->PushStep(set(deref, TypeOf<demo::Pair>(), ValueOf(p), ValueOf(p)));
  valueNode* field = n->PushStep(set(f, TypeOf<int>(), ValueOf(p.A), ValueOf(p.A)));
  valueNode* leaf = field->PushStep(set(trans, TypeOf<int>(), ValueOf(nx), ValueOf(ny)));
  leaf->Report(Result{ReportUnequal});
  // PopStep returns the parent, and null at the root, so the loop closes the whole chain from the
  // leaf up, the root included.
  for (n = leaf; n != nullptr;) n = n->PopStep();

  EXPECT_EQ(field->TransformerName, "Neg");
  EXPECT_EQ(field->Value.get(), leaf);
  EXPECT_TRUE(field->Records.empty());
  // Pushing the transform raised the count on the field, and the pops carried it up to the root;
  // the leaf below the transform never receives it.
  EXPECT_EQ(field->NumTransformed, 1);
  EXPECT_EQ(root->NumTransformed, 1);
  EXPECT_EQ(leaf->NumTransformed, 0);
  EXPECT_TRUE(root->Records.empty());
  ASSERT_TRUE(root->Value);
  EXPECT_EQ(root->Value->Type, TypeOf<demo::Pair*>());
  EXPECT_TRUE(root->Value->Value);
  // Four steps lie below the root: type assertion, dereference, field and transform. With one
  // child per node, height and number of descendants agree.
  EXPECT_EQ(root->MaxDepth, 4);
  EXPECT_EQ(root->NumChildren, 4);
  EXPECT_EQ(root->NumDiff, 1);
  EXPECT_TRUE(root->TransformerName.empty());
}

TEST(ValueNode, ReportCountsOneOutcomeAndPopSumsIt) {
  struct Case {
    ResultFlags flags;
    std::int64_t same, diff, ignored, compared;
  };
  // The columns after the flags are the expected same, diff, ignored and compared counts. The
  // first three add up to 1 in each row, as Report demands.
  const Case cases[] = {
      {ReportEqual, 1, 0, 0, 0},
      {ReportUnequal, 0, 1, 0, 0},
      {ReportByIgnore, 0, 0, 1, 0},  // Equal() is true for it, yet it is counted as ignored
      {ReportEqual | ReportByMethod, 1, 0, 0, 1},
      {ReportUnequal | ReportByFunc, 0, 1, 0, 1},
      {ReportEqual | ReportByCycle, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    vocabulary::pathStep rootRec;
    vocabulary::indirect deref;
    auto root = valueNode::pushRootStep(set(rootRec, TypeOf<int*>()));
    valueNode* leaf = root->PushStep(set(deref, TypeOf<int>()));
    leaf->Report(Result{c.flags});
    leaf->PopStep();
    // The root has this leaf as its only child, so after the pop both must show the same counts.
    for (const valueNode* n : std::initializer_list<const valueNode*>{leaf, root.get()}) {
      EXPECT_EQ(n->NumSame, c.same);
      EXPECT_EQ(n->NumDiff, c.diff);
      EXPECT_EQ(n->NumIgnored, c.ignored);
      EXPECT_EQ(n->NumCompared, c.compared);
    }
  }
}

TEST(ValueNode, BrokenCallingOrderAborts) {
  vocabulary::pathStep rootRec;
  vocabulary::structField f;
  vocabulary::sliceIndex elem;
  vocabulary::mapIndex entry;
  vocabulary::indirect deref;
  vocabulary::typeAssertion assertion;
  vocabulary::transform trans;
  trans.trans = &negate;
  // Each step has a record of its own, so all of them stay valid side by side and can be reused by
  // the cases.
  const PathStep root = set(rootRec, TypeOf<int>());
  const PathStep field = set(f, TypeOf<int>());
  const PathStep element = set(elem, TypeOf<int>());
  const PathStep mapEntry = set(entry, TypeOf<int>());
  const PathStep indirect = set(deref, TypeOf<int>());
  const PathStep typeAssert = set(assertion, TypeOf<int>());
  const PathStep transform = set(trans, TypeOf<int>());

  struct Case {
    const char* name;
    std::function<void(valueNode&)> run;
  };
  // In each case the last call is the one that must be refused, and any calls before it are legal.
  // A second result, for example, brings the sum of outcomes to 2.
  const std::vector<Case> cases = {
      {"field below a dereference", [&](valueNode& n) { n.PushStep(indirect); n.PushStep(field); }},
      {"element below a type assertion", [&](valueNode& n) { n.PushStep(typeAssert); n.PushStep(element); }},
      {"entry below a transform", [&](valueNode& n) { n.PushStep(transform); n.PushStep(mapEntry); }},
      {"dereference beside a field", [&](valueNode& n) { n.PushStep(field); n.PushStep(indirect); }},
      {"second dereference", [&](valueNode& n) { n.PushStep(indirect); n.PushStep(indirect); }},
      {"type assertion beside an element", [&](valueNode& n) { n.PushStep(element); n.PushStep(typeAssert); }},
      {"transform beside an entry", [&](valueNode& n) { n.PushStep(mapEntry); n.PushStep(transform); }},
      {"root step below a node", [&](valueNode& n) { n.PushStep(root); }},
      {"second result", [&](valueNode& n) { n.Report(Result{ReportEqual}); n.Report(Result{ReportEqual}); }},
      {"equal after ignored", [&](valueNode& n) { n.Report(Result{ReportByIgnore}); n.Report(Result{ReportEqual}); }},
      {"result for a node with children",
       [&](valueNode& n) {
         // The child must be popped, since that is what raises n.MaxDepth to 1 and makes the
         // Report on n fail.
         valueNode* c = n.PushStep(field);
         c->Report(Result{ReportEqual});
         c->PopStep();
         n.Report(Result{ReportEqual});
       }},
      {"two special comparisons", [&](valueNode& n) { n.Report(Result{ReportEqual | ReportByMethod | ReportByFunc}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh root for each case, because a refused call can leave earlier children or counts
    // behind.
    auto node = valueNode::pushRootStep(root);
    // Broken order surfaces as a thrown Failure, not as the end of the process, so the cases can
    // run in one loop.
    EXPECT_THAT([&] { c.run(*node); }, ThrowsMessage<Failure>(StrEq("assertion failure")));
  }
  // Only the root step comes without a parent.
  EXPECT_THAT([&] { valueNode::pushRootStep(field); }, ThrowsMessage<Failure>(StrEq("assertion failure")));
}

TEST(ValueNode, DeepChainIsCountedAndDroppedWithoutDeepRecursion) {
  constexpr std::int64_t depth = 200000;
  vocabulary::pathStep rootRec;
  vocabulary::indirect deref;
  auto root = valueNode::pushRootStep(set(rootRec, TypeOf<int*>()));
  valueNode* n = root.get();
  // Reusing one record for 200000 steps works because each node keeps its own type and values.
  for (std::int64_t i = 0; i < depth; ++i) n = n->PushStep(set(deref, TypeOf<int*>()));
  n->Report(Result{ReportUnequal});
  while (n != nullptr) n = n->PopStep();

  EXPECT_EQ(root->MaxDepth, depth);
  EXPECT_EQ(root->NumChildren, depth);
  EXPECT_EQ(root->NumDiff, 1);
  // Dropped explicitly, so the release is part of the test body. In a chain the worklist of
  // releaseChildren holds at most one node at a time, however deep the tree is.
  root.reset();
}

}  // namespace
}  // namespace velk::internal::report
