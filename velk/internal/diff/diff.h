// velk/internal/diff/diff.h
//
// internal; include velk/velk.h
//
// The edit-script search: given only the lengths of two lists X and Y and a
// function that compares X[ix] with Y[iy], Difference returns an edit script
// that turns X into Y. It is a greedy walk of the edit graph from both
// corners at once, within a budget of failed probes, so its cost grows about
// linearly with the lengths; the price is that the script is not always
// minimal. Which corner moves first is one of the start-up variations
// (velk/internal/variation).
//
//   std::string x = "Hello World", y = "Hello Go";
//   EditScript es = Difference(std::ssize(x), std::ssize(y),
//       [&](std::int64_t ix, std::int64_t iy) { return BoolResult(x[ix] == y[iy]); });
//   es.String();  // "......XY.XXX" or "......XXXXYXY"
//   es.Dist();    // 5 or 7
//
// The module sees indices only, never the elements, and depends on nothing
// else in velk but the failure type and the variations.
#ifndef VELK_INTERNAL_DIFF_DIFF_H_
#define VELK_INTERNAL_DIFF_DIFF_H_

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "velk/internal/core/failure.h"
#include "velk/internal/diff/runs.h"
#include "velk/internal/variation/variation.h"

namespace velk::internal::diff {

// EditType is one step of an edit script.
enum class EditType : std::uint8_t {
  Identity = 0,  // X[ix] and Y[iy] are equal; moves both
  UniqueX = 1,   // X[ix] only (removed); moves X
  UniqueY = 2,   // Y[iy] only (inserted); moves Y
  Modified = 3,  // X[ix] and Y[iy] are similar but unequal; moves both
};

// Result is the outcome of comparing one pair of elements: how many of their
// sub-elements were equal and how many were not.
struct Result {
  std::int64_t NumSame = 0;
  std::int64_t NumDiff = 0;

  // Equal reports whether the pair has no differing sub-element.
  constexpr bool Equal() const { return NumDiff == 0; }

  // Similar reports whether NumDiff <= NumSame + 1; an equal pair is similar.
  constexpr bool Similar() const {
    return NumSame == std::numeric_limits<std::int64_t>::max() || NumDiff <= NumSame + 1;
  }

  friend constexpr bool operator==(const Result&, const Result&) = default;
};

// BoolResult turns a plain equality test into a Result. Unequal gives
// {0, 2}, which is not similar, so such pairs never become Modified.
constexpr Result BoolResult(bool b) { return b ? Result{1, 0} : Result{0, 2}; }

// EditStats counts the edits of a script by type.
struct EditStats {
  std::int64_t NumIdentity = 0;
  std::int64_t NumUniqueX = 0;
  std::int64_t NumUniqueY = 0;
  std::int64_t NumModified = 0;

  friend constexpr bool operator==(const EditStats&, const EditStats&) = default;
};

// EditScript is a sequence of edits, ordered from the start of both lists.
class EditScript {
 public:
  using value_type = EditType;
  using size_type = std::size_t;
  using iterator = std::vector<EditType>::iterator;
  using const_iterator = std::vector<EditType>::const_iterator;

  EditScript() = default;
  EditScript(std::initializer_list<EditType> edits) : edits_(edits) {}

  size_type size() const { return edits_.size(); }
  bool empty() const { return edits_.empty(); }
  size_type capacity() const { return edits_.capacity(); }
  void reserve(size_type n) { edits_.reserve(n); }

  EditType& operator[](size_type i) { return edits_[i]; }
  EditType operator[](size_type i) const { return edits_[i]; }
  EditType back() const { return edits_.back(); }
  void push_back(EditType e) { edits_.push_back(e); }
  // append adds n edits of type e.
  void append(size_type n, EditType e) {
    // Identity is the value a new edit starts as.
    if (e == EditType::Identity) {
      edits_.resize(edits_.size() + n);
    } else {
      edits_.insert(edits_.end(), n, e);
    }
  }
  void pop_back() { edits_.pop_back(); }
  void clear() { edits_.clear(); }
  // appendReversed appends the edits of `other`, last first.
  void appendReversed(const EditScript& other);
  // identityRun is the number of Identity edits from edit `from` on, up to
  // the first other one.
  size_type identityRun(size_type from) const;

  iterator begin() { return edits_.begin(); }
  iterator end() { return edits_.end(); }
  const_iterator begin() const { return edits_.begin(); }
  const_iterator end() const { return edits_.end(); }

