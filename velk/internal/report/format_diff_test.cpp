#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/internal/fixtures/types.h"
#include "velk/path.h"
#include "velk/reflect/type_of.h"
#include "velk/internal/report/format_diff.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/slices.h"
#include "velk/internal/report/value_node.h"
#include "velk/velk.h"

namespace demo {

struct Eight {
  int A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0, H = 0;
};
BOOST_DESCRIBE_STRUCT(Eight, (), (A, B, C, D, E, F, G, H))

struct Wide {
  int A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T;
};
BOOST_DESCRIBE_STRUCT(Wide, (), (A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T))

// Every key prints as the same text.
struct Key {
  int ID = 0;
  std::string String() const { return "k"; }
  bool operator<(const Key& o) const { return ID < o.ID; }
};
BOOST_DESCRIBE_STRUCT(Key, (), (ID))

struct Holder {
  int* P = nullptr;
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(Holder, (), (P, N))

struct Point {
  int X = 0, Y = 0;
};
BOOST_DESCRIBE_STRUCT(Point, (), (X, Y))

struct Tree {
  int V = 0;
  std::vector<Tree> Kids;
};
BOOST_DESCRIBE_STRUCT(Tree, (), (V, Kids))

}  // namespace demo

namespace velk::internal::report {
namespace {

using reflect::TypeOf;
using reflect::Value;
using reflect::ValueOf;
using testing::StrEq;
using testing::ThrowsMessage;

// walk builds a report tree through the calls the engine makes, with one
// step record per kind, rewritten for every sibling.
class walk {
 public:
  walk(const reflect::Type* t, Value x, Value y) {
    set(rootRec_, t, x, y);
    root = valueNode::pushRootStep(vocabulary::stepOf(&rootRec_));
    curr_ = root.get();
  }
  walk& field(std::string_view name, Value x, Value y) {
    fieldRec_.name = name;
    return push(fieldRec_, x, y);
  }
  walk& elem(Value x, Value y) { return push(elemRec_, x, y); }
  walk& entry(Value key, Value x, Value y) {
    entryRec_.key = key;
    return push(entryRec_, x, y);
  }
  // leaf reports the step just pushed and leaves it.
  walk& leaf(ResultFlags f) {
    curr_->Report(Result{f});
    return pop();
  }
  walk& pop() {
    curr_ = curr_->PopStep();
    return *this;
  }

  nodePtr root;

 private:
  template <class Rec>
  static void set(Rec& rec, const reflect::Type* t, Value x, Value y) {
    rec.typ = t;
    rec.vx = x;
    rec.vy = y;
  }
  template <class Rec>
  walk& push(Rec& rec, Value x, Value y) {
    set(rec, x.IsValid() ? x.Type() : y.Type(), x, y);
    curr_ = curr_->PushStep(vocabulary::stepOf(&rec));
    return *this;
  }

