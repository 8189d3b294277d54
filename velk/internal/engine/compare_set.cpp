// The set rule: the elements of two sets (std::set, std::multiset,
// std::unordered_set, std::unordered_multiset) paired as the sets
// themselves find them, walked in element order.
//
// Elements of kinds that order like their equality, in sets that use the
// standard comparison, pair by one merge of the two sorted lists (ordered
// sets come sorted). Sets with an ordering of their own are merged by that
// ordering when both lists follow it; other sets (hashed sets with their own
// hash or equality, or orderings that do not agree) pair by the sets' own
// lookup. Runs of equivalent elements (a multiset's copies, elements an
// ordering ties) pair within the run by content, so equivalent elements
// that are not the same show as one removed and one inserted, as map keys
// do. Where nobody can tell, equal sets of simple elements are counted
// without a walk: by the merge, or for hashed sets by their own lookup.
#include <fmt/core.h>

#include <algorithm>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/engine/compare.h"
#include "velk/internal/engine/value_format.h"
#include "velk/internal/value_rules/nan.h"
#include "velk/internal/value_rules/key_order.h"
#include "velk/internal/vocabulary/steps.h"
#include "velk/reflect/type_of.h"

namespace velk::internal::engine {

using reflect::Kind;
using reflect::Value;

struct state::setNode {
  setNode(const reflect::Type* t, const Value& vx, const Value& vy, keyBuffers& buf)
      : t(t),
        et(t->Elem()),
        ops(reflect::detail::opsOf(t)),
        mx(vx.UnsafeAddr()),
        my(vy.UnsafeAddr()),
        fx(vx.Flags() & Value::FlagReadOnly),
        fy(vy.Flags() & Value::FlagReadOnly),
        buf(buf) {}

  // less is the content order of elements (value_rules::isLess).
  bool less(const void* a, const void* b) const { return value_rules::isLess(Value(et, a), Value(et, b)); }
  // same: neither element orders before the other by content.
  bool same(const void* a, const void* b) const { return !less(a, b) && !less(b, a); }
  // ownLess is the ordering of x's set (ordered sets only).
  bool ownLess(const void* a, const void* b) const { return ops.keyLess(mx, a, b); }

