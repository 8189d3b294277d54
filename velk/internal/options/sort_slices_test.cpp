// The sorting options and AcyclicTransformer of velk/opts.h, through
// the public API.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <list>
#include <map>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "velk/internal/options/options.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace demo {

struct User {
  std::string Name;
  int Age = 0;
  std::vector<int> Groups;
};
BOOST_DESCRIBE_STRUCT(User, (), (Name, Age, Groups))

inline bool byName(const User& a, const User& b) { return a.Name < b.Name; }
inline bool ascending(const int& a, const int& b) { return a < b; }
// True for equal arguments, as in atMost(2, 2), so sortChecked's test of each value against itself
// rejects it.
inline bool atMost(const int& a, const int& b) { return a <= b; }
// farApart holds two values incomparable when they are close: not a strict
// weak order, since closeness is not transitive.
inline bool farApart(const int& a, const int& b) { return a + 1 < b; }
// Holds "A" and "a" equivalent: a valid weak order on strings, but not a total one where both
// occur as map keys.
inline bool caseBlind(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return std::tolower(x) < std::tolower(y); });
}
// A total order only on keys of distinct lengths, such as "a", "bb" and "ccc"; two keys of one
// length would make SortMaps fail.
inline bool byLength(const std::string& a, const std::string& b) { return a.size() < b.size(); }

}  // namespace demo

