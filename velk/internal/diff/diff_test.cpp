#include "velk/internal/diff/diff.h"
#include "velk/internal/diff/known_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/fixtures/where.h"

namespace velk::internal::diff {
namespace {

using ::testing::PrintToString;

// listOf is every element of v, where PrintToString stops after 32: the
// inputs of a failing round, whole.
std::string listOf(const std::vector<int>& v) {
  std::string out = "{";
  for (std::size_t i = 0; i < v.size(); ++i) out += (i == 0 ? "" : ", ") + std::to_string(v[i]);
  return out + "}";
}

using PairCompare = Result (*)(char, char);

Result byEquality(char a, char b) { return BoolResult(a == b); }
Result alwaysSimilar(char, char) { return Result{1, 1}; }
Result neverSimilar(char, char) { return Result{0, 2}; }

EditScript diffText(bool forwardFirst, std::string_view x, std::string_view y, PairCompare compare) {
  return DifferenceFrom(forwardFirst, std::ssize(x), std::ssize(y),
                        [&](std::int64_t ix, std::int64_t iy) { return compare(x[ix], y[iy]); });
}

TEST(Difference, APIExamples) {
  std::string x = "Hello World", y = "Hello Go";
  EditScript es = Difference(std::ssize(x), std::ssize(y), [&](std::int64_t ix, std::int64_t iy) {
    return BoolResult(x[ix] == y[iy]);
  });
  EXPECT_EQ(es.String(), ForwardFirst() ? "......XY.XXX" : "......XXXXYXY");
  EXPECT_EQ(es.Dist(), ForwardFirst() ? 5 : 7);
}

TEST(Difference, ScriptsInBothDirections) {
  struct Case {
    int line;
    std::string_view x, y;
    PairCompare compare;
    std::string_view forwardFirst, reverseFirst;
  };
  const Case cases[] = {
      {__LINE__, "Hello World", "Hello Go", byEquality, "......XY.XXX", "......XXXXYXY"},
      {__LINE__, "aaa", "aa", byEquality, "..X", "X.."},
      {__LINE__, "ab", "b", byEquality, "X.", "X."},
      {__LINE__, "abcabc", "abcabc", byEquality, "......", "......"},
      // Ties of the remaining distances: the forward side removes first, the
      // reverse side inserts first.
      {__LINE__, "ab", "ba", byEquality, "X.Y", "X.Y"},
      {__LINE__, "abc", "cba", byEquality, "XY.XY", "XY.XY"},
      {__LINE__, "ab", "cd", alwaysSimilar, "MM", "MM"},
      {__LINE__, "abc", "def", neverSimilar, "XYXYXY", "XYXYXY"},
      {__LINE__, "a", "def", neverSimilar, "YYXY", "YYXY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case at line " << c.line);
    EXPECT_EQ(diffText(true, c.x, c.y, c.compare).String(), c.forwardFirst);
    EXPECT_EQ(diffText(false, c.x, c.y, c.compare).String(), c.reverseFirst);
  }
}

TEST(Difference, EmptySideNeverCallsF) {
  struct Case {
    std::int64_t nx, ny;
    std::string_view want;
  };
  for (const Case& c : {Case{0, 0, ""}, Case{0, 3, "YYY"}, Case{3, 0, "XXX"}}) {
    for (bool forwardFirst : {true, false}) {
      int calls = 0;
      EditScript es = DifferenceFrom(forwardFirst, c.nx, c.ny, [&](std::int64_t, std::int64_t) {
        ++calls;
        return BoolResult(true);
      });
      EXPECT_EQ(es.String(), c.want) << c.nx << "x" << c.ny;
      EXPECT_EQ(calls, 0) << c.nx << "x" << c.ny;
    }
  }
}

TEST(Difference, StartsInTheDirectionInForce) {
  // aaa/aa is the smallest input whose script tells the directions apart.
  auto eq = [](std::int64_t, std::int64_t) { return BoolResult(true); };
  const bool drawn = variation::Drawn().forwardFirst;
  EXPECT_EQ(Difference(3, 2, eq), DifferenceFrom(drawn, 3, 2, eq));
  {
    ScopedSearchDirection overridden(!drawn);
    EXPECT_EQ(Difference(3, 2, eq), DifferenceFrom(!drawn, 3, 2, eq));
  }
  EXPECT_EQ(Difference(3, 2, eq), DifferenceFrom(drawn, 3, 2, eq));
}

// Replays a script against f: every edit must be sound for the pair it
// claims, and the script must consume both lists exactly.
void expectSoundScript(const EditScript& es, std::int64_t nx, std::int64_t ny,
                       const std::function<Result(std::int64_t, std::int64_t)>& f) {
  std::int64_t ix = 0, iy = 0;
  for (EditType e : es) {
    switch (e) {
      case EditType::Identity:
        ASSERT_TRUE(ix < nx && iy < ny && f(ix, iy).Equal()) << es.String() << " at " << ix << "," << iy;
        ++ix, ++iy;
        break;
      case EditType::Modified:
        ASSERT_TRUE(ix < nx && iy < ny && f(ix, iy).Similar() && !f(ix, iy).Equal())
            << es.String() << " at " << ix << "," << iy;
        ++ix, ++iy;
        break;
      case EditType::UniqueX: ++ix; break;
      case EditType::UniqueY: ++iy; break;
    }
  }
  EXPECT_EQ(ix, nx) << es.String();
  EXPECT_EQ(iy, ny) << es.String();
  EditStats s = es.stats();
  EXPECT_EQ(s.NumIdentity + s.NumUniqueX + s.NumModified, nx);
  EXPECT_EQ(s.NumIdentity + s.NumUniqueY + s.NumModified, ny);
}

TEST(Difference, RandomInputsGiveSoundScriptsInLinearCalls) {
  constexpr unsigned seed = 20240611;
  std::mt19937 rng(seed);
  for (int round = 0; round < 400; ++round) {
    // Small alphabets give long runs of matches, large ones spend the budget.
    const int alphabet = 1 + static_cast<int>(rng() % 40);
    auto randomList = [&] {
      std::vector<int> v(rng() % 120);
      for (int& e : v) e = static_cast<int>(rng() % static_cast<unsigned>(alphabet));
      return v;
    };
    const std::vector<int> x = randomList(), y = randomList();
    const fixtures::Round inputs(seed, round, [&] { return "x = " + listOf(x) + ", y = " + listOf(y); });
    const auto nx = std::ssize(x), ny = std::ssize(y);
    // Neighbouring values are similar, so Modified edits occur too.
    auto f = [&](std::int64_t ix, std::int64_t iy) {
      int d = std::abs(x[ix] - y[iy]);
      return d == 0 ? Result{3, 0} : d == 1 ? Result{1, 2} : Result{1, 5};
    };
    for (bool forwardFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "round " << round << (forwardFirst ? " forward" : " reverse"));
      std::int64_t calls = 0;
      bool inBounds = true;
      EditScript es = DifferenceFrom(forwardFirst, nx, ny, [&](std::int64_t ix, std::int64_t iy) {
        ++calls;
        inBounds = inBounds && 0 <= ix && ix < nx && 0 <= iy && iy < ny;
        return inBounds ? f(ix, iy) : Result{};
      });
      ASSERT_TRUE(inBounds);
      expectSoundScript(es, nx, ny, f);
      // Failed probes, moves and ends of followed runs are each at most nx + ny
      // (the first up to four times).
      EXPECT_LE(calls, 6 * (nx + ny));
      if (x == y) {
        EXPECT_EQ(es.Dist(), 0);
      }
    }
  }
}

// A function that measures runs of equal pairs gets the script of one that
// does not (and one whose runs call it pair after pair, its calls too), in
// both directions: with long runs, short ones, Modified pairs
// and runs cut by the other path or by the end of a list. Run measures that
// stop at the first unequal pair but are asked out of bounds would fail too.
TEST(Difference, RunsOfEqualPairsGiveTheSameScript) {
  constexpr unsigned seed = 20261220;
  std::mt19937 rng(seed);
  for (int round = 0; round < 600; ++round) {
    const int alphabet = 1 + static_cast<int>(rng() % 12);
    const std::size_t len = rng() % 200;
    std::vector<int> x(len);
    for (int& e : x) e = static_cast<int>(rng() % static_cast<unsigned>(alphabet));
    // y is x with a few edits, so that runs are long.
    std::vector<int> y = x;
    for (int edits = static_cast<int>(rng() % 6); edits > 0 && !y.empty(); --edits) {
      const std::size_t at = rng() % y.size();
      switch (rng() % 3) {
        case 0: y[at] = static_cast<int>(rng() % 50); break;
        case 1: y.erase(y.begin() + static_cast<std::ptrdiff_t>(at)); break;
        default: y.insert(y.begin() + static_cast<std::ptrdiff_t>(at), static_cast<int>(rng() % 50)); break;
      }
    }
    const fixtures::Round inputs(seed, round, [&] { return "x = " + listOf(x) + ", y = " + listOf(y); });
    const auto nx = std::ssize(x), ny = std::ssize(y);
    auto f = [&](std::int64_t ix, std::int64_t iy) {
      int d = std::abs(x[ix] - y[iy]);
      return d == 0 ? Result{3, 0} : d == 1 ? Result{1, 2} : Result{1, 5};
    };
    bool inBounds = true;
    auto forward = [&](std::int64_t ix, std::int64_t iy, std::int64_t n) {
      inBounds = inBounds && n >= 0 && ix >= 0 && iy >= 0 && ix + n <= nx && iy + n <= ny;
      std::int64_t k = 0;
      while (k < n && x[ix + k] == y[iy + k]) ++k;
      return k;
    };
    auto backward = [&](std::int64_t ix, std::int64_t iy, std::int64_t n) {
      inBounds = inBounds && n >= 0 && ix <= nx && iy <= ny && ix - n >= 0 && iy - n >= 0;
      std::int64_t k = 0;
      while (k < n && x[ix - 1 - k] == y[iy - 1 - k]) ++k;
      return k;
    };
    // A function with side effects: the runs WithStops makes of it call it
    // on the same pairs in the same order as the search without runs.
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    auto logged = [&](std::int64_t ix, std::int64_t iy) {
      calls.emplace_back(ix, iy);
      return f(ix, iy);
    };
    for (bool forwardFirst : {true, false}) {
      SCOPED_TRACE(testing::Message() << "round " << round << (forwardFirst ? " forward" : " reverse"));
      calls.clear();
      const EditScript plain = DifferenceFrom(forwardFirst, nx, ny, logged);
      const auto plainCalls = calls;
      const EditScript withRuns = DifferenceFrom(forwardFirst, nx, ny, WithRuns{f, forward, backward});
      ASSERT_TRUE(inBounds);
      EXPECT_EQ(withRuns.String(), plain.String());
      calls.clear();
      const EditScript withStops = DifferenceFrom(forwardFirst, nx, ny, WithStops{logged});
      EXPECT_EQ(withStops.String(), plain.String());
      EXPECT_EQ(calls, plainCalls);
    }
  }
}

// DistReaches answers as the whole script would, for limits below, at and
// above its distance, in both directions.
TEST(Difference, DistReachesAgreesWithTheScript) {
  constexpr unsigned seed = 7;
  std::mt19937 rng(seed);
  for (int round = 0; round < 300; ++round) {
    const int alphabet = 1 + static_cast<int>(rng() % 8);
    std::string x(rng() % 150, 'a'), y(rng() % 150, 'a');
    for (char& c : x) c = static_cast<char>('a' + rng() % static_cast<unsigned>(alphabet));
    for (char& c : y) c = static_cast<char>('a' + rng() % static_cast<unsigned>(alphabet));
    const fixtures::Round inputs(seed, round, [&] { return "x = " + PrintToString(x) + ", y = " + PrintToString(y); });
    for (bool forwardFirst : {true, false}) {
      const std::int64_t dist = diffText(forwardFirst, x, y, byEquality).Dist();
      for (std::int64_t limit : {std::int64_t{0}, dist / 2, dist - 1, dist, dist + 1, dist * 2 + 1}) {
        SCOPED_TRACE(testing::Message() << (forwardFirst ? "forward" : "reverse") << ", limit " << limit);
        const bool reaches = DistReaches(forwardFirst, std::ssize(x), std::ssize(y),
                                         [&](std::int64_t ix, std::int64_t iy) { return byEquality(x[ix], y[iy]); },
                                         limit);
        EXPECT_EQ(reaches, dist >= limit);
      }
    }
  }
}

TEST(Difference, BudgetBoundsCallsOnDisjointLists) {
  struct Case {
    std::int64_t nx, ny;
  };
  for (const Case& c : {Case{1, 1}, Case{10, 7}, Case{300, 300}, Case{1000, 3}, Case{400, 2000}}) {
    for (bool forwardFirst : {true, false}) {
      std::int64_t calls = 0;
      EditScript es = DifferenceFrom(forwardFirst, c.nx, c.ny, [&](std::int64_t, std::int64_t) {
        ++calls;
        return BoolResult(false);
      });
      EditStats s = es.stats();
      EXPECT_EQ(s, (EditStats{0, c.nx, c.ny, 0}));
      // At most 4 * (nx + ny) failed probes, and the final join compares at
      // most one pair per edit.
      EXPECT_LE(calls, 5 * (c.nx + c.ny)) << c.nx << "x" << c.ny;
    }
  }
}

TEST(Difference, AbortInFPassesThrough) {
  for (bool forwardFirst : {true, false}) {
    int calls = 0;
    auto f = [&](std::int64_t ix, std::int64_t iy) {
      if (++calls == 3) fail("user function failed");
      return BoolResult(ix == iy);
    };
    try {
      DifferenceFrom(forwardFirst, 5, 5, f);
      ADD_FAILURE() << "no abort";
    } catch (const Failure& e) {
      EXPECT_STREQ(e.what(), "user function failed");
    }
    EXPECT_EQ(calls, 3);
  }
}

TEST(Difference, NegativeLengthAborts) {
  auto f = [](std::int64_t, std::int64_t) { return BoolResult(true); };
  for (auto [nx, ny] : {std::pair{-1, 2}, std::pair{2, -1}}) {
    try {
      Difference(nx, ny, f);
      ADD_FAILURE() << "no abort for " << nx << "x" << ny;
    } catch (const Failure& e) {
      EXPECT_STREQ(e.what(), "assertion failure");
    }
  }
}

TEST(PairResult, EqualAndSimilar) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  struct Case {
    Result r;
    bool equal, similar;
  };
  const Case cases[] = {
      {{0, 0}, true, true},       {{5, 0}, true, true},       {{0, 1}, false, true},
      {{1, 2}, false, true},      {{1, 3}, false, false},     {{0, 2}, false, false},
      {{kMax, kMax}, false, true}, {{-3, -2}, false, true},   {{-3, -1}, false, false},
      {BoolResult(true), true, true}, {BoolResult(false), false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.r.Equal(), c.equal) << c.r.NumSame << "," << c.r.NumDiff;
    EXPECT_EQ(c.r.Similar(), c.similar) << c.r.NumSame << "," << c.r.NumDiff;
  }
  EXPECT_EQ(BoolResult(true), (Result{1, 0}));
  EXPECT_EQ(BoolResult(false), (Result{0, 2}));
}