  const reflect::Type* t;
  const reflect::Type* et;
  const reflect::detail::TypeOps& ops;
  const void* mx;
  const void* my;
  const std::uint8_t fx, fy;
  keyBuffers& buf;
};

namespace {

// standardComparisonAgrees: the standard ordering (std::less), hash and
// equality of elements of t order them as their content does and hold two
// elements equal exactly when their content is (not so for C strings,
// compared by address, nor for paths, equal by their components).
bool standardComparisonAgrees(const reflect::Type* t) {
  switch (t->Kind()) {
    case Kind::Bool: case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
    case Kind::UnsafePointer:
      return true;
    case Kind::String: return t == reflect::TypeOf<std::string>() || t == reflect::TypeOf<std::string_view>();
    case Kind::Ptr: return !reflect::detail::opsOf(t).byValue;
    default: return false;
  }
}

}  // namespace

void state::compareSet(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (keyDepth_ == keyBuffers_.size()) keyBuffers_.emplace_back();
  keyBuffers& buf = keyBuffers_[keyDepth_++];
  onExit release([&] { --keyDepth_; });

  setNode n(t, vx, vy, buf);
  if (countSetDirectly(n)) return;
  buf.ex.clear();
  buf.ey.clear();
  buf.pairs.clear();
  n.ops.elements(n.mx, buf.ex);
  n.ops.elements(n.my, buf.ey);

  if (keysOrderLikeEquality(n.et) && n.ops.standardKeys) {
    auto less = [&n](const void* a, const void* b) { return n.less(a, b); };
    for (std::vector<const void*>* list : {&buf.ex, &buf.ey}) {
      if (!std::is_sorted(list->begin(), list->end(), less)) std::stable_sort(list->begin(), list->end(), less);
    }
    mergeSetsInOrder(n, [](const setNode& s, const void* a, const void* b) { return s.less(a, b); });
    walkSetPairs(n);
    return;
  }

  checkSetElements(n, true);
  checkSetElements(n, false);
  // An ordered set is merged by its ordering when the elements of both
  // sides follow the ordering of x's set (a comparison with a state of its
  // own may order them otherwise); else the sets look each other up.
  bool merge = n.ops.keyLess != nullptr;
  for (std::size_t i = 1; merge && i < buf.ey.size(); ++i) {
    merge = t->IsMulti() ? !n.ownLess(buf.ey[i], buf.ey[i - 1]) : n.ownLess(buf.ey[i - 1], buf.ey[i]);
  }
  if (merge) {
    mergeSetsInOrder(n, [](const setNode& s, const void* a, const void* b) { return s.ownLess(a, b); });
  } else {
    pairSetsByLookup(n);
  }
  walkSetPairs(n);
}

// countSetDirectly counts two sets of simple elements without walking them,
// where nobody can tell: each pair of equal elements adds its leaf as
// equal, each element on one side only one difference, as the walk would.
// It takes the sets whose elements are leaves and whose standard
// comparison agrees with the content order (numbers, texts), so that the
// sets' own order and lookup find the pairs the walk would make, and
// declines (false) the others. The walk of such a set calls no code of the
// user's and tells nobody, so its counts, the same, are all that shows.
// Never without shortcuts (optionsCannotApply is false then).
bool state::countSetDirectly(setNode& n) {
  if (!reporters.empty() || !optionsCannotApply(n.et) || n.ops.countPairs == nullptr || n.et->Kind() == Kind::Ptr ||
      !standardComparisonAgrees(n.et)) {
    return false;
  }
  std::int64_t paired = 0, unpaired = 0;
  n.ops.countPairs(n.mx, n.my, &paired, &unpaired);
  result.NumSame += paired;
  result.NumDiff += unpaired;
  return true;
}

// mergeSetsInOrder merges the element lists of both sides, each sorted by
// `less`, into pairs: each run of elements that `less` ties is paired
// within itself by content (pairRuns).
void state::mergeSetsInOrder(setNode& n, bool (*less)(const setNode&, const void*, const void*)) {
  keyBuffers& buf = n.buf;
  const std::vector<const void*>& xs = buf.ex;
  const std::vector<const void*>& ys = buf.ey;
  auto ties = [&](const void* a, const void* b) { return !less(n, a, b) && !less(n, b, a); };
  std::size_t i = 0, j = 0;
  while (i < xs.size() || j < ys.size()) {
    std::size_t i2 = i, j2 = j;
    if (j == ys.size() || (i < xs.size() && less(n, xs[i], ys[j]))) {
      while (i2 < xs.size() && ties(xs[i], xs[i2])) ++i2;
    } else if (i == xs.size() || less(n, ys[j], xs[i])) {
      while (j2 < ys.size() && ties(ys[j], ys[j2])) ++j2;
    } else {
      while (i2 < xs.size() && ties(xs[i], xs[i2])) ++i2;
      while (j2 < ys.size() && ties(xs[i], ys[j2])) ++j2;
    }
    buf.runX.assign(xs.begin() + static_cast<std::ptrdiff_t>(i), xs.begin() + static_cast<std::ptrdiff_t>(i2));
    buf.runY.assign(ys.begin() + static_cast<std::ptrdiff_t>(j), ys.begin() + static_cast<std::ptrdiff_t>(j2));
    pairRuns(n);
    i = i2;
    j = j2;
  }
}

// pairRuns pairs two runs of elements that their sets hold equivalent
// (buf.runX, buf.runY; either may be empty) by content: equal elements
// pair up, the others are on one side only.
void state::pairRuns(setNode& n) {
  keyBuffers& buf = n.buf;
  std::vector<const void*>& rx = buf.runX;
  std::vector<const void*>& ry = buf.runY;
  if (rx.size() == 1 && ry.size() == 1 && n.same(rx[0], ry[0])) {
    buf.pairs.push_back({rx[0], nullptr, ry[0], nullptr});
    return;
  }
  auto less = [&n](const void* a, const void* b) { return n.less(a, b); };
  if (!std::is_sorted(rx.begin(), rx.end(), less)) std::stable_sort(rx.begin(), rx.end(), less);
  if (!std::is_sorted(ry.begin(), ry.end(), less)) std::stable_sort(ry.begin(), ry.end(), less);
  std::size_t i = 0, j = 0;
  while (i < rx.size() || j < ry.size()) {
    if (j == ry.size() || (i < rx.size() && n.less(rx[i], ry[j]))) {
      buf.pairs.push_back({rx[i++], nullptr, nullptr, nullptr});
    } else if (i == rx.size() || n.less(ry[j], rx[i])) {
      buf.pairs.push_back({nullptr, nullptr, ry[j++], nullptr});
    } else {
      buf.pairs.push_back({rx[i++], nullptr, ry[j++], nullptr});
    }
  }
}

// pairSetsByLookup pairs the runs of both sides by the sets' own lookup: a
// run of x meets the run of y that y finds for its first element, which
// must lead back to it.
void state::pairSetsByLookup(setNode& n) {
  keyBuffers& buf = n.buf;
  // Each set must find the first element of each of its runs as the first
  // it holds equivalent to it; the runs are then known by that element.
  auto index = [&](const std::vector<const void*>& list, const void* m,
                   const std::vector<std::pair<std::size_t, std::size_t>>& runs,
                   std::vector<std::pair<const void*, std::size_t>>& starts) {
    starts.clear();
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const void* first = list[runs[k].first];
      if (n.ops.lookup(m, first).first != first) failSetOrder(n.t);
      starts.emplace_back(first, k);
    }
    std::sort(starts.begin(), starts.end(),
              [](const auto& a, const auto& b) { return std::less<const void*>()(a.first, b.first); });
  };
  index(buf.ex, n.mx, buf.runsX, buf.startsX);
  index(buf.ey, n.my, buf.runsY, buf.startsY);
  auto runOf = [](const std::vector<std::pair<const void*, std::size_t>>& starts, const void* first) -> std::size_t {
    auto it = std::lower_bound(starts.begin(), starts.end(), std::pair<const void*, std::size_t>(first, 0),
                               [](const auto& a, const auto& b) { return std::less<const void*>()(a.first, b.first); });
    return it != starts.end() && it->first == first ? it->second : starts.size();
  };
  auto take = [&](std::vector<const void*>& run, const std::vector<const void*>& list,
                  const std::vector<std::pair<std::size_t, std::size_t>>& runs, std::size_t k) {
    if (k == runs.size()) {
      run.clear();
      return;
    }
    run.assign(list.begin() + static_cast<std::ptrdiff_t>(runs[k].first),
               list.begin() + static_cast<std::ptrdiff_t>(runs[k].second));
  };
  for (std::size_t a = 0; a < buf.runsX.size(); ++a) {
    const void* first = buf.ex[buf.runsX[a].first];
    const void* found = n.ops.lookup(n.my, first).first;
    std::size_t b = buf.runsY.size();
    if (found != nullptr) {
      b = runOf(buf.startsY, found);
      // What y finds must be a run of its own that leads back here.
      if (b == buf.runsY.size() || n.ops.lookup(n.mx, found).first != first) failSetOrder(n.t);
    }
    take(buf.runX, buf.ex, buf.runsX, a);
    take(buf.runY, buf.ey, buf.runsY, b);
    pairRuns(n);
  }
  for (std::size_t b = 0; b < buf.runsY.size(); ++b) {
    const void* first = buf.ey[buf.runsY[b].first];
    const void* found = n.ops.lookup(n.mx, first).first;
    if (found != nullptr) {
      // Paired from the x side, if x's run leads here.
      if (n.ops.lookup(n.my, found).first != first) failSetOrder(n.t);
      continue;
    }
    buf.runX.clear();
    take(buf.runY, buf.ey, buf.runsY, b);
    pairRuns(n);
  }
}

