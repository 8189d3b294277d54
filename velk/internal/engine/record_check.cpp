// The debug check of the options' records: at a node whose options the walk
// consults, each user option's filter is asked apart and what it does is
// set against what its record allows there:
//   - where the record rules the node out, the filter chooses nothing and
//     calls nothing, and chooses nothing with its own tests alone (no
//     filter skipping the node by its record);
//   - what it chooses is an ignore or a transformer (into values that may
//     hold references) only where the record says it may;
//   - an option that does not read the path chooses the same with a path
//     of the node's step alone (unless that step is a transformer's);
//   - at a field the record spells out, it asks the guards in order and
//     chooses what the chain decides, calling nothing else.
#include <fmt/core.h>

#include <string>
#include <utility>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/engine/compare.h"
#include "velk/internal/engine/value_format.h"

namespace velk::internal::engine {

namespace {

// chosenOptions lists what a filter chose: the options of an ambiguity
// list, or the one option.
void chosenOptions(const option* o, std::vector<const option*>& out) {
  if (o == nullptr) return;
  if (o->kind() != optionKind::list) {
    out.push_back(o);
    return;
  }
  for (const optionPtr& e : static_cast<const optionList*>(o)->elems()) chosenOptions(e.get(), out);
}

std::vector<const option*> chosenOptions(const option* o) {
  std::vector<const option*> out;
  chosenOptions(o, out);
  return out;
}

std::string textOf(const option* o) { return o == nullptr ? "nothing" : o->String(); }

}  // namespace

void state::failRecord(const option& o, const std::string& what) {
  fail(fmt::format("option record check: {} at {:#}: {}", o.String(), curPath, what));
}

const option* state::probeFilter(const option& o, const reflect::Type* t, const reflect::Value& vx,
                                 const reflect::Value& vy, bool gated, std::int64_t& calls) {
  // Off the schedule: the walk's own calls get the checks they would get
  // without this one.
  const dynChecker schedule = dyn;
  const bool wasGated = gated_;
  dyn.Off();
  gated_ = gated;
  onExit restore([&] {
    calls = dyn.curr - 1;
    dyn = schedule;
    gated_ = wasGated;
  });
  return o.filter(*this, t, vx, vy);
}

void state::checkRecords(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy) {
  if (t == nullptr || curPath.Len() == 0) return;
  for (const option* o : userOptions_) {
    const optionRecord& rec = o->record();
    std::int64_t calls = 0;
    const option* chosen = probeFilter(*o, t, vx, vy, true, calls);
    if (!o->mayChooseAtNode(*this, t)) {
      if (chosen != nullptr) failRecord(*o, fmt::format("chose {} where its record rules the node out", textOf(chosen)));
      if (calls != 0) failRecord(*o, "called a function where its record rules the node out");
      std::int64_t ungatedCalls = 0;
      if (const option* c = probeFilter(*o, t, vx, vy, false, ungatedCalls)) {
        failRecord(*o, fmt::format("its tests choose {} where its record rules the node out", c->String()));
      }
      continue;
    }
    for (const option* c : chosenOptions(chosen)) {
      if (c->kind() == optionKind::ignore && !rec.ignores) failRecord(*o, "chose an ignore; its record says it never ignores");
      if (c->kind() != optionKind::transformer) continue;
      if (!rec.transforms) failRecord(*o, "chose a transformer; its record says it never transforms");
      const reflect::Type* out = static_cast<const transformer*>(c)->outType();
      if ((out == nullptr || !out->Leafy()) && !rec.transformsIntoReferences) {
        failRecord(*o, "chose a transformer into references; its record says it never makes any");
      }
    }
    const PathStep last = curPath.Last();
    if (!rec.readsPath && curPath.Len() > 1 && !last.Is<Transform>()) {
      vocabulary::walkPath alone;
      alone.push(last);
      std::swap(curPath, alone);
      onExit back([&] { std::swap(curPath, alone); });
      std::int64_t aloneCalls = 0;
      const option* there = probeFilter(*o, t, vx, vy, true, aloneCalls);
      if (chosenOptions(there) != chosenOptions(chosen)) {
        failRecord(*o, fmt::format("chose {} here and {} on the node's step alone; its record says it does not read "
                                   "the path",
                                   textOf(chosen), textOf(there)));
      }
    }
    if (curPath.Len() < 2 || !last.Is<StructField>() || validator::applies(vx, vy)) continue;
    const leafChain* chain = rec.chainAt(curPath.Index(-2).Type(), static_cast<int>(last.As<StructField>().Index()));
    if (chain == nullptr) continue;
    // The chain's guards, asked as its walk asks them (off the schedule).
    const dynChecker schedule = dyn;
    dyn.Off();
    std::int64_t asked = 0;
    bool hold = true;
    for (const leafChain::guard& g : chain->guards) {
      ++asked;
      hold = g.path != nullptr ? callPathPredicate(*g.path) : callPairPredicate(*g.values, vx, vy);
      if (!hold) break;
    }
    dyn = schedule;
    const option* spelled = hold ? chain->decides : nullptr;
    if (spelled != chosen || asked != calls) {
      failRecord(*o, fmt::format("chose {} calling {} functions; its record spells out {} after {}", textOf(chosen),
                                 calls, textOf(spelled), asked));
    }
  }
}

}  // namespace velk::internal::engine
