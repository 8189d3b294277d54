// velk/internal/diff/known_runs.h
//
// internal; include velk/velk.h
//
// Long runs of equal pairs that one search of two sequences found, lent to
// a later search of the same two sequences under the same equality: the
// later one takes them as known where its own run measure would compare
// them again. Only runs of at least minLength pairs are kept, so a script
// with a change every few elements keeps none and the lookups cost nothing.
//
//   KnownEqualRuns known;
//   known.addFrom(es, 0, 0, 0);             // the runs of a whole script
//   std::int64_t k = known.runForward(ix, iy, n, measure);
//   // as measure(ix, iy, n) alone, which compares only the pairs not known
#ifndef VELK_INTERNAL_DIFF_KNOWN_RUNS_H_
#define VELK_INTERNAL_DIFF_KNOWN_RUNS_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "velk/internal/diff/diff.h"

namespace velk::internal::diff {

class KnownEqualRuns {
 public:
  static constexpr std::int64_t minLength = 64;

  // addFrom takes the runs of Identity edits of es from edit `from` on,
  // which starts at element ix of x and iy of y, after those added before;
  // it gives the number of Identity edits it read.
  std::int64_t addFrom(const EditScript& es, std::size_t from, std::int64_t ix, std::int64_t iy);

  bool empty() const { return runs_.empty(); }
  // forward is how many of the pairs (ix + i, iy + i), i < n, are known
  // equal from the first on; backward the same for (ix - 1 - i, iy - 1 - i).
  std::int64_t forward(std::int64_t ix, std::int64_t iy, std::int64_t n) const;
  std::int64_t backward(std::int64_t ix, std::int64_t iy, std::int64_t n) const;

  // runForward is the number of equal pairs (ix + i, iy + i), i < n, before
  // the first unequal one: the known ones taken as they are, the others
  // measured by measure(ix, iy, n), which stops at the next known run of
  // the diagonal. runBackward the same towards the start.
  template <class Measure>
  std::int64_t runForward(std::int64_t ix, std::int64_t iy, std::int64_t n, const Measure& measure) const {
    std::int64_t k = 0;
    while (k < n) {
      if (const std::int64_t known = forward(ix + k, iy + k, n - k); known > 0) {
        k += known;
        continue;
      }
      const std::int64_t upTo = std::min(n - k, distanceToNext(ix + k, iy + k));
      const std::int64_t got = measure(ix + k, iy + k, upTo);
      k += got;
      if (got == 0 || got < upTo) break;
    }
    return k;
  }
  template <class Measure>
  std::int64_t runBackward(std::int64_t ix, std::int64_t iy, std::int64_t n, const Measure& measure) const {
    std::int64_t k = 0;
    while (k < n) {
      if (const std::int64_t known = backward(ix - k, iy - k, n - k); known > 0) {
        k += known;
        continue;
      }
      const std::int64_t upTo = std::min(n - k, distanceToPrevious(ix - k, iy - k));
      const std::int64_t got = measure(ix - k, iy - k, upTo);
      k += got;
      if (got == 0 || got < upTo) break;
    }
    return k;
  }

 private:
  struct run {
    std::int64_t ix, iy, n;
  };
  // The run holding pair (ix, iy), if any. Runs are disjoint and in order
  // of ix (and so of iy): only the last that starts at or before ix can.
  const run* holding(std::int64_t ix, std::int64_t iy) const;
  // The pairs from (ix, iy) on, or before it, up to the nearest run that
  // starts after it, or ends before it, on its diagonal; unbounded when the
  // nearest run lies on another.
  std::int64_t distanceToNext(std::int64_t ix, std::int64_t iy) const;
  std::int64_t distanceToPrevious(std::int64_t ix, std::int64_t iy) const;

  std::vector<run> runs_;
};

}  // namespace velk::internal::diff

#endif  // VELK_INTERNAL_DIFF_KNOWN_RUNS_H_
