/*
 * Turns the long Identity runs of an edit script into a list of index ranges and answers from it
 * how many pairs around a position are already known equal. addFrom appends the runs, and the
 * queries find them by binary search on ix. Runs must therefore be added in ascending,
 * non-overlapping order, across calls too.
 */
#include "velk/internal/diff/known_runs.h"

#include <algorithm>
#include <limits>

namespace velk::internal::diff {

std::int64_t KnownEqualRuns::addFrom(const EditScript& es, std::size_t from, std::int64_t ix, std::int64_t iy) {
  std::int64_t same = 0;
  for (std::size_t i = from; i < es.size();) {
    const auto k = static_cast<std::int64_t>(es.identityRun(i));
    if (k >= minLength) runs_.push_back({ix, iy, k});
    // Runs too short to be stored still count towards the returned total.
    same += k;
    ix += k;
    iy += k;
    i += static_cast<std::size_t>(k);
    // The changes up to the next Identity edit.
    for (; i < es.size() && es[i] != EditType::Identity; ++i) {
      // Modified passes both tests, so it advances both indexes.
      if (es[i] != EditType::UniqueY) ++ix;
      if (es[i] != EditType::UniqueX) ++iy;
    }
  }
  return same;
}

const KnownEqualRuns::run* KnownEqualRuns::holding(std::int64_t ix, std::int64_t iy) const {
  auto after = std::upper_bound(runs_.begin(), runs_.end(), ix, [](std::int64_t i, const run& r) { return i < r.ix; });
  if (after == runs_.begin()) return nullptr;
  const run& r = *(after - 1);
  // The pair must lie before the run's end and on its diagonal.
  if (ix - r.ix >= r.n || iy - r.iy != ix - r.ix) return nullptr;
  return &r;
}

std::int64_t KnownEqualRuns::distanceToNext(std::int64_t ix, std::int64_t iy) const {
  auto after = std::upper_bound(runs_.begin(), runs_.end(), ix, [](std::int64_t i, const run& r) { return i < r.ix; });
  // Only the nearest later run is examined; the maximum means it is on another diagonal or absent.
  if (after == runs_.end() || after->ix - after->iy != ix - iy) return std::numeric_limits<std::int64_t>::max();
  return after->ix - ix;
}

std::int64_t KnownEqualRuns::distanceToPrevious(std::int64_t ix, std::int64_t iy) const {
  // The last run that ends at or before ix.
  auto after = std::upper_bound(runs_.begin(), runs_.end(), ix,
                                [](std::int64_t i, const run& r) { return i < r.ix + r.n; });
  if (after == runs_.begin()) return std::numeric_limits<std::int64_t>::max();
  const run& r = *(after - 1);
  if (r.ix - r.iy != ix - iy) return std::numeric_limits<std::int64_t>::max();
  // A run {2, 3, 10} ends before (12, 13), so (15, 16) gives 3.
  return ix - (r.ix + r.n);
}

std::int64_t KnownEqualRuns::forward(std::int64_t ix, std::int64_t iy, std::int64_t n) const {
  if (runs_.empty() || n <= 0) return 0;
  const run* r = holding(ix, iy);
  return r == nullptr ? 0 : std::min(n, r->ix + r->n - ix);
}

std::int64_t KnownEqualRuns::backward(std::int64_t ix, std::int64_t iy, std::int64_t n) const {
  if (runs_.empty() || n <= 0) return 0;
  // Here ix and iy are exclusive ends, so the lookup starts one pair back.
  const run* r = holding(ix - 1, iy - 1);
  return r == nullptr ? 0 : std::min(n, ix - r->ix);
}

}  // namespace velk::internal::diff