TEST(EditScript, StatsDistAndString) {
  using enum EditType;
  const EditScript es{Identity, UniqueX, Identity, UniqueY, Modified, Identity};
  EXPECT_EQ(es.stats(), (EditStats{3, 1, 1, 1}));
  EXPECT_EQ(es.Dist(), 3);
  EXPECT_EQ(es.String(), ".X.YM.");
  EXPECT_EQ(EditScript{}.Dist(), 0);
}

// The word-at-a-time reads of a script agree with reading it edit by
// edit, from any start, on runs that end inside and across words.
TEST(EditScript, IdentityRunsAndReversedScripts) {
  constexpr unsigned seed = 3;
  std::mt19937 rng(seed);
  for (int round = 0; round < 200; ++round) {
    EditScript es;
    for (std::size_t n = rng() % 70; n > 0; --n) {
      es.push_back(rng() % 4 == 0 ? static_cast<EditType>(1 + rng() % 3) : EditType::Identity);
    }
    const fixtures::Round inputs(seed, round, [&] { return "script " + es.String(); });
    EditScript reversed;
    reversed.appendReversed(es);
    ASSERT_EQ(reversed.size(), es.size());
    for (std::size_t from = 0; from <= es.size(); ++from) {
      std::size_t run = 0;
      while (from + run < es.size() && es[from + run] == EditType::Identity) ++run;
      EXPECT_EQ(es.identityRun(from), run);
      if (from < es.size()) {
        EXPECT_EQ(reversed[from], es[es.size() - 1 - from]);
      }
    }
  }
}

