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
// path steps they took, and the innermost levels are drawn in full:
//
//   &demo.Chain{
//   	V: 0,
//   	Next: &demo.Chain{
//   		... // 9991 levels: .Next
//   		Next: &demo.Chain{ ...the innermost 8 levels... },
//   	},
//   }
//
// The line stands in the list of the first level left out, whose frame (key,
// type, braces) is still drawn; the record after it is the one of the last
// level left out that leads on, drawn as usual with its key. The path goes
// from the value of that first level to the value of that record, in the
// notation of paths: ".Name" for a field, "[i]" or "[i->j]" for an element,
// "[key]" for an entry, ".(T)" for a type assertion, "Name()" for a
// transform, and "(*)" for a dereference that no field access follows (one
// that a field access follows is implied). When every level took the same
// steps, they are written once ("9991 levels: .Next"); when a pattern of
// levels repeats, it is written once with its count ("70 levels: [1].Kids, 35
// times"). Differences of their own that the levels left out had are
// counted after a semicolon ("9991 levels: .Next; 9991 modified fields").
#ifndef VELK_INTERNAL_REPORT_ELIDED_LEVELS_H_
#define VELK_INTERNAL_REPORT_ELIDED_LEVELS_H_

#include <cstdint>
#include <optional>
#include <string>

#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/value_node.h"

namespace velk::internal::report {

// elidedLevels is where a deep difference is cut short.
struct elidedLevels {
  const valueNode* frame = nullptr;       // the first level left out: only its frame is drawn
  const valueNode* resumeList = nullptr;  // the last level left out
  const reportRecord* resume = nullptr;   // its record that leads on, drawn after the line
  std::int64_t levels = 0;                // levels left out, frame included
  std::string comment;                    // the line's comment: "9991 levels: .Next"
};

// findElidedLevels tells where to cut the difference of node n short: n is
// the node of a changed record, nested in opts.diffDepth lists, that would be
// drawn as a nested difference (opts in the difference mode). None when the
// difference below n fits within deepDiffLevels levels, or too few levels
// lead to it.
std::optional<elidedLevels> findElidedLevels(const formatSettings& opts, const valueNode& n,
                                             pointerReferences& ptrs);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_ELIDED_LEVELS_H_
