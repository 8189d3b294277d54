#include "velk/internal/report/slice_groups.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/diff/diff.h"
#include "velk/internal/report/text.h"

namespace velk::internal::report {
namespace {

namespace diff = internal::diff;
using diff::EditScript;

// script reads the compact form: '.' Identity, 'X' UniqueX, 'Y' UniqueY,
// 'M' Modified.
EditScript script(std::string_view s) {
  EditScript es;
  for (char c : s) {
    es.push_back(c == '.'   ? diff::EditType::Identity
                 : c == 'X' ? diff::EditType::UniqueX
                 : c == 'Y' ? diff::EditType::UniqueY
                            : diff::EditType::Modified);
  }
  return es;
}

// groupsText writes groups as "=n" for an equal run and "-r+i~m" (zero
// counts left out) for a change, joined by spaces.
std::string groupsText(const std::vector<editGroup>& groups) {
  std::string out;
  for (const editGroup& g : groups) {
    if (!out.empty()) out += ' ';
    if (g.changes() == 0) {
      (out += '=') += std::to_string(g.identical);
      continue;
    }
    if (g.identical > 0) (out += '=') += std::to_string(g.identical);
    if (g.removed > 0) (out += '-') += std::to_string(g.removed);
    if (g.inserted > 0) (out += '+') += std::to_string(g.inserted);
    if (g.modified > 0) (out += '~') += std::to_string(g.modified);
  }
  return out;
}

sliceElementsEqual charsEqual(const std::string& x, const std::string& y) {
  return [&x, &y](std::int64_t ix, std::int64_t iy) {
    return x[static_cast<std::size_t>(ix)] == y[static_cast<std::size_t>(iy)];
  };
}

TEST(SliceGroups, AdjacentEditsAlternate) {
  EXPECT_EQ(groupsText(coalesceAdjacentEdits(script("..XXY...Y"))), "=2 -2+1 =3 +1");
  EXPECT_EQ(groupsText(coalesceAdjacentEdits(script(".M.M"))), "=1 ~1 =1 ~1");
  EXPECT_TRUE(coalesceAdjacentEdits(script("")).empty());
}

TEST(SliceGroups, InterveningIdenticalIsAbsorbedWithinTheWindow) {
  struct Case {
    std::string_view es;
    std::int64_t window;
    std::string_view want;
  };
  const Case cases[] = {
      {"X..Y", 2, "=2-1+1"},         // removes and inserts around a short run
      {"X..Y", 1, "-1 =2 +1"},       // the run is longer than the window
      {"X.Y", 0, "-1 =1 +1"},        // window 0 (lines): nothing merges
      {"X.X", 16, "-1 =1 -1"},       // nothing inserted on either side
      {"M.M", 16, "~1 =1 ~1"},       // modified counts do not decide
      {"X.Y.Y", 16, "=2-1+2"},       // merges chain
      {"X.X.Y", 16, "-1 =1 =1-1+1"},  // only the last pair qualifies
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groupsText(coalesceInterveningIdentical(coalesceAdjacentEdits(script(c.es)), c.window)),
              c.want)
        << c.es << " window " << c.window;
  }
}

// x = d a d d against y = a d a, searched from the end first: the equal pair
// at the front of the merged change moves out into the run before it.
TEST(SliceGroups, GroupingOfTheReverseFirstScript) {
  const std::string x = "dadd", y = "ada";
  const EditScript es = diff::DifferenceFrom(false, 4, 3, [&](std::int64_t ix, std::int64_t iy) {
    return diff::BoolResult(x[static_cast<std::size_t>(ix)] == y[static_cast<std::size_t>(iy)]);
  });
  ASSERT_EQ(es.String(), "X.X.Y");
  const auto adjacent = coalesceAdjacentEdits(es);
  EXPECT_EQ(groupsText(adjacent), "-1 =1 -1 =1 +1");
  const auto absorbed = coalesceInterveningIdentical(adjacent, 16);
  EXPECT_EQ(groupsText(absorbed), "-1 =1 =1-1+1");
  EXPECT_EQ(groupsText(cleanupSurroundingIdentical(absorbed, charsEqual(x, y))), "-1 =2 -1+1");
}

// A change that absorbed an unchanged run and keeps it must still be
// stepped over whole, or the next change is checked at the wrong place.
TEST(SliceGroups, SurroundingIdenticalAfterAnAbsorbedRun) {
  const std::string x = "Xcqq" "U", y = "cZqq" "V";
  const auto groups = coalesceInterveningIdentical(coalesceAdjacentEdits(script("X.Y..XY")), 1);
  ASSERT_EQ(groupsText(groups), "=1-1+1 =2 -1+1");
  EXPECT_EQ(groupsText(cleanupSurroundingIdentical(groups, charsEqual(x, y))), "=1-1+1 =2 -1+1");
}

TEST(SliceGroups, SurroundingIdenticalMovesOut) {
  struct Case {
    std::string x, y;
    std::string_view es;
    std::string_view want;
  };
  const Case cases[] = {
      // Equal pairs at both edges of a change, including new first and last runs.
      {"abXcd", "abYcd", "XXXXXYYYYY", "=2 -1+1 =2"},
      {"aXb", "aYb", ".XXYY.", "=1 -1+1 =2"},
      // Leading and trailing pairs never overlap: "aa" against "aaa" keeps one insert.
      {"aa", "aaa", "XXYYY", "=2 +1"},
      {"ab", "cd", "XXYY", "-2+2"},
      {"", "ab", "YY", "+2"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(groupsText(cleanupSurroundingIdentical(coalesceAdjacentEdits(script(c.es)),
                                                     charsEqual(c.x, c.y))),
              c.want)
        << c.x << " / " << c.y;
  }
}

// The fold reads the groups up to the change group at which it reaches its
// limit, and only sums the others: those come summed in one, named.
TEST(SliceGroups, FoldedGroupsSumWhatIsPastTheLimit) {
  const auto groups = coalesceAdjacentEdits(script(".X..YM.X."));
  ASSERT_EQ(groupsText(groups), "=1 -1 =2 +1~1 =1 -1 =1");
  auto text = [&](std::int64_t maxChanges) {
    std::string out;
    for (const diffStats& ds : foldedGroups(groups, "line", maxChanges)) {
      EXPECT_EQ(ds.Name, "line");
      out += (out.empty() ? "" : " | ") + ds.String();
    }
    return out;
  };
  EXPECT_EQ(text(-1), "1 identical line | 1 removed line | 2 identical lines | 1 inserted and 1 modified lines | "
                      "1 identical line | 1 removed line | 1 identical line");
  EXPECT_EQ(text(2), "1 identical line | 1 removed line | 2 identical lines | 1 inserted and 1 modified lines | "
                     "2 identical and 1 removed lines");
  EXPECT_EQ(text(0), "5 identical, 2 removed, 1 inserted, and 1 modified lines");
  EXPECT_EQ(text(3), text(-1));
}

// runs renders each record as its mark, its elements and its comment.
std::string runs(const textList& list) {
  std::string out;
  for (const textRecord& r : list.records) {
    if (!out.empty()) out += ' ';
    if (r.Value->Equal(*textEllipsis())) {
      const auto* ds = std::get_if<diffStats>(&r.Comment);
      out += "...(" + (ds != nullptr ? ds->String() : std::string()) + ")";
      continue;
    }
    out += static_cast<char>(r.Diff);
    out += r.Value->String();
  }
  return out;
}

struct GroupFixture {
  std::string x, y;
  std::int64_t chunkSize;
  formatSettings opts;

  std::string format(bool forwardFirst) const {
    diff::ScopedSearchDirection direction(forwardFirst);
    auto list = searchAndGroupSlice(
        opts, std::ssize(x), std::ssize(y),
        [&](std::int64_t ix, std::int64_t iy) {
          return x[static_cast<std::size_t>(ix)] == y[static_cast<std::size_t>(iy)];
        },
        chunkSize, "byte", [&](sequenceSide s, std::int64_t at, std::int64_t n, diffMode d) {
          const std::string& side = s == sequenceSide::x ? x : y;
          return textRecord{d, "", makeLine(side.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(n))),
                            false, {}};
        });
    return runs(*list);
  }
};

TEST(SearchAndGroupSlice, ContextAroundChangesAndFoldedRuns) {
  const std::string a150(150, 'a'), a200(200, 'a'), b(200, 'b');
  // Identical records are marked with a space.
  const std::string a64 = ' ' + std::string(64, 'a'), a22 = ' ' + std::string(22, 'a'),
                    b64 = ' ' + std::string(64, 'b');
  struct Case {
    std::string_view what;
    GroupFixture f;
    std::string want;
  };
  const Case cases[] = {
      {"a run of 150 before the first change is shown whole: 64 + 64 + 22",
       {a150 + "x", a150 + "y", 64, {}},
       a64 + " " + a64 + " " + a22 + " -x +y"},
      {"a run of 200 is folded: 72 counted, 128 shown",
       {a200 + "x", a200 + "y", 64, {}},
       "...(72 identical bytes) " + a64 + " " + a64 + " -x +y"},
      {"context on both sides of one change",
       {a200 + "x" + b, a200 + "y" + b, 64, {}},
       "...(72 identical bytes) " + a64 + " " + a64 + " -x +y " + b64 + " " + b64 + " ...(72 identical bytes)"},
      {"a fold that would hide one chunk is not made",
       {"ab" + std::string(10, '.') + "cd", "AB" + std::string(10, '.') + "CD", 2, {}},
       "-ab +AB  ..  ..  ..  ..  .. -cd +CD"},
      {"a fold of more than one chunk is made",
       {"ab" + std::string(11, '.') + "cd", "AB" + std::string(11, '.') + "CD", 2, {}},
       "-ab +AB  ..  .. ...(3 identical bytes)  ..  .. -cd +CD"},
      {"removed chunks come before inserted ones",
       {"abcde", "vwxyz", 2, {}},
       "-ab -cd -e +vw +xy +z"},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      EXPECT_EQ(c.f.format(forward), c.want) << c.what << (forward ? " (forward first)" : " (reverse first)");
    }
  }
}