  // stats counts the edits; it aborts with "invalid edit-type" on a value
  // that is none of the four.
  EditStats stats() const;

  // Dist is the number of edits that are not Identity: 0 exactly when every
  // pair was equal.
  std::int64_t Dist() const;

  // String is the compact form used in tests and debugging: '.' Identity,
  // 'X' UniqueX, 'Y' UniqueY, 'M' Modified ('?' for anything else).
  std::string String() const;

  friend bool operator==(const EditScript&, const EditScript&) = default;

 private:
  std::vector<EditType> edits_;
};

// EqualFunc is a callable (ix, iy) -> Result comparing X[ix] with Y[iy].
template <class F>
concept EqualFunc = std::is_invocable_r_v<Result, F&, std::int64_t, std::int64_t>;

// EqualRunFunc is an EqualFunc that also measures runs of equal pairs at
// once: runForward(ix, iy, n) is the number k <= n of pairs (ix + i, iy + i),
// i < k, that are all equal, and runBackward(ix, iy, n) the same for the
// pairs (ix - 1 - i, iy - 1 - i). The search takes such runs in one call
// where it would otherwise compare pair after pair; only a function without
// side effects may offer them, since fewer calls are made.
template <class F>
concept EqualRunFunc = EqualFunc<F> && requires(F& f, std::int64_t i) {
  { f.runForward(i, i, i) } -> std::convertible_to<std::int64_t>;
  { f.runBackward(i, i, i) } -> std::convertible_to<std::int64_t>;
};

// EqualTestFunc is an EqualFunc that can also tell whether a pair is equal
// for less than its full Result: isEqual(ix, iy) == f(ix, iy).Equal(). The
// search's probes, which need no more, ask that; only a function without
// side effects may offer it.
template <class F>
concept EqualTestFunc = EqualFunc<F> && requires(F& f, std::int64_t i) {
  { f.isEqual(i, i) } -> std::convertible_to<bool>;
};

// noEqualTest stands for the equality test a WithRuns does not have.
struct noEqualTest {};

// WithRuns makes an EqualRunFunc of an equality function and its two run
// measures, and an EqualTestFunc where an equality test is given too.
template <class Eq, class Forward, class Backward, class Test = noEqualTest>
struct WithRuns {
  Eq eq;
  Forward forward;
  Backward backward;
  Test test = {};
  Result operator()(std::int64_t ix, std::int64_t iy) { return eq(ix, iy); }
  std::int64_t runForward(std::int64_t ix, std::int64_t iy, std::int64_t n) { return forward(ix, iy, n); }
  std::int64_t runBackward(std::int64_t ix, std::int64_t iy, std::int64_t n) { return backward(ix, iy, n); }
  bool isEqual(std::int64_t ix, std::int64_t iy)
    requires(!std::is_same_v<Test, noEqualTest>)
  {
    return test(ix, iy);
  }
};
template <class Eq, class Forward, class Backward>
WithRuns(Eq, Forward, Backward) -> WithRuns<Eq, Forward, Backward>;
template <class Eq, class Forward, class Backward, class Test>
WithRuns(Eq, Forward, Backward, Test) -> WithRuns<Eq, Forward, Backward, Test>;

// WithRunsOf makes the WithRuns of an equality function and an equality
// test (same(ix, iy) == eq(ix, iy).Equal()) that the search asks for its
// probes and, pair after pair, for its runs.
template <class Eq, class Same>
auto WithRunsOf(Eq eq, Same same) {
  return WithRuns{eq,
                  [same](std::int64_t ix, std::int64_t iy, std::int64_t n) { return EqualRunForward(same, ix, iy, n); },
                  [same](std::int64_t ix, std::int64_t iy, std::int64_t n) { return EqualRunBackward(same, ix, iy, n); },
                  same};
}

// StoppingRunFunc is an EqualRunFunc whose runs compare pair after pair and
// keep the Result of the pair a run stopped at: stoppedAt(ix, iy) gives it
// when the last run stopped at (ix, iy), else null. Where the search would
// compare that pair next, it takes that Result instead.
template <class F>
concept StoppingRunFunc = EqualRunFunc<F> && requires(const F& f, std::int64_t i) {
  { f.stoppedAt(i, i) } -> std::convertible_to<const Result*>;
};

// WithStops makes a StoppingRunFunc of an equality function that may have
// side effects (a user's function, a record of what was compared): the
// search with it calls eq on the same pairs in the same order as the search
// with eq alone, and makes the same script, with less work of its own for
// each pair of a run.
template <class Eq>
class WithStops {
 public:
  explicit WithStops(Eq e) : eq(std::move(e)) {}
  Result operator()(std::int64_t ix, std::int64_t iy) { return eq(ix, iy); }
  std::int64_t runForward(std::int64_t ix, std::int64_t iy, std::int64_t n) {
    stopX = -1;
    return EqualRunForward([this](std::int64_t i, std::int64_t j) { return take(i, j); }, ix, iy, n);
  }
  std::int64_t runBackward(std::int64_t ix, std::int64_t iy, std::int64_t n) {
    stopX = -1;
    return EqualRunBackward([this](std::int64_t i, std::int64_t j) { return take(i, j); }, ix, iy, n);
  }
  const Result* stoppedAt(std::int64_t ix, std::int64_t iy) const {
    return ix == stopX && iy == stopY ? &stop : nullptr;
  }

