// velk/internal/engine/compare_simple.h: direct comparison of simple sequence elements.
// internal; include velk/velk.h
//
// Walking two equal sequences of plain numbers node by node costs far more
// than the comparison itself. Where nobody can tell the difference (no
// reporter listens, no option or user function takes part, nothing can
// fail), the engine compares elements of a simple type directly, leaf by
// leaf, with the counts the walk would have made:
//
//   simplePlans plans;
//   if (const simplePlan* p = plans.planFor(elemType, sampleElement))
//     diff::Result r = p->compare(a, b);
#ifndef VELK_INTERNAL_ENGINE_COMPARE_SIMPLE_H_
#define VELK_INTERNAL_ENGINE_COMPARE_SIMPLE_H_

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/internal/diff/runs.h"
#include "velk/internal/value_rules/leaf.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"

namespace velk::internal::engine {


// simplePlan compares two values of one simple type: scalars, texts, and
// structs of those with public fields only and no Equal method of their own.
class simplePlan {
 public:
  struct leaf {
    std::ptrdiff_t offset;  // from the start of the value
    const reflect::Type* type;
    value_rules::LeafRule equal;
  };

  // compare counts the equal and unequal leaves of the values at a and b.
  diff::Result compare(const void* a, const void* b) const {
    const char* pa = static_cast<const char*>(a);
    const char* pb = static_cast<const char*>(b);
    if (bytewise_ != 0) {
      // Equal bytes are equal leaves; a lone leaf is unequal otherwise.
      if (diff::runs::same(pa, pb, bytewise_)) return {leaves(), 0};
      if (leaves_.size() == 1) return {0, 1};
    }
    diff::Result r;
    for (const leaf& l : leaves_) ++(l.equal(l.type, pa + l.offset, pb + l.offset) ? r.NumSame : r.NumDiff);
    return r;
  }
  // equal is compare(a, b).Equal(), without the counts where it can.
  bool equal(const void* a, const void* b) const {
    if (bytewise_ != 0) return diff::runs::same(static_cast<const char*>(a), static_cast<const char*>(b), bytewise_);
    return compare(a, b).Equal();
  }
  // leaves is the number of leaves of one value.
  std::int64_t leaves() const { return static_cast<std::int64_t>(leaves_.size()); }
  // bytewise is the size of values that are equal exactly when their bytes
  // are (integers and bools that fill them without padding); 0 otherwise.
  std::size_t bytewise() const { return bytewise_; }
  // ofLeaves is the plan that compares just these leaves of a value, each
  // by its rule: a struct's plan without the fields it leaves out.
  static simplePlan ofLeaves(std::vector<leaf> leaves) {
    simplePlan plan;
    plan.leaves_ = std::move(leaves);
    return plan;
  }

  // runForward is the number of equal pairs (x[ix + i], y[iy + i]), i < n,
  // before the first unequal one; runBackward the same for the pairs
  // (x[ix - 1 - i], y[iy - 1 - i]). The edit-script search takes equal runs
  // with them in one call, pair after pair; values equal by their bytes,
  // side by side, it measures from their bases (state::searchEditScript).
  std::int64_t runForward(const reflect::Elements& x, std::int64_t ix, const reflect::Elements& y, std::int64_t iy,
                          std::int64_t n) const;
  std::int64_t runBackward(const reflect::Elements& x, std::int64_t ix, const reflect::Elements& y, std::int64_t iy,
                           std::int64_t n) const;

 private:
  friend class simplePlans;
  friend class deepPlan;
  std::vector<leaf> leaves_;
  // bytewise: values are equal exactly when their first `bytewise` bytes
  // are (integers and bools that fill the value without padding); 0 where
  // the leaves must be compared each by its rule.
  std::size_t bytewise_ = 0;
};

class simplePlans;

// deepPlan tells equal values of a type apart from unequal ones without
// walking them, where the type is simple but for sequences: its leaves are
// simple, and its vectors and arrays (contiguous, of such values) are
// equal when they have the same length and equal elements. It decides
// equal pairs only, with the number of leaves the walk would count for
// them; an unequal pair is the walk's, whose count depends on the search.
// It assumes what simplePlan does of the leaves, and that the walk of two
// equal sequences of such values pairs their elements in order (the search
// finds no edit): so its count is the walk's.
class deepPlan {
 public:
  enum class verdict { same, differ, unknown };
  // compare tells whether the values at a and b are the same (and then adds
  // their leaves to *leaves; otherwise some of them may have been added),
  // differ, or are to be walked to know (their elements are not simple, or
  // they nest too deeply).
  verdict compare(const void* a, const void* b, std::int64_t* leaves) const { return compare(a, b, leaves, 0); }
  // sameLeaves is compare where only the same matters; *leaves is left as
  // it was otherwise.
  bool sameLeaves(const void* a, const void* b, std::int64_t* leaves) const {
    std::int64_t counted = 0;
    if (compare(a, b, &counted) != verdict::same) return false;
    *leaves += counted;
    return true;
  }
  // maxDepth is how deeply nested the values it decides may be.
  static constexpr int maxDepth() { return kMaxDepth; }

 private:
  // Values nested deeper than this are left to the walk, which keeps its
  // own stack in bounds.
  static constexpr int kMaxDepth = 32;
  verdict compare(const void* a, const void* b, std::int64_t* leaves, int depth) const;
  friend class simplePlans;
  struct sequence {
    std::ptrdiff_t offset;
    const reflect::Type* type;  // the vector or array
    // The plan of its elements, made from the first ones met (null: they
    // are not simple, or none was met yet: elementsKnown).
    mutable const deepPlan* elements = nullptr;
    mutable bool elementsKnown = false;
  };
  simplePlans* plans_ = nullptr;
  simplePlan flat_;  // the leaves outside the sequences
  std::vector<sequence> sequences_;
};

class simplePlans {
 public:
  // planFor is the plan of t, or null when t is not simple. `sample` is the
  // address of one value of t, from which the leaves' places are measured.
  const simplePlan* planFor(const reflect::Type* t, const void* sample);
  // deepPlanFor is the deep plan of t, or null where t holds something
  // other than simple leaves and sequences of such values (a pointer, a
  // map, a set, a type with its own Equal, a member that is not public).
  const deepPlan* deepPlanFor(const reflect::Type* t, const void* sample);

 private:
  struct sequenceCollector;
  bool simpleButSequences(const reflect::Type* t);
  std::unordered_map<const reflect::Type*, bool> simpleButSequences_;
  std::unordered_map<const reflect::Type*, std::optional<simplePlan>> plans_;
  std::unordered_map<const reflect::Type*, std::optional<deepPlan>> deepPlans_;
};

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_COMPARE_SIMPLE_H_