// At verbosity 0 four records of changes are shown; the group that crosses
// the limit is shown whole and all later ones are only counted.
TEST(GroupSliceEdits, ChangesPastTheLimitAreCounted) {
  formatSettings opts;
  opts.VerbosityLevel = 0;
  opts.LimitVerbosity = true;
  const std::string x = "1a234b5c6", y = "abc";
  const EditScript es = script("X.XXX.X.X");
  auto list = groupSliceEdits(opts, es, std::ssize(x), std::ssize(y), charsEqual(x, y), 1, "element",
                             [&](sequenceSide s, std::int64_t at, std::int64_t, diffMode d) {
                               const std::string& side = s == sequenceSide::x ? x : y;
                               return textRecord{d, "", makeLine(std::string(1, side[static_cast<std::size_t>(at)])),
                                                 false, {}};
                             });
  EXPECT_EQ(runs(*list), "-1  a -2 -3 -4 ...(2 identical and 2 removed elements)");

  opts.LimitVerbosity = false;
  list = groupSliceEdits(opts, es, std::ssize(x), std::ssize(y), charsEqual(x, y), 1, "element",
                        [&](sequenceSide s, std::int64_t at, std::int64_t, diffMode d) {
                          const std::string& side = s == sequenceSide::x ? x : y;
                          return textRecord{d, "", makeLine(std::string(1, side[static_cast<std::size_t>(at)])),
                                            false, {}};
                        });
  EXPECT_EQ(runs(*list), "-1  a -2 -3 -4  b -5  c -6");

  // Many more changes than the limit, half of them pairs that only look
  // changed (equal elements the cleanup moves out): past the limit they are
  // counted as the grouping leaves them.
  opts.LimitVerbosity = true;
  std::string lx, ly;
  EditScript many;
  for (int k = 0; k < 8; ++k) {
    const char removed = static_cast<char>('0' + k), same = static_cast<char>('a' + k), alike = static_cast<char>('A' + k);
    lx += removed;
    many.push_back(diff::EditType::UniqueX);
    lx += same;
    ly += same;
    many.push_back(diff::EditType::Identity);
    lx += alike;
    ly += alike;
    many.push_back(diff::EditType::UniqueX);
    many.push_back(diff::EditType::UniqueY);
    lx += same;
    ly += same;
    many.push_back(diff::EditType::Identity);
  }
  list = groupSliceEdits(opts, many, std::ssize(lx), std::ssize(ly), charsEqual(lx, ly), 1, "element",
                         [&](sequenceSide s, std::int64_t at, std::int64_t, diffMode d) {
                           const std::string& side = s == sequenceSide::x ? lx : ly;
                           return textRecord{d, "", makeLine(std::string(1, side[static_cast<std::size_t>(at)])),
                                             false, {}};
                         });
  EXPECT_EQ(runs(*list), "-0  a  A  a -1  b  B  b -2  c  C  c -3 ...(15 identical and 4 removed elements)");
}

TEST(GroupSliceEdits, ScriptThatDoesNotFitTheSequencesAborts) {
  const std::string x = "ab", y = "ab";
  auto makeRec = [](sequenceSide, std::int64_t, std::int64_t, diffMode d) {
    return textRecord{d, "", makeLine("e"), false, {}};
  };
  const auto fails = testing::ThrowsMessage<Failure>(testing::StrEq("assertion failure"));
  EXPECT_THAT([&] { groupSliceEdits({}, script("."), 2, 2, charsEqual(x, y), 1, "e", makeRec); }, fails);
  EXPECT_THAT([&] { groupSliceEdits({}, script("...XX"), 2, 2, charsEqual(x, y), 1, "e", makeRec); }, fails);
}

}  // namespace
}  // namespace velk::internal::report