namespace {

using velk::internal::fixtures::ExpectInBothFlavours;
using velk::internal::fixtures::FailureOf;

TEST(SortSlices, ComparesAndReportsSortedCopies) {
  const auto sorted = velk::opts::SortSlices(&demo::ascending);
  EXPECT_TRUE(velk::Equal(std::vector<int>{3, 1, 2}, std::vector<int>{2, 3, 1}, sorted));
  EXPECT_TRUE(velk::Equal(std::list<int>{3, 1, 2}, std::list<int>{1, 2, 3}, sorted));
  EXPECT_TRUE(velk::Equal(std::deque<int>{}, std::deque<int>{}, sorted));
  // Sorting keeps duplicates, so the same distinct values are not enough: 1, 1, 2 and 1, 2, 2
  // differ at the second place.
  EXPECT_FALSE(velk::Equal(std::vector<int>{1, 1, 2}, std::vector<int>{1, 2, 2}, sorted));
  ExpectInBothFlavours([&] { return velk::Diff(std::vector<int>{3, 1, 2}, std::vector<int>{4, 2, 1}, sorted); },
                       "  []int(Inverse(velkopts.SortSlices, []int{\n"
                       "  \t1,\n"
                       "  \t2,\n"
                       "- \t3,\n"
                       "+ \t4,\n"
                       "  }))\n");
  // Structs by a key, and the sequences inside them by theirs.
  const std::vector<demo::User> x{{"bo", 30, {2, 1}}, {"al", 20, {}}}, y{{"al", 21, {}}, {"bo", 30, {1, 2}}};
  // The two options reach different element types, User and int, so they can be given together
  // without both claiming a node. The Groups {2, 1} and {1, 2} of "bo" are equal once sorted,
  // which leaves the Age of "al" as the sole difference.
  ExpectInBothFlavours([&] { return velk::Diff(x, y, velk::opts::SortSlices(&demo::byName), sorted); },
                       "  []demo.User(Inverse(velkopts.SortSlices, []demo.User{\n"
                       "  \t{\n"
                       "  \t\tName:   \"al\",\n"
                       "- \t\tAge:    20,\n"
                       "+ \t\tAge:    21,\n"
                       "  \t\tGroups: Inverse(velkopts.SortSlices, []int{}),\n"
                       "  \t},\n"
                       "  \t{Name: \"bo\", Age: 30, Groups: Inverse(velkopts.SortSlices, []int{...})},\n"
                       "  }))\n");
}

TEST(SortSlices, RefusesALessThanThatIsNoStrictWeakOrder) {
  const std::string msg = "velkopts.SortSlices: the less-than function %s is not a strict weak order on the values it sorts";
  // With farApart, {3, 2, 1} sorts to 1, 3, 2: 2 and 3 count as equivalent and keep their order,
  // while 1 goes before 3. No neighbours are out of order, and the runs are {1} and {3, 2}; the
  // check fails because 1 is not less than 2, the far end of the second run.
  struct {
    int line;
    bool (*less)(const int&, const int&);
    const char* name;
    // {1, 4, 2, 3} sorts to 1, 2, 4, 3, with runs {1, 2} and {4, 3}. Here 1 is less than both 4
    // and 3, so it takes the comparison of the two runs' last values, 2 and 3, to expose the
    // order.
    std::vector<int> values;
  } cases[] = {
      {__LINE__, &demo::atMost, "demo.atMost", {2, 1}},          // a value less than itself
      {__LINE__, &demo::farApart, "demo.farApart", {3, 2, 1}},   // 1 ~ 2 ~ 3, yet 1 < 3
      {__LINE__, &demo::farApart, "demo.farApart", {1, 4, 2, 3}},
  };
  for (const auto& c : cases) {
    std::string want = msg;
    want.replace(want.find("%s"), 2, c.name);
    EXPECT_EQ(FailureOf([&] { velk::Equal(c.values, c.values, velk::opts::SortSlices(c.less)); }), want)
        << "line " << c.line;
  }
  // Values it can sort are fine: a single one, or values far apart.
  EXPECT_TRUE(velk::Equal(std::vector<int>{1, 5, 9}, std::vector<int>{9, 5, 1}, velk::opts::SortSlices(&demo::farApart)));
  // A less-than that throws: the exception reaches the caller as it is.
  const auto throwing = velk::opts::SortSlices([](const int&, const int&) -> bool { throw std::out_of_range("less"); });
  // Two elements are enough for the first merge to call the less-than, and the type it throws must
  // arrive unchanged rather than as a failure message.
  EXPECT_THROW(velk::Equal(std::vector<int>{1, 2}, std::vector<int>{2, 1}, throwing), std::out_of_range);
}

TEST(SortMaps, ReportsEntriesInTheUsersOrder) {
  const std::map<std::string, int> x{{"a", 1}, {"bb", 2}, {"ccc", 3}}, y{{"a", 1}, {"bb", 5}, {"ccc", 3}};
  const auto byLength = velk::opts::SortMaps<std::map<std::string, int>>(&demo::byLength);
  ExpectInBothFlavours([&] { return velk::Diff(x, y, byLength); },
                       "  map[string]int(Inverse(velkopts.SortMaps, []std.pair[string,int]{\n"
                       "  \t{first: \"a\", second: 1},\n"
                       "  \t{\n"
                       "  \t\tfirst:  \"bb\",\n"
                       "- \t\tsecond: 2,\n"
                       "+ \t\tsecond: 5,\n"
                       "  \t},\n"
                       "  \t{first: \"ccc\", second: 3},\n"
                       "  }))\n");
  // Hashed maps of the same types too.
  const std::unordered_map<std::string, int> ux(x.begin(), x.end());
  EXPECT_TRUE(velk::Equal(ux, std::unordered_map<std::string, int>(x.begin(), x.end()), byLength));
  // Two keys the less-than holds equivalent have no place in the order.
  const std::map<std::string, int> cased{{"A", 1}, {"a", 2}};
  // The map's own order keeps "A" and "a" apart, but caseBlind puts them in one run, which
  // sortChecked refuses when total is set.
  EXPECT_EQ(FailureOf([&] {
              velk::Equal(cased, cased, velk::opts::SortMaps<std::map<std::string, int>>(&demo::caseBlind));
            }),
            "velkopts.SortMaps: the less-than function demo.caseBlind is not a strict total order on the keys it sorts");
}

TEST(Sort, ReachOnlyTheirTypes) {
  using velk::reflect::TypeOf;
  const auto slices = velk::opts::SortSlices(&demo::ascending);
  const auto maps = velk::opts::SortMaps<std::map<std::string, int>>(&demo::byLength);
  struct {
    int line;
    velk::Option opt;
    const velk::reflect::Type* type;
    bool reaches;
  } cases[] = {
      {__LINE__, slices, TypeOf<std::vector<int>>(), true},
      {__LINE__, slices, TypeOf<std::list<int>>(), true},
      {__LINE__, slices, TypeOf<int>(), false},
      {__LINE__, slices, TypeOf<std::vector<long>>(), false},
      {__LINE__, maps, TypeOf<std::map<std::string, int>>(), true},
      {__LINE__, maps, TypeOf<std::map<std::string, long>>(), false},
      {__LINE__, maps, TypeOf<std::vector<std::pair<std::string, int>>>(), false},
  };
  for (const auto& c : cases) {
    // Asks the record directly, so no values are compared. A slicesOf or mapsOf clause needs both
    // the kind and the exact element type, which puts long out of reach where int is in. The
    // vector of pairs has the shape in which SortMaps reports its result; being no map, it is out
    // of reach too.
    EXPECT_EQ(velk::internal::engine::optionOf(c.opt)->record().mayApplyTo(c.type), c.reaches) << "line " << c.line;
  }
}

// Splits at each single space and yields at least one piece: "" gives {""}, and "a " gives {"a",
// ""}. With no space left, the count passed to substr is npos, which takes the rest.
std::vector<std::string> words(const std::string& s) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t space = s.find(' ', start);
    out.push_back(s.substr(start, space == std::string::npos ? space : space - start));
    if (space == std::string::npos) return out;
    start = space + 1;
  }
}

TEST(AcyclicTransformer, IsNotAppliedInsideItsOwnResults) {
  // Each word is a text again; applied there too, the words would be split
  // without end.
  const auto split = velk::opts::AcyclicTransformer("Words", &words);
  // The words must show up as plain strings: "b" split again would give {"b"}, whose element could
  // be split once more.
  ExpectInBothFlavours([&] { return velk::Diff(std::string("a b c"), std::string("a x c"), split); },
                       "  string(Inverse(Words, []string{\n"
                       "  \t\"a\",\n"
                       "- \t\"b\",\n"
                       "+ \t\"x\",\n"
                       "  \t\"c\",\n"
                       "  }))\n");
  // Outside its results it applies wherever its type is.
  const std::vector<std::string> x{"a b", "c"}, y{"a b", "d"};
  // Here the strings are elements of the input and not results of the split, so each one is
  // transformed, even the single word "c".
  ExpectInBothFlavours([&] { return velk::Diff(x, y, split); },
                       "  []string{\n"
                       "  \tInverse(Words, []string{\"a\", \"b\"}),\n"
                       "- \tInverse(Words, []string{\"c\"}),\n"
                       "+ \tInverse(Words, []string{\"d\"}),\n"
                       "  }\n");
  EXPECT_EQ(velk::Diff(x, x, split), "");
}

}  // namespace
