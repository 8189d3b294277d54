// velk/internal/report/elided_levels.h: levels of a deep difference left out of its report.
// internal; include velk/velk.h
//
// Each list of a difference indents one level more, so a difference deep
// inside a long chain would make a report whose size grows with the square
// of its depth, and whose differing values sit at its far end. Up to
// deepDiffLevels levels a difference is drawn in full. Deeper, the levels
// that only lead to it are left out: along the deepest path of differences
// below a changed record, the levels down to the innermost innerDiffLevels
// are replaced by one "..." line that says how many there were and which
// path steps lead through them, and the innermost levels are drawn in full:
//
//   &demo.Chain{
//   	V: 0,
//   	... // 9991 levels: .Next
//   	Next: &demo.Chain{ ...the innermost 8 levels... },
//   }
//
// The line stands in the list in place of the changed record. Its path
// goes from the value of that list through the levels left out, one step
// (or a few) per level, to the list of the record drawn after the line,
// which keeps its own key (so that record is never a sequence element).
// Steps are written as paths write them: ".Name" for a field, "[i]" or
// "[i->j]" for an element, "[key]" for an entry, ".(T)" for a type
// assertion, "Name()" for a transform, and "(*)" for a dereference that no
// field access follows (one that a field access follows is implied). A path
// whose levels repeat a pattern is written by the pattern and its count,
// after the levels before it and before the few after it, if any:
// "9991 levels: .Next", "66 levels: .Sub["k"], 33 times",
// "67 levels: [1->2] then .Sub["k"], 33 times",
// "66 levels: .Sub["a"].Sub["b"], 16 times then .Sub["a"]"; one without
// a pattern in full, or by its two ends when long.
//
// Only levels that just lead on are left out: a level with differences of
// its own is drawn, unless the difference is drawn deepDiffLevels -
// innerDiffLevels levels deep already; then the levels left out count their
// own differences after a semicolon ("36 levels: .Next; 36 modified
// fields").
#ifndef VELK_INTERNAL_REPORT_ELIDED_LEVELS_H_
#define VELK_INTERNAL_REPORT_ELIDED_LEVELS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "velk/reflect/kind.h"

#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/value_node.h"

namespace velk::internal::report {

// elidedLevels is where a deep difference is cut short.
struct elidedLevels {
  reflect::Kind resumeKind = reflect::Kind::Invalid;      // of the last level left out
  const recordList* resumeList = nullptr;  // its records
  const reportRecord* resume = nullptr;                   // the one that leads on, drawn after the line
  std::string comment;                                    // the line's comment: "9991 levels: .Next"
};

// findElidedLevels tells where to cut short the difference of record r of
// recs, the records of a list of kind k; r would be drawn as a nested
// difference under opts (in the difference mode, opts.diffDepth counting
// the lists around r's value). None when the difference below r fits
// within deepDiffLevels levels, or too few levels lead to it.
std::optional<elidedLevels> findElidedLevels(const formatSettings& opts, reflect::Kind k,
                                             const recordList& recs, const reportRecord& r,
                                             pointerReferences& ptrs);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_ELIDED_LEVELS_H_
