/*
 * Pins down, byte for byte, how trees of lines, wraps and lists turn into report text, and how the
 * counts of omitted records are summed and worded. The helpers build records and fix the spacing
 * flavour for one call; most layout tests then compare the result with a literal string, in which
 * two margin columns hold the mark and tabs give the depth. The alignment test calls the list's
 * expansion directly, so its strings begin at the line break. The last tests build chains of
 * 100,000 rounds and more, to show that layout and release both cope with great depth.
 */
#include "velk/internal/report/text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/fixtures/reports.h"

namespace velk::internal::report {
namespace {


// The flavour object has to live until String() has returned, since the margin's blanks are chosen
// during layout: true gives ordinary spaces, false no-break ones. It ends with the call, so one
// test can ask for both flavours in turn.
std::string layout(const textNodePtr& n, bool ordinary) {
  ScopedSpacingFlavour flavour(ordinary);
  return n->String();
}

using fixtures::NoBreak;

// The fixed false is ElideComma, so a record built here is followed by a comma when its list is
// spread over lines. Records that drop the comma, such as an ellipsis, are written out with braces
// instead.
textRecord rec(diffMode d, std::string key, textNodePtr value, textComment c = {}) {
  return {d, std::move(key), std::move(value), false, std::move(c)};
}
// No mark, no key and no comment: a list of such records alone stays on one line, or is packed
// several to a line once it is too long.
textRecord rec(std::string value) { return rec(diffUnknown, "", makeLine(std::move(value))); }

// Gives an empty string when n is zero or negative.
std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// The five counts go by position in the order they are printed: ignored, identical, removed,
// inserted, modified. So stats("entry", 0, 3, 1, 0, 0) means 3 identical and 1 removed.
diffStats stats(std::string name, std::int64_t ignored, std::int64_t identical,
                std::int64_t removed, std::int64_t inserted, std::int64_t modified) {
  return {std::move(name), ignored, identical, removed, inserted, modified};
}

// The smallest report with both marks. Each marked record takes a line of its own: the mark, one
// blank, one tab for the depth, the value and a comma, which the last record gets too.
TEST(TextLayout, APIExamples) {
  auto list = makeList({{diffRemoved, "", makeLine("1"), false, {}},
                        {diffInserted, "", makeLine("2"), false, {}}});
  EXPECT_EQ(layout(makeWrap("int(", list, ")"), true), "  int(\n- \t1,\n+ \t2,\n  )\n");
}

// The report of the program's own run: the texts "Hello World" and "Hello Go".
TEST(TextLayout, ProgramReportBytes) {
  // Builds a new tree at each call, so the second layout shares no node with the first.
  auto report = [] {
    auto list = makeList({rec(diffRemoved, "", makeLine("\"Hello World\"")),
                          rec(diffInserted, "", makeLine("\"Hello Go\""))});
    // Nested wraps print as one run of text: "string" and "(" join before the list, and the outer
    // empty suffix adds nothing after ")".
    return makeWrap("string", makeWrap("(", list, ")"), "");
  };
  // Blanks and marks are spelled as hex escapes because an ordinary space and a no-break one look
  // alike in source.
  EXPECT_EQ(layout(report(), true),
            "\x20\x20string(\n"
            "\x2d\x20\t\"Hello World\",\n"
            "\x2b\x20\t\"Hello Go\",\n"
            "\x20\x20)\n");
  // Only the margin changes: each of its blanks becomes the two bytes C2 A0, while the tab and the
  // space inside "Hello World" stay as they were.
  EXPECT_EQ(layout(report(), false),
            "\xc2\xa0\xc2\xa0string(\n"
            "\x2d\xc2\xa0\t\"Hello World\",\n"
            "\x2b\xc2\xa0\t\"Hello Go\",\n"
            "\xc2\xa0\xc2\xa0)\n");
}

// One tree serves both flavours here, so the first layout must not leave anything behind in the
// nodes that would alter the second.
TEST(TextLayout, MarkedRecordsSpreadOverLinesInBothFlavours) {
  auto tree = makeWrap("T(", makeList({rec(diffRemoved, "", makeLine("x")),
                                       rec(diffInserted, "", makeLine("y"))}),
                       ")");
  EXPECT_EQ(layout(tree, true), "  T(\n- \tx,\n+ \ty,\n  )\n");
  // An unmarked line has two margin blanks and so four bytes of no-break space; a marked one has
  // its mark and a single blank, three bytes in all.
  EXPECT_EQ(layout(tree, false),
            "\xC2\xA0\xC2\xA0T(\n-\xC2\xA0\tx,\n+\xC2\xA0\ty,\n\xC2\xA0\xC2\xA0)\n");
}

// Covers how nesting decides between one line and several. A list without marks or comments folds
// into its parent's line, whereas one mark or comment anywhere below opens the lists on the way
// down to it.
TEST(TextLayout, Trees) {
  // Used by two records of the last row, so the same node is laid out twice within one tree.
  auto shared = makeWrap("[", makeList({rec("1"), rec("2")}), "]");
  struct Case {
    // Holds __LINE__ of the row, which SCOPED_TRACE adds to a failure message to tell which row of
    // the table failed.
    int line;
    textNodePtr tree;
    std::string want;  // ordinary-space flavour
  } cases[] = {
      {__LINE__, makeWrap("int(", makeLine("5"), ")"), "  int(5)\n"},
      {__LINE__,
       makeWrap("{", makeList({rec(diffUnknown, "a", makeLine("1")), rec(diffUnknown, "b", makeLine("2"))}),
                "}"),
       "  {a: 1, b: 2}\n"},
      {__LINE__, makeWrap("{", makeList(), "}"), "  {}\n"},
      {__LINE__, makeWrap("a", makeWrap("b", makeWrap("c", makeLine("d"), "e"), "f"), "g"),
       "  abcdefg\n"},
      // A comment keeps its list on several lines, marks or not.
      {__LINE__,
       makeWrap("{", makeList({rec(diffUnknown, "a", makeLine("1"), commentString{"note"})}), "}"),
       "  {\n  \ta: 1, // note\n  }\n"},
      // A multi-line child nests one tab deeper; its own mark reaches every
      // line below it and the line that closes it.
      {__LINE__,
       makeWrap("S{",
                makeList({rec(diffUnknown, "A", makeLine("1")),
                          rec(diffUnknown, "B",
                              makeWrap("[]int{",
                                       makeList({rec(diffRemoved, "", makeLine("2")),
                                                 rec(diffInserted, "", makeLine("3"))}),
                                       "}")),
                          rec(diffRemoved, "C",
                              makeWrap("{",
                                       makeList({rec(diffUnknown, "x", makeLine("1"),
                                                     commentString{"c"})}),
                                       "}")),
                          {diffUnknown, "", textEllipsis(), true, stats("field", 0, 2, 0, 0, 0)}}),
                "}"),
       "  S{\n"
       "  \tA: 1,\n"
       "  \tB: []int{\n"
       "- \t\t2,\n"
       "+ \t\t3,\n"
       "  \t},\n"
       "- \tC: {\n"
       "- \t\tx: 1, // c\n"
       "- \t},\n"
       "  \t... // 2 identical fields\n"
       "  }\n"},
      // One wrap referred to twice is compacted twice in place.
      {__LINE__, makeWrap("(", makeList({rec(diffRemoved, "", shared), rec(diffInserted, "", shared)}), ")"),
       "  (\n- \t[1, 2],\n+ \t[1, 2],\n  )\n"},
  };
  // Each row states only the ordinary text; NoBreak derives the expected text of the other flavour
  // from it, so both are checked against one layout.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(layout(c.tree, true), c.want);
    EXPECT_EQ(layout(c.tree, false), NoBreak(c.want));
  }
}

// The root's type decides the framing. A lone line comes back bare, without margin or line break,
// while a lone list gets braces, the two-column margin and a final line break, though no wrap
// supplied them.
TEST(TextLayout, StringOfLineAndList) {
  auto line = makeLine("abc");
  EXPECT_EQ(layout(line, true), "abc");
  EXPECT_EQ(layout(line, false), "abc");
  EXPECT_EQ(layout(makeList({rec(diffUnknown, "a", makeLine("1"))}), true), "  {a: 1}\n");
  EXPECT_EQ(layout(makeList({rec(diffRemoved, "", makeLine("1"))}), true), "  {\n- \t1,\n  }\n");
}

TEST(TextLayout, LayingOutTwiceGivesTheSameText) {
  // Kept in a variable of its own so that its records can be looked at after the layouts.
  auto inner = makeList({rec(diffUnknown, "k", makeLine("v")),
                         rec(diffUnknown, "m", makeWrap("{", makeList({rec("1"), rec("2")}), "}"))});
  // The two marked records open the outer list, yet their values still fold: a mark on a record
  // does not by itself spread the list inside its value.
  auto tree = makeWrap(
      "S{",
      makeList({rec(diffRemoved, "A", makeWrap("T{", inner, "}")),
                rec(diffInserted, "A", makeWrap("T{", makeList({rec(diffUnknown, "k", makeLine("w"))}), "}"))}),
      "}");
  const std::string first = layout(tree, true);
  EXPECT_EQ(first, "  S{\n- \tA: T{k: v, m: {1, 2}},\n+ \tA: T{k: w},\n  }\n");
  EXPECT_EQ(layout(tree, false), NoBreak(first));
  EXPECT_EQ(layout(tree, true), first);
  // Compaction copies lists, so the list given is left as it was.
  EXPECT_NE(dynamic_cast<const textWrap*>(inner->records[1].Value.get()), nullptr);
}

// Under a removed or inserted mode a one-line list may take 80 bytes; in the
// other modes it has no limit.
TEST(TextLayout, OneLineLimitDependsOnMode) {
  // Nine values of 6 bytes, each with ", " behind it, make 9 * 8 = 72 bytes. A tail of 8 digits
  // then gives a list of exactly 80 bytes and a tail of 9 gives 81, one on each side of the limit.
  auto innerList = [](int tailLen) {
    std::vector<textRecord> recs;
    for (int i = 0; i < 9; ++i) recs.push_back(rec("abcdef"));
    recs.push_back(rec(std::string("123456789").substr(0, tailLen)));
    return makeWrap("{", makeList(std::move(recs)), "}");
  };
  // Where the list breaks, this is its first line without the trailing blank, hence the size() - 1
  // below. The tail moves to the next line because 72 + 9 + 2 = 83 bytes exceed 80.
  const std::string nine = repeat("abcdef, ", 9);
  // The braces are not part of the 80: "{" and "}" come from the wrap around the list, and the
  // line printed is longer than the limit by them, the margin and the tab.
  const std::string oneLine80 = nine + "12345678";   // 80 bytes
  const std::string oneLine81 = nine + "123456789";  // 81 bytes
  struct Case {
    int line;
    diffMode mode;
    int tailLen;
    std::string want;
  } cases[] = {
      {__LINE__, diffRemoved, 8, "  T(\n- \t{" + oneLine80 + "},\n+ \tz,\n  )\n"},
      {__LINE__, diffRemoved, 9,
       "  T(\n- \t{\n- \t\t" + nine.substr(0, nine.size() - 1) + "\n- \t\t123456789,\n- \t},\n+ \tz,\n  )\n"},
      {__LINE__, diffInserted, 9,
       "  T(\n+ \t{\n+ \t\t" + nine.substr(0, nine.size() - 1) + "\n+ \t\t123456789,\n+ \t},\n+ \tz,\n  )\n"},
      {__LINE__, diffUnknown, 9, "  T(\n  \t{" + oneLine81 + "},\n+ \tz,\n  )\n"},
      {__LINE__, diffIdentical, 9, "  T(\n  \t{" + oneLine81 + "},\n+ \tz,\n  )\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The inserted "z" keeps the outer list on several lines in the rows whose first record has no
    // mark. Without it nothing would open that list and the row would not show the inner list on a
    // line of its own.
    auto tree = makeWrap("T(", makeList({rec(c.mode, "", innerList(c.tailLen)),
                                         rec(diffInserted, "", makeLine("z"))}),
                         ")");
    EXPECT_EQ(layout(tree, true), c.want);
  }
}

// A list too long for one line is not given one line per value when its values are plain: they
// fill lines of up to 80 bytes, counting the ", " behind each, and the trailing blank is dropped
// when the line is written.
TEST(TextLayout, PlainValuesArePackedIntoLinesOf80Bytes) {
  std::vector<textRecord> recs;
  for (int i = 0; i < 20; ++i) recs.push_back(rec("12345678"));
  // With its ", " this value takes 81 bytes, more than a whole line may hold. It gets a line to
  // itself rather than being cut, and "x" has to start another.
  const std::string long79(79, 'L');
  recs.push_back(rec(long79));
  recs.push_back(rec("x"));
  // The removed mark on the outer record is what brings in the length limit; an unmarked one would
  // leave the values on a single line.
  auto tree = makeWrap("T(", makeList({rec(diffRemoved, "", makeWrap("[]T{", makeList(recs), "}"))}), ")");

  const std::string full = repeat("12345678, ", 8);  // exactly 80 bytes with its trailing blank
  // Twenty values of 10 bytes fill two lines of eight and leave four, 40 bytes. The long value
  // does not fit behind them, so the third line ends there at 39 bytes.
  const std::string four = repeat("12345678, ", 4);
  EXPECT_EQ(layout(tree, true), "  T(\n- \t[]T{\n"
                                "- \t\t" + full.substr(0, 79) + "\n"
                                "- \t\t" + full.substr(0, 79) + "\n"
                                "- \t\t" + four.substr(0, 39) + "\n"
                                "- \t\t" + long79 + ",\n"
                                "- \t\tx,\n"
                                "- \t},\n  )\n");
}

// Expansion of one list at the top level, so each case shows only the
// alignment of its own records.
TEST(TextLayout, Alignment) {
  // Stands in the middle of a run of commented records below, to show that the records after it
  // are aligned afresh.
  auto ellipsis = textRecord{diffUnknown, "", textEllipsis(), true, stats("entry", 0, 3, 0, 0, 0)};
  struct Case {
    int line;
    std::vector<textRecord> recs;
    // Starts at the line break after an opening bracket and ends with the margin of the closing
    // line, since no wrap is printed. Fillers follow the widest member of a run: beside "bbb", the
    // key "a" gets two extra blanks after the usual one, and "abc," gets two extra beside
    // "abcde,".
    std::string want;
  } cases[] = {
      {__LINE__, {rec(diffUnknown, "a", makeLine("1")), rec(diffUnknown, "bbb", makeLine("2"))},
       "\n  \ta:   1,\n  \tbbb: 2,\n  "},
      // Keys count code points: é is one, not two bytes.
      {__LINE__, {rec(diffUnknown, "\xC3\xA9", makeLine("1")), rec(diffUnknown, "bbb", makeLine("2"))},
       "\n  \t\xC3\xA9:   1,\n  \tbbb: 2,\n  "},
      // An unkeyed record and a value that is not one line end the run.
      {__LINE__,
       {rec(diffUnknown, "a", makeLine("1")), rec("9"), rec(diffUnknown, "bbb", makeLine("2")),
        rec(diffUnknown, "k", makeWrap("<", makeLine("v"), ">")), rec(diffUnknown, "cc", makeLine("3"))},
       "\n  \ta: 1,\n  \t9,\n  \tbbb: 2,\n  \tk: <v>,\n  \tcc: 3,\n  "},
      // Marks do not take part.
      {__LINE__, {rec(diffRemoved, "a", makeLine("1")), rec(diffInserted, "bbb", makeLine("2"))},
       "\n- \ta:   1,\n+ \tbbb: 2,\n  "},
      // Comments line up behind the comma, counted in code points.
      {__LINE__,
       {rec(diffUnknown, "", makeLine("abc"), commentString{"c1"}),
        rec(diffUnknown, "", makeLine("abcde"), commentString{"c2"})},
       "\n  \tabc,   // c1\n  \tabcde, // c2\n  "},
      {__LINE__,
       {rec(diffUnknown, "", makeLine("\xC3\xA9"), commentString{"c1"}),
        rec(diffUnknown, "", makeLine("abc"), commentString{"c2"})},
       "\n  \t\xC3\xA9,   // c1\n  \tabc, // c2\n  "},
      // A record without a comment and an ellipsis end the run.
      {__LINE__,
       {rec(diffUnknown, "", makeLine("abc"), commentString{"c1"}), rec("ab"),
        rec(diffUnknown, "", makeLine("abcde"), commentString{"c2"}), ellipsis,
        rec(diffUnknown, "", makeLine("a"), commentString{"c3"})},
       "\n  \tabc, // c1\n  \tab,\n  \tabcde, // c2\n  \t... // 3 identical entries\n  \ta, // c3\n  "},
      // Keys and comments together: both fillers.
      {__LINE__,
       {rec(diffUnknown, "a", makeLine("1"), commentString{"c1"}),
        rec(diffUnknown, "bb", makeLine("222"), commentString{"c2"})},
       "\n  \ta:  1,   // c1\n  \tbb: 222, // c2\n  "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // layout() is not used here, so the flavour has to be fixed by hand around the call.
    ScopedSpacingFlavour flavour(true);
    std::string b;
    // Depth 0 puts the records one tab in and the closing margin at none; diffUnknown leaves that
    // margin blank.
    textList(c.recs).formatExpandedTo(b, diffUnknown, 0);
    EXPECT_EQ(b, c.want);
  }
}

// Len is the size of the one-line text. A wrap adds its prefix and suffix, so "T(1)" is 2 + 1 + 1
// = 4, but a list adds no braces, so an empty one is 0.
TEST(TextLayout, Len) {
  EXPECT_EQ(makeLine("abc")->Len(), 3);
  EXPECT_EQ(makeWrap("T(", makeLine("1"), ")")->Len(), 4);
  EXPECT_EQ(makeList()->Len(), 0);
  // Marks and comments do not count; keys count ": ", neighbours ", ".
  EXPECT_EQ(makeList({rec(diffRemoved, "a", makeLine("1"), commentString{"c"}),
                      rec(diffUnknown, "bb", makeLine("22")), rec("3")})
                ->Len(),
            std::string("a: 1, bb: 22, 3").size());
}

// Equality goes by structure, not by printed text: a line "{}" differs from a wrap of an empty
// list. Mark, key, value and comment of a record take part; ElideComma and the extra value a wrap
// may carry do not.
TEST(TextLayout, Equal) {
  // Puts the record under test second, behind an equal one, so a comparison that stopped after the
  // first record would give the wrong answer.
  auto list = [](textRecord r) { return makeList({rec("0"), std::move(r)}); };
  auto elided = rec("1");
  // Differs from rec("1") in this flag alone, and the row that uses it expects the two to be
  // equal.
  elided.ElideComma = true;
  struct Case {
    int line;
    textNodePtr a, b;
    bool want;
  } cases[] = {
      {__LINE__, makeLine("a"), makeLine("a"), true},
      {__LINE__, makeLine("a"), makeLine("b"), false},
      {__LINE__, makeLine("{}"), makeWrap("{", makeList(), "}"), false},
      {__LINE__, makeWrap("{", makeList(), "}"), makeList(), false},
      {__LINE__, makeWrap("(", makeLine("1"), ")", 7), makeWrap("(", makeLine("1"), ")", std::string("m")), true},
      {__LINE__, makeWrap("(", makeLine("1"), ")"), makeWrap("[", makeLine("1"), ")"), false},
      {__LINE__, makeWrap("(", makeLine("1"), ")"), makeWrap("(", makeLine("1"), "]"), false},
      {__LINE__, makeWrap("(", makeLine("1"), ")"), makeWrap("(", makeLine("2"), ")"), false},
      {__LINE__, list(rec("1")), list(elided), true},
      {__LINE__, list(rec("1")), list(rec(diffRemoved, "", makeLine("1"))), false},
      {__LINE__, list(rec("1")), list(rec(diffUnknown, "k", makeLine("1"))), false},
      {__LINE__, list(rec("1")), list(rec("2")), false},
      {__LINE__, list(rec("1")), makeList({rec("0")}), false},
      {__LINE__, list(rec(diffUnknown, "", makeLine("1"), commentString{"c"})),
       list(rec(diffUnknown, "", makeLine("1"), commentString{"c"})), true},
      {__LINE__, list(rec(diffUnknown, "", makeLine("1"), commentString{"c"})), list(rec("1")), false},
      {__LINE__, list(rec(diffUnknown, "", makeLine("1"), commentString{"1 removed field"})),
       list(rec(diffUnknown, "", makeLine("1"), stats("field", 0, 0, 1, 0, 0))), false},
      {__LINE__, list(rec(diffUnknown, "", makeLine("1"), stats("field", 0, 0, 1, 0, 0))),
       list(rec(diffUnknown, "", makeLine("1"), stats("field", 0, 0, 2, 0, 0))), false},
  };
  // Asks both ways round, since the two sides may be nodes of different types, each with its own
  // Equal.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.a->Equal(*c.b), c.want);
    EXPECT_EQ(c.b->Equal(*c.a), c.want);
  }
}

// An omission is merged into the last record when that is already an ellipsis, so two of them
// never stand side by side in these lists; otherwise a new record is added.
TEST(TextLayout, AppendEllipsis) {
  // Requires exactly one record, which shows that the calls before it merged, and returns it so
  // that its fields can be checked.
  auto only = [](const textList& l) -> const textRecord& {
    EXPECT_EQ(l.records.size(), 1u);
    return l.records.back();
  };

  {  // Neighbouring omissions merge and sum their counts.
    auto l = makeList();
    l->AppendEllipsis(stats("entry", 0, 2, 0, 0, 0));
    l->AppendEllipsis(stats("entry", 0, 1, 1, 0, 0));
    const textRecord& r = only(*l);
    // Compares the pointers: the record refers to the shared ellipsis node, not to an equal copy.
    EXPECT_EQ(r.Value, textEllipsis());
    EXPECT_TRUE(r.ElideComma);
    EXPECT_EQ(r.Diff, diffUnknown);
    // The counts are added kind by kind: 2 + 1 identical and 0 + 1 removed.
    EXPECT_EQ(r.Comment, textComment(stats("entry", 0, 3, 1, 0, 0)));
    // The counts are a comment and so open the list, though no record is marked; ElideComma leaves
    // "..." without a comma.
    EXPECT_EQ(layout(makeWrap("{", l, "}"), true), "  {\n  \t... // 3 identical and 1 removed entries\n  }\n");
  }
  {  // Zero counts after an ellipsis change nothing.
    auto l = makeList();
    l->AppendEllipsis(stats("entry", 0, 2, 0, 0, 0));
    l->AppendEllipsis(stats("entry", 0, 0, 0, 0, 0));
    EXPECT_EQ(only(*l).Comment, textComment(stats("entry", 0, 2, 0, 0, 0)));
  }
  {  // Zero counts elsewhere append a bare ellipsis; a later one merges into it.
    auto l = makeList({rec("1")});
    l->AppendEllipsis({});
    // Stops the test here on failure, because the next lines index records[1].
    ASSERT_EQ(l->records.size(), 2u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(l->records[1].Comment));
    // With neither counts nor marks, nothing opens the list and the ellipsis stays on the line.
    EXPECT_EQ(layout(makeWrap("[", l, "]"), true), "  [1, ...]\n");
    l->AppendEllipsis({});
    EXPECT_EQ(l->records.size(), 2u);
    // The bare ellipsis has no name yet, so it takes over the name "element" along with the
    // counts.
    l->AppendEllipsis(stats("element", 0, 0, 0, 0, 4));
    EXPECT_EQ(l->records[1].Comment, textComment(stats("element", 0, 0, 0, 0, 4)));
  }
  {  // Any "..." line counts as an ellipsis, not only the shared one.
    auto l = makeList({{diffUnknown, "", makeLine("..."), true, stats("field", 1, 0, 0, 0, 0)}});
    l->AppendEllipsis(stats("field", 1, 0, 0, 0, 0));
    EXPECT_EQ(only(*l).Comment, textComment(stats("field", 2, 0, 0, 0, 0)));
  }
  {  // Counts of one list share one name.
    auto l = makeList();
    l->AppendEllipsis(stats("entry", 0, 2, 0, 0, 0));
    // Caught by hand rather than with EXPECT_THROW because the message is checked too.
    try {
      l->AppendEllipsis(stats("field", 0, 2, 0, 0, 0));
      ADD_FAILURE() << "no failure";
    } catch (const Failure& f) {
      EXPECT_STREQ(f.what(), "assertion failure");
    }
  }
}

// Kinds with a zero count are left out; two are joined by "and", three or more by commas with ",
// and" before the last. The sum picks singular or plural: 1 identical and 1 removed make 2, hence
// "entries", with its irregular plural. Without any count the text is empty, whatever the name.
TEST(DiffStats, String) {
  struct Case {
    int line;
    diffStats ds;
    std::string want;
  } cases[] = {
      {__LINE__, stats("element", 0, 3, 0, 0, 0), "3 identical elements"},
      {__LINE__, stats("element", 0, 5, 0, 0, 0), "5 identical elements"},
      {__LINE__, stats("field", 1, 0, 0, 0, 0), "1 ignored field"},
      {__LINE__, stats("entry", 0, 1, 1, 0, 0), "1 identical and 1 removed entries"},
      {__LINE__, stats("entry", 0, 0, 1, 0, 0), "1 removed entry"},
      {__LINE__, stats("entry", 0, 0, 1, 1, 0), "1 removed and 1 inserted entries"},
      {__LINE__, stats("element", 0, 2, 1, 1, 0), "2 identical, 1 removed, and 1 inserted elements"},
      {__LINE__, stats("field", 0, 0, 1, 0, 2), "1 removed and 2 modified fields"},
      {__LINE__, stats("field", 1, 2, 3, 4, 5),
       "1 ignored, 2 identical, 3 removed, 4 inserted, and 5 modified fields"},
      {__LINE__, stats("", 0, 2, 0, 0, 0), "2 identical s"},
      {__LINE__, stats("field", 0, 0, 0, 0, 0), ""},
      {__LINE__, stats("", 0, 0, 0, 0, 0), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(c.ds.String(), c.want);
  }
}

TEST(DiffStats, Counts) {
  EXPECT_TRUE(stats("field", 0, 0, 0, 0, 0).IsZero());
  EXPECT_FALSE(stats("field", 1, 0, 0, 0, 0).IsZero());
  // Ignored and identical records are no differences: 3 + 4 + 5 = 12.
  EXPECT_EQ(stats("field", 1, 2, 3, 4, 5).NumDiff(), 12);
  EXPECT_EQ(stats("field", 1, 2, 3, 4, 5).Append(stats("field", 10, 20, 30, 40, 50)),
            stats("field", 11, 22, 33, 44, 55));
  // Counts of different names have no common sum, so Append fails instead of keeping either name.
  EXPECT_THROW(stats("field", 1, 0, 0, 0, 0).Append(stats("entry", 1, 0, 0, 0, 0)), Failure);
}

// Deep trees are laid out partly on helper threads (stack::Deep), which
// must keep the flavour the test fixed.
TEST(SpacingFlavour, DeepTreesKeepTheFlavourInForce) {
  // The removed record opens the list at the bottom, so the report has margins and marks to check
  // below all the wraps.
  textNodePtr chain = makeList({rec("1"), rec(diffRemoved, "Next", makeLine("2"))});
  for (int i = 0; i < 200'000; ++i) chain = makeWrap("&", std::move(chain), "");
  const std::string ordinary = layout(chain, true);
  // A part laid out in the other flavour would leave its no-break bytes somewhere in the text.
  EXPECT_EQ(ordinary.find("\xC2\xA0"), std::string::npos);
  // One tab only, despite 200,000 wraps: depth in the text grows with opened lists, not with
  // wraps.
  EXPECT_THAT(ordinary, testing::HasSubstr("\n- \tNext: 2,\n"));
  EXPECT_EQ(layout(chain, false), NoBreak(ordinary));
}

// Dropping a very deep tree must not recurse once per level.
TEST(TextLayout, DeepTreesAreDroppedWithoutRecursion) {
  textNodePtr chain = makeLine("x");
  for (int i = 0; i < 200'000; ++i) chain = makeWrap("&", std::move(chain), "");
  // Each wrap took over the one before it by move, so this drops the last reference and releases
  // the whole chain at once. The test passes by coming back from here without running out of
  // stack.
  chain.reset();

  // The same through records: each round adds a wrap and a list, so the release has to pass
  // through both kinds of node, 200,000 levels in all.
  textNodePtr nested = makeLine("x");
  for (int i = 0; i < 100'000; ++i) {
    nested = makeWrap("{", makeList({rec("1"), rec(diffRemoved, "Next", std::move(nested))}), "}");
  }
  nested.reset();
}

}  // namespace
}  // namespace velk::internal::report