 private:
  bool take(std::int64_t ix, std::int64_t iy) {
    const Result r = eq(ix, iy);
    if (r.Equal()) return true;
    stopX = ix;
    stopY = iy;
    stop = r;
    return false;
  }
  Eq eq;
  std::int64_t stopX = -1, stopY = -1;
  Result stop;
};
template <class Eq>
WithStops(Eq) -> WithStops<Eq>;

// ForwardFirst is the direction Difference starts in on this thread: the one
// drawn at start-up, unless a ScopedSearchDirection fixes it for the thread
// (tests only: reports that depend on the direction are checked in both).
using variation::ForwardFirst;
using variation::ScopedSearchDirection;

namespace search {

// point is a position in the edit graph: the numbers of elements of X and Y
// that lie before it.
struct point {
  std::int64_t X = 0;
  std::int64_t Y = 0;
  void add(std::int64_t dx, std::int64_t dy) { X += dx, Y += dy; }
};

// zigzag maps 0, 1, 2, 3, 4, ... to 0, -1, +1, -2, +2, ...
constexpr std::int64_t zigzag(std::int64_t i) {
  if (i & 1) i = ~i;
  return i >> 1;
}

// path is one of the two searches: the forward one (dir +1) grows from (0, 0),
// the reverse one (dir -1) from (nx, ny). The reverse path's edits are kept in
// the order they were added, the reverse of their place in the final script.
struct path {
  int dir = 0;
  point at;
  EditScript es;
  std::int64_t dist = 0;  // the edits of es that are not Identity

  // appendSame adds n Identity edits.
  void appendSame(std::int64_t n) {
    if (n <= 2) {
      for (std::int64_t i = 0; i < n; ++i) es.push_back(EditType::Identity);
    } else {
      es.append(static_cast<std::size_t>(n), EditType::Identity);
    }
    at.add(dir * n, dir * n);
  }

  // takeRun adds the run of equal pairs that starts at `at`, up to `limit`
  // pairs, where f can measure it; no edit where it cannot.
  template <class F>
  void takeRun(F& f, std::int64_t limit) {
    // The search runs these in its innermost loops.
    if constexpr (EqualRunFunc<F>) {
      if (limit > 0) appendSame(dir > 0 ? f.runForward(at.X, at.Y, limit) : f.runBackward(at.X, at.Y, limit));
    }
  }

  void append(EditType t) {
    es.push_back(t);
    dist += t != EditType::Identity;
    switch (t) {
      case EditType::Identity:
      case EditType::Modified: at.add(dir, dir); break;
      case EditType::UniqueX: at.add(dir, 0); break;
      case EditType::UniqueY: at.add(0, dir); break;
    }
  }

  // compareAt is f(ix, iy), or what the run just taken found of that pair
  // where it stopped there.
  template <class F>
  static Result compareAt(F& f, std::int64_t ix, std::int64_t iy) {
    if constexpr (StoppingRunFunc<F>) {
      if (const Result* r = f.stoppedAt(ix, iy)) return *r;
    }
    return std::invoke(f, ix, iy);
  }

