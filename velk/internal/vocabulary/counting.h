// velk/internal/vocabulary/counting.h: what the engine and the built-in reporter
// agree on when long sequences are counted instead of walked.
// internal; include velk/velk.h
//
// When the built-in reporter is the only listener and no user option takes
// part, a long sequence of bool or number elements is reported from its two
// values alone: the engine walks its first keptElements elements for the
// report tree and only counts the rest, which the reporter adds to the
// sequence's node (countElements):
//
//   if (vocabulary::reportedFromValues(t, vx, vy)) {
//     // walk elements [0, keptElements), then:
//     builtIn->countElements(same, diff, knownRuns);
//   }
//
// Of any other sequence, the engine knows from its edit script which
// records are equal before it walks them. Of a run of n equal records, the
// reporter tells which ones no rendering reaches (countableEqualRecords);
// the engine walks the others and only counts those (countEqualRecords):
//
//   auto [from, to] = builtIn->countableEqualRecords(n);
//   // walk records [0, from), then:
//   builtIn->countEqualRecords(to - from, leaves);
//   // walk records [to, n)
#ifndef VELK_INTERNAL_VOCABULARY_COUNTING_H_
#define VELK_INTERNAL_VOCABULARY_COUNTING_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "velk/internal/diff/known_runs.h"
#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/internal/core/reporter.h"

namespace velk::internal::vocabulary {

// keptElements: records of a list that always keep their nodes whole. Shown
// as equal context, a list renders at most its first four records.
inline constexpr std::size_t keptElements = 8;

// minDiffSliceLength: texts and sequences shorter than this on either side
// are never shown in a sequence form.
inline constexpr std::int64_t minDiffSliceLength = 64;

// reportedFromValues: when its leaves are plain, a sequence of bool or
// number elements that is long on both sides is reported from its two
// values alone: by the sequence forms when it differs, by its first
// elements when it does not. Its other element nodes need not be kept.
inline bool reportedFromValues(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy) {
  if (t == nullptr || !vx.IsValid() || !vy.IsValid()) return false;
  if (t->Kind() != reflect::Kind::Slice && t->Kind() != reflect::Kind::Array) return false;
  // Asked at every element: not of sequences that count their elements to
  // know their length.
  if (reflect::detail::opsOf(t).lenWalks) return false;
  return reflect::IsBoolOrNumber(t->Elem()->Kind()) && reflect::detail::opsOf(t->Elem()).enumerator == nullptr &&
         vx.Len() >= minDiffSliceLength && vy.Len() >= minDiffSliceLength;
}

// builtInReporter is the built-in reporter as the engine drives it: the
// events of the walk, the counted elements, and the finished report.
class builtInReporter : public ReporterInterface {
 public:
  // countElements stands for the walk of further elements of the sequence
  // being walked, past its first keptElements, when it is reported from its
  // values: `same` equal and `unequal` unequal leaves, each its own element,
  // counted as if pushed, reported and popped; `known` holds the long
  // runs of equal pairs the walk's search found among them, which the
  // sequence form need not compare again.
  virtual void countElements(std::int64_t same, std::int64_t unequal, diff::KnownEqualRuns known) = 0;
  // countableEqualRecords: the next n records of the list being walked are
  // equal and end their run (a change or the list's end follows). Of them,
  // [from, to) are those the report tree would only count; from == to when
  // none are.
  struct recordRange {
    std::int64_t from = 0, to = 0;
  };
  virtual recordRange countableEqualRecords(std::int64_t n) const = 0;
  // countEqualRecords stands for the walk of the n records of the range
  // countableEqualRecords gave, each equal, `leaves` equal leaves in all,
  // counted as if pushed, reported and popped. Their nodes are not made:
  // their list counts each record as one node of height 0.
  virtual void countEqualRecords(std::int64_t n, std::int64_t leaves) = 0;
  // lendSearchBuffers gives String storage for the searches of its
  // sequence forms: the walk's edit scripts, which it no longer needs.
  virtual void lendSearchBuffers(diff::EditScript& script, diff::EditScript& scratch) = 0;
  // String formats the finished report; every push must have been popped.
  virtual std::string String() const = 0;
};

// reportStyle is how the built-in reporter spells its report, as the
// options chose: cppNotation writes types, values and wrappers as C++.
struct reportStyle {
  bool cppNotation = false;
};

// newBuiltInReporter makes the built-in reporter of one walk. With
// plainLeaves, no leaf of a simple kind will be ignored, transformed or
// decided by a user function, so long sequences of simple elements may be
// counted, and the reporter keeps only the records its report shows: the
// same report as with every record kept. Without shortcuts the engine
// makes it without plainLeaves and drives none of the counting above.
using newBuiltInReporter = std::unique_ptr<builtInReporter> (*)(bool plainLeaves, const reportStyle& style);

}  // namespace velk::internal::vocabulary

#endif  // VELK_INTERNAL_VOCABULARY_COUNTING_H_
