// velk/internal/report/slice_groups.h: the grouping engine behind the sequence forms.
// internal; include velk/velk.h
//
// searchAndGroupSlice aligns the elements of two sequences with the
// edit-script search and writes them as records: a few chunks of unchanged
// context around each change, a "..." record with counts in place of a long
// unchanged run, the removed chunks of a change before its inserted ones,
// and one final "..." record for every change past the verbosity limit. What
// an element is (a line, a byte, a number) is the caller's: it says when two
// are equal and how a run of them becomes a record.
//
//   auto list = searchAndGroupSlice(opts, ssize(x), ssize(y),
//       [&](std::int64_t ix, std::int64_t iy) { return x[ix] == y[iy]; },
//       64, "byte", [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode d) {
//         return textRecord{d, "", makeLine(quoteString(side(s).substr(at, n)))};
//       });
#ifndef VELK_INTERNAL_REPORT_SLICE_GROUPS_H_
#define VELK_INTERNAL_REPORT_SLICE_GROUPS_H_

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/text.h"

namespace velk::internal::report {

// sequenceSide names the sequence a run of elements is taken from.
enum class sequenceSide : std::uint8_t { x, y };

// sliceElementsEqual tells whether element ix of x equals element iy of y.
using sliceElementsEqual = std::function<bool(std::int64_t ix, std::int64_t iy)>;

// sliceRecordMaker turns the run of n (1..chunk size) elements of one side
// that starts at `at` into one record marked d.
using sliceRecordMaker =
    std::function<textRecord(sequenceSide side, std::int64_t at, std::int64_t n, diffMode d)>;

// editGroup counts the elements of one run of an edit script: an unchanged
// run has identical ones only, a change has removed, inserted or modified
// ones (and identical ones where it absorbed a short unchanged run). A
// script with a change every few elements makes as many groups, so they
// are kept small; the fold reads them as diffStats (foldedGroups).
struct editGroup {
  std::int64_t identical = 0, removed = 0, inserted = 0, modified = 0;

  std::int64_t changes() const { return removed + inserted + modified; }
  editGroup& operator+=(const editGroup& g) {
    identical += g.identical;
    removed += g.removed;
    inserted += g.inserted;
    modified += g.modified;
    return *this;
  }
};

// coalesceAdjacentEdits groups an edit script into alternating runs of
// identical and of changed elements.
std::vector<editGroup> coalesceAdjacentEdits(const internal::diff::EditScript& es);

// coalesceInterveningIdentical absorbs an unchanged run of at most
// windowSize elements into the changes on both sides of it, when together
// they remove and insert.
std::vector<editGroup> coalesceInterveningIdentical(std::vector<editGroup> groups, std::int64_t windowSize);

// cleanupSurroundingIdentical moves equal pairs at the edges of each change
// out into the unchanged runs around it.
std::vector<editGroup> cleanupSurroundingIdentical(std::vector<editGroup> groups, const sliceElementsEqual& eq);

// foldedGroups are the groups as the fold (writeFoldedGroups) reads them,
// named `name`: one by one up to the change group at which the fold
// reaches its limit of maxChanges records (each change group makes one at
// least), then the rest, which the fold only counts, summed in one.
std::vector<diffStats> foldedGroups(const std::vector<editGroup>& groups, std::string_view name,
                                    std::int64_t maxChanges);

// groupSliceEdits is searchAndGroupSlice past the search: it writes the
// records of the edit script es of x (nx elements) into y (ny elements).
std::shared_ptr<textList> groupSliceEdits(const formatSettings& opts, const internal::diff::EditScript& es,
                                          std::int64_t nx, std::int64_t ny, const sliceElementsEqual& eq,
                                          std::int64_t chunkSize, std::string_view name,
                                          const sliceRecordMaker& makeRec);

// searchAndGroupSlice aligns x and y element by element and groups the
// result.
template <class Eq>
std::shared_ptr<textList> searchAndGroupSlice(const formatSettings& opts, std::int64_t nx, std::int64_t ny,
                                              const Eq& eq, std::int64_t chunkSize, std::string_view name,
                                              const sliceRecordMaker& makeRec) {
  // The search calls eq directly; only the grouping goes through the
  // type-erased form. An eq that measures runs of equal elements lends
  // them to the search.
  // The script goes into the storage the settings lend, if any.
  auto result = [&eq](std::int64_t ix, std::int64_t iy) { return internal::diff::BoolResult(eq(ix, iy)); };
  internal::diff::EditScript ownScript, ownScratch;
  internal::diff::EditScript& es = opts.SearchScript != nullptr ? *opts.SearchScript : ownScript;
  internal::diff::EditScript& scratch = opts.SearchScratch != nullptr ? *opts.SearchScratch : ownScratch;
  if constexpr (requires(const Eq& e, std::int64_t i) {
                  e.runForward(i, i, i);
                  e.runBackward(i, i, i);
                }) {
    internal::diff::DifferenceInto(
        internal::diff::ForwardFirst(), nx, ny,
        internal::diff::WithRuns{
            result, [&eq](std::int64_t ix, std::int64_t iy, std::int64_t n) { return eq.runForward(ix, iy, n); },
            [&eq](std::int64_t ix, std::int64_t iy, std::int64_t n) { return eq.runBackward(ix, iy, n); },
            [&eq](std::int64_t ix, std::int64_t iy) { return eq(ix, iy); }},
        es, scratch);
  } else {
    internal::diff::DifferenceInto(internal::diff::ForwardFirst(), nx, ny, result, es, scratch);
  }
  return groupSliceEdits(opts, es, nx, ny, eq, chunkSize, name, makeRec);
}

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_SLICE_GROUPS_H_
