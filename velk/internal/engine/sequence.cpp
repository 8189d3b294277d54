// The rule for slices and arrays: the ignore pre-pass, the choice of a
// strategy (sequence.h), the edit-script search and its replay.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "velk/internal/engine/compare.h"
#include "velk/internal/engine/compare_simple.h"
#include "velk/internal/engine/sequence.h"
#include "velk/internal/core/failure.h"
#include "velk/internal/diff/known_runs.h"
#include "velk/internal/vocabulary/counting.h"
#include "velk/internal/vocabulary/steps.h"

namespace velk::internal::engine {

using reflect::Kind;
using reflect::Value;

// sliceNode is what the steps of compareSlice share about one pair of
// sequences: its elements, which of them an option ignores, and how simple
// elements are compared and counted.
struct state::sliceNode {
  sliceNode(const reflect::Type* t, const Value& vx, const Value& vy, bool isSlice, std::vector<const void*>& tableX,
            std::vector<const void*>& tableY)
      : t(t), vx(vx), vy(vy), ex(vx, &tableX), ey(vy, &tableY), nx(ex.Len()), ny(ey.Len()), mx(nx), my(ny) {
    step.typ = t->Elem();
    step.isSlice = isSlice;
  }

  // at rewrites the one step record for elements ix of x and iy of y; -1
  // stands for no element on that side.
  PathStep at(std::int64_t ix, std::int64_t iy) {
    step.vx = ix >= 0 ? ex.At(ix) : Value();
    step.xkey = ix >= 0 ? ix : -1;
    step.vy = iy >= 0 ? ey.At(iy) : Value();
    step.ykey = iy >= 0 ? iy : -1;
    return vocabulary::stepOf(&step);
  }

  // The search sees only the elements that take part, mx of x and my of y;
  // where an option may ignore some, keptX and keptY map its indexes to the
  // elements' own.
  std::int64_t indexX(std::int64_t i) const { return filtered ? keptX[static_cast<std::size_t>(i)] : i; }
  std::int64_t indexY(std::int64_t i) const { return filtered ? keptY[static_cast<std::size_t>(i)] : i; }

  const reflect::Type* t;
  const Value& vx;
  const Value& vy;
  // The elements of each side, each reached in constant time (lists
  // through a table of their addresses, made once here).
  const reflect::Elements ex, ey;
  const std::int64_t nx, ny;
  std::int64_t mx, my;
  sliceIndex step;
  bool filtered = false;                 // the elements went through findIgnoredElements
  std::vector<bool> ignoredX, ignoredY;  // empty where no option can ignore
  std::vector<std::int64_t> keptX, keptY;
  // With a plan, pairs of simple elements are compared directly; counting:
  // past the first vocabulary::keptElements, elements are counted, not walked.
  const simplePlan* plan = nullptr;
  bool counting = false;
  // deep: where nobody listens and no option reaches the elements, but
  // they are simple only but for sequences, equal pairs are found and
  // counted by it without a walk (with the walk's counts: see deepPlan).
  const deepPlan* deep = nullptr;
  // keepVerdicts: the search keeps the verdict of each pair it compares,
  // and the walk reuses them (verdictOf).
  bool keepVerdicts = false;
  // inPlace: nobody listens, and the elements are structs that hold no
  // reference, with no method of their own, that options reach but no
  // transformer into references: the search decides each pair in place
  // (elementInPlace), without the walk of a node.
  bool inPlace = false;
  bool elementHere = false;  // with inPlace: an option may apply to an element's node
  // mixed: with inPlace, not elementHere, the elements' fields all leaves.
  const mixedPlan* mixed = nullptr;
  structField fieldStep;  // with mixed: the fields' step record
  // equalOnce: the search compared each pair (i, i) once, and no other,
  // found them all equal, and kept their verdicts: the replay adds their
  // leaves, equalLeaves, in one sum (searchMixedElements).
  bool equalOnce = false;
  std::int64_t equalLeaves = 0;
  // searched: where nobody listens, the last pair the search compared for
  // each element of x, with its verdict, for the walk that follows.
  std::vector<searchedPair>* searched = nullptr;
  // countsEqualRuns: only the built-in reporter listens, and the walk of
  // an element calls no code of the user's: the replay counts the equal
  // pairs that the report tree would only count (replayCountingEqualRuns),
  // with the leaves the search found (searched, or the plan's). None of
  // the flags above holds without shortcuts: the plain search and replay.
  bool countsEqualRuns = false;
};

namespace {

// editCursor hands out, element by element in order, the edit each element
// takes: an ignored element goes unpaired, the others follow the script.
class editCursor {
 public:
  struct move {
    diff::EditType edit;
    std::int64_t ix, iy;  // the elements it moves past; -1 for a side it does not move
  };

