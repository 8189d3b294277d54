#include "velk/internal/report/slice_groups.h"

#include <algorithm>

#include "velk/failure.h"

namespace velk::internal::report {

namespace diff = internal::diff;

std::vector<diffStats> coalesceAdjacentEdits(std::string_view name, const diff::EditScript& es) {
  std::vector<diffStats> groups;
  enum class mode { none, equal, different } current = mode::none;
  for (diff::EditType e : es) {
    const mode m = e == diff::EditType::Identity ? mode::equal : mode::different;
    if (m != current) {
      groups.push_back(diffStats{std::string(name)});
      current = m;
    }
    diffStats& g = groups.back();
    switch (e) {
      case diff::EditType::Identity: ++g.NumIdentical; break;
      case diff::EditType::UniqueX: ++g.NumRemoved; break;
      case diff::EditType::UniqueY: ++g.NumInserted; break;
      case diff::EditType::Modified: ++g.NumModified; break;
    }
  }
  return groups;
}

std::vector<diffStats> coalesceInterveningIdentical(const std::vector<diffStats>& groups,
                                                    std::int64_t windowSize) {
  std::vector<diffStats> out;
  out.reserve(groups.size());
  for (const diffStats& next : groups) {
    if (out.size() >= 2 && next.NumDiff() > 0) {
      diffStats& prev = out[out.size() - 2];
      const diffStats& curr = out.back();
      const bool removes = prev.NumRemoved > 0 || next.NumRemoved > 0;
      const bool inserts = prev.NumInserted > 0 || next.NumInserted > 0;
      if (removes && inserts && curr.NumIdentical <= windowSize) {
        prev = prev.Append(curr).Append(next);
        out.pop_back();
        continue;
      }
    }
    out.push_back(next);
  }
  return out;
}

std::vector<diffStats> cleanupSurroundingIdentical(std::vector<diffStats> groups, const sliceElementsEqual& eq) {
  std::int64_t ix = 0, iy = 0;
  std::int64_t leadingGroup = 0, trailingGroup = 0;  // counts of new first and last equal groups
  for (std::size_t i = 0; i < groups.size(); ++i) {
    diffStats& ds = groups[i];
    if (ds.NumDiff() == 0) {
      ix += ds.NumIdentical;
      iy += ds.NumIdentical;
      continue;
    }
    const std::int64_t nx = ds.NumIdentical + ds.NumRemoved + ds.NumModified;
    const std::int64_t ny = ds.NumIdentical + ds.NumInserted + ds.NumModified;
    const std::int64_t n = std::min(nx, ny);
    std::int64_t numLeading = 0;
    while (numLeading < n && eq(ix + numLeading, iy + numLeading)) ++numLeading;
    // The trailing pairs stop where the leading ones end: a pair counted
    // twice would leave the group with fewer than no elements.
    std::int64_t numTrailing = 0;
    while (numTrailing < n - numLeading && eq(ix + nx - 1 - numTrailing, iy + ny - 1 - numTrailing)) {
      ++numTrailing;
    }
    const std::int64_t numIdentical = numLeading + numTrailing;
    if (numIdentical > 0) {
      if (numLeading > 0) {
        if (i > 0) {
          groups[i - 1].NumIdentical += numLeading;
        } else {
          leadingGroup = numLeading;
        }
        ix += numLeading;
        iy += numLeading;
      }
      if (numTrailing > 0) {
        if (i + 1 < groups.size()) {
          groups[i + 1].NumIdentical += numTrailing;
        } else {
          trailingGroup = numTrailing;
        }
      }
      diffStats reduced{ds.Name};
      reduced.NumRemoved = nx - numIdentical;
      reduced.NumInserted = ny - numIdentical;
      ds = std::move(reduced);
    }
    // Past the group: all of it when nothing moved out, else what is left.
    ix += ds.NumIdentical + ds.NumRemoved + ds.NumModified;
    iy += ds.NumIdentical + ds.NumInserted + ds.NumModified;
  }
  if (leadingGroup > 0 || trailingGroup > 0) {
    const std::string name = groups.front().Name;
    if (leadingGroup > 0) {
      diffStats g{name};
      g.NumIdentical = leadingGroup;
      groups.insert(groups.begin(), std::move(g));
    }
    if (trailingGroup > 0) {
      diffStats g{name};
      g.NumIdentical = trailingGroup;
      groups.push_back(std::move(g));
    }
  }
  return groups;
}

std::shared_ptr<textList> groupDiffSlice(const formatOptions& opts, const diff::EditScript& es, std::int64_t nx,
                                         std::int64_t ny, const sliceElementsEqual& eq, std::int64_t chunkSize,
                                         std::string_view name, const sliceRecordMaker& makeRec) {
  if (chunkSize < 1) internal::assertionFailure();
  auto list = makeList();
  // ix and iy count the elements of x and y consumed so far.
  std::int64_t ix = 0, iy = 0;
  auto appendChunks = [&](sequenceSide side, std::int64_t at, std::int64_t n, diffMode d) {
    const std::int64_t limit = side == sequenceSide::x ? nx : ny;
    if (n < 0 || at < 0 || at > limit - n) internal::assertionFailure();
    for (; n > 0;) {
      const std::int64_t m = std::min(chunkSize, n);
      list->records.push_back(makeRec(side, at, m, d));
      at += m;
      n -= m;
    }
  };

  // At most maxLen records of changes are shown; the group that crosses
  // the limit is shown whole, the rest only counted.
  const std::int64_t maxLen = opts.LimitVerbosity ? std::int64_t{4} << opts.verbosity() : -1;
  std::int64_t numDiffs = 0;
  const std::vector<diffStats> groups = cleanupSurroundingIdentical(
      coalesceInterveningIdentical(coalesceAdjacentEdits(name, es), chunkSize / 4), eq);
  diffStats maxGroup{std::string(name)};
  const std::int64_t numContext = numContextRecords * chunkSize;

  for (std::size_t i = 0; i < groups.size(); ++i) {
    diffStats ds = groups[i];
    if (maxLen >= 0 && numDiffs >= maxLen) {
      maxGroup = maxGroup.Append(ds);
      continue;
    }

    if (ds.NumDiff() == 0) {
      // Unchanged elements are printed from x: context next to the changes,
      // a "..." for the middle of a long run.
      const std::int64_t numEqual = ds.NumIgnored + ds.NumIdentical;
      const std::int64_t numLo = i != 0 ? std::min(numContext, numEqual) : 0;
      std::int64_t numHi = i + 1 != groups.size() ? std::min(numContext, numEqual - numLo) : 0;
      // A fold that would hide at most one record is not made.
      if (numEqual - (numLo + numHi) <= chunkSize && ds.NumIgnored == 0) numHi = numEqual - numLo;
      appendChunks(sequenceSide::x, ix, numLo, diffIdentical);
      if (numLo + numHi < numEqual) {
        ds.NumIdentical -= numLo + numHi;
        list->AppendEllipsis(ds);
      }
      appendChunks(sequenceSide::x, ix + numEqual - numHi, numHi, diffIdentical);
      if (iy > ny - numEqual) internal::assertionFailure();
      ix += numEqual;
      iy += numEqual;
      continue;
    }

    // All removed chunks of a change come before all its inserted ones;
    // identical elements absorbed into it are printed on both sides.
    const std::size_t before = list->records.size();
    const std::int64_t numX = ds.NumIdentical + ds.NumRemoved + ds.NumModified;
    const std::int64_t numY = ds.NumIdentical + ds.NumInserted + ds.NumModified;
    appendChunks(sequenceSide::x, ix, numX, diffRemoved);
    ix += numX;
    appendChunks(sequenceSide::y, iy, numY, diffInserted);
    iy += numY;
    numDiffs += static_cast<std::int64_t>(list->records.size() - before);
  }

  if (maxGroup.IsZero()) {
    if (ix != nx || iy != ny) internal::assertionFailure();
  } else {
    list->AppendEllipsis(maxGroup);
  }
  return list;
}

}  // namespace velk::internal::report
