#include "velk/internal/report/folded_groups.h"

#include <algorithm>
#include <string>

#include "velk/internal/report/format_settings.h"

namespace velk::internal::report {
namespace {

// countWhile counts the positions 0, 1, ... below n for which ok holds, up
// to the first for which it does not.
template <class Pred>
std::int64_t countWhile(std::int64_t n, Pred ok) {
  std::int64_t k = 0;
  while (k < n && ok(k)) ++k;
  return k;
}

// writeEqualRun writes an equal run: context next to the changes before
// and after it, a "..." for its middle.
void writeEqualRun(textList& list, diffStats ds, bool afterChange, bool beforeChange, std::int64_t recordSize,
                   groupWriter& w) {
  const std::int64_t numEqual = ds.NumIgnored + ds.NumIdentical;
  const std::int64_t numContext = numContextRecords * recordSize;
  const std::int64_t numLo =
      afterChange ? countWhile(std::min(numContext, numEqual), [&](std::int64_t j) { return w.showsAsContext(j); })
                  : 0;
  std::int64_t numHi = beforeChange ? countWhile(std::min(numContext, numEqual - numLo),
                                                 [&](std::int64_t j) { return w.showsAsContext(numEqual - 1 - j); })
                                    : 0;
  // A fold that would hide at most one record saves nothing.
  if (numEqual - (numLo + numHi) <= recordSize && ds.NumIgnored == 0) numHi = numEqual - numLo;

  w.writeEqual(0, numLo);
  if (numLo + numHi < numEqual) {
    ds.NumIdentical -= numLo + numHi;
    list.AppendEllipsis(ds);
  }
  w.writeEqual(numEqual - numHi, numHi);
  w.passEqual(numEqual);
}

// writeChangeRun writes a run of changes: whole up to wholeRunRecords
// records or without a limit, else its first and last maxChanges / 2
// records and a "..." for its middle. It gives the number of records that
// count against the limit.
std::int64_t writeChangeRun(textList& list, const diffStats& ds, std::int64_t maxChanges, groupWriter& w) {
  const std::int64_t total = w.changeRecords(ds);
  std::int64_t shown = total;
  if (maxChanges >= 0 && total > wholeRunRecords) {
    const std::int64_t head = maxChanges / 2, tail = maxChanges - head;
    w.writeChanges(ds, 0, head);
    list.AppendEllipsis(w.countChanges(ds, head, total - head - tail));
    w.writeChanges(ds, total - tail, tail);
    shown = maxChanges;
  } else {
    w.writeChanges(ds, 0, total);
  }
  w.passChange(ds);
  return shown;
}

}  // namespace

void writeFoldedGroups(textList& list, const std::vector<diffStats>& groups, const foldRules& rules,
                       groupWriter& w) {
  diffStats beyondLimit{std::string(rules.name)};
  std::int64_t numChanges = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const diffStats& ds = groups[i];
    if (rules.maxChanges >= 0 && numChanges >= rules.maxChanges) {
      beyondLimit = beyondLimit.Append(ds);
    } else if (ds.NumDiff() == 0) {
      writeEqualRun(list, ds, i != 0, i + 1 != groups.size(), rules.recordSize, w);
    } else {
      numChanges += writeChangeRun(list, ds, rules.maxChanges, w);
    }
  }
  if (beyondLimit.IsZero()) {
    w.checkAllWritten();
  } else {
    list.AppendEllipsis(beyondLimit);
  }
}

}  // namespace velk::internal::report
