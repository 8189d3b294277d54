// velk/internal/engine/compare.h: the comparison engine.
// internal; include velk/velk.h
//
// A state belongs to one Diff call. compareAny compares the node a step
// leads to: it consults the options, then the type's own Equal method, then
// the rule of the type's kind, which either reports the node or descends
// into its parts, one child step each.
#ifndef VELK_INTERNAL_ENGINE_COMPARE_H_
#define VELK_INTERNAL_ENGINE_COMPARE_H_

#include <cstdint>
#include <deque>
#include <exception>
#include <limits>
#include <memory>
#include <unordered_map>
#include <span>
#include <utility>
#include <string>
#include <vector>

#include "velk/internal/engine/checker.h"
#include "velk/internal/engine/compare_simple.h"
#include "velk/internal/engine/pointer_path.h"
#include "velk/internal/engine/sequence.h"
#include "velk/internal/engine/verdicts.h"
#include "velk/internal/diff/diff.h"
#include "velk/internal/value_rules/pointer.h"
#include "velk/internal/vocabulary/counting.h"
#include "velk/internal/vocabulary/steps.h"
#include "velk/internal/options/options.h"
#include "velk/internal/vocabulary/path.h"
#include "velk/reflect/detail/arena.h"
#include "velk/reflect/value.h"
#include "velk/internal/core/reporter.h"

namespace velk::internal::engine {

// The step records are the walk's shared vocabulary (walk/steps.h).
using vocabulary::indirect;
using vocabulary::makeAddressable;
using vocabulary::mapIndex;
using vocabulary::pathStep;
using vocabulary::retrieveUnexportedField;
using vocabulary::sliceIndex;
using vocabulary::stepKind;
using vocabulary::structField;
using vocabulary::transform;
using vocabulary::typeAssertion;

// onExit runs an exit action of a node however the node ends, an abort
// included.
template <class F>
class onExit {
 public:
  explicit onExit(F f) : f_(std::move(f)) {}
  onExit(const onExit&) = delete;
  onExit& operator=(const onExit&) = delete;
  ~onExit() { f_(); }

 private:
  F f_;
};

// onExitCallingOut is an exit action that calls user code (a reporter's
// PopStep). Leaving normally, what the action throws reaches the caller;
// leaving by an exception, that first exception goes on, and one the action
// throws on the way is dropped (two at once would end the program).
template <class F>
class onExitCallingOut {
 public:
  explicit onExitCallingOut(F f) : f_(std::move(f)), unwinding_(std::uncaught_exceptions()) {}
  onExitCallingOut(const onExitCallingOut&) = delete;
  onExitCallingOut& operator=(const onExitCallingOut&) = delete;
  ~onExitCallingOut() noexcept(false) {
    if (std::uncaught_exceptions() == unwinding_) {
      f_();
      return;
    }
    try {
      f_();
    } catch (...) {
    }
  }