  // connect walks to dst, pairing elements greedily: equal pairs become
  // Identity, similar ones Modified, and otherwise the longer remaining side
  // gives way (the forward path removes on a tie, the reverse path inserts).
  template <class F>
  void connect(point dst, F& f) {
    if (dir > 0) {
      while (at.X < dst.X && at.Y < dst.Y) {
        takeRun(f, std::min(dst.X - at.X, dst.Y - at.Y));
        if (at.X == dst.X || at.Y == dst.Y) break;
        Result r = compareAt(f, at.X, at.Y);
        if (r.Equal()) {
          append(EditType::Identity);
        } else if (r.Similar()) {
          append(EditType::Modified);
        } else if (dst.X - at.X >= dst.Y - at.Y) {
          append(EditType::UniqueX);
        } else {
          append(EditType::UniqueY);
        }
      }
      while (at.X < dst.X) append(EditType::UniqueX);
      while (at.Y < dst.Y) append(EditType::UniqueY);
    } else {
      while (at.X > dst.X && at.Y > dst.Y) {
        takeRun(f, std::min(at.X - dst.X, at.Y - dst.Y));
        if (at.X == dst.X || at.Y == dst.Y) break;
        Result r = compareAt(f, at.X - 1, at.Y - 1);
        if (r.Equal()) {
          append(EditType::Identity);
        } else if (r.Similar()) {
          append(EditType::Modified);
        } else if (at.Y - dst.Y >= at.X - dst.X) {
          append(EditType::UniqueY);
        } else {
          append(EditType::UniqueX);
        }
      }
      while (at.X > dst.X) append(EditType::UniqueX);
      while (at.Y > dst.Y) append(EditType::UniqueY);
    }
  }
};

// saturatingSum keeps the budget arithmetic defined for any lengths.
constexpr std::int64_t saturatingSum(std::int64_t a, std::int64_t b) {
  return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max()
                                                          : a + b;
}

}  // namespace search

// DifferenceFrom is Difference with the first search fixed: forward from
// (0, 0) when forwardFirst, else reverse from (nx, ny). f is only called with
// 0 <= ix < nx and 0 <= iy < ny; whatever it throws passes through.
//
// DifferenceInto is the same search writing into caller-owned storage: the
// script ends in `out`, and `scratch` holds the reverse path meanwhile, so a
// caller that keeps both between searches allocates only to grow them.
namespace search {

// run is the search of DifferenceInto. It stops early, with `out` left
// incomplete, once the edits that are not Identity reach distLimit (the
// paths only ever add edits, so the finished script would have as many at
// least), and returns whether it did.
template <class F>
bool run(bool forwardFirst, std::int64_t nx, std::int64_t ny, F&& f, EditScript& out, EditScript& scratch,
         std::int64_t distLimit) {
  using search::point;
  if (nx < 0 || ny < 0) assertionFailure();
  auto equal = [&f](std::int64_t ix, std::int64_t iy) {
    if constexpr (EqualTestFunc<F>) {
      return static_cast<bool>(f.isEqual(ix, iy));
    } else {
      return static_cast<Result>(std::invoke(f, ix, iy)).Equal();
    }
  };

  const std::int64_t total = search::saturatingSum(nx, ny);
  search::path fwd{+1, point{0, 0}, std::move(out)};
  search::path rev{-1, point{nx, ny}, std::move(scratch)};
  fwd.es.clear();
  rev.es.clear();
  fwd.es.reserve(static_cast<std::size_t>(total / 2));
  point fwdFrontier = fwd.at;
  point revFrontier = rev.at;
  // Only probes that find no match are paid for; at most 4 * (nx + ny) fail.
  std::int64_t searchBudget =
      total > std::numeric_limits<std::int64_t>::max() / 4 ? std::numeric_limits<std::int64_t>::max()
                                                           : 4 * total;

  for (bool forward = forwardFirst;
       fwdFrontier.X < revFrontier.X && fwdFrontier.Y < revFrontier.Y && searchBudget > 0;
       forward = !forward) {
    if (fwd.dist + rev.dist >= distLimit) {
      out = std::move(fwd.es);
      scratch = std::move(rev.es);
      return true;
    }
    bool stop1 = false, stop2 = false;
    if (forward) {
      // Probe the diagonal through the forward frontier, nearest points first,
      // until a match or both ends of the diagonal are reached.
      for (std::int64_t i = 0; !(stop1 && stop2) && searchBudget > 0; ++i) {
        std::int64_t z = search::zigzag(i);
        point p{fwdFrontier.X + z, fwdFrontier.Y - z};
        if (p.X >= rev.at.X || p.Y < fwd.at.Y) {
          stop1 = true;
        } else if (p.Y >= rev.at.Y || p.X < fwd.at.X) {
          stop2 = true;
        } else if (equal(p.X, p.Y)) {
          fwd.connect(p, f);
          fwd.append(EditType::Identity);
          if constexpr (EqualRunFunc<F>) {
            fwd.takeRun(f, std::min(rev.at.X - fwd.at.X, rev.at.Y - fwd.at.Y));
          } else {
            while (fwd.at.X < rev.at.X && fwd.at.Y < rev.at.Y && equal(fwd.at.X, fwd.at.Y)) {
              fwd.append(EditType::Identity);
            }
          }
          fwdFrontier = fwd.at;
          stop1 = stop2 = true;
        } else {
          --searchBudget;
        }
      }
      if (rev.at.X - fwdFrontier.X >= rev.at.Y - fwdFrontier.Y) {
        ++fwdFrontier.X;
      } else {
        ++fwdFrontier.Y;
      }
    } else {
      for (std::int64_t i = 0; !(stop1 && stop2) && searchBudget > 0; ++i) {
        std::int64_t z = search::zigzag(i);
        point p{revFrontier.X - z, revFrontier.Y + z};
        if (fwd.at.X >= p.X || rev.at.Y < p.Y) {
          stop1 = true;
        } else if (fwd.at.Y >= p.Y || rev.at.X < p.X) {
          stop2 = true;
        } else if (equal(p.X - 1, p.Y - 1)) {
          rev.connect(p, f);
          rev.append(EditType::Identity);
          if constexpr (EqualRunFunc<F>) {
            rev.takeRun(f, std::min(rev.at.X - fwd.at.X, rev.at.Y - fwd.at.Y));
          } else {
            while (fwd.at.X < rev.at.X && fwd.at.Y < rev.at.Y && equal(rev.at.X - 1, rev.at.Y - 1)) {
              rev.append(EditType::Identity);
            }
          }
          revFrontier = rev.at;
          stop1 = stop2 = true;
        } else {
          --searchBudget;
        }
      }
      if (revFrontier.X - fwd.at.X >= revFrontier.Y - fwd.at.Y) {
        --revFrontier.X;
      } else {
        --revFrontier.Y;
      }
    }
  }

  // Join the two paths: close the gap greedily, then replay the reverse
  // path's edits last-first.
  fwd.connect(rev.at, f);
  // The reverse path's edits, last first, take the forward path from
  // rev.at to (nx, ny), where the reverse path started.
  fwd.es.appendReversed(rev.es);
  fwd.at = point{nx, ny};
  rev.es.clear();
  const bool reached = fwd.dist + rev.dist >= distLimit;
  out = std::move(fwd.es);
  scratch = std::move(rev.es);
  return reached;
}

}  // namespace search

template <class F>
  requires EqualFunc<F>
void DifferenceInto(bool forwardFirst, std::int64_t nx, std::int64_t ny, F&& f, EditScript& out,
                    EditScript& scratch) {
  search::run(forwardFirst, nx, ny, f, out, scratch, std::numeric_limits<std::int64_t>::max());
}

// DistReaches reports whether the script of DifferenceFrom(forwardFirst,
// nx, ny, f) has at least `limit` edits that are not Identity, searching
// only as far as it takes to know: for a caller that needs no more of the
// script than that.
template <class F>
  requires EqualFunc<F>
bool DistReaches(bool forwardFirst, std::int64_t nx, std::int64_t ny, F&& f, std::int64_t limit) {
  EditScript out, scratch;
  return search::run(forwardFirst, nx, ny, f, out, scratch, limit);
}

template <class F>
  requires EqualFunc<F>
EditScript DifferenceFrom(bool forwardFirst, std::int64_t nx, std::int64_t ny, F&& f) {
  EditScript out, scratch;
  DifferenceInto(forwardFirst, nx, ny, std::forward<F>(f), out, scratch);
  return out;
}

// Difference returns an edit script turning X (nx elements) into Y (ny
// elements), where f(ix, iy) compares X[ix] with Y[iy]. The script holds
// exactly nx edits that move X and ny that move Y. It keeps no state between
// calls; the direction it starts in is ForwardFirst().
template <class F>
  requires EqualFunc<F>
EditScript Difference(std::int64_t nx, std::int64_t ny, F&& f) {
  return DifferenceFrom(ForwardFirst(), nx, ny, std::forward<F>(f));
}

}  // namespace velk::internal::diff

#endif  // VELK_INTERNAL_DIFF_DIFF_H_