  editCursor(const std::vector<bool>& ignoredX, const std::vector<bool>& ignoredY, std::int64_t nx,
             std::int64_t ny, const diff::EditScript& es)
      : ignoredX_(ignoredX), ignoredY_(ignoredY), ignores_(!ignoredX.empty() || !ignoredY.empty()), nx_(nx), ny_(ny),
        es_(es) {}

  bool done() const { return ix_ >= nx_ && iy_ >= ny_; }
  // rest is the edits not handed out yet, where no element is ignored:
  // those of the elements left.
  std::span<const diff::EditType> rest() const {
    if (ignores_ || next_ > es_.size()) assertionFailure();
    return {&*es_.begin() + next_, es_.size() - next_};
  }

  // skipSame moves past the equal pairs that come next, where no element
  // is ignored, and gives their number.
  std::int64_t skipSame() {
    if (ignores_) return 0;
    const auto k = static_cast<std::int64_t>(es_.identityRun(next_));
    next_ += static_cast<std::size_t>(k);
    ix_ += k;
    iy_ += k;
    return k;
  }

  move next() {
    diff::EditType e;
    if (ignores_ && ix_ < static_cast<std::int64_t>(ignoredX_.size()) && ignoredX_[static_cast<std::size_t>(ix_)]) {
      e = diff::EditType::UniqueX;
    } else if (ignores_ && iy_ < static_cast<std::int64_t>(ignoredY_.size()) &&
               ignoredY_[static_cast<std::size_t>(iy_)]) {
      e = diff::EditType::UniqueY;
    } else {
      if (next_ >= es_.size()) assertionFailure();
      e = es_[next_++];
    }
    switch (e) {
      case diff::EditType::UniqueX: return {e, ix_++, -1};
      case diff::EditType::UniqueY: return {e, -1, iy_++};
      default: return {e, ix_++, iy_++};
    }
  }

