#include "velk/internal/report/default_reporter.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/internal/fixtures/types.h"
#include "velk/path.h"
#include "velk/reflect/type_of.h"
#include "velk/internal/report/format_diff.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/text.h"
#include "velk/velk.h"

namespace demo {

struct Person {
  std::string Name;
  int Age = 0;
  bool Admin = false;
};
BOOST_DESCRIBE_STRUCT(Person, (), (Name, Age, Admin))

struct Inner {
  int X = 0;
  int Y = 0;
};
BOOST_DESCRIBE_STRUCT(Inner, (), (X, Y))

struct Outer {
  std::string Name;
  Inner In;
  int N = 0;
};
BOOST_DESCRIBE_STRUCT(Outer, (), (Name, In, N))

struct Labelled {
  Token T;
  std::string Text;
};
BOOST_DESCRIBE_STRUCT(Labelled, (), (T, Text))

struct Wide {
  int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6, G = 7, H = 8, I = 9, J = 10;
};
BOOST_DESCRIBE_STRUCT(Wide, (), (A, B, C, D, E, F, G, H, I, J))

class Account {
 public:
  Account(std::string owner, long balance, int pin) : Owner(std::move(owner)), balance_(balance), pin_(pin) {}
  std::string Owner;

 private:
  long balance_;
  int pin_;
  BOOST_DESCRIBE_CLASS(Account, (), (Owner), (), (balance_, pin_))
};

// NullTexts name themselves by C strings that may be null.
struct NullText {
  int ID = 0;
  const char* String() const { return ID != 0 ? "one" : nullptr; }
};
BOOST_DESCRIBE_STRUCT(NullText, (), (ID))
struct NullError {
  int Code = 0;
  const char* Error() const { return nullptr; }
};
BOOST_DESCRIBE_STRUCT(NullError, (), (Code))

struct Row {
  int X = 0;
  std::string Name;
  std::vector<int> Tags;
  Inner* In = nullptr;
};
BOOST_DESCRIBE_STRUCT(Row, (), (X, Name, Tags, In))

struct Table {
  std::vector<Row> Rows;
  std::map<int, Row> ByID;
};
BOOST_DESCRIBE_STRUCT(Table, (), (Rows, ByID))

}  // namespace demo

namespace velk::internal::report {
namespace {

using reflect::TypeOf;
using reflect::ValueOf;
using testing::StrEq;
using testing::ThrowsMessage;

using fixtures::NoBreak;

TEST(DefaultReporter, StringNeedsAFinishedWalk) {
  const auto fails = ThrowsMessage<Failure>(StrEq("assertion failure"));
  vocabulary::pathStep rootRec;
  rootRec.typ = TypeOf<int>();
  {
    defaultReporter r;
    EXPECT_THAT([&] { (void)r.String(); }, fails);
    EXPECT_THAT([&] { r.Report(Result{ReportEqual}); }, fails);
    EXPECT_THAT([&] { r.PopStep(); }, fails);
  }
  defaultReporter r;
  r.PushStep(vocabulary::stepOf(&rootRec));
  EXPECT_THAT([&] { (void)r.String(); }, fails);
}

TEST(DefaultReporter, NoDifferenceGivesNoReport) {
  for (ResultFlags f : {ReportEqual, ReportByIgnore}) {
    vocabulary::pathStep rootRec;
    rootRec.typ = TypeOf<int>();
    defaultReporter r;
    r.PushStep(vocabulary::stepOf(&rootRec));
    r.Report(Result{f});
    r.PopStep();
    EXPECT_EQ(r.String(), "");
  }
}

TEST(DefaultReporter, OneUnequalLeafIsTheWholeTree) {
  const std::string x = "Hello World", y = "Hello Go";
  vocabulary::pathStep rootRec;
  rootRec.typ = TypeOf<std::string>();
  rootRec.vx = ValueOf(x);
  rootRec.vy = ValueOf(y);
  defaultReporter r;
  r.PushStep(vocabulary::stepOf(&rootRec));
  r.Report(Result{ReportUnequal});
  r.PopStep();

  const valueNode* root = r.root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->NumDiff, 1);
  EXPECT_EQ(root->NumSame + root->NumIgnored + root->NumCompared + root->NumTransformed, 0);
  EXPECT_EQ(root->NumChildren, 0);
  EXPECT_EQ(root->MaxDepth, 0);
  fixtures::ExpectInBothFlavours([&] { return r.String(); }, "  string(\n- \t\"Hello World\",\n+ \t\"Hello Go\",\n  )\n");
}

// listFeed walks a list of struct records for a reporter by hand, one
// record per character of a pattern ('=' equal, 'x' unequal); with
// counting, each run of equal records asks which of them may be counted
// and counts those, as the engine does where only this reporter listens.
struct listFeed {
  std::vector<demo::Inner> x, y;
  std::vector<vocabulary::builtInReporter::recordRange> ranges;  // one per run of equal records

