// velk/internal/report/references.h: numbered labels of shared and cyclic references.
// internal; include velk/velk.h
//
// While a report is formatted, the references on the way from the root to
// the value being rendered sit on a pointerReferences stack. A reference met
// again while it is still on the stack is not descended into a second time:
// the renderer emits a leaf "(...)" instead. Every rendering of a registered
// reference is wrapped as a trunk that carries the pointer as metadata, and
// so is the leaf. When formatting is done, resolveReferences numbers the
// pointers that have leaves and labels their trunks and leaves "⟪ref#N⟫".
//
//   pointerReferences ptrs;
//   auto [p, seen] = ptrs.Push(v);               // seen: already on the stack
//   textNodePtr out = seen ? makeLeafReference(p, false)
//                          : wrapTrunkReference(p, false, render(v));
//   if (!seen) ptrs.Pop();
//   resolveReferences(root);                     // once, on the finished tree
#ifndef VELK_INTERNAL_REPORT_REFERENCES_H_
#define VELK_INTERNAL_REPORT_REFERENCES_H_

#include <any>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velk/internal/value_rules/pointer.h"
#include "velk/reflect/value.h"
#include "velk/internal/report/text.h"

namespace velk::internal::report {

// pointerPair holds the x side's pointer at 0 and the y side's at 1.
using pointerPair = std::array<internal::value_rules::Pointer, 2>;

// Metadata of a textWrap. A trunk renders the value its pointer (or pair of
// pointers, x then y) refers to; a leaf is a truncated rendering standing
// for the trunk of its pointer elsewhere in the tree.
struct trunkReference {
  internal::value_rules::Pointer p;
};
struct trunkReferences {
  pointerPair pp;
};
struct leafReference {
  internal::value_rules::Pointer p;
};

// isReferenceMetadata: the metadata marks a trunk or a leaf.
bool isReferenceMetadata(const std::any& metadata);

// pointerReferences is the stack of the references being rendered. An entry
// made from one value holds its pointer twice.
class pointerReferences {
 public:
  // PushPair pushes and returns the pair of pointers of a node rendered in
  // mode d: both sides for the difference and identical modes, only x
  // (y nil) when removed, only y (x nil) when inserted. With `deref`, each
  // valid value stands for its own address (a slice element).
  pointerPair PushPair(const reflect::Value& vx, const reflect::Value& vy, diffMode d, bool deref);

  // Push returns the pointer of v and whether it is already on the stack on
  // either side; it pushes it only when it is not.
  std::pair<internal::value_rules::Pointer, bool> Push(const reflect::Value& v);
  // Push of a pointer identity made by the caller (the address of an
  // element).
  std::pair<internal::value_rules::Pointer, bool> Push(internal::value_rules::Pointer p);

  // Pop drops the top entry; it matches a successful push.
  void Pop();

  bool empty() const { return stack_.empty(); }
  std::size_t size() const { return stack_.size(); }

 private:
  void push(const pointerPair& pp);

  std::vector<pointerPair> stack_;
  // How often each pointer occurs on the stack, so that Push answers in
  // constant time however deep the stack is.
  std::unordered_map<internal::value_rules::Pointer, std::size_t, internal::value_rules::PointerHash> counts_;
};

// popOnExit pops the entry its caller pushed, whichever way the caller
// leaves, an abort included.
class popOnExit {
 public:
  explicit popOnExit(pointerReferences& ptrs) : ptrs_(ptrs) {}
  ~popOnExit() { ptrs_.Pop(); }
  popOnExit(const popOnExit&) = delete;
  popOnExit& operator=(const popOnExit&) = delete;

 private:
  pointerReferences& ptrs_;
};

// formatPointer is the address of p in hexadecimal, between "⟪" and "⟫"
// when `withDelims`.
std::string formatPointer(internal::value_rules::Pointer p, bool withDelims);

// wrapTrunkReferences wraps s as the trunk of a pair; a pair whose sides are
// one pointer, or that has only one side, becomes a trunkReference.
textNodePtr wrapTrunkReferences(pointerPair pp, textNodePtr s);

// wrapTrunkReference wraps s as the trunk of p, behind its address when
// `printAddress`.
textNodePtr wrapTrunkReference(internal::value_rules::Pointer p, bool printAddress, textNodePtr s);

// makeLeafReference is the leaf for p: its address when `printAddress`,
// then "(...)".
textNodePtr makeLeafReference(internal::value_rules::Pointer p, bool printAddress);

// resolveReferences numbers, in the order their trunks appear, the pointers
// that have leaves in the tree s and writes the labels into the prefixes of
// their trunks and leaves. A tree without leaves is left as it is.
// With `cpp`, every label and address ends up in a C++ comment.
void resolveReferences(const textNodePtr& s, bool cpp = false);

// formatReference is "ref#" and id in decimal.
std::string formatReference(unsigned id);

// updateReferencePrefix puts the label ref in front of a node's prefix,
// sharing the markers of an address prefix: "" gives "⟪ref⟫", "⟪0x10⟫"
// gives "⟪ref: 0x10⟫".
std::string updateReferencePrefix(std::string_view prefix, std::string_view ref);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_REFERENCES_H_