 private:
  const std::vector<bool>& ignoredX_;
  const std::vector<bool>& ignoredY_;
  const bool ignores_;  // some element of either side is ignored
  const std::int64_t nx_, ny_;
  const diff::EditScript& es_;
  std::int64_t ix_ = 0, iy_ = 0;
  std::size_t next_ = 0;
};

}  // namespace

void state::compareSlice(const reflect::Type* t, const Value& vx, const Value& vy) {
  const bool isSlice = t->Kind() == Kind::Slice;
  if (isSlice && (vx.IsNil() || vy.IsNil())) {
    report(vx.IsNil() && vy.IsNil(), 0);
    return;
  }
  if (scriptDepth_ == scriptBuffers_.size()) scriptBuffers_.emplace_back();
  scriptBuffers& buf = scriptBuffers_[scriptDepth_];
  ++scriptDepth_;
  onExit release([&] { --scriptDepth_; });

  sliceNode n(t, vx, vy, isSlice, buf.tableX, buf.tableY);
  // The ignore pre-pass, where an option may ignore an element or choose
  // by its path (mayBeIgnored).
  const bool elementsUntouched = optionsCannotApply(t->Elem());
  if (!elementsUntouched && mayBeIgnored(t->Elem())) findIgnoredElements(n);
  const sequenceStrategy how = chooseSequenceStrategy(n, buf, elementsUntouched);
  if (how.search != searchStrategy::kept) {
    buf.kept = false;
    const std::int64_t cycles = cycleDecisions_;
    searchEditScript(n, how.search, buf.script, buf.scratch);
    buf.of = how.pair;
    buf.kept = how.keepable && cycleDecisions_ == cycles;
    buf.keptSearched = n.searched != nullptr;
  }
  switch (how.replay) {
    case replayStrategy::walked: replayEditScript(n, buf.script); return;
    case replayStrategy::counted: countScript(n, buf.script); return;
    case replayStrategy::searched: replaySearched(n, buf.script); return;
    case replayStrategy::countingEqualRuns: replayCountingEqualRuns(n, buf.script); return;
  }
}

sequenceStrategy state::chooseSequenceStrategy(sliceNode& n, scriptBuffers& buf, bool elementsUntouched) {
  sequenceStrategy how;
  if (!shortcuts_) return how;  // the plain search and replay
  const reflect::Type* t = n.t;
  const reflect::Type* et = t->Elem();
  chooseSimplePlan(n, elementsUntouched);
  const bool simple = n.plan != nullptr;
  if (n.plan == nullptr && !elementsUntouched && !n.filtered && reporters.empty()) chooseIgnoringPlan(n);
  if (n.plan == nullptr && elementsUntouched && reporters.empty() && (n.nx > 0 || n.ny > 0) &&
      recursion.Skips(curPath.Len() + 2 * deepPlan::maxDepth() + 4)) {
    n.deep = simplePlans_.deepPlanFor(et, n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  }
  n.countsEqualRuns = builtIn != nullptr && !reporters.empty() && !n.filtered && !n.counting &&
                      (n.plan != nullptr || !walksUserCode(et));
  // Options that choose by the path make a verdict hold only where it was
  // reached; without them it holds for the pair anywhere.
  n.keepVerdicts = n.plan == nullptr && (!pathDependent_ || elementsUntouched) && keepsVerdicts(et);
  // The search of this pair may be the last one made at this depth: where
  // it calls no code of the user's, its script and verdicts still hold.
  how.pair = pairKey::of(t, n.vx, n.vy);
  const bool wantsSearched = n.plan == nullptr && (reporters.empty() || n.countsEqualRuns);
  how.keepable = onlyValidator_ && (n.plan != nullptr || !walksUserCode(et));
  const bool searchedBefore = how.keepable && buf.kept && buf.of == how.pair && (!wantsSearched || buf.keptSearched);
  if (wantsSearched) {
    if (!searchedBefore) buf.searched.assign(static_cast<std::size_t>(n.nx), searchedPair{});
    n.searched = &buf.searched;
  }
  if (n.plan == nullptr && reporters.empty()) {
    n.inPlace = !n.keepVerdicts && !elementsUntouched && et->Kind() == Kind::Struct &&
                reflect::detail::opsOf(et).equal == nullptr && reflect::detail::opsOf(et).leafEqual == nullptr &&
                et->Leafy() && !reachOf(et).transformReach && !n.vx.IsReadOnly() && !n.vy.IsReadOnly() &&
                recursion.Skips(curPath.Len() + 2);
    n.elementHere = n.inPlace && reachOf(et).here;
    if (n.inPlace && !n.elementHere && (n.nx > 0 || n.ny > 0)) n.mixed = mixedFields(et, n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  }

  if (searchedBefore) {
    how.search = searchStrategy::kept;
  } else if (n.plan != nullptr) {
    how.search = simple ? searchStrategy::simple : searchStrategy::ignoring;
  } else if (n.deep != nullptr) {
    how.search = searchStrategy::deep;
  } else if (n.mixed != nullptr) {
    how.search = searchStrategy::mixed;
  } else if (n.inPlace) {
    how.search = searchStrategy::inPlace;
  } else if (n.keepVerdicts) {
    how.search = searchStrategy::keptVerdicts;
  }

  if (n.countsEqualRuns) {
    how.replay = replayStrategy::countingEqualRuns;
  } else if (n.searched != nullptr && !n.filtered && !n.keepVerdicts) {
    how.replay = replayStrategy::searched;
  } else if (n.plan != nullptr && !n.counting && reporters.empty() && n.ignoredX.empty() && n.ignoredY.empty()) {
    how.replay = replayStrategy::counted;
  }
  return how;
}

void state::findIgnoredElements(sliceNode& n) {
  // A lone element counts as ignored when comparing it against nothing finds
  // no difference, which only an ignore option can bring about.
  for (std::int64_t ix = 0; ix < n.nx; ++ix) {
    bool ignored = statelessCompare(n.at(ix, -1)).NumDiff == 0;
    n.ignoredX.push_back(ignored);
    if (!ignored) n.keptX.push_back(ix);
  }
  for (std::int64_t iy = 0; iy < n.ny; ++iy) {
    bool ignored = statelessCompare(n.at(-1, iy)).NumDiff == 0;
    n.ignoredY.push_back(ignored);
    if (!ignored) n.keptY.push_back(iy);
  }
  n.filtered = true;
  n.mx = static_cast<std::int64_t>(n.keptX.size());
  n.my = static_cast<std::int64_t>(n.keptY.size());
}

void state::chooseSimplePlan(sliceNode& n, bool elementsUntouched) {
  // Where nobody can tell (no reporter listens, no option and no user
  // function takes part, nothing can fail), pairs of simple elements are
  // compared directly, and equal pairs found by the search are counted
  // without walking them a second time: the plan's counts are the walk's
  // (simplePlan), and the search over them makes the plain one's script.
  //
  // Where only the built-in reporter listens, a long sequence of bool or
  // number elements is reported from its two values: its first elements
  // are walked for the report tree, the others only counted. Of other
  // sequences, the search's verdicts tell the replay which pairs are equal
  // (countsEqualRuns).
  if (!elementsUntouched || (n.nx == 0 && n.ny == 0)) return;
  const bool onlyBuiltIn = builtIn != nullptr && reporters.size() == 1;
  const bool mayCount = onlyBuiltIn && vocabulary::reportedFromValues(n.t, n.vx, n.vy);
  if (!reporters.empty() && !onlyBuiltIn) return;
  n.plan = simplePlans_.planFor(n.t->Elem(), n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  n.counting = n.plan != nullptr && mayCount;
}

void state::chooseIgnoringPlan(sliceNode& n) {
  // Elements whose fields the options touch only by ignoring them at every
  // node of theirs: no option applies to an element's node, nothing enters
  // the cycle path or scans it at this depth, and the ignored fields count
  // nothing and call nothing, so nobody can tell the elements apart from
  // elements no option reaches, compared by the plan of their other leaves,
  // with the whole sequence's fast search. Only the replay's unequal pairs
  // are walked, as then. The verdicts, counts and script are so the plain
  // walk's.
  const reflect::Type* et = n.t->Elem();
  if ((n.nx == 0 && n.ny == 0) || et->Kind() != Kind::Struct || reflect::detail::opsOf(et).equal != nullptr ||
      reflect::detail::opsOf(et).leafEqual != nullptr || !et->Leafy() || n.vx.IsReadOnly() || n.vy.IsReadOnly() ||
      !recursion.Skips(curPath.Len() + 2)) {
    return;
  }
  const typeFacts& facts = reachOf(et);
  if (facts.here || facts.transformReach) return;
  const mixedPlan* mixed = mixedFields(et, n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  if (mixed != nullptr && mixed->reached.empty()) n.plan = &mixed->leaves;
}

void state::searchEditScript(sliceNode& n, searchStrategy how, diff::EditScript& es, diff::EditScript& scratch) {
  if (how == searchStrategy::simple || how == searchStrategy::ignoring) {
    // No option takes part, so none ignores an element.
    // Nothing observes the comparisons of simple elements, so runs of
    // equal ones are measured at once.
    const simplePlan& plan = *n.plan;
    if (const std::size_t size = plan.bytewise(); size != 0 && n.ex.Contiguous() && n.ey.Contiguous()) {
      // Values equal exactly when their bytes are, side by side: the
      // search reads them from the two bases it holds, not through the
      // sequences.
      const char* bx = n.nx > 0 ? static_cast<const char*>(n.ex.Addr(0)) : nullptr;
      const char* by = n.ny > 0 ? static_cast<const char*>(n.ey.Addr(0)) : nullptr;
      auto at = [size](const char* base, std::int64_t i) { return base + static_cast<std::size_t>(i) * size; };
      diff::DifferenceInto(
          diff::ForwardFirst(), n.nx, n.ny,
          diff::WithRuns{
              [&plan, at, bx, by](std::int64_t i, std::int64_t j) { return plan.compare(at(bx, i), at(by, j)); },
              [at, bx, by, size](std::int64_t i, std::int64_t j, std::int64_t len) {
                return diff::EqualBytesForward(at(bx, i), at(by, j), size, len);
              },
              [at, bx, by, size](std::int64_t i, std::int64_t j, std::int64_t len) {
                return diff::EqualBytesBackward(at(bx, i), at(by, j), size, len);
              },
              [at, bx, by, size](std::int64_t i, std::int64_t j) {
                return diff::runs::same(at(bx, i), at(by, j), size);
              }},
          es, scratch);
      return;
    }
    diff::DifferenceInto(
        diff::ForwardFirst(), n.nx, n.ny,
        diff::WithRuns{
            [&](std::int64_t i, std::int64_t j) { return plan.compare(n.ex.Addr(i), n.ey.Addr(j)); },
            [&](std::int64_t i, std::int64_t j, std::int64_t len) { return plan.runForward(n.ex, i, n.ey, j, len); },
            [&](std::int64_t i, std::int64_t j, std::int64_t len) { return plan.runBackward(n.ex, i, n.ey, j, len); },
            [&](std::int64_t i, std::int64_t j) { return plan.equal(n.ex.Addr(i), n.ey.Addr(j)); }},
        es, scratch);
    return;
  }
  if (how == searchStrategy::deep) {
    // Equal pairs are the deep plan's, runs of them at once, their verdicts
    // kept for the walk that follows. Only unequal pairs are walked.
    // A probe needs to know only whether a pair is equal, which the plan
    // mostly tells without the walk.
    const deepPlan& deep = *n.deep;
    auto keep = [&](std::int64_t i, std::int64_t j, diff::Result r) {
      if (n.searched != nullptr) (*n.searched)[static_cast<std::size_t>(i)] = searchedPair::of(i, j, r);
      return r;
    };
    auto walked = [&](std::int64_t i, std::int64_t j) {
      return keep(i, j, n.keepVerdicts ? verdictOf(n.at(i, j)) : statelessCompare(n.at(i, j)));
    };
    auto same = [&](std::int64_t i, std::int64_t j) {
      std::int64_t leaves = 0;
      switch (deep.compare(n.ex.Addr(i), n.ey.Addr(j), &leaves)) {
        case deepPlan::verdict::same: keep(i, j, {leaves, 0}); return true;
        case deepPlan::verdict::differ: return false;
        default: return walked(i, j).Equal();
      }
    };
    diff::DifferenceInto(
        diff::ForwardFirst(), n.mx, n.my,
        diff::WithRunsOf(
            [&](std::int64_t i, std::int64_t j) {
              std::int64_t leaves = 0;
              return deep.sameLeaves(n.ex.Addr(i), n.ey.Addr(j), &leaves) ? keep(i, j, {leaves, 0}) : walked(i, j);
            },
            same),
        es, scratch);
    return;
  }
  if (how == searchStrategy::mixed) {
    searchMixedElements(n, es, scratch);
    return;
  }
  // plain, keptVerdicts and inPlace: one walk of each pair the search
  // compares, the plain one's or the same by other means.
  diff::DifferenceInto(
      diff::ForwardFirst(), n.mx, n.my,
      [&](std::int64_t i, std::int64_t j) {
        const std::int64_t ix = n.indexX(i), iy = n.indexY(j);
        PathStep pair = n.at(ix, iy);
        diff::Result r = how == searchStrategy::inPlace        ? elementInPlace(pair, n.elementHere)
                         : how == searchStrategy::keptVerdicts ? verdictOf(pair)
                                                               : statelessCompare(pair);
        if (n.searched != nullptr) (*n.searched)[static_cast<std::size_t>(ix)] = searchedPair::of(ix, iy, r);
        return r;
      },
      es, scratch);
}

[[gnu::always_inline]] inline void state::mixedElement(const mixedPlan& plan, structField& fs, const Value& vx,
                                                      const Value& vy) {
  // elementInPlace and compareStruct for such a pair: the element's node
  // is no option's (not here) and its values are valid and readable, so
  // neither the options nor the validator take it; its fields are leaves.
  const char* px = static_cast<const char*>(vx.UnsafeAddr());
  const char* py = static_cast<const char*>(vy.UnsafeAddr());
  for (const std::ptrdiff_t at : plan.words) {
    std::uint64_t a, b;
    std::memcpy(&a, px + at, sizeof a);
    std::memcpy(&b, py + at, sizeof b);
    ++(a == b ? result.NumSame : result.NumDiff);
  }
  for (const simplePlan::leaf& l : plan.direct) {
    ++(l.equal(l.type, px + l.offset, py + l.offset) ? result.NumSame : result.NumDiff);
  }
  for (const mixedPlan::optionField& o : plan.reached) {
    const reflect::Field& f = *o.field;
    // As Value::Field gives an exported field: the element's flags. The
    // record keeps the field it was last given, as with one reached field.
    if (fs.field != &f) {
      fs.typ = f.Type;
      fs.name = f.Name;
      fs.idx = o.index;
      fs.field = &f;
    }
    fs.vx = Value(f.Type, px + o.offset, vx.Flags());
    fs.vy = Value(f.Type, py + o.offset, vy.Flags());
    // The validator takes no valid readable pair, so the user's options
    // alone choose, by the same rule.
    if (validator::applies(fs.vx, fs.vy)) {
      if (tryOptions(f.Type, fs.vx, fs.vy, true)) continue;
    } else if (o.chained) {
      if (decideByChain(o, fs)) continue;
    } else if (const option* chosen = o.options.size() == 1 ? o.options[0]->filter(*this, f.Type, fs.vx, fs.vy)
                                      : o.options.empty()    ? nullptr
                                                             : chooseOption(*this, o.options, f.Type, fs.vx, fs.vy)) {
      if (!o.transforms || chosen->kind() != optionKind::transformer ||
          !transformedAsLeaf(static_cast<const transformer&>(*chosen), fs.vx, fs.vy)) {
        chosen->apply(*this, fs.vx, fs.vy);
      }
      continue;
    }
    ++(o.equal(f.Type, px + o.offset, py + o.offset) ? result.NumSame : result.NumDiff);
  }
}

inline bool state::decideByChain(const mixedPlan::optionField& o, structField& fs) {
  // The filters' own tests hold at the field; their predicates are asked
  // in the order the filters ask them.
  for (const leafChain::guard& g : o.chain.guards) {
    if (g.path != nullptr ? !callPathPredicate(*g.path) : !callPairPredicate(*g.values, fs.vx, fs.vy)) return false;
  }
  const option* chosen = o.chain.decides;
  if (chosen == nullptr) return false;
  using decider = mixedPlan::optionField::decider;
  switch (o.how) {
    case decider::comparer:
      report(callPairPredicate(static_cast<const comparer*>(chosen)->equal(), fs.vx, fs.vy), ReportByFunc);
      return true;
    case decider::transformer: {
      const auto& tr = static_cast<const transformer&>(*chosen);
      if (o.resultLeaf != nullptr && recursion.Skips(curPath.Len() + 1)) {
        countTransformedLeaves(tr, o.resultLeaf, fs.vx, fs.vy);
        return true;
      }
      if (transformedAsLeaf(tr, fs.vx, fs.vy)) return true;
      break;
    }
    case decider::apply: break;
  }
  chosen->apply(*this, fs.vx, fs.vy);
  return true;
}

bool state::transformedAsLeaf(const transformer& tr, const Value& vx, const Value& vy) {
  // As transformer::apply and compareAny of its step where decidedAsLeaf
  // takes the results: a leaf of a type no option may apply to (no other
  // option, and this one never to its own output), no recursion scan at
  // the results' depth, the count of its rule.
  const reflect::Type* out = tr.outType();
  if (out == nullptr || !recursion.Skips(curPath.Len() + 1)) return false;
  typeFacts& facts = factsOf(out);
  if (!facts.leafKnown) learnLeaf(out, facts);
  if (facts.leaf == nullptr || (!untouched_ && facts.here)) return false;
  countTransformedLeaves(tr, facts.leaf, vx, vy);
  return true;
}

inline void state::countTransformedLeaves(const transformer& tr, value_rules::LeafRule rule, const Value& vx,
                                          const Value& vy) {
  // The results are the function's own values, valid and readable, which
  // the validator never takes. They are read here and kept nowhere: small
  // ones are made in place, not in the arena.
  resultSlot sx, sy;
  const Value rx = dyn.Next() ? checkTRLeaf(tr, vx, rule) : tr.callInto(vx, sx, arena);
  const Value ry = dyn.Next() ? checkTRLeaf(tr, vy, rule) : tr.callInto(vy, sy, arena);
  ++(rule(tr.outType(), rx.UnsafeAddr(), ry.UnsafeAddr()) ? result.NumSame : result.NumDiff);
}

void state::searchMixedElements(sliceNode& n, diff::EditScript& es, diff::EditScript& scratch) {
  // The steps of the element and of its fields are records of the node,
  // rewritten for each pair: they stay on the path for the whole search,
  // which the options see as they would see the walk of each pair, and the
  // counts go to one result, set aside meanwhile.
  const diff::Result saved = result;
  curPath.push(n.at(-1, -1));
  curPath.push(vocabulary::stepOf(&n.fieldStep));
  onExit restore([&] {
    curPath.pop();
    curPath.pop();
    result = saved;
  });
  const mixedPlan& plan = *n.mixed;
  // Where every pair compared is a pair (i, i) compared once and equal,
  // with its verdict kept, the replay only adds their leaves.
  std::int64_t compared = 0, same = 0;
  bool diagonalEqual = !n.filtered && n.searched != nullptr && n.nx == n.ny;
  // The elements' values as Elements::At gives them: in contiguous storage
  // all with the flags of the first (the search compares pairs only where
  // both sides have elements).
  const reflect::Type* et = n.t->Elem();
  const bool contiguous = n.ex.Contiguous() && n.ey.Contiguous() && n.nx > 0 && n.ny > 0;
  const std::uint8_t fx = contiguous ? n.ex.At(0).Flags() : 0, fy = contiguous ? n.ey.At(0).Flags() : 0;
  auto pair = [&](std::int64_t ix, std::int64_t iy) {
    if (contiguous) {
      n.step.vx = Value(et, n.ex.Addr(ix), fx);
      n.step.xkey = ix;
      n.step.vy = Value(et, n.ey.Addr(iy), fy);
      n.step.ykey = iy;
    } else {
      n.at(ix, iy);
    }
    result = {};
    mixedElement(plan, n.fieldStep, n.step.vx, n.step.vy);
    const diff::Result r = result;
    if (n.searched != nullptr) {
      searchedPair& seen = (*n.searched)[static_cast<std::size_t>(ix)];
      if (ix == iy && r.NumDiff == 0 && static_cast<std::uint64_t>(r.NumSame) < searchedPair::unequal) {
        seen = {0, static_cast<std::uint32_t>(r.NumSame)};  // searchedPair::of of an equal pair (i, i)
      } else {
        seen = searchedPair::of(ix, iy, r);
        diagonalEqual = false;
      }
    }
    ++compared;
    same += r.NumSame;
    return r;
  };
  // The search's runs call pair after pair, as its snakes would.
  if (n.filtered) {
    diff::DifferenceInto(
        diff::ForwardFirst(), n.mx, n.my,
        diff::WithStops{[&](std::int64_t i, std::int64_t j) { return pair(n.indexX(i), n.indexY(j)); }}, es, scratch);
  } else {
    diff::DifferenceInto(diff::ForwardFirst(), n.mx, n.my, diff::WithStops{pair}, es, scratch);
  }
  n.equalOnce = diagonalEqual && compared == n.nx && es.size() == static_cast<std::size_t>(n.nx);
  n.equalLeaves = same;
}

void state::replaySearched(sliceNode& n, const diff::EditScript& es) {
  if (n.equalOnce) {
    // Each pair of the script is an Identity whose kept verdict holds.
    result.NumSame += n.equalLeaves;
    return;
  }
  std::int64_t ix = 0, iy = 0;
  for (const diff::EditType e : es) {
    switch (e) {
      case diff::EditType::UniqueX: compareAny(n.at(ix++, -1)); continue;
      case diff::EditType::UniqueY: compareAny(n.at(-1, iy++)); continue;
      default: break;
    }
    const searchedPair& seen = (*n.searched)[static_cast<std::size_t>(ix)];
    if (seen.holds(ix, iy)) {
      const diff::Result r = seen.verdict();
      result.NumSame += r.NumSame;
      result.NumDiff += r.NumDiff;
    } else if (n.deep == nullptr || e != diff::EditType::Identity ||
               !n.deep->sameLeaves(n.ex.Addr(ix), n.ey.Addr(iy), &result.NumSame)) {
      compareAny(n.at(ix, iy));
    }
    ++ix;
    ++iy;
  }
  if (ix != n.nx || iy != n.ny) assertionFailure();
}

// Only the built-in reporter listens and no element is ignored, so the
// records of the sequence's list are the script's edits, and an Identity
// edit is a record the report tree may only count: the reporter tells
// which of each run of them (countableEqualRecords), and those are counted
// with the leaves the search found, the others walked.
void state::replayCountingEqualRuns(sliceNode& n, const diff::EditScript& es) {
  std::int64_t ix = 0, iy = 0;
  const std::size_t size = es.size();
  for (std::size_t e = 0; e < size;) {
    switch (es[e]) {
      case diff::EditType::UniqueX: compareAny(n.at(ix++, -1)); ++e; continue;
      case diff::EditType::UniqueY: compareAny(n.at(-1, iy++)); ++e; continue;
      case diff::EditType::Modified: compareAny(n.at(ix++, iy++)); ++e; continue;
      default: break;
    }
    std::size_t end = e;
    while (end < size && es[end] == diff::EditType::Identity) ++end;
    const std::int64_t run = static_cast<std::int64_t>(end - e);
    const vocabulary::builtInReporter::recordRange counted = builtIn->countableEqualRecords(run);
    for (std::int64_t i = 0; i < counted.from; ++i) compareAny(n.at(ix + i, iy + i));
    if (counted.from < counted.to) {
      std::int64_t leaves = 0;
      for (std::int64_t i = counted.from; i < counted.to; ++i) leaves += equalLeaves(n, ix + i, iy + i);
      result.NumSame += leaves;
      builtIn->countEqualRecords(counted.to - counted.from, leaves);
    }
    for (std::int64_t i = std::max(counted.from, counted.to); i < run; ++i) compareAny(n.at(ix + i, iy + i));
    ix += run;
    iy += run;
    e = end;
  }
  if (ix != n.nx || iy != n.ny) assertionFailure();
}

std::int64_t state::equalLeaves(sliceNode& n, std::int64_t ix, std::int64_t iy) {
  if (n.plan != nullptr) return n.plan->leaves();
  const searchedPair& seen = (*n.searched)[static_cast<std::size_t>(ix)];
  if (seen.holds(ix, iy)) return seen.verdict().NumSame;
  // The search went on to compare ix with another element after this
  // pair: the pair's verdict, kept or found again without listeners.
  PathStep pair = n.at(ix, iy);
  if (n.keepVerdicts) {
    const vocabulary::pathStep* rec = vocabulary::recordOf(pair);
    if (const diff::Result* kept = verdicts_.find(pairKey::of(n.t->Elem(), rec->vx, rec->vy))) {
      return kept->NumSame;
    }
  }
  const diff::Result r = statelessCompare(pair);
  if (!r.Equal()) assertionFailure();
  return r.NumSame;
}

void state::countScript(sliceNode& n, const diff::EditScript& es) {
  // replayEditScript where nobody listens and a plan compares the
  // elements: an equal pair adds its leaves, a modified one the plan's
  // counts, as their walks would; an element of one side only is walked.
  const simplePlan& plan = *n.plan;
  const std::int64_t leaves = plan.leaves();
  std::int64_t ix = 0, iy = 0, same = 0;
  for (std::size_t i = 0; i < es.size(); ++i) {
    const std::int64_t k = static_cast<std::int64_t>(es.identityRun(i));
    same += leaves * k;
    ix += k;
    iy += k;
    i += static_cast<std::size_t>(k);
    if (i == es.size()) break;
    switch (es[i]) {
      case diff::EditType::Modified: {
        const diff::Result r = plan.compare(n.ex.Addr(ix++), n.ey.Addr(iy++));
        result.NumSame += r.NumSame;
        result.NumDiff += r.NumDiff;
        break;
      }
      case diff::EditType::UniqueX: compareAny(n.at(ix++, -1)); break;
      case diff::EditType::UniqueY: compareAny(n.at(-1, iy++)); break;
      default: assertionFailure();
    }
  }
  if (ix != n.nx || iy != n.ny) assertionFailure();
  result.NumSame += same;
}

void state::replayEditScript(sliceNode& n, const diff::EditScript& es) {
  editCursor edits(n.ignoredX, n.ignoredY, n.nx, n.ny, es);

  // Walk the elements: each edit again with the reporters listening. With a
  // plan that counts nothing, an equal pair adds its leaves to one sum.
  // Without shortcuts (no plan, no searched pairs, no deep plan, no kept
  // verdicts) this is the plain replay: compareAny of each edit.
  const bool counting = n.counting;
  const bool sumEqualPairs = n.plan != nullptr && !counting;
  const std::int64_t leaves = sumEqualPairs ? n.plan->leaves() : 0;
  std::int64_t same = 0;
  for (std::size_t walked = 0; !edits.done() && !(counting && walked >= vocabulary::keptElements); ++walked) {
    if (sumEqualPairs) {
      // Runs of equal pairs at once.
      same += leaves * edits.skipSame();
      if (edits.done()) break;
    }
    const editCursor::move m = edits.next();
    if (sumEqualPairs && m.edit == diff::EditType::Identity) {
      same += leaves;
      continue;
    }
    if (n.searched != nullptr && m.ix >= 0 && m.iy >= 0) {
      // The search compared this very pair at this very place: its verdict
      // is what walking the pair again would count.
      const searchedPair& seen = (*n.searched)[static_cast<std::size_t>(m.ix)];
      if (seen.holds(m.ix, m.iy)) {
        const diff::Result r = seen.verdict();
        result.NumSame += r.NumSame;
        result.NumDiff += r.NumDiff;
        continue;
      }
    }
    if (n.deep != nullptr && m.edit == diff::EditType::Identity &&
        n.deep->sameLeaves(n.ex.Addr(m.ix), n.ey.Addr(m.iy), &result.NumSame)) {
      continue;
    }
    PathStep pair = n.at(m.ix, m.iy);
    if (n.keepVerdicts && reporters.empty() && m.ix >= 0 && m.iy >= 0) {
      // Nobody listens: walking the pair again would only add the counts
      // the search found.
      const vocabulary::pathStep* rec = vocabulary::recordOf(pair);
      if (const diff::Result* kept = verdicts_.find(pairKey::of(n.t->Elem(), rec->vx, rec->vy))) {
        result.NumSame += kept->NumSame;
        result.NumDiff += kept->NumDiff;
        continue;
      }
    }
    compareAny(pair);
  }
  result.NumSame += same;
  if (!counting) return;

  // Count the rest: each element is one leaf, equal for a pair found equal,
  // unequal for an element on one side only or a pair found different. No
  // option takes part, so none is ignored: the rest of the script's edits
  // are the rest of the elements, one each.
  // The long runs of equal pairs of the script go to the reporter: the
  // sequence form searches these two sequences again, under the same
  // equality (the plan's leaf rule is the element kind's plain ==, as is
  // the form's), and need not compare those pairs a second time.
  const std::span<const diff::EditType> rest = edits.rest();
  const std::size_t walkedEdits = es.size() - rest.size();
  diff::KnownEqualRuns known;
  const std::int64_t countedSame =
      known.addFrom(es, 0, 0, 0) - std::count(es.begin(), es.begin() + static_cast<std::ptrdiff_t>(walkedEdits),
                                              diff::EditType::Identity);
  const std::int64_t countedDiff = static_cast<std::int64_t>(rest.size()) - countedSame;
  result.NumSame += countedSame;
  result.NumDiff += countedDiff;
  if (countedSame + countedDiff > 0) builtIn->countElements(countedSame, countedDiff, std::move(known));
}


}  // namespace velk::internal::engine
