// velk/internal/report/folded_groups.h: a difference written from its groups, long equal runs folded.
// internal; include velk/velk.h
//
// The list of a composite's records and the sequence forms write a
// difference alike, from its groups (alternating runs of equal and of
// changed elements): a run of changes whole while its records fit the
// limit, else its first and last records around a "..." record that counts
// the middle by kind; of an equal run, the elements next to a change as
// context and a "..." record with counts for the middle; and once the
// change records reach the limit, one final "..." record that counts all
// the rest. What an element is (a record, a byte, a line) and how a run of
// them becomes records is the caller's groupWriter.
//
//   chunkWriter w(*list, ...);                  // the caller's groupWriter
//   writeFoldedGroups(*list, groups, {"byte", 64, maxChanges}, w);
//   // a 200-byte equal run before a change: "... // 72 identical bytes",
//   // then 128 bytes of context in two records, then the change
#ifndef VELK_INTERNAL_REPORT_FOLDED_GROUPS_H_
#define VELK_INTERNAL_REPORT_FOLDED_GROUPS_H_

#include <cstdint>
#include <string_view>
#include <vector>

#include "velk/internal/report/text.h"

namespace velk::internal::report {

// numContextRecords is how many records of an equal run stand next to a
// change, on each side of it.
inline constexpr int numContextRecords = 2;

// groupWriter writes the elements of a difference group by group, in order.
// Positions in an equal run count from its start; an equal run stays the
// current one until passEqual.
class groupWriter {
 public:
  virtual ~groupWriter() = default;
  // showsAsContext tells whether element j of the current equal run may
  // stand next to a change; context ends at the first that may not.
  virtual bool showsAsContext(std::int64_t /*j*/) const { return true; }
  // writeEqual writes the n elements of the current equal run from `from`.
  virtual void writeEqual(std::int64_t from, std::int64_t n) = 0;
  // passEqual moves past the current equal run, of n elements.
  virtual void passEqual(std::int64_t n) = 0;
  // changeRecords gives the number of records the run of changes ds makes
  // when written whole. A run of changes stays the current one until
  // passChange.
  virtual std::int64_t changeRecords(const diffStats& ds) const = 0;
  // writeChanges writes the n records of the current run of changes ds from
  // record `from` on.
  virtual void writeChanges(const diffStats& ds, std::int64_t from, std::int64_t n) = 0;
  // countChanges counts by kind, named like ds, what the n records of the
  // current run of changes from record `from` on would show.
  virtual diffStats countChanges(const diffStats& ds, std::int64_t from, std::int64_t n) const = 0;
  // passChange moves past the current run of changes ds.
  virtual void passChange(const diffStats& ds) = 0;
  // checkAllWritten fails unless every element has been moved past.
  virtual void checkAllWritten() const = 0;
};

// foldRules are what the callers differ in.
struct foldRules {
  std::string_view name;    // the noun of the "..." counts: "field", "byte", "line"
  std::int64_t recordSize;  // elements per record: 1 for records, the chunk size for chunks
  // maxChanges is the limit: change records written before the rest is only
  // counted; -1 for no limit, where no run of changes folds either.
  std::int64_t maxChanges;
};

// writeFoldedGroups writes groups into list through w. A run of changes is
// written whole, even the one that crosses the limit, unless it is longer
// than wholeRunRecords (format_settings.h): then it shows its first and last
// maxChanges / 2 records around a count of the rest, and counts as
// maxChanges.
void writeFoldedGroups(textList& list, const std::vector<diffStats>& groups, const foldRules& rules,
                       groupWriter& w);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_FOLDED_GROUPS_H_
