#include "velk/internal/report/slice_groups.h"

#include <algorithm>

#include "velk/internal/core/failure.h"
#include "velk/internal/report/folded_groups.h"

namespace velk::internal::report {

namespace diff = internal::diff;

std::vector<editGroup> coalesceAdjacentEdits(const diff::EditScript& es) {
  // One group per run: counted first, so that the list is made once. Runs
  // of equal elements, most of a long script, are passed at once.
  const std::size_t n = es.size();
  auto eachRun = [&](auto&& equalRun, auto&& edit) {
    for (std::size_t i = 0; i < n;) {
      if (es[i] == diff::EditType::Identity) {
        const std::size_t k = es.identityRun(i);
        equalRun(k);
        i += k;
        continue;
      }
      edit(i, true);
      for (++i; i < n && es[i] != diff::EditType::Identity; ++i) edit(i, false);
    }
  };
  std::size_t runs = 0;
  eachRun([&](std::size_t) { ++runs; }, [&](std::size_t, bool first) { runs += first; });
  std::vector<editGroup> groups;
  groups.reserve(runs);
  eachRun([&](std::size_t k) { groups.emplace_back().identical = static_cast<std::int64_t>(k); },
          [&](std::size_t i, bool first) {
            if (first) groups.emplace_back();
            editGroup& g = groups.back();
            switch (es[i]) {
              case diff::EditType::UniqueX: ++g.removed; break;
              case diff::EditType::UniqueY: ++g.inserted; break;
              case diff::EditType::Modified: ++g.modified; break;
              default: break;
            }
          });
  return groups;
}

std::vector<editGroup> coalesceInterveningIdentical(std::vector<editGroup> groups, std::int64_t windowSize) {
  // In place: the groups kept so far are [0, out).
  std::size_t out = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const editGroup next = groups[i];
    if (out >= 2 && next.changes() > 0) {
      editGroup& prev = groups[out - 2];
      const editGroup& curr = groups[out - 1];
      const bool removes = prev.removed > 0 || next.removed > 0;
      const bool inserts = prev.inserted > 0 || next.inserted > 0;
      if (removes && inserts && curr.identical <= windowSize) {
        prev += curr;
        prev += next;
        --out;
        continue;
      }
    }
    groups[out++] = next;
  }
  groups.resize(out);
  return groups;
}

std::vector<editGroup> cleanupSurroundingIdentical(std::vector<editGroup> groups, const sliceElementsEqual& eq) {
  std::int64_t ix = 0, iy = 0;
  std::int64_t leadingGroup = 0, trailingGroup = 0;  // counts of new first and last equal groups
  for (std::size_t i = 0; i < groups.size(); ++i) {
    editGroup& g = groups[i];
    if (g.changes() == 0) {
      ix += g.identical;
      iy += g.identical;
      continue;
    }
    const std::int64_t nx = g.identical + g.removed + g.modified;
    const std::int64_t ny = g.identical + g.inserted + g.modified;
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
          groups[i - 1].identical += numLeading;
        } else {
          leadingGroup = numLeading;
        }
        ix += numLeading;
        iy += numLeading;
      }
      if (numTrailing > 0) {
        if (i + 1 < groups.size()) {
          groups[i + 1].identical += numTrailing;
        } else {
          trailingGroup = numTrailing;
        }
      }
      g = editGroup{0, nx - numIdentical, ny - numIdentical, 0};
    }
    // Past the group: all of it when nothing moved out, else what is left.
    ix += g.identical + g.removed + g.modified;
    iy += g.identical + g.inserted + g.modified;
  }
  if (leadingGroup > 0) groups.insert(groups.begin(), editGroup{leadingGroup});
  if (trailingGroup > 0) groups.push_back(editGroup{trailingGroup});
  return groups;
}

std::vector<diffStats> foldedGroups(const std::vector<editGroup>& groups, std::string_view name,
                                    std::int64_t maxChanges) {
  auto stats = [&](const editGroup& g) {
    diffStats ds{std::string(name)};
    ds.NumIdentical = g.identical;
    ds.NumRemoved = g.removed;
    ds.NumInserted = g.inserted;
    ds.NumModified = g.modified;
    return ds;
  };
  std::vector<diffStats> out;
  std::int64_t changeGroups = 0;
  std::size_t i = 0;
  for (; i < groups.size() && (maxChanges < 0 || changeGroups < maxChanges); ++i) {
    out.push_back(stats(groups[i]));
    if (groups[i].changes() > 0) ++changeGroups;
  }
  if (i < groups.size()) {
    editGroup rest;
    for (; i < groups.size(); ++i) rest += groups[i];
    out.push_back(stats(rest));
  }
  return out;
}