 private:
  F f_;
  int unwinding_;
};

struct recChecker {
  std::int64_t next = 0;
  void Check(const Path& p) {
    if (next == 0) next = std::int64_t(1) << 16;
    if (!Skips(p.Len())) scan(p);
  }
  // CheckAt is Check of a path of `length` steps: p and, beyond it, steps
  // that are no transforms, whose scan finds what the scan of p finds.
  void CheckAt(std::size_t length, const Path& p) {
    if (next == 0) next = std::int64_t(1) << 16;
    if (!Skips(length)) scan(p);
  }
  void scan(const Path& p);
  // Skips: a path of this length would not be scanned.
  bool Skips(std::size_t length) const {
    return static_cast<std::int64_t>(length) < (next == 0 ? std::int64_t(1) << 16 : next);
  }
};

// The plain walk and its shortcuts. The plain walk takes every node through
// compareAny: the options filtered in order and applied, the type's Equal,
// the rule of its kind, and for sequences the ignore pre-pass, the
// edit-script search over statelessCompare of each pair and the replay
// through compareAny of each edit. Where nobody can tell the difference,
// the walk takes shortcuts instead; each one's comment says what it
// assumes, and each gives what the plain walk gives: the verdict, the
// counts, the report, a reporter's events and the calls of the user's
// functions in their order (but for repeats: the replays that reuse what
// the search found leave out the calls of the replayed pairs where nobody
// listens, as the search's verdicts are theirs). That the options are not
// asked where none may choose calls nothing less: a filter that calls code
// of the user's asks option::mayChooseAtNode first. What the shortcuts know
// of the options, each option's record says (options/record.h). They are:
//   - option reach: facts of each type (hereOf, reachOf, directFields) and
//     untouched_, so that nodes no option can reach ask only the validator,
//     and the ignore pre-pass skipped where no option may ignore an
//     element or choose by its path (mayBeIgnored);
//   - early decisions: decidedAsLeaf, the direct and ignored leaves of
//     compareStruct, decideOptionLeaf, transformedAsLeaf;
//   - simple plans (compare_simple.h): simple, deep and ignoring plans,
//     in-place and mixed elements (elementInPlace, mixedElement,
//     decideByChain), sets counted directly (countSetDirectly);
//   - verdict memos: verdicts_ (verdictOf), the searched pairs and the
//     scripts kept for the next walk of the same pair (scriptBuffers);
//   - counted replays: countScript, replaySearched, replayCountingEqualRuns
//     and the counted tail of a sequence reported from its values, with the
//     known runs it lends the built-in reporter, which itself keeps only
//     the records its report shows (plainLeaves);
//   - lists walked in a loop (walkList, walkListReported).
// They are off where a variation::ScopedShortcuts(false) was in force when
// the state was made (shortcuts_): then every type has plainFacts, and the
// sequence steps that do not ask the facts ask shortcuts_ once a sequence.
// What exists only to bound the stack (stack::Deep) stays.
class state {
 public:
  explicit state(std::span<const Option> opts);
  ~state();
  state(const state&) = delete;
  state& operator=(const state&) = delete;

  diff::Result result;
  vocabulary::walkPath curPath;
  pointerPath curPtrs;
  std::vector<ReporterInterface*> reporters;
  // builtIn is the built-in reporter when it is the only one and no user
  // option takes part: long sequences of bool or number elements may then
  // be counted instead of walked element by element, and so may the equal
  // elements of other sequences that its report shows only as counts.
  vocabulary::builtInReporter* builtIn = nullptr;
  recChecker recursion;
  dynChecker dyn;
  std::vector<const exporter*> exporters;
  // consulted: the core options, validator first, which chooseOption
  // asks by the precedence rule.
  std::vector<const option*> consulted;
  reflect::detail::Arena arena;
  std::int64_t transforms = 0;  // Transform steps on curPath

  void compareAny(PathStep step);
  void report(bool eq, ResultFlags rf);
  diff::Result statelessCompare(PathStep step);
  reflect::Value callTRFunc(const transformer& f, const reflect::Value& v, transform& step) {
    return dyn.Next() ? checkTRFunc(f, v, step) : f.call(v, arena);
  }
  bool callTTBFunc(const reflect::Type* t, const reflect::Value& x, const reflect::Value& y);
  // callPairPredicate calls a user function of two values (a comparer, a
  // value filter) guarded as callTTBFunc is. Velk's own functions advance
  // the schedule as the user's do, so the user's calls that get the check
  // are the same, but need none themselves.
  bool callPairPredicate(const pairPredicate& f, const reflect::Value& x, const reflect::Value& y) {
    return dyn.Next() && f.checked() ? checkPairPredicate(f, x, y) : f.call(x, y);
  }
  // callPathPredicate calls a path filter's predicate of curPath, and
  // callTypePredicate an exporter's of type t, guarded as the others are
  // (checker::callChecked).
  bool callPathPredicate(const pathPredicate& f) {
    return checker::callChecked(dyn, [&] { return f.call(curPath); }, [&] { return f.symbol(); });
  }
  bool callTypePredicate(const typePredicate& f, const reflect::Type* t) {
    return checker::callChecked(dyn, [&f, t] { return f.allows(t); }, [&] { return f.symbol(); }, f.checked());
  }
  // keep holds an option made during the walk (an ambiguity list) alive.
  const option* keep(optionPtr o);
  // asOneText: x and y are texts of two of the C++ text types without names
  // of their own (std::string, std::string_view, C strings), now both
  // std::string (copies made in the arena), which compare as one text.
  bool asOneText(reflect::Value& x, reflect::Value& y);

