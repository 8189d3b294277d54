// The rules for values made of other values: structs, slices and arrays,
// maps, pointers and interfaces.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "velk/internal/engine/compare.h"
#include "velk/internal/engine/compare_simple.h"
#include "velk/failure.h"
#include "velk/internal/format/format.h"
#include "velk/internal/value/nan.h"
#include "velk/internal/value/sort.h"
#include "velk/internal/engine/value_format.h"
#include "velk/internal/walk/steps.h"

namespace velk::internal::engine {

using reflect::Kind;
using reflect::Value;

// keysOrderLikeEquality: two keys of t are equal exactly when neither orders
// before the other (no NaNs, nothing unequal to itself), and keys that are
// distinct entries of one map may still tie only where they pair up in the
// maps' own order (C strings, which maps key by address).
bool keysOrderLikeEquality(const reflect::Type* t) {
  switch (t->Kind()) {
    case Kind::Bool: case Kind::Int: case Kind::Int8: case Kind::Int16: case Kind::Int32: case Kind::Int64:
    case Kind::Uint: case Kind::Uint8: case Kind::Uint16: case Kind::Uint32: case Kind::Uint64: case Kind::Uintptr:
    case Kind::UnsafePointer: case Kind::String:
      return true;
    // Raw and smart pointers order by address, optionals by what they hold.
    case Kind::Ptr: return !t->Ops().byValue || keysOrderLikeEquality(t->Elem());
    case Kind::Slice: case Kind::Array: return keysOrderLikeEquality(t->Elem());
    default: return false;
  }
}

void state::compareStruct(const reflect::Type* t, const Value& vx, const Value& vy) {
  // One step record for all fields, rewritten for each. Its frame is on the
  // stack at every level of a deep value (a linked list goes through a field
  // at each link), so what only some fields need is kept out of it.
  structField step;
  bool mayForce = false, mayForceInit = false;
  // A public leaf field nobody listens to, that no option can reach and no
  // method of its own decides, counts as the walk of its node would count
  // it: first all of those, then the walk of the others. Its walk would
  // call nothing and be told to nobody, so only the counts, the same, show;
  // the recursion scan, which the order could matter to, skips this depth.
  const typeFacts* direct = nullptr;
  // The fields' own facts, where options take part: a field no option can
  // reach is walked as without options, even where its type is reached
  // elsewhere.
  const typeFacts* fields = optionsCannotApply(nullptr) ? nullptr : &directFields(t);
  if (reporters.empty() && !vx.IsReadOnly() && !vy.IsReadOnly() && recursion.Skips(curPath.size() + 1)) {
    direct = fields != nullptr ? fields : &directFields(t);
    void* px = const_cast<void*>(vx.UnsafeAddr());
    void* py = const_cast<void*>(vy.UnsafeAddr());
    for (const directLeaf& l : direct->leaves) ++(l.equal(l.type, l.addr(px), l.addr(py)) ? result.NumSame : result.NumDiff);
  }
  for (int i = 0; i < t->NumField(); ++i) {
    const typeFacts::fieldWay way = direct != nullptr ? direct->fields[static_cast<std::size_t>(i)].way : typeFacts::walked;
    if (way == typeFacts::direct || way == typeFacts::ignored) continue;
    const reflect::Field& f = t->Field(i);
    if (way == typeFacts::walked && f.Name == "_") continue;  // a blank field is never compared
    step.typ = f.Type;
    step.vx = vx.Field(i);
    step.vy = vy.Field(i);
    step.name = f.Name;
    step.idx = i;
    step.unexported = !f.IsExported();
    step.mayForce = false;
    step.field = &f;
    if (way == typeFacts::optionLeaf) {
      decideOptionLeaf(step);
      continue;
    }
    const bool enterUntouched = fields != nullptr && !fields->fields[static_cast<std::size_t>(i)].reach;
    if (enterUntouched) untouched_ = true;
    onExit leaveUntouched([&] {
      if (enterUntouched) untouched_ = false;
    });
    if (step.unexported) {
      // The addressable parents, which the record keeps from then on, and
      // whether an exporter allows forced reads are the same for every
      // unexported field: found at the first.
      if (!mayForceInit) mayForce = prepareForcedReads(t, vx, vy, step);
      mayForceInit = true;
      step.mayForce = mayForce;
    }
    compareAny(PathStep(&step));
  }
}

void state::decideOptionLeaf(structField& step) {
  // A leaf nobody listens to: its node holds nothing to walk and no
  // method of its own, so only the options or the rule of its kind
  // decide it, with the path where it is.
  curPath.push(PathStep(&step));
  onExit pop([&] { curPath.pop(); });
  if (!tryOptions(step.typ, step.vx, step.vy, !untouched_)) {
    report(value::LeafRuleOf(step.typ)(step.typ, step.vx.UnsafeAddr(), step.vy.UnsafeAddr()), 0);
  }
}

bool state::prepareForcedReads(const reflect::Type* t, const Value& vx, const Value& vy, structField& step) {
  step.paddr = vx.CanAddr() || vy.CanAddr();
  step.pvx = makeAddressable(vx);
  step.pvy = makeAddressable(vy);
  for (const exporter* e : exporters) {
    if (e->allows(t)) return true;
  }
  return false;
}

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
    return PathStep(&step);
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
  // past the first walk::keptElements, elements are counted, not walked.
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
  const bool elementsUntouched = optionsCannotApply(t->Elem());
  if (!elementsUntouched && mayBeIgnored(t->Elem())) findIgnoredElements(n);
  chooseSimplePlan(n, elementsUntouched);
  if (n.plan == nullptr && !elementsUntouched && !n.filtered && reporters.empty()) chooseIgnoringPlan(n);
  if (n.plan == nullptr && elementsUntouched && reporters.empty() && (n.nx > 0 || n.ny > 0) &&
      recursion.Skips(curPath.size() + 2 * deepPlan::maxDepth() + 4)) {
    n.deep = simplePlans_.deepPlanFor(t->Elem(), n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  }
  n.countsEqualRuns = builtIn != nullptr && !reporters.empty() && !n.filtered && !n.counting &&
                      (n.plan != nullptr || !walksUserCode(t->Elem()));
  // Options that choose by the path make a verdict hold only where it was
  // reached; without them it holds for the pair anywhere.
  n.keepVerdicts =
      shortcuts_ && n.plan == nullptr && (!pathDependent_ || elementsUntouched) && keepsVerdicts(t->Elem());
  // The search of this pair may be the last one made at this depth: where
  // it calls no code of the user's, its script and verdicts still hold.
  const pairKey pair = pairKey::of(t, vx, vy);
  const bool wantsSearched = shortcuts_ && n.plan == nullptr && (reporters.empty() || n.countsEqualRuns);
  const bool keepable = shortcuts_ && onlyValidator_ && (n.plan != nullptr || !walksUserCode(t->Elem()));
  const bool searchedBefore = keepable && buf.kept && buf.of == pair && (!wantsSearched || buf.keptSearched);
  if (wantsSearched) {
    if (!searchedBefore) buf.searched.assign(static_cast<std::size_t>(n.nx), searchedPair{});
    n.searched = &buf.searched;
  }
  if (shortcuts_ && n.plan == nullptr && reporters.empty()) {
    const reflect::Type* et = t->Elem();
    n.inPlace = !n.keepVerdicts && !elementsUntouched && et->Kind() == Kind::Struct && et->Ops().equal == nullptr &&
                et->Ops().leafEqual == nullptr && et->Leafy() && !reachOf(et).transformReach && !vx.IsReadOnly() &&
                !vy.IsReadOnly() && recursion.Skips(curPath.size() + 2);
    n.elementHere = n.inPlace && reachOf(et).here;
    if (n.inPlace && !n.elementHere && (n.nx > 0 || n.ny > 0)) n.mixed = mixedFields(et, n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  }

  if (!searchedBefore) {
    buf.kept = false;
    const std::int64_t cycles = cycleDecisions_;
    searchEditScript(n, buf.script, buf.scratch);
    buf.of = pair;
    buf.kept = keepable && cycleDecisions_ == cycles;
    buf.keptSearched = n.searched != nullptr;
  }
  if (n.countsEqualRuns) {
    replayCountingEqualRuns(n, buf.script);
  } else if (n.searched != nullptr && !n.filtered && !n.keepVerdicts) {
    replaySearched(n, buf.script);
  } else {
    replayEditScript(n, buf.script);
  }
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
  const bool mayCount = onlyBuiltIn && walk::reportedFromValues(n.t, n.vx, n.vy);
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
  if ((n.nx == 0 && n.ny == 0) || et->Kind() != Kind::Struct || et->Ops().equal != nullptr ||
      et->Ops().leafEqual != nullptr || !et->Leafy() || n.vx.IsReadOnly() || n.vy.IsReadOnly() ||
      !recursion.Skips(curPath.size() + 2)) {
    return;
  }
  const typeFacts& facts = reachOf(et);
  if (facts.here || facts.transformReach) return;
  const mixedPlan* mixed = mixedFields(et, n.nx > 0 ? n.ex.Addr(0) : n.ey.Addr(0));
  if (mixed != nullptr && mixed->reached.empty()) n.plan = &mixed->leaves;
}

void state::searchEditScript(sliceNode& n, diff::EditScript& es, diff::EditScript& scratch) {
  if (n.plan != nullptr) {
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
  if (n.deep != nullptr) {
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
  if (n.mixed != nullptr) {
    searchMixedElements(n, es, scratch);
    return;
  }
  diff::DifferenceInto(
      diff::ForwardFirst(), n.mx, n.my,
      [&](std::int64_t i, std::int64_t j) {
        const std::int64_t ix = n.indexX(i), iy = n.indexY(j);
        PathStep pair = n.at(ix, iy);
        diff::Result r = n.inPlace        ? elementInPlace(pair, n.elementHere)
                         : n.keepVerdicts ? verdictOf(pair)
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
    if (g.path != nullptr ? !g.path->call(curPath) : !callPairPredicate(*g.values, fs.vx, fs.vy)) return false;
  }
  const option* chosen = o.chain.decides;
  if (chosen == nullptr) return false;
  using decider = mixedPlan::optionField::decider;
  switch (o.how) {
    case decider::comparer:
      report(callPairPredicate(static_cast<const comparer*>(chosen)->equal(), fs.vx, fs.vy), reportByFunc);
      return true;
    case decider::transformer: {
      const auto& tr = static_cast<const transformer&>(*chosen);
      if (o.resultLeaf != nullptr && recursion.Skips(curPath.size() + 1)) {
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
  if (out == nullptr || !recursion.Skips(curPath.size() + 1)) return false;
  typeFacts& facts = factsOf(out);
  if (!facts.leafKnown) learnLeaf(out, facts);
  if (facts.leaf == nullptr || (!untouched_ && facts.here)) return false;
  countTransformedLeaves(tr, facts.leaf, vx, vy);
  return true;
}

inline void state::countTransformedLeaves(const transformer& tr, value::LeafRule rule, const Value& vx,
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
  curPath.push(PathStep(&n.fieldStep));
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
    const walk::builtInReporter::recordRange counted = builtIn->countableEqualRecords(run);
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
    if (const diff::Result* kept = verdicts_.find(pairKey::of(n.t->Elem(), pair.record()->vx, pair.record()->vy))) {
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
  if (n.plan != nullptr && !n.counting && reporters.empty() && n.ignoredX.empty() && n.ignoredY.empty()) {
    countScript(n, es);
    return;
  }
  editCursor edits(n.ignoredX, n.ignoredY, n.nx, n.ny, es);

  // Walk the elements: each edit again with the reporters listening. With a
  // plan that counts nothing, an equal pair adds its leaves to one sum.
  // Without shortcuts (no plan, no searched pairs, no deep plan, no kept
  // verdicts) this is the plain replay: compareAny of each edit.
  const bool counting = n.counting;
  const bool sumEqualPairs = n.plan != nullptr && !counting;
  const std::int64_t leaves = sumEqualPairs ? n.plan->leaves() : 0;
  std::int64_t same = 0;
  for (std::size_t walked = 0; !edits.done() && !(counting && walked >= walk::keptElements); ++walked) {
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
      if (const diff::Result* kept = verdicts_.find(pairKey::of(n.t->Elem(), pair.record()->vx, pair.record()->vy))) {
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

bool state::enterReference(const Value& vx, const Value& vy) {
  if (vx.IsNil() || vy.IsNil()) {
    report(vx.IsNil() && vy.IsNil(), 0);
    return false;
  }
  auto [equal, visited] = curPtrs.Push(value::PointerOf(vx), value::PointerOf(vy), transforms);
  if (visited) {
    report(equal, reportByCycle);
    return false;
  }
  return true;
}

void state::compareMap(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (!enterReference(vx, vy)) return;
  onExit leave([&] { curPtrs.Pop(); });

  mapIndex step;
  step.typ = t->Elem();

  // Key lists are reused across maps, one per level of nesting.
  if (keyDepth_ == keyBuffers_.size()) keyBuffers_.emplace_back();
  keyBuffers& buf = keyBuffers_[keyDepth_++];
  onExit release([&] { --keyDepth_; });

  const reflect::Type* kt = t->Key();
  if (keysOrderLikeEquality(kt) && t->Ops().standardKeys) {
    // Keys of these kinds are equal exactly when neither orders before the
    // other, so the entries of both maps, each in key order, merge into the
    // same sequence that sorting all keys and looking each up would give.
    const std::uint8_t fx = vx.Flags() & Value::flagReadOnly, fy = vy.Flags() & Value::flagReadOnly;
    auto keyLess = [kt](const std::pair<const void*, const void*>& a, const std::pair<const void*, const void*>& b) {
      return value::isLess(Value(kt, a.first), Value(kt, b.first));
    };
    for (auto [v, list] : {std::pair{&vx, &buf.xs}, std::pair{&vy, &buf.ys}}) {
      list->clear();
      v->Type()->Ops().entries(v->UnsafeAddr(), *list);
      if (!std::is_sorted(list->begin(), list->end(), keyLess)) std::stable_sort(list->begin(), list->end(), keyLess);
    }
    const reflect::Type* et = t->Elem();
    std::size_t i = 0, j = 0;
    while (i < buf.xs.size() || j < buf.ys.size()) {
      bool takeX = j == buf.ys.size() || (i < buf.xs.size() && !keyLess(buf.ys[j], buf.xs[i]));
      bool takeY = i == buf.xs.size() || (j < buf.ys.size() && !keyLess(buf.xs[i], buf.ys[j]));
      step.key = takeX ? Value(kt, buf.xs[i].first, fx) : Value(kt, buf.ys[j].first, fy);
      step.vx = takeX ? Value(et, buf.xs[i++].second, fx) : Value();
      step.vy = takeY ? Value(et, buf.ys[j++].second, fy) : Value();
      compareAny(PathStep(&step));
    }
    return;
  }

  compareMapByLookup(t, vx, vy, step, buf);
}

// compareMapByLookup pairs the entries of two maps by the maps' own lookup:
// an entry of x meets the entry of y whose key y holds equivalent to its
// key. Equivalent keys that are not the same key (an ordering that looks at
// some fields only, a case-blind hash) make a key difference: the x entry
// removed and the y entry inserted. The entries are walked in key order.
void state::compareMapByLookup(const reflect::Type* t, const Value& vx, const Value& vy, mapIndex& step,
                               keyBuffers& buf) {
  const reflect::Type* kt = t->Key();
  const reflect::Type* et = t->Elem();
  const reflect::detail::TypeOps& ops = t->Ops();
  const void* mx = vx.UnsafeAddr();
  const void* my = vy.UnsafeAddr();
  buf.xs.clear();
  buf.ys.clear();
  ops.entries(mx, buf.xs);
  ops.entries(my, buf.ys);
  checkKeys(t, mx, buf.xs);
  checkKeys(t, my, buf.ys);

  auto sameKey = [kt](const void* a, const void* b) {
    return !value::isLess(Value(kt, a), Value(kt, b)) && !value::isLess(Value(kt, b), Value(kt, a));
  };
  std::vector<entryPair>& pairs = buf.pairs;
  pairs.clear();
  for (auto [kx, ex] : buf.xs) {
    auto [ky, ey] = ops.lookup(my, kx);
    if (ky == nullptr) {
      pairs.push_back({kx, ex, nullptr, nullptr});
      continue;
    }
    // The key y holds for kx must lead back to kx: equivalence is symmetric.
    if (ops.lookup(mx, ky).first != kx) failKeyOrder(t);
    if (sameKey(kx, ky)) {
      pairs.push_back({kx, ex, ky, ey});
    } else {
      pairs.push_back({kx, ex, nullptr, nullptr});
      pairs.push_back({nullptr, nullptr, ky, ey});
    }
  }
  for (auto [ky, ey] : buf.ys) {
    if (ops.lookup(mx, ky).first == nullptr) pairs.push_back({nullptr, nullptr, ky, ey});
  }
  std::stable_sort(pairs.begin(), pairs.end(), [kt](const entryPair& a, const entryPair& b) {
    return value::isLess(Value(kt, a.key()), Value(kt, b.key()));
  });

  const std::uint8_t fx = vx.Flags() & Value::flagReadOnly, fy = vy.Flags() & Value::flagReadOnly;
  for (const entryPair& p : pairs) {
    step.key = p.kx != nullptr ? Value(kt, p.kx, fx) : Value(kt, p.ky, fy);
    step.vx = p.kx != nullptr ? Value(et, p.ex, fx) : Value();
    step.vy = p.ky != nullptr ? Value(et, p.ey, fy) : Value();
    compareAny(PathStep(&step));
  }
}

// checkKeys refuses keys the lookup cannot work with: a key that holds a
// NaN (equal to no key), and keys on which the map's own comparison is not
// a strict weak order (ordered maps) or not an equivalence (hashed maps),
// so that a key does not find its own entry, or the map's order does not
// hold between neighbours.
void state::checkKeys(const reflect::Type* t, const void* m,
                      const std::vector<std::pair<const void*, const void*>>& entries) {
  const reflect::Type* kt = t->Key();
  const reflect::detail::TypeOps& ops = t->Ops();
  if (value::MayHoldNaN(kt)) {
    for (auto [k, e] : entries) {
      if (value::HoldsNaN(Value(kt, k))) {
        fail(format::Sprintf("%#v has map key with NaNs\n%s", fmtPath(curPath),
                             "consider providing a Comparer to compare the map"));
      }
    }
  }
  const void* prev = nullptr;
  for (auto [k, e] : entries) {
    if (ops.lookup(m, k).first != k) failKeyOrder(t);
    if (ops.keyLess != nullptr) {
      if (ops.keyLess(m, k, k)) failKeyOrder(t);
      if (prev != nullptr && (!ops.keyLess(m, prev, k) || ops.keyLess(m, k, prev))) failKeyOrder(t);
    } else if (!ops.keyEqual(m, k, k)) {
      failKeyOrder(t);
    }
    prev = k;
  }
}

void state::failKeyOrder(const reflect::Type* t) {
  const char* what = t->Ops().keyLess != nullptr ? "whose ordering is not a strict weak order"
                                                 : "whose equality is not an equivalence";
  fail(format::Sprintf("%#v has map key type %v %s on its keys\n%s", fmtPath(curPath), fmtType(t->Key()), what,
                       "consider providing a Comparer to compare the map"));
}

void state::comparePtr(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (!enterReference(vx, vy)) return;
  onExit leave([&] { curPtrs.Pop(); });
  // Linked lists, where nobody listens or the built-in reporter alone does,
  // and no option can apply (compare_list.cpp): the counts and events of
  // the recursion, in a loop. Never without shortcuts (no list link).
  const bool onlyBuiltIn = builtIn != nullptr && reporters.size() == 1;
  if ((reporters.empty() || onlyBuiltIn) && optionsCannotApply(nullptr) && !vx.IsReadOnly() && !vy.IsReadOnly() &&
      listLink(t->Elem()) >= 0) {
    if (reporters.empty()) {
      walkList(t, vx, vy);
    } else {
      walkListReported(t, vx, vy);
    }
    return;
  }

  indirect step;
  step.typ = t->Elem();
  step.vx = vx.Elem();
  step.vy = vy.Elem();
  compareAny(PathStep(&step));
}

void state::compareInterface(const reflect::Type* t, const Value& vx, const Value& vy) {
  if (vx.IsNil() || vy.IsNil()) {
    report(vx.IsNil() && vy.IsNil(), 0);
    return;
  }
  Value hx = vx.Elem(), hy = vy.Elem();
  if (hx.Type() != hy.Type() && !asOneText(hx, hy)) {
    report(false, 0);
    return;
  }
  // The empty interface holds a handle to a datum stored elsewhere, so it
  // refers to that datum as a pointer to it would, and a walk through it can
  // come back to where it was: the datum is entered in curPtrs. A held
  // pointer is entered as itself below, and a datum that holds no reference
  // cannot lead back. A return that passed through a transformer is not a
  // cycle: a transformer's results are new values, even where they hold the
  // very datum it was given, and the recursion scan ends such a loop.
  value::Pointer px, py;
  bool entered = false;
  if (t->IsEmptyInterface() && hx.Kind() != Kind::Ptr && !hx.Type()->Leafy()) {
    px = value::AddressOf(hx);
    py = value::AddressOf(hy);
    std::int64_t mark = 0;
    auto [equal, visited] = curPtrs.Push(px, py, transforms, &mark);
    if (visited && mark == transforms) {
      report(equal, reportByCycle);
      return;
    }
    entered = !visited;
  }
  onExit leave([&] {
    if (entered) curPtrs.Pop();
  });
  typeAssertion step;
  step.typ = hx.Type();
  step.vx = hx;
  step.vy = hy;
  compareAny(PathStep(&step));
}

}  // namespace velk::internal::engine