namespace {

// chunkWriter writes the groups of a sequence as records of up to chunkSize
// elements each: unchanged elements from x, all removed chunks of a change
// before all its inserted ones, and identical elements absorbed into a
// change on both sides.
class chunkWriter final : public groupWriter {
 public:
  chunkWriter(textList& list, std::int64_t nx, std::int64_t ny, std::int64_t chunkSize,
              const sliceRecordMaker& makeRec)
      : list_(list), nx_(nx), ny_(ny), chunkSize_(chunkSize), makeRec_(makeRec) {}

  void writeEqual(std::int64_t from, std::int64_t n) override {
    appendChunks(sequenceSide::x, ix_ + from, n, diffIdentical);
  }
  void passEqual(std::int64_t n) override {
    if (iy_ > ny_ - n) internal::assertionFailure();
    ix_ += n;
    iy_ += n;
  }
  // The records of a run of changes are its removed chunks, then its
  // inserted ones.
  std::int64_t changeRecords(const diffStats& ds) const override {
    return chunks(numX(ds)) + chunks(numY(ds));
  }
  void writeChanges(const diffStats& ds, std::int64_t from, std::int64_t n) override {
    forChunks(ds, from, n, [&](sequenceSide side, std::int64_t at, std::int64_t m) {
      list_.records.push_back(makeRec_(side, at, m, side == sequenceSide::x ? diffRemoved : diffInserted));
    });
  }
  // Elements of x in a run of changes are shown as removed, those of y as
  // inserted, identical ones absorbed into the run included.
  diffStats countChanges(const diffStats& ds, std::int64_t from, std::int64_t n) const override {
    diffStats out{ds.Name};
    forChunks(ds, from, n, [&](sequenceSide side, std::int64_t, std::int64_t m) {
      (side == sequenceSide::x ? out.NumRemoved : out.NumInserted) += m;
    });
    return out;
  }
  void passChange(const diffStats& ds) override {
    ix_ += numX(ds);
    iy_ += numY(ds);
    if (ix_ > nx_ || iy_ > ny_) internal::assertionFailure();
  }
  void checkAllWritten() const override {
    if (ix_ != nx_ || iy_ != ny_) internal::assertionFailure();
  }

 private:
  static std::int64_t numX(const diffStats& ds) { return ds.NumIdentical + ds.NumRemoved + ds.NumModified; }
  static std::int64_t numY(const diffStats& ds) { return ds.NumIdentical + ds.NumInserted + ds.NumModified; }
  std::int64_t chunks(std::int64_t n) const { return (n + chunkSize_ - 1) / chunkSize_; }

  void appendChunks(sequenceSide side, std::int64_t at, std::int64_t n, diffMode d) {
    const std::int64_t limit = side == sequenceSide::x ? nx_ : ny_;
    if (n < 0 || at < 0 || at > limit - n) internal::assertionFailure();
    while (n > 0) {
      const std::int64_t m = std::min(chunkSize_, n);
      list_.records.push_back(makeRec_(side, at, m, d));
      at += m;
      n -= m;
    }
  }

  // forChunks calls f(side, at, size) for the records from `from` to
  // from + n of the current run of changes ds, each a chunk of x or of y.
  template <class F>
  void forChunks(const diffStats& ds, std::int64_t from, std::int64_t n, F f) const {
    const std::int64_t nx = numX(ds), ny = numY(ds), rx = chunks(nx);
    if (from < 0 || n < 0 || from > rx + chunks(ny) - n) internal::assertionFailure();
    if (ix_ > nx_ - nx || iy_ > ny_ - ny) internal::assertionFailure();
    for (std::int64_t r = from; r < from + n; ++r) {
      const bool onX = r < rx;
      const std::int64_t at = (onX ? r : r - rx) * chunkSize_, size = onX ? nx : ny;
      f(onX ? sequenceSide::x : sequenceSide::y, (onX ? ix_ : iy_) + at, std::min(chunkSize_, size - at));
    }
  }

  textList& list_;
  const std::int64_t nx_, ny_, chunkSize_;
  const sliceRecordMaker& makeRec_;
  // ix_ and iy_ count the elements of x and y moved past so far.
  std::int64_t ix_ = 0, iy_ = 0;
};

}  // namespace

std::shared_ptr<textList> groupSliceEdits(const formatSettings& opts, const diff::EditScript& es, std::int64_t nx,
                                          std::int64_t ny, const sliceElementsEqual& eq, std::int64_t chunkSize,
                                          std::string_view name, const sliceRecordMaker& makeRec) {
  if (chunkSize < 1) internal::assertionFailure();
  auto list = makeList();
  const std::int64_t maxChanges = opts.LimitVerbosity ? opts.limits().sliceChanges : -1;
  const std::vector<diffStats> groups = foldedGroups(
      cleanupSurroundingIdentical(coalesceInterveningIdentical(coalesceAdjacentEdits(es), chunkSize / 4), eq), name,
      maxChanges);
  chunkWriter w(*list, nx, ny, chunkSize, makeRec);
  writeFoldedGroups(*list, groups, {name, chunkSize, maxChanges}, w);
  return list;
}

}  // namespace velk::internal::report