  explicit listFeed(std::string_view pattern) {
    for (char c : pattern) {
      const int i = static_cast<int>(x.size());
      x.push_back({i, 0});
      y.push_back({i, c == '=' ? 0 : 1});
    }
  }

  std::string walk(bool counting) {
    defaultReporter r(true);
    vocabulary::pathStep root;
    root.typ = TypeOf<std::vector<demo::Inner>>();
    root.vx = ValueOf(x);
    root.vy = ValueOf(y);
    r.PushStep(vocabulary::stepOf(&root));
    auto record = [&](std::size_t i) {
      vocabulary::sliceIndex step;
      step.typ = TypeOf<demo::Inner>();
      step.vx = ValueOf(x[i]);
      step.vy = ValueOf(y[i]);
      step.xkey = step.ykey = static_cast<std::int64_t>(i);
      step.isSlice = true;
      r.PushStep(vocabulary::stepOf(&step));
      r.Report(Result{x[i].Y == y[i].Y ? ReportEqual : ReportUnequal});
      r.PopStep();
    };
    for (std::size_t i = 0; i < x.size();) {
      std::size_t end = i;
      while (end < x.size() && x[end].Y == y[end].Y) ++end;
      const auto run = static_cast<std::int64_t>(end - i);
      vocabulary::builtInReporter::recordRange counted;
      if (counting && run > 0) {
        counted = r.countableEqualRecords(run);
        ranges.push_back(counted);
      }
      for (std::int64_t k = 0; k < run; ++k) {
        if (k == counted.from && counted.from < counted.to) {
          r.countEqualRecords(counted.to - counted.from, counted.to - counted.from);
          k = counted.to - 1;
          continue;
        }
        record(i + static_cast<std::size_t>(k));
      }
      if (end < x.size()) record(end++);
      i = end;
    }
    r.PopStep();
    return r.String();
  }
};

// Of a run of equal records the reporter counts what its list would only
// count as the records arrive: all but the first three of the run and the
// list's first eight, and the last three; every record once the list's
// limit of changes is reached. Counted so, the report is the one of the
// records walked one by one.
TEST(DefaultReporter, EqualRecordsCountedAsTheyWouldBeOnArrival) {
  using range = std::vector<std::pair<std::int64_t, std::int64_t>>;
  auto times = [](std::string_view s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
  };
  const struct {
    std::string pattern;
    range want;
  } cases[] = {
      {times("=", 20), {{8, 17}}},
      {times("=", 11) + "x", {{0, 0}}},
      {times("=", 12) + "x", {{8, 9}}},
      {"xx" + times("=", 20), {{6, 17}}},
      {times("x", 9) + times("=", 20), {{3, 17}}},
      {"x" + times("=", 6) + "x" + times("=", 7) + "x", {{0, 0}, {3, 4}}},
      {times("x", 10) + times("=", 7) + "x" + times("=", 8), {{3, 4}, {3, 5}}},
      {times("x", 15) + times("=", 9) + "x", {{3, 6}}},
      {times("x", 16) + times("=", 9) + "x" + times("=", 4), {{0, 9}, {0, 4}}},
      {times("x", 17) + times("=", 2), {{0, 2}}},
      {times("x", 18) + times("=", 9), {{0, 9}}},
  };
  for (const auto& c : cases) {
    ScopedSpacingFlavour ordinary(true);
    listFeed feed(c.pattern);
    const std::string counted = feed.walk(true);
    range got;
    for (const auto& r : feed.ranges) got.emplace_back(r.from == r.to ? 0 : r.from, r.to);
    EXPECT_EQ(got, c.want) << c.pattern;
    EXPECT_EQ(counted, feed.walk(false)) << c.pattern;
  }
}

TEST(Report, TheProgramsTwoTexts) {
  {
    ScopedSpacingFlavour ordinary(true);
    EXPECT_EQ(Diff("Hello World", "Hello Go"),
              "\x20\x20string(\n"
              "\x2d\x20\t\"Hello World\",\n"
              "\x2b\x20\t\"Hello Go\",\n"
              "\x20\x20)\n");
  }
  ScopedSpacingFlavour noBreakSpace(false);
  EXPECT_EQ(Diff("Hello World", "Hello Go"),
            "\xc2\xa0\xc2\xa0string(\n"
            "\x2d\xc2\xa0\t\"Hello World\",\n"
            "\x2b\xc2\xa0\t\"Hello Go\",\n"
            "\xc2\xa0\xc2\xa0)\n");
}

TEST(Report, EqualValuesGiveNoReport) {
  const demo::Person p{"Ann", 30, true};
  EXPECT_EQ(Diff(p, p), "");
}

TEST(Report, OneChangedFieldAmongEqualOnes) {
  fixtures::ExpectInBothFlavours([] { return Diff(demo::Person{"Ann", 30, true}, demo::Person{"Ann", 31, true}); },
               "  demo.Person{\n"
               "  \tName:  \"Ann\",\n"
               "- \tAge:   30,\n"
               "+ \tAge:   31,\n"
               "  \tAdmin: true,\n"
               "  }\n");
}

TEST(Report, UnexportedFieldThroughAnExporter) {
  auto accounts = Exporter([](const reflect::Type* t) { return t == reflect::TypeOf<demo::Account>(); });
  fixtures::ExpectInBothFlavours([&] { return Diff(demo::Account("ann", 10, 1234), demo::Account("ann", 12, 1234), accounts); },
               "  demo.Account{\n"
               "  \tOwner:    \"ann\",\n"
               "- \tbalance_: 10,\n"
               "+ \tbalance_: 12,\n"
               "  \tpin_:     1234,\n"
               "  }\n");
}

TEST(Report, OneChangedFieldAmongManyEqualOnesIsFolded) {
  demo::Wide changed;
  changed.E = 50;
  fixtures::ExpectInBothFlavours([&] { return Diff(demo::Wide{}, changed); },
               "  demo.Wide{\n"
               "  \t... // 2 identical fields\n"
               "  \tC: 3,\n"
               "  \tD: 4,\n"
               "- \tE: 5,\n"
               "+ \tE: 50,\n"
               "  \tF: 6,\n"
               "  \tG: 7,\n"
               "  \t... // 3 identical fields\n"
               "  }\n");
}

TEST(Report, NestedStructs) {
  fixtures::ExpectInBothFlavours([] { return Diff(demo::Outer{"a", {1, 2}, 3}, demo::Outer{"a", {1, 5}, 3}); },
               "  demo.Outer{\n"
               "  \tName: \"a\",\n"
               "  \tIn: demo.Inner{\n"
               "  \t\tX: 1,\n"
               "- \t\tY: 2,\n"
               "+ \t\tY: 5,\n"
               "  \t},\n"
               "  \tN: 3,\n"
               "  }\n");
}

TEST(Report, SequenceWithARemovedAndAnInsertedElement) {
  const std::vector<demo::Inner> x{{1, 1}, {2, 2}, {3, 3}}, y{{1, 1}, {3, 3}, {4, 4}};
  fixtures::ExpectInBothFlavours([&] { return Diff(x, y); },
               "  []demo.Inner{\n"
               "  \t{X: 1, Y: 1},\n"
               "- \t{X: 2, Y: 2},\n"
               "  \t{X: 3, Y: 3},\n"
               "+ \t{X: 4, Y: 4},\n"
               "  }\n");
}

TEST(Report, MapWithAddedRemovedAndChangedEntries) {
  const std::map<std::string, int> x{{"a", 1}, {"b", 2}, {"c", 3}}, y{{"a", 1}, {"b", 5}, {"d", 4}};
  fixtures::ExpectInBothFlavours([&] { return Diff(x, y); },
               "  map[string]int{\n"
               "  \t\"a\": 1,\n"
               "- \t\"b\": 2,\n"
               "+ \t\"b\": 5,\n"
               "- \t\"c\": 3,\n"
               "+ \t\"d\": 4,\n"
               "  }\n");
}

TEST(Report, PointerToAStruct) {
  demo::Inner a{1, 2}, b{1, 3};
  fixtures::ExpectInBothFlavours([&] { return Diff(&a, &b); },
               "  &demo.Inner{\n"
               "  \tX: 1,\n"
               "- \tY: 2,\n"
               "+ \tY: 3,\n"
               "  }\n");
}

TEST(Report, StructThatRefersToItself) {
  demo::Node x{1}, y{2};
  x.Next = &x;
  y.Next = &y;
  fixtures::ExpectInBothFlavours([&] { return Diff(&x, &y); },
               "  &\u27EAref#0\u27EBdemo.Node{\n"
               "- \tV:    1,\n"
               "+ \tV:    2,\n"
               "  \tNext: &\u27EAref#0\u27EB(...),\n"
               "  }\n");
}

// Two sides whose own texts print alike are shown again without them; a
// long text is cut at the limit of a difference (256 bytes).
// A text shorter than 64 bytes on one side is shown whole on both sides,
// the long side cut at the verbosity limit.
TEST(Report, FieldsThatPrintAlikeAndLongTexts) {
  const std::string a(300, 'a'), b(63, 'b');
  fixtures::ExpectInBothFlavours([&] { return Diff(demo::Labelled{{1}, a}, demo::Labelled{{2}, b}); },
               "  demo.Labelled{\n"
               "- \tT:    demo.Token{ID: 1},\n"
               "+ \tT:    demo.Token{ID: 2},\n"
               "- \tText: \"" + std::string(256, 'a') + "\"...,\n"
               "+ \tText: \"" + b + "\",\n"
               "  }\n");
}

TEST(Report, ValuesOfTwoTypesMeetAsInterfaces) {
  fixtures::ExpectInBothFlavours([] { return Diff(1, std::string("x")); },
               "  interface{}(\n"
               "- \tint(1),\n"
               "+ \tstring(\"x\"),\n"
               "  )\n");
}

// An empty interface holds a handle, so it can hold itself: the report
// cuts the loop short as it does for pointers.
TEST(Report, InterfaceThatHoldsItself) {
  reflect::Any a;
  a = reflect::Value(reflect::TypeOf<reflect::Any>(), &a);
  fixtures::ExpectInBothFlavours([&] { return Diff(a, 1); },
               "  interface{}(\n"
               "- \t\u27EAref#0\u27EB\u27EAref#0\u27EB(...),\n"
               "+ \tint(1),\n"
               "  )\n");
}

// A map shown whole renders each entry with its own value, the entry of a
// key unequal to itself (NaN) included.
TEST(Report, MapWithANaNKeyShownWhole) {
  std::unordered_map<double, int> m{{std::nan(""), 1}, {2.5, 3}};
  fixtures::ExpectInBothFlavours([&] { return Diff(m, nullptr); },
               "  interface{}(\n"
               "- \tmap[float64]int{NaN: 1, 2.5: 3},\n"
               "  )\n");
}

// A text whose lines hold bytes that are not UTF-8 stays quoted, escapes
// and all, instead of becoming a block of raw lines.
TEST(Report, InsertedLinesWithInvalidUTF8StayQuoted) {
  std::vector<std::string> x{"a"}, y{"a", "one\ntwo\xEA\nthree\nfour\n"};
  fixtures::ExpectInBothFlavours([&] { return Diff(x, y); },
               "  []string{\n"
               "  \t\"a\",\n"
               "+ \t\"one\\ntwo\\xea\\nthree\\nfour\\n\",\n"
               "  }\n");
}

// Without options the report tree lets go of what no rendering reaches
// (the subtrees of equal records away from any change); an option that
// applies to nothing here keeps the whole tree, and the report is the same.
TEST(Report, TreesKeepOnlyWhatTheReportShows) {
  demo::Inner shared{1, 2};
  auto table = [&](int n) {
    demo::Table t;
    for (int i = 0; i < n; ++i) {
      demo::Row r{i, "row" + std::to_string(i), {i, i + 1, i + 2}, i % 7 == 0 ? &shared : nullptr};
      t.Rows.push_back(r);
      t.ByID[i] = r;
    }
    return t;
  };
  auto changed = [&](std::vector<int> at) {
    demo::Table t = table(60);
    for (int i : at) {
      t.Rows[static_cast<std::size_t>(i)].Tags.push_back(-1);
      t.ByID[i].Name += "!";
    }
    return t;
  };
  const auto unrelated = Transformer("Unused", [](const demo::Unused&) { return 0; });
  struct Case {
    std::string what;
    demo::Table x, y;
  };
  const Case cases[] = {
      {"one change in the middle", table(60), changed({30})},
      {"changes at both ends", table(60), changed({0, 59})},
      {"changes with runs of every length between", table(60), changed({3, 5, 9, 14, 20, 27, 35, 44, 54})},
      {"different lengths", table(60), table(45)},
      {"an equal sequence as context", table(60), [&] {
         demo::Table t = table(60);
         t.ByID[30].X = -1;
         return t;
       }()},
  };
  for (const Case& c : cases) {
    ScopedSpacingFlavour ordinary(true);
    const std::string full = Diff(c.x, c.y, unrelated);
    EXPECT_FALSE(full.empty()) << c.what;
    EXPECT_EQ(Diff(c.x, c.y), full) << c.what;
    EXPECT_EQ(Diff(c.y, c.x), Diff(c.y, c.x, unrelated)) << c.what;
  }
}

// wholeTree listens to a walk beside the built-in reporter and keeps every
// node of it; its report is the one of the whole tree.
class wholeTree final : public ReporterInterface {
 public:
  void PushStep(PathStep ps) override {
    if (curr_ == nullptr) {
      root_ = valueNode::pushRootStep(ps);
      curr_ = root_.get();
    } else {
      curr_ = curr_->PushStep(ps);
    }
  }
  void Report(Result r) override { curr_->Report(r); }
  void PopStep() override { curr_ = curr_->PopStep(); }
  std::string String() const {
    pointerReferences ptrs;
    textNodePtr out = formatNode(formatSettings{}, *root_, ptrs);
    resolveReferences(out);
    return out->String();
  }