  // onlyValidator: no user option takes part, so no leaf of a simple kind
  // can be ignored, transformed or decided by a user function. The
  // shortcuts that rest on it read it; without shortcuts it is false.
  bool onlyValidator() const { return onlyValidator_; }
  // optionsCannotApply: no user option can apply anywhere in the subtree
  // of a node of type t (or of the node being decided, with no type), by
  // what the options' records say (optionRecord::mayApplyTo), so that their
  // filters there would choose nothing and call nothing: the walk of such
  // a subtree as without options is the plain one. Never, without
  // shortcuts.
  bool optionsCannotApply(const reflect::Type* t) {
    return onlyValidator_ || untouched_ || (t != nullptr && !reachOf(t).reach);
  }
  // gatedByRecords: a filter skips the nodes its record rules out
  // (option::mayChooseAtNode); not while checkRecords asks a filter what
  // its own tests would choose there.
  bool gatedByRecords() const { return gated_; }
  // style is the spelling the options chose for the built-in report.
  const vocabulary::reportStyle& style() const { return style_; }
  // lendSearchBuffers lends r the edit scripts of the outermost searches
  // for its own, once the walk is done: they are grown to the size of its
  // longest sequence already.
  void lendSearchBuffers(vocabulary::builtInReporter& r);

 private:
  void processOption(const optionPtr& opt);
  // The calls of user functions that the checks take (dyn): the call on
  // the other thread, then the one here, set against each other.
  reflect::Value checkTRFunc(const transformer& f, const reflect::Value& v, transform& step);
  // checkTRLeaf is checkTRFunc where the results are leaves that rule
  // decides, and that the walk of their step would decide by it alone
  // (countTransformedLeaves): the same calls and verdicts, without the walk.
  reflect::Value checkTRLeaf(const transformer& f, const reflect::Value& v, value_rules::LeafRule rule);
  bool checkPairPredicate(const pairPredicate& f, const reflect::Value& x, const reflect::Value& y);
  void compareNode(PathStep step);
  // decidedAsLeaf decides a node nobody listens to that is a leaf no
  // option, method or check can take part in, as its walk would, without
  // the walk's machinery; false where it does not apply. It assumes the
  // node's walk would be the recursion scan (skipped below its length),
  // the validator's test and the rule of the kind, and it makes those: the
  // plain walk's count, and no call of the user's.
  bool decidedAsLeaf(PathStep step);
  // elementInPlace is statelessCompare of a pair of struct elements that
  // the slice's search found may be decided in place (sliceNode::inPlace);
  // here: an option may apply to the element's node. It assumes the
  // element holds no reference (no cycle entry) and the recursion scan
  // skips its depth, and makes the rest of the walk of its node: the plain
  // walk's counts and calls.
  diff::Result elementInPlace(PathStep step, bool here);
  // mixedElement is elementInPlace of a pair of struct elements whose
  // fields are all leaves (mixedFields): those no option reaches compared
  // by their offsets, the others decided by the options at their place.
  // It adds the pair's counts to result. fs is the record of the fields'
  // steps, one for the whole sequence: it and the element's step are on
  // curPath already (searchMixedElements). It assumes what elementInPlace
  // does, and that no option applies at the element's node; the options at
  // the fields see the path, the values and the order of the plain walk,
  // and so choose and call as there.
  struct mixedPlan;
  void mixedElement(const mixedPlan& plan, structField& fs, const reflect::Value& vx, const reflect::Value& vy);
  // transformedAsLeaf is the apply of transformer tr to the pair (vx, vy)
  // nobody listens to, where the pair of its results is a leaf that
  // decidedAsLeaf decides: the two calls of the function as apply makes
  // them, and the rule of the leaf, without the node of the results; false,
  // calling nothing, where that does not apply. It gives the plain walk's
  // calls (and checks) of the function and its count.
  [[gnu::noinline]] bool transformedAsLeaf(const transformer& tr, const reflect::Value& vx, const reflect::Value& vy);
  // countTransformedLeaves is the rest of transformedAsLeaf once the rule
  // of the results is known: the calls and the count.
  void countTransformedLeaves(const transformer& tr, value_rules::LeafRule rule, const reflect::Value& vx,
                              const reflect::Value& vy);
  // decideNode applies the options, the type's own Equal and the rule of
  // the kind; decideListenedNode wraps it in the reporters' PushStep and
  // PopStep.
  void decideListenedNode(PathStep step);
  void decideNode(PathStep step);
  // enterElement enters the pair of sequence elements vx, vy in curPtrs,
  // or, where one is on the path already, decides it as a cycle (false).
  [[gnu::noinline]] bool enterElement(const reflect::Value& vx, const reflect::Value& vy);
  [[noreturn, gnu::noinline, gnu::cold]] void failKind(const reflect::Type* t);
  bool tryOptions(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy, bool optionsHere);
  // checkRecords is the debug check of the options' records, at every node
  // where the walk consults the user's options while a
  // variation::ScopedRecordChecks is in force (checksRecords_): along the
  // plain walk, every node it visits. Each user option's filter is asked
  // apart, its calls of user functions made off the checks' schedule and
  // the schedule left as it was, and the walk fails where what the option
  // does there is not what its record allows (see record_check.cpp). It
  // reports nothing and decides nothing; a record that holds leaves the
  // verdict and report as they are, the user's functions called more.
  [[gnu::noinline, gnu::cold]] void checkRecords(const reflect::Type* t, const reflect::Value& vx,
                                                 const reflect::Value& vy);
  const option* probeFilter(const option& o, const reflect::Type* t, const reflect::Value& vx,
                            const reflect::Value& vy, bool gated, std::int64_t& calls);
  [[noreturn]] void failRecord(const option& o, const std::string& what);
  bool tryMethod(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  void compareStruct(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  // The parts of compareStruct that only some fields need, out of its
  // frame: the decision of a leaf field that options may decide, and the
  // parents of forced reads of unexported fields (whether an exporter
  // allows them).
  [[gnu::noinline]] void decideOptionLeaf(structField& step);
  [[gnu::noinline]] bool prepareForcedReads(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy,
                                            structField& step);

  // compareSlice and its steps are in sequence.cpp.
  void compareSlice(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  // The steps of compareSlice, in order: which elements an option ignores,
  // the strategy of the search and of the replay (sequence.h), the search
  // for the edit script, and its replay, which walks or counts each
  // element. A sliceNode carries what they know of the two sequences.
  struct sliceNode;
  struct scriptBuffers;
  void findIgnoredElements(sliceNode& n);
  // chooseSequenceStrategy chooses, once the ignored elements are known,
  // how the search compares pairs and how its script is replayed, and
  // readies n (and buf's searched pairs) for them: {plain, walked} without
  // shortcuts.
  sequenceStrategy chooseSequenceStrategy(sliceNode& n, scriptBuffers& buf, bool elementsUntouched);
  void chooseSimplePlan(sliceNode& n, bool elementsUntouched);
  // chooseIgnoringPlan: the elements are structs whose fields the options
  // only ignore (mixedPlan::leaves). See there for what it assumes.
  void chooseIgnoringPlan(sliceNode& n);
  void searchEditScript(sliceNode& n, searchStrategy how, diff::EditScript& es, diff::EditScript& scratch);
  // searchMixedElements is the search where the elements are mixed
  // (sliceNode::mixed).
  void searchMixedElements(sliceNode& n, diff::EditScript& es, diff::EditScript& scratch);
  void replayEditScript(sliceNode& n, const diff::EditScript& es);
  // countScript is the replay where nobody listens and a plan compares the
  // elements: it only counts. It assumes the plan's preconditions (no user
  // code, no option, nothing that can fail), under which the walk of a pair
  // adds the plan's counts and nothing else.
  void countScript(sliceNode& n, const diff::EditScript& es);
  // replaySearched is the replay where the search kept its verdicts
  // (searched) and no element is ignored: a pair the search compared at
  // its place adds the verdict it found. It assumes nobody listens (the
  // replay's walk would only count) and the search's walk of the pair was
  // the replay's (same path, same options): the plain walk's counts, with
  // the calls of user functions of those pairs made once, by the search.
  void replaySearched(sliceNode& n, const diff::EditScript& es);
  // replayCountingEqualRuns is the replay where only the built-in reporter
  // listens (countsEqualRuns): of each run of equal pairs, those the
  // report tree would only count are counted, not walked. It assumes the
  // walk of such a pair calls no user code and the reporter would keep
  // nothing of it but its counts (countableEqualRecords): the same report.
  void replayCountingEqualRuns(sliceNode& n, const diff::EditScript& es);
  // equalLeaves gives the equal leaves of the equal pair (ix, iy), as the
  // search found them where it kept them.
  std::int64_t equalLeaves(sliceNode& n, std::int64_t ix, std::int64_t iy);
  // walksUserCode: the walk of a node of type t may call code of the
  // user's (an Equal method, a map's or set's ordering or hash, anything
  // an interface may hold).
  bool walksUserCode(const reflect::Type* t);
  void compareMap(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  struct keyBuffers;
  void compareMapByLookup(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy, mapIndex& step,
                          keyBuffers& buf);
  void checkKeys(const reflect::Type* t, const void* m, const std::vector<std::pair<const void*, const void*>>& entries);
  [[noreturn]] void failKeyOrder(const reflect::Type* t);
  // compareSet pairs the elements of two sets as the sets find them (see
  // compare_set.cpp); its steps share a setNode.
  struct setNode;
  void compareSet(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  bool countSetDirectly(setNode& n);
  void mergeSetsInOrder(setNode& n, bool (*less)(const setNode&, const void*, const void*));
  void pairRuns(setNode& n);
  void pairSetsByLookup(setNode& n);
  void checkSetElements(setNode& n, bool xSide);
  [[noreturn]] void failSetOrder(const reflect::Type* t);
  void walkSetPairs(setNode& n);
  void comparePtr(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  // walkList walks the targets of the pair of pointers of type t that
  // comparePtr has entered, where they are the nodes of two linked lists
  // (see compare_list.cpp), as the recursion through their nodes would,
  // in a loop. listLink gives the link field of struct t where nodes of t
  // may be walked so (else -1). It assumes no option can apply and every
  // other field is a direct leaf, and gives the counts (and, reported, the
  // events) of the recursion through the nodes; see compare_list.cpp.
  void walkList(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  // walkListReported is walkList where the built-in reporter alone
  // listens; listLevels_ holds the nodes of its levels.
  void walkListReported(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  int listLink(const reflect::Type* t);
  struct listWalk;
  std::vector<std::pair<const void*, const void*>> listLevels_;
  void compareInterface(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);
  // enterReference applies the rules that maps and pointers share: a nil
  // side decides the node, and so does a pair already on the path (a
  // cycle). It returns true when the node is to be descended, with the pair
  // entered in curPtrs until the caller pops it.
  bool enterReference(const reflect::Value& vx, const reflect::Value& vy);

  // validator_: the one validator of every walk, made once and never
  // destroyed (comparisons may run in static destructors).
  const validator& validator_;
  // shortcuts_: the walk may take its shortcuts; where it may not (a
  // variation::ScopedShortcuts(false) was in force on the thread that made
  // the state), every node is walked the plain way. Read once, when the
  // state is made: no node asks the variation again.
  const bool shortcuts_;
  // checksRecords_: a variation::ScopedRecordChecks(true) was in force when
  // the state was made (checkRecords); gated_: see gatedByRecords.
  const bool checksRecords_;
  bool gated_ = true;
  std::vector<optionPtr> held_;
  vocabulary::reportStyle style_;
  bool onlyValidator_ = true;  // no user core options: the filter is the validator's test
  bool pathDependent_ = false; // some option chooses by the path
  bool transformsIntoReferences_ = false;  // some option may (optionRecord::transformsIntoReferences)
  // The user's core options.
  std::vector<const option*> userOptions_;
  // ignoring_: those that may ignore, or choose by the path; mayBeIgnored
  // tells whether one of them may apply to a node of type t itself. Where
  // none may, the ignore pre-pass of a sequence of t would find nothing
  // ignored and call nothing of the user's, and is skipped.
  std::vector<const option*> ignoring_;
  bool mayBeIgnored(const reflect::Type* t) const;
  // ignoredAtEveryNode: the options ignore every node of field `field` of
  // struct t whose values are valid and readable, and call nothing there.
  bool ignoredAtEveryNode(const reflect::Type* t, int field) const;
  // typeFacts is what the walk decides once per type: whether a user
  // option may apply to a node of the type (here), or anywhere in its
  // subtree (reach), a transformer whose results may hold references among
  // them (transformReach); and for a struct, what each field's node may
  // meet, and which fields are leaves that may be counted directly where
  // nobody listens.
  struct directLeaf {
    void* (*addr)(void* parent);
    const reflect::Type* type;
    value_rules::LeafRule equal;
  };
  struct typeFacts {
    bool hereKnown = false, reachKnown = false;
    bool here = false, hereTransforms = false;  // hereTransforms: one that applies here transforms into references
    bool reach = false, transformReach = false;
    bool fieldsKnown = false;
    std::vector<directLeaf> leaves;  // the fields counted directly
    // By field index: counted directly, a public leaf that options may
    // decide (decided without the walk of a node where nobody listens), a
    // public leaf that the options ignore at every node of it (skipped
    // where nobody listens: its ignore counts nothing, calls nothing), or
    // walked; whether an option may apply at the field's node (here, which
    // an option may narrow by the field, optionRecord::mayApplyToField) or in its
    // subtree (reach).
    enum fieldWay : std::uint8_t { walked, direct, optionLeaf, ignored };
    struct field {
      fieldWay way = walked;
      bool here = false, reach = false;
    };
    std::vector<field> fields;
    // leaf: for a type whose nodes decidedAsLeaf may decide, the rule of
    // its kind (null for the others), known once (leafKnown).
    bool leafKnown = false;
    value_rules::LeafRule leaf = nullptr;
    // mixed: the plan of mixedElement, made once (mixedKnown) where every
    // field that is compared at all is a direct or an option leaf.
    bool mixedKnown = false;
    std::unique_ptr<mixedPlan> mixed;
    // link: for a struct that walkList may walk, the index of its one
    // walked field, a pointer to the struct (else -1), known once
    // (linkKnown).
    bool linkKnown = false;
    int link = -1;
  };
  struct mixedPlan {
    // The direct leaves, by offset: those whose rule compares 8-byte
    // integers compared here, the others by their rules.
    std::vector<std::ptrdiff_t> words;
    std::vector<simplePlan::leaf> direct;
    struct optionField {
      const reflect::Field* field = nullptr;
      int index = 0;
      std::ptrdiff_t offset = 0;
      value_rules::LeafRule equal = nullptr;
      bool transforms = false;  // an option that may transform may apply at the field
      // The user's options that may apply at the field, by their records:
      // the others choose nothing there, calling nothing.
      std::vector<const option*> options;
      // chain: the one option of options spelled out by its record
      // (chained, optionRecord::chainAt), with how
      // the option it chooses decides: a comparer's verdict, a transformer
      // applied in place where its results are leaves, or its apply.
      enum class decider : std::uint8_t { apply, comparer, transformer };
      bool chained = false;
      decider how = decider::apply;
      leafChain chain;
      // resultLeaf: for a transformer, the rule of its results where they
      // are leaves no option may apply to (transformedAsLeaf), known once.
      value_rules::LeafRule resultLeaf = nullptr;
    };
    std::vector<optionField> reached;  // the option leaves, in field order
    // leaves: the direct leaves as one simple plan, which alone tells two
    // values apart where no field is reached (the options only ignore
    // fields): see chooseIgnoringPlan.
    simplePlan leaves;
  };
  // decideByChain decides the pair of an option field by its chain
  // (mixedPlan::optionField::chained), as filter and apply of its one
  // option would; false where that chooses nothing.
  bool decideByChain(const mixedPlan::optionField& o, structField& fs);
  // mixedFields gives the mixed plan of struct t, measured on the value at
  // `sample`, or null where some field is walked.
  const mixedPlan* mixedFields(const reflect::Type* t, const void* sample);
  typeFacts& factsOf(const reflect::Type* t) {
    auto* set = recentFacts_[recentSet(t)];
    if (set[0].first == t) return *set[0].second;
    return set[1].first == t ? *set[1].second : factsMissed(t);
  }
  // recentSet hashes the descriptor's address by its high bits: the
  // descriptors are objects of one size, whose addresses often share their
  // low bits.
  static std::size_t recentSet(const reflect::Type* t) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(t) * 0x9E3779B97F4A7C15ull) >> 61);
  }
  typeFacts& factsMissed(const reflect::Type* t);
  // plainFacts are the facts of every type where the walk takes no
  // shortcut: an option may apply anywhere, transform into references, and
  // no field, leaf, plan or list is taken by a fast path. They are all
  // known at once, so that the shortcuts that ask the facts find nothing
  // to take, at no cost to the walk with shortcuts.
  static void plainFacts(const reflect::Type* t, typeFacts& facts);
  // learnLeaf fills the leaf facts of t, once: kept out of decidedAsLeaf,
  // which runs at every leaf.
  void learnLeaf(const reflect::Type* t, typeFacts& facts);
  // hereOf gives the facts of t with here and hereTransforms known.
  const typeFacts& hereOf(const reflect::Type* t);
  // reachOf gives the facts of t with here, reach and transformReach known.
  const typeFacts& reachOf(const reflect::Type* t);
  // belowOf: whether some option may apply below a node of type t (in its
  // subtree, not at the node), and a transformer into references among
  // them.
  std::pair<bool, bool> belowOf(const reflect::Type* t);
  // directFields gives the facts of struct t with its fields known.
  const typeFacts& directFields(const reflect::Type* t);
  std::unordered_map<const reflect::Type*, typeFacts> facts_;
  // recentFacts_: the facts of the types factsOf gave last, in front of
  // the map: two per set of a hash of the type's address, the latest first,
  // so that two types whose nodes take turns (a struct and the pointer to
  // the next one in a linked list) both stay even when they share a set.
  std::pair<const reflect::Type*, typeFacts*> recentFacts_[8][2] = {};
  // untouched_: the node being walked is inside a subtree that no user
  // option can reach (optionsCannotApply), so its nodes are decided as
  // without options, which is what their filters would give.
  bool untouched_ = false;
  // verdictOf is statelessCompare of an element pair, kept in verdicts_
  // for the walk that follows the search; keepsVerdicts tells for which
  // element types that pays (those that can hold sequences, whose searches
  // would otherwise run again at every level). It assumes the verdict of
  // a pair of values depends on nothing else: no option chooses by the
  // path, or none reaches the elements, and no cycle was met on the way
  // (cycleDecisions_); the verdict is then the one a new walk would find.
  diff::Result verdictOf(PathStep step);
  bool keepsVerdicts(const reflect::Type* elem);
  verdictTable verdicts_;
  std::unordered_map<const reflect::Type*, bool> holdsSequences_;
  std::unordered_map<const reflect::Type*, bool> walksUserCode_;
  // cycleDecisions_ counts the nodes decided as cycles: a verdict reached
  // without one does not depend on the path that led to the pair.
  std::int64_t cycleDecisions_ = 0;

  // entryPair is an entry of x, of y, or of both, by the addresses of
  // their keys and mapped values (null for a side without the entry).
  struct entryPair {
    const void *kx, *ex, *ky, *ey;
    const void* key() const { return kx != nullptr ? kx : ky; }
  };
  struct keyBuffers {
    std::vector<std::pair<const void*, const void*>> xs, ys;  // (key, value) entries
    std::vector<entryPair> pairs;
    // Sets: the elements of each side, the runs of equivalent ones (begin,
    // end), the first element of each run with the run's number, and the
    // two sides of one pair of runs.
    std::vector<const void*> ex, ey;
    std::vector<std::pair<std::size_t, std::size_t>> runsX, runsY;
    std::vector<std::pair<const void*, std::size_t>> startsX, startsY;
    std::vector<const void*> runX, runY;
  };
  // Scratch storage reused across nodes, one slot per level of nesting: the
  // entries of maps, the edit scripts of sequences. Deques, so that a
  // level's storage stays where it is while deeper levels are added.
  std::deque<keyBuffers> keyBuffers_;
  std::size_t keyDepth_ = 0;
  // searchedPair is the last pair the search compared for an element of
  // x: its element of y, by the distance from the element of x, and the
  // pair's verdict, in 8 bytes for sequences of any length. A pair that
  // does not fit (2^31 elements apart, or with 2^31 equal leaves, or if
  // unequal 2^15 unequal or 2^16 equal ones) is not kept: the walk that
  // follows compares it again. The replay may take the verdict for the walk
  // of the pair where that walk would only count (nobody listens): the
  // same path and options make the same verdict.
  struct searchedPair {
    static constexpr std::int32_t none = std::numeric_limits<std::int32_t>::min();
    static constexpr std::uint32_t unequal = std::uint32_t(1) << 31;
    std::int32_t dy = none;
    std::uint32_t counts = 0;  // equal leaves; or unequal, then 15 bits of unequal and 16 of equal leaves

    static searchedPair of(std::int64_t ix, std::int64_t iy, const diff::Result& r) {
      const std::int64_t d = iy - ix;
      if (d <= none || d > std::numeric_limits<std::int32_t>::max() || r.NumSame < 0) return {};
      if (r.NumDiff == 0) {
        if (r.NumSame >= unequal) return {};
        return {static_cast<std::int32_t>(d), static_cast<std::uint32_t>(r.NumSame)};
      }
      if (r.NumDiff >= (1 << 15) || r.NumSame >= (1 << 16)) return {};
      return {static_cast<std::int32_t>(d),
              unequal | static_cast<std::uint32_t>(r.NumDiff) << 16 | static_cast<std::uint32_t>(r.NumSame)};
    }
    // holds: this is the pair (ix, iy).
    bool holds(std::int64_t ix, std::int64_t iy) const { return dy != none && iy - ix == dy; }
    diff::Result verdict() const {
      if ((counts & unequal) == 0) return {counts, 0};
      return {counts & 0xffff, (counts >> 16) & 0x7fff};
    }
  };
  struct scriptBuffers {
    diff::EditScript script, scratch;
    std::vector<searchedPair> searched;
    std::vector<const void*> tableX, tableY;  // element addresses of walked sequences
    // kept: the script (and with keptSearched the verdicts) here are those
    // of the search of the pair `of`, which called no code of the user's
    // and met no cycle: a later walk of that pair at this depth (the
    // report walk after the first walk of Diff) has them without a search,
    // the script the same search would make again.
    pairKey of;
    bool kept = false, keptSearched = false;
  };
  std::deque<scriptBuffers> scriptBuffers_;
  simplePlans simplePlans_;
  std::size_t scriptDepth_ = 0;
};

// report counts the node's verdict (an ignore counts nothing) and tells
// the reporters; inline, as the options' apply calls it at every node
// they decide.
inline void state::report(bool eq, ResultFlags rf) {
  if ((rf & ReportByCycle) != 0) ++cycleDecisions_;
  if ((rf & ReportByIgnore) == 0) {
    if (eq) {
      ++result.NumSame;
      rf |= ReportEqual;
    } else {
      ++result.NumDiff;
      rf |= ReportUnequal;
    }
  }
  for (ReporterInterface* r : reporters) r->Report(Result{rf});
}

// keysOrderLikeEquality: two keys (or set elements) of t are equal exactly
// when neither orders before the other, so the entries of two maps or sets
// in that order merge into pairs of equal keys.
bool keysOrderLikeEquality(const reflect::Type* t);

// rootStep builds the first step of a walk; wrappers of values of different
// types are made in the state's arena.
void rootStep(state& s, pathStep& rec, const reflect::Value& x, const reflect::Value& y);

// diffValues and equalValues are the engine behind velk::Diff and
// velk::Equal. diffValues builds its report with the reporter that
// newReporter makes, the built-in one for velk::Diff.
std::string diffValues(const reflect::Value& x, const reflect::Value& y, std::span<const Option> opts,
                       vocabulary::newBuiltInReporter newReporter);
bool equalValues(const reflect::Value& x, const reflect::Value& y, std::span<const Option> opts);

}  // namespace velk::internal::engine

#endif  // VELK_INTERNAL_ENGINE_COMPARE_H_
