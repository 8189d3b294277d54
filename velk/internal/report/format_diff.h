// velk/internal/report/format_diff.h: the report tree formatted as text.
// internal; include velk/velk.h
//
// formatNode turns a node of the report tree into text nodes by what the
// node is: a text or a simple sequence in one of the sequence forms
// (slices.h), a leaf as its two values, a composite as the list of its
// records (formatRecordList), an indirection through its one child. In the
// difference mode a list shows every unequal record with a little equal
// context around; in the other modes it shows one side, or the equal value.
//
//   pointerReferences ptrs;
//   textNodePtr out = formatNode(formatSettings{}, *root, ptrs);
//   resolveReferences(out);
//   out->String();   // 1 against 2: "  int(\n- \t1,\n+ \t2,\n  )\n" (ordinary spaces)
#ifndef VELK_INTERNAL_REPORT_FORMAT_DIFF_H_
#define VELK_INTERNAL_REPORT_FORMAT_DIFF_H_

#include <string_view>
#include <vector>

#include "velk/reflect/kind.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/text.h"
#include "velk/internal/report/value_node.h"

namespace velk::internal::report {

// formatNode formats node v under opts; none when v renders to nothing
// (an absent side in a one-sided mode).
textNodePtr formatNode(const formatSettings& opts, const valueNode& v, pointerReferences& ptrs);

// formatRecordList formats the records of a struct, array, slice or map
// node (of kind k) between braces.
textNodePtr formatRecordList(const formatSettings& opts, const recordList& recs, reflect::Kind k,
                             pointerReferences& ptrs,
                             const reflect::Type* t = nullptr);

// coalesceAdjacentRecords groups records into alternating runs of equal-like
// (identical or ignored) and different (removed, inserted or modified)
// records, each run counted in one diffStats named `name`.
std::vector<diffStats> coalesceAdjacentRecords(std::string_view name, const recordList& recs);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_FORMAT_DIFF_H_
