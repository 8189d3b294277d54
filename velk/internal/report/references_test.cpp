/*
 * Checks how repeated references are cut short and labelled, from the stack kept during formatting
 * to the labels in the finished text. The end-to-end tests render described structs through
 * formatValue, resolve the tree and compare one line of output. The tests of resolveReferences
 * build trunks and leaves by hand, which allows pairings that a single rendered value would not
 * give. The last tests drive pointerReferences directly, where the order of pushes and pops
 * decides what counts as seen.
 */
#include "velk/internal/report/references.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <boost/describe.hpp>
#include <string>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/literals/hex.h"
#include "velk/internal/naming/type_name.h"
#include "velk/reflect/type_of.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/format_value.h"

namespace demo {

// A node that can point to itself or to another node, the smallest value whose rendering meets a
// reference again. A null Next is left out of the rendered text, so a node without a successor
// prints as {V: 1}.
struct Cycle {
  int V = 0;
  Cycle* Next = nullptr;
};
BOOST_DESCRIBE_STRUCT(Cycle, (), (V, Next))

struct Two {
  Cycle* A = nullptr;
  Cycle* B = nullptr;
};
BOOST_DESCRIBE_STRUCT(Two, (), (A, B))

}  // namespace demo

namespace velk::internal::report {
namespace {

using internal::value_rules::Pointer;
using reflect::Kind;
using reflect::ValueOf;

// Renders n inside an empty wrap and strips the two leading spaces and the final newline, so "
// 1\n" gives "1". The flavour is fixed for the scope because the checks compare ordinary spaces.
std::string oneLine(const textNodePtr& n) {
  ScopedSpacingFlavour flavour(true);
  std::string s = makeWrap("", n, "")->String();
  EXPECT_TRUE(s.starts_with("  ") && s.ends_with("\n") && s.find('\n') == s.size() - 1) << s;
  // A failed EXPECT_TRUE does not stop the function, so the size is tested again here: below three
  // characters, size() - 3 would wrap around.
  return s.size() >= 3 ? s.substr(2, s.size() - 3) : s;
}

// report renders v and resolves its references, as a report does.
std::string report(const reflect::Value& v, typeMode mode = elideType, bool printAddresses = false) {
  formatSettings opts = formatSettings{}.WithTypeMode(mode);
  opts.PrintAddresses = printAddresses;
  pointerReferences ptrs;
  textNodePtr n = formatValue(opts, v, Kind::Invalid, ptrs);
  // An entry left behind would make a later sibling look like a cycle, so the stack must be back
  // to empty once the root is rendered.
  EXPECT_TRUE(ptrs.empty());
  resolveReferences(n);
  return oneLine(n);
}

// Addresses differ from run to run, so expected texts are computed from the live object.
std::string address(const void* p) { return literals::FormatHex(reinterpret_cast<std::uintptr_t>(p)); }

TEST(References, SelfReferenceThroughPointer) {
  demo::Cycle c{1, nullptr};
  c.Next = &c;
  demo::Cycle* head = &c;
  // The pointer head and the field Next hold the same address. Next is therefore met while head's
  // entry is still on the stack and becomes the leaf, and both places get number 0.
  EXPECT_EQ(report(ValueOf(head)), "&\u27EAref#0\u27EB{V: 1, Next: &\u27EAref#0\u27EB(...)}");
  EXPECT_EQ(report(ValueOf(head), emitType), "&\u27EAref#0\u27EBdemo.Cycle{V: 1, Next: &\u27EAref#0\u27EB(...)}");
  // With addresses, label and address share one pair of markers.
  const std::string label = "\u27EAref#0: " + address(&c) + "\u27EB";
  EXPECT_EQ(report(ValueOf(head), elideType, true), "&" + label + "{V: 1, Next: &" + label + "(...)}");
}

TEST(References, CyclesNumberedInTreeOrder) {
  demo::Cycle a{1, nullptr}, b{2, nullptr};
  a.Next = &a;
  b.Next = &b;
  demo::Two two{&a, &b};
  // The entry of A is popped before B is rendered, so each cycle closes on its own trunk. Numbers
  // follow the trunks: A's comes first and gets 0, B's gets 1.
  EXPECT_EQ(report(ValueOf(two)),
            "{A: &\u27EAref#0\u27EBdemo.Cycle{V: 1, Next: &\u27EAref#0\u27EB(...)}, "
            "B: &\u27EAref#1\u27EBdemo.Cycle{V: 2, Next: &\u27EAref#1\u27EB(...)}}");
}

TEST(References, SharedWithoutCycleGetsNoLabel) {
  demo::Cycle shared{1, nullptr};
  demo::Two two{&shared, &shared};
  // Fields show the type of a struct they point to.
  const std::string want = "{A: &demo.Cycle{V: 1}, B: &demo.Cycle{V: 1}}";
  // Both fields hold one address, but the first entry is gone when the second field is reached.
  // The struct is rendered in full twice, no leaf arises, and without a leaf there is nothing to
  // number.
  EXPECT_EQ(report(ValueOf(two)), want);
  const std::string trunk = "\u27EA" + address(&shared) + "\u27EB";
  EXPECT_EQ(report(ValueOf(two), elideType, true), "{A: &" + trunk + "demo.Cycle{V: 1}, B: &" + trunk + "demo.Cycle{V: 1}}");
}

TEST(References, CycleThroughSliceElement) {
  // The element holds the slice itself: the repeated element is a leaf.
  std::vector<reflect::Any> self(1);
  // The vector has its final size before this assignment, so the element's address, which serves
  // as the identity here, stays put.
  self[0] = ValueOf(self);
  const std::string typeName = internal::naming::TypeString(reflect::TypeOf<std::vector<reflect::Any>>(), false);
  // The outer braces belong to the vector and carry no label; the trunk is its element, found
  // again one level further in.
  EXPECT_EQ(report(ValueOf(self)), "{\u27EAref#0\u27EB" + typeName + "{\u27EAref#0\u27EB(...)}}");
}

TEST(References, DeepCycle) {
  constexpr int depth = 100000;
  std::vector<demo::Cycle> ring(depth);
  // The modulo closes the ring: element 99999 points back to element 0. Only then does a pointer
  // repeat, so formatting nests through the whole ring before it meets a leaf.
  for (int i = 0; i < depth; ++i) ring[i] = {1, &ring[(i + 1) % depth]};
  demo::Cycle* head = &ring[0];
  pointerReferences ptrs;
  textNodePtr n = formatValue(formatSettings{}.WithTypeMode(elideType), ValueOf(head), Kind::Invalid, ptrs);
  EXPECT_TRUE(ptrs.empty());
  resolveReferences(n);
  // The tree is inspected directly instead of being printed. Its root is the wrap for "&", and the
  // trunk that takes the label is the value inside it.
  auto* amp = dynamic_cast<textWrap*>(n.get());
  ASSERT_NE(amp, nullptr);
  auto* trunk = dynamic_cast<textWrap*>(amp->Value.get());
  ASSERT_NE(trunk, nullptr);
  EXPECT_EQ(trunk->Prefix, "\u27EAref#0\u27EB");
}

// tree builds trunks and leaves by hand: a list of the given nodes.
textNodePtr tree(std::vector<textNodePtr> nodes) {
  std::vector<textRecord> recs;
  for (auto& n : nodes) recs.push_back({diffUnknown, "", std::move(n), false, {}});
  return makeWrap("{", makeList(std::move(recs)), "}");
}

TEST(ResolveReferences, Pairs) {
  // Only the addresses of these arrays matter; their elements are never read.
  int xs[2], ys[2];
  const Pointer a{&xs[0], reflect::TypeOf<int*>()}, b{&ys[0], reflect::TypeOf<int*>()};
  const Pointer c{&xs[1], reflect::TypeOf<int*>()};
  const std::string l0 = "\u27EAref#0\u27EB", l1 = "\u27EAref#1\u27EB";

  // A pair that always occurs together shares one number.
  textNodePtr together = tree({wrapTrunkReferences({a, b}, tree({makeLeafReference(a, false)})),
                               wrapTrunkReferences({a, b}, tree({makeLeafReference(b, false)}))});
  // The leaves name different halves, a in the first trunk and b in the second, yet both resolve
  // to 0 because a and b occur only as one pair.
  resolveReferences(together);
  EXPECT_EQ(oneLine(together), "{" + l0 + "{" + l0 + "(...)}, " + l0 + "{" + l0 + "(...)}}");

  // Once one half occurs alone the halves are numbered apart, x side first.
  textNodePtr broken = tree({wrapTrunkReferences({a, b}, tree({makeLeafReference(a, false), makeLeafReference(b, false)})),
                             wrapTrunkReference(a, false, makeLine("1"))});
  // The second trunk holds a without b, which splits the pair: a becomes 0 and b becomes 1, and
  // the pair's trunk lists both labels.
  resolveReferences(broken);
  EXPECT_EQ(oneLine(broken), "{\u27EAref#0,ref#1\u27EB{" + l0 + "(...), " + l1 + "(...)}, " + l0 + "1}");

  // A pair met in another pairing is broken too; only halves with leaves
  // get labels.
  textNodePtr repaired = tree({wrapTrunkReferences({a, b}, makeLine("1")), wrapTrunkReferences({a, c}, makeLine("2")),
                               makeLeafReference(b, false)});
  // Here a is paired with b and then with c, so neither pair holds. Only b has a leaf, so it takes
  // number 0, while a and c use up no number and the second trunk stays bare.
  resolveReferences(repaired);
  EXPECT_EQ(oneLine(repaired), "{" + l0 + "1, 2, " + l0 + "(...)}");
}

TEST(ResolveReferences, LeavesOnlyChangeWhatTheyReferTo) {
  int x = 0, y = 0;
  const Pointer px{&x, reflect::TypeOf<int*>()}, py{&y, reflect::TypeOf<int*>()};
  // No leaves: nothing changes, addresses stay as they are.
  textNodePtr noLeaves = tree({wrapTrunkReference(px, true, makeLine("1"))});
  resolveReferences(noLeaves);
  EXPECT_EQ(oneLine(noLeaves), std::string("{") + formatPointer(px, true) + "1}");
  // A trunk without a leaf keeps its prefix; a leaf without a trunk too.
  textNodePtr mixed = tree({wrapTrunkReference(px, true, makeLine("1")), wrapTrunkReference(py, false, makeLine("2")),
                            makeLeafReference(py, false), makeLeafReference(Pointer{&x, nullptr}, true)});
  // The last leaf has the address of x but a null type, so it does not match the trunk of px: the
  // type is part of a pointer's identity. The trunk of px comes first yet takes no number, which
  // leaves 0 for py.
  resolveReferences(mixed);
  EXPECT_EQ(oneLine(mixed), std::string("{") + formatPointer(px, true) + "1, \u27EAref#0\u27EB2, \u27EAref#0\u27EB(...), " +
                                formatPointer(px, true) + "(...)}");
  // An absent tree is accepted and does nothing.
  resolveReferences(nullptr);
}

TEST(ReferenceLabels, Texts) {
  EXPECT_EQ(formatReference(0), "ref#0");
  EXPECT_EQ(formatReference(12), "ref#12");
  EXPECT_EQ(updateReferencePrefix("", "ref#0"), "\u27EAref#0\u27EB");
  EXPECT_EQ(updateReferencePrefix("\u27EA0x10\u27EB", "ref#0"), "\u27EAref#0: 0x10\u27EB");
  EXPECT_EQ(updateReferencePrefix("&", "ref#1"), "\u27EAref#1: &");
  int x = 0;
  const Pointer p{&x, reflect::TypeOf<int*>()};
  EXPECT_EQ(formatPointer(p, false), address(&x));
  EXPECT_EQ(formatPointer(p, true), "\u27EA" + address(&x) + "\u27EB");
  // A nil pointer still prints as an address, with two digits.
  EXPECT_EQ(formatPointer(Pointer{}, true), "\u27EA0x00\u27EB");
}

TEST(WrapTrunkReferences, Metadata) {
  int xs[2];
  const Pointer a{&xs[0], reflect::TypeOf<int*>()}, b{&xs[1], reflect::TypeOf<int*>()};
  // The metadata is returned by value, as the node dies with the expression. The any_cast calls
  // below throw on a different type, so they also check whether a single or a pair trunk was made.
  auto metadata = [](pointerPair pp) { return dynamic_cast<textWrap&>(*wrapTrunkReferences(pp, makeLine("v"))).Metadata; };
  EXPECT_EQ(std::any_cast<trunkReference>(metadata({Pointer{}, b})).p, b);
  EXPECT_EQ(std::any_cast<trunkReference>(metadata({a, Pointer{}})).p, a);
  EXPECT_EQ(std::any_cast<trunkReference>(metadata({a, a})).p, a);
  EXPECT_EQ(std::any_cast<trunkReferences>(metadata({a, b})).pp, (pointerPair{a, b}));
  textNodePtr pair = wrapTrunkReferences({a, b}, makeLine("v"));
  // Before resolving, a trunk made from a pair adds no text of its own.
  EXPECT_EQ(oneLine(pair), "v");
}

TEST(PointerReferences, PushAndPop) {
  int x = 0, y = 0;
  int* px = &x;
  int* py = &y;
  pointerReferences ptrs;
  auto [p, seen] = ptrs.Push(ValueOf(px));
  EXPECT_FALSE(seen);
  EXPECT_EQ(p, internal::value_rules::PointerOf(ValueOf(px)));
  // A pointer already on the stack is seen and not pushed again.
  auto again = ptrs.Push(ValueOf(px));
  EXPECT_TRUE(again.second);
  EXPECT_EQ(ptrs.size(), 1u);

  // Both sides of a pair count as on the stack.
  pointerPair pp = ptrs.PushPair(ValueOf(py), ValueOf(px), diffUnknown, false);
  EXPECT_EQ(pp[0], internal::value_rules::PointerOf(ValueOf(py)));
  EXPECT_TRUE(ptrs.Push(ValueOf(py)).second);
  ptrs.Pop();
  EXPECT_FALSE(ptrs.Push(ValueOf(py)).second);
  ptrs.Pop();
  // Dropping the pair must lower the count of px without forgetting it, since the first entry
  // still holds it.
  EXPECT_TRUE(ptrs.Push(ValueOf(px)).second);
  ptrs.Pop();
  EXPECT_TRUE(ptrs.empty());
  EXPECT_FALSE(ptrs.Push(ValueOf(px)).second);
  ptrs.Pop();
  try {
    // One pop more than there were pushes is a broken contract and raises Failure.
    ptrs.Pop();
    ADD_FAILURE() << "Pop on an empty stack";
  } catch (const Failure& f) {
    EXPECT_STREQ(f.what(), "assertion failure");
  }
}

TEST(PointerReferences, PushPairByMode) {
  int x = 0, y = 0;
  int* px = &x;
  int* py = &y;
  const Pointer ptrX = internal::value_rules::PointerOf(ValueOf(px)), ptrY = internal::value_rules::PointerOf(ValueOf(py));
  struct Case {
    diffMode d;
    pointerPair want;
  } cases[] = {
      {diffUnknown, {ptrX, ptrY}},
      {diffIdentical, {ptrX, ptrY}},
      {diffRemoved, {ptrX, Pointer{}}},
      {diffInserted, {Pointer{}, ptrY}},
  };
  for (const Case& tc : cases) {
    pointerReferences ptrs;
    EXPECT_EQ(ptrs.PushPair(ValueOf(px), ValueOf(py), tc.d, false), tc.want) << tc.d;
    ptrs.Pop();
  }

  // A removed node's trunk carries only the x pointer, an inserted one's
  // only the y pointer.
  pointerReferences ptrs;
  auto trunkOf = [](const textNodePtr& n) { return std::any_cast<trunkReference>(dynamic_cast<textWrap&>(*n).Metadata).p; };
  EXPECT_EQ(trunkOf(wrapTrunkReferences(ptrs.PushPair(ValueOf(px), ValueOf(py), diffRemoved, false), makeLine("1"))),
            ptrX);
  EXPECT_EQ(trunkOf(wrapTrunkReferences(ptrs.PushPair(ValueOf(px), ValueOf(py), diffInserted, false), makeLine("1"))),
            ptrY);

  // Slice elements stand for their own addresses; a missing side is nil.
  std::vector<int> xs = {1}, ys = {1};
  // With deref set, the int element is identified by its own address, typed as int*, although it
  // is not a pointer itself.
  pointerPair elems = ptrs.PushPair(ValueOf(xs).Index(0), reflect::Value(), diffUnknown, true);
  EXPECT_EQ(elems[0], (Pointer{xs.data(), reflect::TypeOf<int*>()}));
  EXPECT_TRUE(elems[1].IsNil());
  EXPECT_TRUE(ptrs.Push(internal::value_rules::AddressOf(ValueOf(xs).Index(0))).second);
  // The vectors hold equal numbers, but identity goes by address, so the element of ys is new.
  EXPECT_FALSE(ptrs.Push(internal::value_rules::AddressOf(ValueOf(ys).Index(0))).second);
}

}  // namespace
}  // namespace velk::internal::report