TEST(EditScript, InvalidEditTypeAborts) {
  const EditScript es{EditType::Identity, static_cast<EditType>(4)};
  for (auto call : {+[](const EditScript& s) { s.stats(); }, +[](const EditScript& s) { s.Dist(); }}) {
    try {
      call(es);
      ADD_FAILURE() << "no abort";
    } catch (const Failure& e) {
      EXPECT_STREQ(e.what(), "invalid edit-type");
    }
  }
  EXPECT_EQ(es.String(), ".?");
}

// The runs a script lends are exactly its long runs of Identity edits: a
// pair is known equal only on one, as far as it goes, in either direction.
TEST(KnownEqualRuns, AreTheScriptsLongIdentityRuns) {
  constexpr unsigned seed = 5;
  std::mt19937 rng(seed);
  for (int round = 0; round < 6; ++round) {
    std::string x, y;
    for (int part = 0; part < 6; ++part) {
      const std::string same(static_cast<std::size_t>(rng() % 150), static_cast<char>('a' + part));
      x += same;
      y += same;
      x += std::string(rng() % 3, 'x');
      y += std::string(rng() % 3, 'y');
    }
    const fixtures::Round inputs(seed, round, [&] { return "x = " + PrintToString(x) + ", y = " + PrintToString(y); });
    const EditScript es = Difference(static_cast<std::int64_t>(x.size()), static_cast<std::int64_t>(y.size()),
                                     [&](std::int64_t i, std::int64_t j) { return BoolResult(x[i] == y[j]); });
    // The pairs on runs of at least minLength Identity edits, with the
    // number of them left on the run from each and the number up to each.
    const auto rows = x.size() + 1, cols = y.size() + 1;
    std::vector<std::int64_t> left(rows * cols, 0), upTo(rows * cols, 0);
    auto at = [&](std::int64_t i, std::int64_t j) { return static_cast<std::size_t>(i) * cols + static_cast<std::size_t>(j); };
    std::int64_t ix = 0, iy = 0, identities = 0;
    for (std::size_t i = 0; i < es.size();) {
      const auto k = static_cast<std::int64_t>(es.identityRun(i));
      for (std::int64_t d = 0; k >= KnownEqualRuns::minLength && d < k; ++d) {
        left[at(ix + d, iy + d)] = k - d;
        upTo[at(ix + d, iy + d)] = d + 1;
      }
      identities += k;
      ix += k, iy += k, i += static_cast<std::size_t>(k);
      if (i < es.size()) {
        if (es[i] != EditType::UniqueY) ++ix;
        if (es[i] != EditType::UniqueX) ++iy;
        ++i;
      }
    }
    KnownEqualRuns known;
    ASSERT_EQ(known.addFrom(es, 0, 0, 0), identities);
    for (std::int64_t i = 0; i <= std::ssize(x); ++i) {
      for (std::int64_t j = 0; j <= std::ssize(y); ++j) {
        const std::int64_t ahead = left[at(i, j)], behind = i > 0 && j > 0 ? upTo[at(i - 1, j - 1)] : 0;
        EXPECT_EQ(known.forward(i, j, 1'000), ahead) << i << "," << j;
        EXPECT_EQ(known.forward(i, j, 3), std::min<std::int64_t>(ahead, 3));
        EXPECT_EQ(known.backward(i, j, 1'000), behind) << i << "," << j;
        EXPECT_EQ(known.backward(i, j, 2), std::min<std::int64_t>(behind, 2));
      }
    }
  }
}

}  // namespace
}  // namespace velk::internal::diff