// checkSetElements refuses the elements of one side that the set's own
// comparison cannot work with, as for map keys: a NaN, an ordering that is
// not a strict weak order on them (an element before itself, neighbours out
// of order, two equivalent elements in a set of unique ones) or an equality
// that is not an equivalence. It also finds those runs: neighbours
// that the set holds equivalent.
void state::checkSetElements(setNode& n, bool xSide) {
  keyBuffers& buf = n.buf;
  const std::vector<const void*>& list = xSide ? buf.ex : buf.ey;
  const void* m = xSide ? n.mx : n.my;
  auto& runs = xSide ? buf.runsX : buf.runsY;
  runs.clear();
  if (value_rules::MayHoldNaN(n.et)) {
    for (const void* e : list) {
      if (value_rules::HoldsNaN(Value(n.et, e))) {
        fail(fmt::format("{:#} has set element with NaNs\n{}", curPath,
                         "consider providing a Comparer to compare the set"));
      }
    }
  }
  const bool multi = n.t->IsMulti();
  for (std::size_t i = 0; i < list.size(); ++i) {
    const void* e = list[i];
    bool equivalent = false;
    if (n.ops.keyLess != nullptr) {
      if (n.ops.keyLess(m, e, e)) failSetOrder(n.t);
      if (i > 0) {
        const void* prev = list[i - 1];
        if (n.ops.keyLess(m, e, prev)) failSetOrder(n.t);
        equivalent = !n.ops.keyLess(m, prev, e);
        if (equivalent && !multi) failSetOrder(n.t);
      }
    } else {
      if (!n.ops.keyEqual(m, e, e)) failSetOrder(n.t);
      equivalent = multi && i > 0 && n.ops.keyEqual(m, list[i - 1], e);
    }
    if (equivalent) {
      runs.back().second = i + 1;
    } else {
      runs.emplace_back(i, i + 1);
    }
  }
}

void state::failSetOrder(const reflect::Type* t) {
  const char* what = reflect::detail::opsOf(t).keyLess != nullptr ? "whose ordering is not a strict weak order"
                                                 : "whose equality is not an equivalence";
  fail(fmt::format("{:#} has set element type {} {} on its elements\n{}", curPath, *t->Elem(), what,
                   "consider providing a Comparer to compare the set"));
}

// walkSetPairs walks the pairs in element order, each element a step of
// its own, keyed by itself.
void state::walkSetPairs(setNode& n) {
  std::vector<entryPair>& pairs = n.buf.pairs;
  auto less = [&n](const entryPair& a, const entryPair& b) { return n.less(a.key(), b.key()); };
  if (!std::is_sorted(pairs.begin(), pairs.end(), less)) std::stable_sort(pairs.begin(), pairs.end(), less);
  mapIndex step;
  step.typ = n.et;
  for (const entryPair& p : pairs) {
    step.key = p.kx != nullptr ? Value(n.et, p.kx, n.fx) : Value(n.et, p.ky, n.fy);
    step.vx = p.kx != nullptr ? Value(n.et, p.kx, n.fx) : Value();
    step.vy = p.ky != nullptr ? Value(n.et, p.ky, n.fy) : Value();
    compareAny(vocabulary::stepOf(&step));
  }
}

}  // namespace velk::internal::engine
