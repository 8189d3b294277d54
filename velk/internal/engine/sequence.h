// velk/internal/engine/sequence.h: how the walk compares two sequences.
// internal; include velk/velk.h
//
// A pair of slices or arrays is compared by an edit-script search over its
// pairs of elements and a replay of the script, which walks the elements
// edit by edit (state::compareSlice, in sequence.cpp). The plain strategy
// is the one every other is held to: the search asks statelessCompare of
// each pair it looks at, the replay compareAny of each edit. The others
// are shortcuts, each taken where what it assumes holds, and each gives
// what the plain one gives: the same script, counts, report, reporter
// events and calls of the user's functions (where nobody listens, a
// replay that reuses the search's verdicts leaves out the repeated calls
// of those pairs). One function, state::chooseSequenceStrategy, picks both
// halves once the elements an option ignores are known:
//
//   const sequenceStrategy how = chooseSequenceStrategy(n, buffers, elementsUntouched);
//   if (how.search != searchStrategy::kept) searchEditScript(n, how.search, ...);
//   switch (how.replay) { ... }
//
// Without shortcuts (variation::ScopedShortcuts(false)) it gives
// {plain, walked} for every sequence.
#ifndef VELK_INTERNAL_ENGINE_SEQUENCE_H_
#define VELK_INTERNAL_ENGINE_SEQUENCE_H_

#include <cstdint>

#include "velk/internal/engine/verdicts.h"

namespace velk::internal::engine {

// searchStrategy is how the edit-script search compares a pair of elements.
enum class searchStrategy : std::uint8_t {
  // plain: statelessCompare of the pair's node. The default, and the only
  // one without shortcuts.
  plain,
  // keptVerdicts: as plain, through verdictOf, which keeps each verdict for
  // the pair wherever it comes again. It assumes the verdict depends only
  // on the two values: no option chooses by the path (or none reaches the
  // elements) and no cycle was met (a verdict that met one is not kept).
  keptVerdicts,
  // inPlace: elementInPlace, the decision of the element's node without
  // its entry in the walk's machinery. It assumes nobody listens, the
  // elements are structs without a method or operator== of their own that
  // hold no reference and that no transformer into references reaches, and
  // the recursion scan skips their depth: the plain walk's counts and calls.
  inPlace,
  // mixed: inPlace where every field is a leaf (mixedElement): the leaves
  // no option reaches compared by offset, the others by the options the
  // plain walk would ask there, in its order, with its path.
  mixed,
  // simple: simplePlan of the elements, with runs of equal pairs measured
  // at once. It assumes nobody but the built-in reporter listens, no option
  // reaches the elements and they are simple (compare_simple.h): their walk
  // calls nothing and counts what the plan counts.
  simple,
  // ignoring: the plan of the leaves of struct elements whose fields the
  // options only ignore at every node (chooseIgnoringPlan): the ignored
  // fields count nothing and call nothing, so the other leaves' plan gives
  // the walk's counts.
  ignoring,
  // deep: deepPlan decides equal pairs of elements simple but for
  // sequences; the others are walked as by plain (or keptVerdicts). It
  // assumes nobody listens and no option reaches the elements.
  deep,
  // kept: no search; the script (and the search's verdicts, where the
  // replay wants them) of this very pair at this depth is kept from the
  // walk before (scriptBuffers::kept): the search called no code of the
  // user's and met no cycle, so it would make the same script again.
  kept,
};

// replayStrategy is how the script is replayed.
enum class replayStrategy : std::uint8_t {
  // walked: replayEditScript, compareAny of each edit (the plain replay).
  // Where shortcuts are taken it also adds verdicts the search found or
  // kept, and counts with a plan, as the walk of those pairs would count
  // where nobody listens; without shortcuts it walks every edit.
  walked,
  // counted: countScript, where nobody listens and a plan compares the
  // elements: each pair adds the plan's counts, which are its walk's.
  counted,
  // searched: replaySearched, where nobody listens and the search kept its
  // verdict of each pair: a pair the search compared at its place adds that
  // verdict, which its walk with the same path and options would find.
  searched,
  // countingEqualRuns: replayCountingEqualRuns, where only the built-in
  // reporter listens and the elements' walk calls no code of the user's:
  // the equal pairs the report would only count are counted, not walked.
  countingEqualRuns,
};

// sequenceStrategy is what chooseSequenceStrategy chose for one pair of
// sequences: the search, the replay, and for the search that is made,
// whether its script may be kept for the next walk of the pair (keepable)
// and the pair it is of.
struct sequenceStrategy {
  searchStrategy search = searchStrategy::plain;
  replayStrategy replay = replayStrategy::walked;
  bool keepable = false;
  pairKey pair;
};

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_SEQUENCE_H_