 private:
  nodePtr root_;
  valueNode* curr_ = nullptr;
};

// label is prefix and i; appended, since GCC 12 misreads "p" + to_string(i)
// as an overlapping copy (-Wrestrict).
std::string label(const char* prefix, int i) {
  std::string s = prefix;
  s += std::to_string(i);
  return s;
}

// rowsOf makes the two sides of a difference from a pattern, one character
// per element: '=' an equal row, 'x' a row that differs in one field, 't'
// one that differs in its tags, '-' a row only x has, '+' one only y has.
std::pair<demo::Table, demo::Table> rowsOf(std::string_view pattern) {
  demo::Table x, y;
  int i = 0;
  for (char c : pattern) {
    demo::Row r{i, label("row", i), {i, i + 1}, nullptr};
    ++i;
    if (c != '+') x.Rows.push_back(r);
    if (c == 'x') r.X = -r.X - 1;
    if (c == 't') r.Tags.push_back(-1);
    if (c != '-') y.Rows.push_back(r);
  }
  for (const demo::Row& r : x.Rows) x.ByID[r.X] = r;
  for (const demo::Row& r : y.Rows) y.ByID[r.X < 0 ? -r.X - 1 : r.X] = r;
  return {x, y};
}

std::string times(std::string_view s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// While records arrive, the report tree keeps only the records a rendering
// reaches and counts the others: the middle of a long run of changes, every
// record past the limit of a list, and, without options, equal records away
// from any change. The report is the one of the whole tree, with options
// and without, in either search direction.
TEST(Report, RecordsOnlyCountedGiveTheReportOfTheWholeTree) {
  struct Case {
    std::string what;
    std::string pattern;
  };
  const Case cases[] = {
      {"a run of changes that fits the limit", "==" + times("x", 17) + "=="},
      {"a run one record longer", "==" + times("x", 18) + "=="},
      {"a long run of changes", times("=", 5) + times("x", 60) + times("=", 5)},
      {"long runs of removed and inserted rows", times("=", 3) + times("-", 40) + times("+", 40) + "="},
      {"changes of nested lists", times("t", 30) + times("=", 30) + times("t", 3)},
      {"runs that cross the limit, then more", times("x", 10) + "===" + times("x", 10) + times("=", 20) +
                                                   times("x", 30) + times("=", 9) + "x"},
      {"equal runs of every length between changes",
       "x=x==x===x====x=====x======x=======x" + times("=", 40) + "x"},
      {"one change among many equal rows", times("=", 100) + "x" + times("=", 100)},
      {"changes at both ends", "x" + times("=", 80) + "x"},
      {"changes one short of the limit, then more", times("x", 15) + times("=", 5) + "xx" + times("=", 5) + "x"},
      {"changes up to the limit, then more", times("x", 16) + times("=", 5) + "xx" + times("=", 5) + "x"},
      {"the limit reached, then long equal runs", times("x", 16) + times("=", 30) + "x" + times("=", 30)},
      {"a first equal run that stays whole", times("=", 11) + "x"},
      {"a first equal run one record longer", times("=", 12) + "x"},
      {"equal runs about the length that stays whole", "x" + times("=", 6) + "x" + times("=", 7) + "x" + times("=", 8)},
      {"removed and inserted rows among long equal runs",
       times("=", 20) + "-" + times("=", 20) + "+" + times("=", 20) + "-+" + times("=", 20)},
      {"changed tags among long equal runs", times("=", 20) + "t" + times("=", 20) + "t" + times("=", 20)},
  };
  const auto unrelated = Transformer("Unused", [](const demo::Unused&) { return 0; });
  for (const Case& c : cases) {
    auto [x, y] = rowsOf(c.pattern);
    for (bool forward : {true, false}) {
      ScopedSpacingFlavour ordinary(true);
      internal::diff::ScopedSearchDirection direction(forward);
      wholeTree whole;
      const std::string withReporter = Diff(x, y, Reporter(whole));
      const std::string want = whole.String();
      EXPECT_EQ(withReporter, want) << c.what << (forward ? ", forward first" : ", reverse first");
      EXPECT_EQ(Diff(x, y), want) << c.what << (forward ? ", forward first" : ", reverse first");
      EXPECT_EQ(Diff(x, y, unrelated), want) << c.what << (forward ? ", forward first" : ", reverse first");
    }
  }
}

// A long sequence of numbers is reported from its values, its sequence form
// taking the walk's long runs of equal elements as known: the report is the
// one made while a listener beside the built-in reporter keeps the walk
// from counting, in either search direction.
TEST(Report, SequenceFormsOfCountedElementsGiveTheWholeTreesReport) {
  std::vector<std::int64_t> ints(1'000);
  for (std::size_t i = 0; i < ints.size(); ++i) ints[i] = static_cast<std::int64_t>(i * 7 % 101);
  std::vector<double> reals(600);
  for (std::size_t i = 0; i < reals.size(); ++i) reals[i] = static_cast<double>(i % 13) / 4;
  reals[300] = std::numeric_limits<double>::quiet_NaN();
  reals[450] = -0.0;
  auto edited = [](auto v, auto edit) {
    edit(v);
    return v;
  };
  struct Case {
    std::string what;
    std::function<std::string(const Options&)> diff;
  };
  const Case cases[] = {
      {"one change in the middle",
       [&](const Options& o) { return Diff(ints, edited(ints, [](auto& v) { v[500] += 1; }), o); }},
      {"an insertion and a removal far apart", [&](const Options& o) {
         return Diff(ints, edited(ints, [](auto& v) {
                       v.insert(v.begin() + 200, 5);
                       v.erase(v.begin() + 700);
                     }), o);
       }},
      {"changes near both ends and a run of them", [&](const Options& o) {
         return Diff(ints, edited(ints, [](auto& v) {
                       v[3] = -1;
                       v[990] = -1;
                       for (std::size_t i = 400; i < 440; ++i) v[i] = -2;
                     }), o);
       }},
      {"shorter on one side", [&](const Options& o) {
         return Diff(ints, edited(ints, [](auto& v) { v.erase(v.begin() + 100, v.begin() + 180); }), o);
       }},
      {"NaN and negative zero among equal reals", [&](const Options& o) {
         return Diff(reals, edited(reals, [](auto& v) {
                       v[100] = 7;
                       v[450] = 0.0;
                     }), o);
       }},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      internal::diff::ScopedSearchDirection direction(forward);
      wholeTree whole;
      const std::string want = c.diff(Options{Reporter(whole)});
      EXPECT_EQ(c.diff(Options{}), want) << c.what << (forward ? ", forward first" : ", reverse first");
    }
  }
}

// Long runs of changes make reports of a few records whatever their length:
// elements against none, a transformer's long output, records that all
// differ, two unrelated texts.
TEST(Report, LongRunsOfChangesMakeShortReports) {
  const auto seq = Transformer("Seq", [](const demo::Inner& in) { return std::vector<int>(static_cast<std::size_t>(in.X), 7); });
  std::vector<demo::Person> px, py;
  for (int i = 0; i < 10'000; ++i) {
    px.push_back({label("p", i), i, false});
    py.push_back({label("p", i), -i - 1, true});
  }
  std::string tx(200'000, ' '), ty(200'000, ' ');
  for (std::size_t i = 0; i < tx.size(); ++i) {
    tx[i] = static_cast<char>('a' + i * 7 % 13);
    ty[i] = static_cast<char>('n' + i * 5 % 13);
  }
  struct Case {
    std::string what;
    std::function<std::string()> diff;
    std::string fold;
  };
  const Case cases[] = {
      {"elements against none", [] { return Diff(std::vector<int>{}, std::vector<int>(100'000, 3)); },
       "... // 99984 inserted elements"},
      {"a transformer's output", [&] { return Diff(demo::Inner{0, 0}, demo::Inner{100'000, 0}, seq); },
       "... // 99984 inserted elements"},
      {"records that all differ", [&] { return Diff(px, py); }, "... // 9984 modified elements"},
      {"unrelated texts", [&] { return Diff(tx, ty); }, "... // 198976 removed and 198976 inserted bytes"},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      internal::diff::ScopedSearchDirection direction(forward);
      const std::string r = c.diff();
      EXPECT_LT(r.size(), 16u << 10) << c.what;
      EXPECT_THAT(r, testing::HasSubstr(c.fold + "\n")) << c.what;
    }
  }
}

// A C string a user's type gives (what(), String(), Error(), an error
// category's name()) may be null: it reads as the empty text, and nothing
// but the report comes out of velk.
TEST(Report, NullCStringsOfUserTypesAreEmptyTexts) {
  struct nullWhat : std::exception {
    const char* what() const noexcept override { return nullptr; }
  };
  struct nullCategory : std::error_category {
    const char* name() const noexcept override { return nullptr; }
    std::string message(int) const override { return "m"; }
  };
  static const nullCategory category;
  struct Case {
    std::string what;
    std::function<std::string()> diff;
    std::string want;
  };
  const Case cases[] = {
      {"what()",
       [] {
         return fixtures::ReportOf(std::make_exception_ptr(nullWhat{}),
                                   std::make_exception_ptr(std::runtime_error("x")), true);
       },
       "  std.exception_ptr(\n- \te\"\",\n+ \te\"x\",\n  )\n"},
      {"String()",
       [] { return fixtures::ReportOf(std::vector<demo::NullText>{{0}, {1}}, std::vector<demo::NullText>{{1}}, true); },
       "  []demo.NullText{\n- \ts\"\",\n  \t{ID: 1},\n  }\n"},
      {"Error()",
       [] { return fixtures::ReportOf(std::vector<demo::NullError>{{0}}, std::vector<demo::NullError>{}, true); },
       "  []demo.NullError{\n- \te\"\",\n  }\n"},
      {"an error category's name()",
       [] { return fixtures::ReportOf(std::error_code(1, category), std::error_code(2, category), true); },
       "  std.error_code(\n- \t:1,\n+ \t:2,\n  )\n"},
  };
  for (const Case& c : cases) {
    std::string got;
    EXPECT_NO_THROW(got = c.diff()) << c.what;
    EXPECT_EQ(got, c.want) << c.what;
  }
}

}  // namespace
}  // namespace velk::internal::report