  internal::vocabulary::pathStep rootRec_;
  internal::vocabulary::structField fieldRec_;
  internal::vocabulary::sliceIndex elemRec_;
  internal::vocabulary::mapIndex entryRec_;
  valueNode* curr_ = nullptr;
};

// format lays out node n formatted in mode d, with ordinary spaces.
std::string format(const valueNode& n, diffMode d) {
  ScopedSpacingFlavour ordinary(true);
  pointerReferences ptrs;
  textNodePtr out = formatNode(formatSettings{}.WithDiffMode(d), n, ptrs);
  EXPECT_TRUE(ptrs.empty());
  return out ? out->String() : "<none>";
}

// fields walks the fields of two structs of one type, with the outcome of
// each field given by flags[i].
walk& fields(walk& w, Value x, Value y, const std::vector<ResultFlags>& flags) {
  for (int i = 0; i < x.NumField(); ++i) {
    w.field(x.Type()->Field(i).Name, x.Field(i), y.Field(i)).leaf(flags[static_cast<std::size_t>(i)]);
  }
  return w;
}

TEST(CoalesceAdjacentRecords, AlternatesEqualLikeAndDifferentRuns) {
  const int one = 1;
  walk w(TypeOf<std::vector<int>>(), Value(), Value());
  w.elem(ValueOf(one), ValueOf(one)).leaf(ReportByIgnore);
  w.elem(ValueOf(one), ValueOf(one)).leaf(ReportEqual);
  w.elem(ValueOf(one), Value()).leaf(ReportUnequal);
  w.elem(Value(), ValueOf(one)).leaf(ReportUnequal);
  w.elem(ValueOf(one), ValueOf(one)).leaf(ReportUnequal);
  w.elem(ValueOf(one), ValueOf(one)).leaf(ReportEqual);
  w.elem(ValueOf(one), ValueOf(one)).leaf(ReportUnequal);

  const std::vector<diffStats> want = {
      {"element", 1, 1, 0, 0, 0},
      {"element", 0, 0, 1, 1, 1},
      {"element", 0, 1, 0, 0, 0},
      {"element", 0, 0, 0, 0, 1},
  };
  EXPECT_EQ(coalesceAdjacentRecords("element", w.root->Records), want);
  EXPECT_TRUE(coalesceAdjacentRecords("element", {}).empty());
}

TEST(FormatNode, EqualLeafPrintsItsShorterSide) {
  struct Case {
    int x, y;
    ResultFlags flags;
    const char* want;
  };
  const Case cases[] = {
      {10, 8, ReportEqual, "  int(8)\n"},
      {7, 10, ReportEqual, "  int(7)\n"},
      {7, 8, ReportEqual, "  int(8)\n"},  // a tie goes to the y side
      {7, 8, ReportByIgnore, "..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    walk w(TypeOf<int>(), ValueOf(c.x), ValueOf(c.y));
    w.leaf(c.flags);
    EXPECT_EQ(format(*w.root, diffIdentical), c.want);
    EXPECT_EQ(format(*w.root, diffUnknown), c.want);
  }
}

TEST(FormatNode, MisuseAborts) {
  const int one = 1, two = 2;
  walk unequal(TypeOf<int>(), ValueOf(one), ValueOf(two));
  unequal.leaf(ReportUnequal);
  walk withChild(TypeOf<int>(), ValueOf(one), ValueOf(two));
  withChild.field("A", ValueOf(one), ValueOf(two)).leaf(ReportUnequal).pop();
  const demo::Eight e;
  walk record(TypeOf<demo::Eight>(), ValueOf(e), ValueOf(e));
  record.field("A", ValueOf(e.A), ValueOf(e.A)).leaf(ReportEqual).pop();

  pointerReferences ptrs;
  const formatSettings opts;
  auto fails = [](const char* msg) { return ThrowsMessage<Failure>(StrEq(msg)); };
  EXPECT_THAT([&] { format(*unequal.root, diffIdentical); }, fails("assertion failure"));
  EXPECT_THAT([&] { format(*unequal.root, 'x'); }, fails("invalid diff mode"));
  EXPECT_THAT([&] { format(*record.root, 'x'); }, fails("invalid diff mode"));
  EXPECT_THAT([&] { format(*withChild.root, diffUnknown); }, fails("int cannot have children"));
  EXPECT_THAT([&] { formatRecordList(opts, withChild.root->Records, reflect::Kind::Int, ptrs); },
              fails("assertion failure"));
  EXPECT_FALSE(canFormatSliceDiff(opts, *unequal.root));
  EXPECT_THAT([&] { formatSliceDiff(opts, *unequal.root); }, fails("assertion failure"));
}

// In the one-sided modes a struct leaves out the fields that are zero on
// its side, and ignored fields leave one "..." at the end.
TEST(FormatRecordList, OneSidedStructLeavesOutZeroAndIgnoredFields) {
  const demo::Eight x{1, 0, 3, 4, 5, 6, 7, 8}, y{1, 2, 0, 4, 5, 6, 7, 8};
  walk w(TypeOf<demo::Eight>(), ValueOf(x), ValueOf(y));
  fields(w, ValueOf(x), ValueOf(y),
         {ReportEqual, ReportUnequal, ReportUnequal, ReportByIgnore, ReportEqual, ReportEqual,
          ReportEqual, ReportEqual});
  EXPECT_EQ(format(*w.root, diffRemoved), "  demo.Eight{A: 1, C: 3, E: 5, F: 6, G: 7, H: 8, ...}\n");
  EXPECT_EQ(format(*w.root, diffInserted), "  demo.Eight{A: 1, B: 2, E: 5, F: 6, G: 7, H: 8, ...}\n");
}

// A one-sided list stops at 16 entries, an equal one at 4.
TEST(FormatRecordList, OneSidedListStopsAtItsLimit) {
  demo::Wide x{};
  int* f = &x.A;
  for (int i = 0; i < 20; ++i) f[i] = i + 1;
  walk w(TypeOf<demo::Wide>(), ValueOf(x), ValueOf(x));
  fields(w, ValueOf(x), ValueOf(x), std::vector<ResultFlags>(20, ReportEqual));
  EXPECT_EQ(format(*w.root, diffRemoved),
            "  demo.Wide{A: 1, B: 2, C: 3, D: 4, E: 5, F: 6, G: 7, H: 8, I: 9, J: 10, K: 11, L: 12, "
            "M: 13, N: 14, O: 15, P: 16, ...}\n");
  EXPECT_EQ(format(*w.root, diffIdentical), "  demo.Wide{A: 1, B: 2, C: 3, D: 4, ...}\n");
}

TEST(FormatRecordList, OneSidedIgnoredElementsAndEntries) {
  const std::vector<int> s{1, 2, 3};
  walk seq(TypeOf<std::vector<int>>(), ValueOf(s), ValueOf(s));
  seq.elem(ValueOf(s[0]), ValueOf(s[0])).leaf(ReportEqual);
  seq.elem(ValueOf(s[1]), ValueOf(s[1])).leaf(ReportByIgnore);
  seq.elem(ValueOf(s[2]), ValueOf(s[2])).leaf(ReportEqual);
  EXPECT_EQ(format(*seq.root, diffRemoved), "  []int{1, ..., 3}\n");

  const std::map<std::string, int> m{{"a", 1}, {"b", 2}};
  const std::string a = "a", b = "b";
  walk map(TypeOf<std::map<std::string, int>>(), ValueOf(m), ValueOf(m));
  map.entry(ValueOf(a), ValueOf(m.at(a)), ValueOf(m.at(a))).leaf(ReportByIgnore);
  map.entry(ValueOf(b), ValueOf(m.at(b)), ValueOf(m.at(b))).leaf(ReportEqual);
  EXPECT_EQ(format(*map.root, diffInserted), "  map[string]int{\"b\": 2, ...}\n");
}

// An ignored record is never shown as context: the context stops at it and
// the "..." counts it.
TEST(FormatRecordList, IgnoredRecordsStopTheContext) {
  const demo::Eight x{1, 2, 3, 4, 5, 6, 7, 8}, y{9, 2, 3, 4, 5, 9, 7, 8};
  walk w(TypeOf<demo::Eight>(), ValueOf(x), ValueOf(y));
  fields(w, ValueOf(x), ValueOf(y),
         {ReportUnequal, ReportByIgnore, ReportEqual, ReportEqual, ReportEqual, ReportUnequal,
          ReportEqual, ReportEqual});
  EXPECT_EQ(format(*w.root, diffUnknown),
            "  demo.Eight{\n"
            "- \tA: 1,\n"
            "+ \tA: 9,\n"
            "  \t... // 1 ignored and 1 identical fields\n"
            "  \tD: 4,\n"
            "  \tE: 5,\n"
            "- \tF: 6,\n"
            "+ \tF: 9,\n"
            "  \tG: 7,\n"
            "  \tH: 8,\n"
            "  }\n");
}

// Equal runs keep two records of context on each side of a difference;
// a fold that would hide only one record is not made.
TEST(FormatRecordList, EqualRunsAreCutToContext) {
  struct Case {
    const char* name;
    demo::Eight y;  // x is {1, ..., 8}
    const char* want;
  };
  const Case cases[] = {
      {"six equal between", {9, 2, 3, 4, 5, 6, 7, 9},
       "  demo.Eight{\n"
       "- \tA: 1,\n"
       "+ \tA: 9,\n"
       "  \tB: 2,\n"
       "  \tC: 3,\n"
       "  \t... // 2 identical fields\n"
       "  \tF: 6,\n"
       "  \tG: 7,\n"
       "- \tH: 8,\n"
       "+ \tH: 9,\n"
       "  }\n"},
      {"five equal between", {9, 2, 3, 4, 5, 6, 9, 8},
       "  demo.Eight{\n"
       "- \tA: 1,\n"
       "+ \tA: 9,\n"
       "  \tB: 2,\n"
       "  \tC: 3,\n"
       "  \tD: 4,\n"
       "  \tE: 5,\n"
       "  \tF: 6,\n"
       "- \tG: 7,\n"
       "+ \tG: 9,\n"
       "  \tH: 8,\n"
       "  }\n"},
      {"four leading, three trailing", {1, 2, 3, 4, 9, 6, 7, 8},
       "  demo.Eight{\n"
       "  \t... // 2 identical fields\n"
       "  \tC: 3,\n"
       "  \tD: 4,\n"
       "- \tE: 5,\n"
       "+ \tE: 9,\n"
       "  \tF: 6,\n"
       "  \tG: 7,\n"
       "  \tH: 8,\n"
       "  }\n"},
      {"three leading, four trailing", {1, 2, 3, 9, 5, 6, 7, 8},
       "  demo.Eight{\n"
       "  \tA: 1,\n"
       "  \tB: 2,\n"
       "  \tC: 3,\n"
       "- \tD: 4,\n"
       "+ \tD: 9,\n"
       "  \tE: 5,\n"
       "  \tF: 6,\n"
       "  \t... // 2 identical fields\n"
       "  }\n"},
  };
  ScopedSpacingFlavour ordinary(true);
  const demo::Eight x{1, 2, 3, 4, 5, 6, 7, 8};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Diff(x, c.y), c.want);
  }
}

// Once 16 differences were shown, every later group goes into one summary.
TEST(FormatRecordList, DifferencesBeyondTheLimitAreSummarised) {
  std::map<std::string, int> x, y;
  std::string want = "  map[string]int{\n";
  for (int i = 0; i < 40; ++i) {
    const std::string key = fmt::format("k{:02}", i);
    x[key] = i;
    y[key] = i % 2 == 0 ? i + 100 : i;
    if (i > 31) continue;
    if (i % 2 == 0) {
      want += fmt::format("- \t\"{}\": {},\n+ \t\"{}\": {},\n", key, i, key, i + 100);
    } else if (i < 31) {
      want += fmt::format("  \t\"{}\": {},\n", key, i);
    }
  }
  want += "  \t... // 5 identical and 4 modified entries\n  }\n";
  ScopedSpacingFlavour ordinary(true);
  EXPECT_EQ(Diff(x, y), want);
}

// Keys that print alike are all printed again without their own texts.
TEST(FormatRecordList, AmbiguousMapKeysAreDisambiguated) {
  const std::map<demo::Key, int> x{{{1}, 1}, {{2}, 2}}, y{{{1}, 1}, {{2}, 3}};
  ScopedSpacingFlavour ordinary(true);
  EXPECT_EQ(Diff(x, y),
            "  map[demo.Key]int{\n"
            "  \t{ID: 1}: 1,\n"
            "- \t{ID: 2}: 2,\n"
            "+ \t{ID: 2}: 3,\n"
            "  }\n");
}

// Two sides that print alike are printed again with more detail: here
// without their own String texts.
TEST(FormatNode, SidesThatPrintAlikeAreRenderedAgain) {
  ScopedSpacingFlavour ordinary(true);
  EXPECT_EQ(Diff(demo::Token{1}, demo::Token{2}),
            "  demo.Token(\n"
            "- \t{ID: 1},\n"
            "+ \t{ID: 2},\n"
            "  )\n");
}

TEST(FormatNode, PointerAndTransformForms) {
  ScopedSpacingFlavour ordinary(true);
  int one = 1, two = 2;
  // A pointer field whose target differs is a chain, shown as two sides.
  EXPECT_EQ(Diff(demo::Holder{&one, 5}, demo::Holder{&two, 5}),
            "  demo.Holder{\n"
            "- \tP: &1,\n"
            "+ \tP: &2,\n"
            "  \tN: 5,\n"
            "  }\n");
  const auto neg = Transformer("Neg", [](int v) { return -v; });
  EXPECT_EQ(Diff(1, 2, neg),
            "  int(Inverse(Neg, int(\n"
            "- \t-1,\n"
            "+ \t-2,\n"
            "  )))\n");
}


// lines writes one line per value, each behind the marker and tab and
// followed by a comma.
template <class F>
std::string lines(const char* mark, int from, int to, F line) {
  std::string out;
  for (int i = from; i < to; ++i) out += fmt::format("{} \t{},\n", mark, line(i));
  return out;
}

// A run of changes of up to 256 records is shown whole, even past the
// list's limit of 16 unequal records; a longer one shows its first and last
// 8 records and one "..." between that counts the others by kind. Once a
// run has reached the limit, the rest of the list is only counted.
TEST(FormatRecordList, LongRunsOfChangesShowTheirEnds) {
  auto ints = [](int n, int plus) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i) v.push_back(i + plus);
    return v;
  };
  auto number = [](int i) { return std::to_string(i); };
  struct Case {
    std::string what;
    std::vector<int> x, y;
    std::string want;
  };
  const Case cases[] = {
      {"a run of 256 is whole", {}, ints(256, 0), "  []int{\n" + lines("+", 0, 256, number) + "  }\n"},
      {"a run of 257 folds", {}, ints(257, 0),
       "  []int{\n" + lines("+", 0, 8, number) + "  \t... // 241 inserted elements\n" + lines("+", 249, 257, number) +
           "  }\n"},
      {"removed elements", ints(1000, 5), {},
       "  []int{\n" + lines("-", 5, 13, number) + "  \t... // 984 removed elements\n" +
           lines("-", 997, 1005, number) + "  }\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(fixtures::SameInBothDirections(c.x, c.y), c.want) << c.what;

  // Removed entries of a map alike; the run that reaches the limit is
  // whole, and all after it counted.
  auto entries = [](int n) {
    std::map<int, int> m;
    for (int i = 1000; i < 1000 + n; ++i) m[i] = i;
    return m;
  };
  auto removed = [](int i) { return fmt::format("{}: {}", i, i); };
  EXPECT_EQ(fixtures::SameInBothDirections(entries(256), std::map<int, int>{}),
            "  map[int]int{\n" + lines("-", 1000, 1256, removed) + "  }\n");
  EXPECT_EQ(fixtures::SameInBothDirections(entries(257), std::map<int, int>{}),
            "  map[int]int{\n" + lines("-", 1000, 1008, removed) + "  \t... // 241 removed entries\n" +
                lines("-", 1249, 1257, removed) + "  }\n");
  std::map<int, int> rx = entries(20), ry = {{2000, 0}, {2001, 0}, {2002, 0}, {2003, 1}};
  rx.insert({{2000, 0}, {2001, 0}, {2002, 0}, {2003, 0}});
  EXPECT_EQ(fixtures::SameInBothDirections(rx, ry), "  map[int]int{\n" + lines("-", 1000, 1020, removed) +
                                                        "  \t... // 3 identical and 1 modified entries\n  }\n");

  // Modified records count as modified, in structs as in maps.
  std::vector<demo::Point> px, py;
  std::map<int, int> mx, my;
  for (int i = 0; i < 300; ++i) {
    px.push_back({i, i});
    py.push_back({i, i + 1000});
    mx[100 + i] = i;
    my[100 + i] = -i;
  }
  auto point = [](int i) { return fmt::format("  \t{{\n  \t\tX: {},\n- \t\tY: {},\n+ \t\tY: {},\n  \t}},\n", i, i, i + 1000); };
  std::string want = "  []demo.Point{\n";
  for (int i = 0; i < 8; ++i) want += point(i);
  want += "  \t... // 284 modified elements\n";
  for (int i = 292; i < 300; ++i) want += point(i);
  EXPECT_EQ(fixtures::SameInBothDirections(px, py), want + "  }\n");
  auto entry = [](int i) { return fmt::format("- \t{}: {},\n+ \t{}: {},\n", 100 + i, i, 100 + i, -i); };
  // Entry 100 is the same on both sides.
  want = "  map[int]int{\n  \t100: 0,\n";
  for (int i = 1; i < 9; ++i) want += entry(i);
  want += "  \t... // 283 modified entries\n";
  for (int i = 292; i < 300; ++i) want += entry(i);
  EXPECT_EQ(fixtures::SameInBothDirections(mx, my), want + "  }\n");
}

// Equal records next to a change are drawn within the budget of their
// level, which each level of them lowers: the fields of a struct, then up
// to four entries of a list, then "{...}".
TEST(FormatRecordList, EqualContextShowsOnlyItsTop) {
  int next = 0;
  std::function<demo::Tree(int)> tree = [&](int depth) {
    demo::Tree t{next++, {}};
    for (int i = 0; depth > 0 && i < 4; ++i) t.Kids.push_back(tree(depth - 1));
    return t;
  };
  const demo::Tree x = tree(3);
  demo::Tree y = x;
  y.Kids[1].Kids[2].V = -1;
  EXPECT_EQ(fixtures::SameInBothDirections(x, y),
            "  demo.Tree{\n"
            "  \tV: 0,\n"
            "  \tKids: []demo.Tree{\n"
            "  \t\t{V: 1, Kids: {...}},\n"
            "  \t\t{\n"
            "  \t\t\tV: 22,\n"
            "  \t\t\tKids: []demo.Tree{\n"
            "  \t\t\t\t{V: 23, Kids: {...}},\n"
            "  \t\t\t\t{V: 28, Kids: {...}},\n"
            "  \t\t\t\t{\n"
            "- \t\t\t\t\tV:    33,\n"
            "+ \t\t\t\t\tV:    -1,\n"
            "  \t\t\t\t\tKids: {{...}, {...}, {...}, {...}},\n"
            "  \t\t\t\t},\n"
            "  \t\t\t\t{V: 38, Kids: {...}},\n"
            "  \t\t\t},\n"
            "  \t\t},\n"
            "  \t\t{V: 43, Kids: {...}},\n"
            "  \t\t{V: 64, Kids: {...}},\n"
            "  \t},\n"
            "  }\n");
}

}  // namespace
}  // namespace velk::internal::report
