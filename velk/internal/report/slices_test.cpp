#include "velk/internal/report/slices.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "velk/internal/diff/diff.h"
#include "velk/internal/fixtures/reports.h"
#include "velk/internal/fixtures/types.h"
#include "velk/reflect/type_of.h"
#include "velk/internal/report/slice_elements.h"
#include "velk/internal/report/text.h"
#include "velk/velk.h"

namespace demo {

struct Doc {
  std::string Title;
  std::string Body;
};
BOOST_DESCRIBE_STRUCT(Doc, (), (Title, Body))

struct Series {
  std::vector<std::int64_t> Values;
};
BOOST_DESCRIBE_STRUCT(Series, (), (Values))

struct Pair {
  std::vector<int> A;
  int B = 0;
  std::vector<std::vector<bool>> C;
  std::array<double, 70> D{};
};
BOOST_DESCRIBE_STRUCT(Pair, (), (A, B, C, D))

}  // namespace demo

namespace velk::internal::report {
namespace {

// report is Diff in the ordinary-space flavour with the search starting
// from the given end.
using fixtures::ExpectInBothDirections;
using fixtures::ReportOf;

// Eleven short printable lines, 68 bytes with the final line feed.
const std::string kLines = "alpha\nbravo\ncharlie\ndelta\necho\nfoxtrot\ngolf\nhotel\nindia\njuliet\nkilo\n";

std::string replaced(std::string s, const std::string& from, const std::string& to) {
  s.replace(s.find(from), from.size(), to);
  return s;
}

std::string repeat(char c, std::size_t n) { return std::string(n, c); }
std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// The least byte distance that makes lines win, against a scan of every
// distance with the density a script of that distance has.
TEST(Lines, ByteEditsForLinesIsTheLeastDistanceThatWins) {
  auto linesWin = [](double lineDensity, std::int64_t bytes, std::int64_t dist) {
    diff::EditScript es;
    const std::int64_t same = (bytes - dist) / 2;
    for (std::int64_t i = 0; i < same; ++i) es.push_back(diff::EditType::Identity);
    for (std::int64_t i = 0; i < dist; ++i) es.push_back(diff::EditType::UniqueX);
    return lineDensity < 4 * (static_cast<double>(es.Dist()) / static_cast<double>(es.size()));
  };
  for (std::int64_t bytes : {1, 2, 7, 40, 101}) {
    for (double lineDensity : {0.0, 0.01, 0.1, 0.25, 1.0 / 3, 0.5, 0.9, 1.0, 2.0, 4.0}) {
      SCOPED_TRACE(testing::Message() << bytes << " bytes, line density " << lineDensity);
      std::int64_t least = -1;
      for (std::int64_t dist = bytes % 2; dist <= bytes && least < 0; dist += 2) {
        if (linesWin(lineDensity, bytes, dist)) least = dist;
      }
      const std::int64_t got = report::byteEditsForLines(lineDensity, bytes);
      if (least < 0) {
        EXPECT_TRUE(got < 0 || got > bytes);
      } else {
        // Any distance of the right parity from got on wins, none below.
        EXPECT_LE(got, least);
        EXPECT_GT(got, least - 2);
      }
    }
  }
}

TEST(TextChunks, OneChangedByteAmongLongRuns) {
  const std::string a = repeat('a', 200), b = repeat('b', 200);
  const std::string a64 = quoted(repeat('a', 64)), b64 = quoted(repeat('b', 64));
  ExpectInBothDirections(a + "x" + b, a + "y" + b,
               "  strings.Join({\n"
               "  \t... // 72 identical bytes\n"
               "  \t" + a64 + ",\n"
               "  \t" + a64 + ",\n"
               "- \t\"x\",\n"
               "+ \t\"y\",\n"
               "  \t" + b64 + ",\n"
               "  \t" + b64 + ",\n"
               "  \t... // 72 identical bytes\n"
               "  }, \"\")\n");
}

// Two changes close together are one group that keeps the equal byte
// between them; the change after it is still shown.
TEST(TextChunks, ChangeAfterAnAbsorbedRun) {
  const std::string p = repeat('p', 100), q = repeat('q', 40), r = repeat('r', 100);
  ExpectInBothDirections(p + "Xc" + q + "U" + r, p + "cZ" + q + "V" + r,
               "  strings.Join({\n"
               "  \t" + quoted(repeat('p', 64)) + ",\n"
               "  \t" + quoted(repeat('p', 36)) + ",\n"
               "- \t\"Xc\",\n"
               "+ \t\"cZ\",\n"
               "  \t" + quoted(q) + ",\n"
               "- \t\"U\",\n"
               "+ \t\"V\",\n"
               "  \t" + quoted(repeat('r', 64)) + ",\n"
               "  \t" + quoted(repeat('r', 36)) + ",\n"
               "  }, \"\")\n");
}

// A chunk may end inside a character; the stray bytes are escaped.
TEST(TextChunks, CharacterSplitAtAChunkBoundary) {
  const std::string x = repeat('a', 63) + "\u00e9" + repeat('a', 40);
  ExpectInBothDirections(x, x + "b",
               "  strings.Join({\n"
               "  \t\"" + repeat('a', 63) + "\\xc3\",\n"
               "  \t\"\\xa9" + repeat('a', 40) + "\",\n"
               "+ \t\"b\",\n"
               "  }, \"\")\n");
}

TEST(Lines, ChangedLinesInATripleQuotedBlock) {
  const std::string block =
      "  \t\"\"\"\n"
      "  \talpha\n"
      "  \tbravo\n"
      "- \tcharlie\n"
      "+ \tCHARLIE\n"
      "  \tdelta\n"
      "  \techo\n"
      "  \t... // 7 identical lines\n"
      "  \t\"\"\"\n";
  const std::string y = replaced(kLines, "charlie", "CHARLIE");
  ExpectInBothDirections(kLines, y, "  (\n" + block + "  )\n");

  // A byte sequence in a block names its type.
  const std::vector<std::uint8_t> bx(kLines.begin(), kLines.end()), by(y.begin(), y.end());
  ExpectInBothDirections(bx, by, "  []uint8(\n" + block + "  )\n");

  // Lines ended by a carriage return read as plain lines.
  std::string crlf;
  for (char c : kLines) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ExpectInBothDirections(crlf, replaced(crlf, "charlie", "CHARLIE"), "  (\n" + block + "  )\n");

  // So does a text in a struct field.
  const demo::Doc dx{"t", kLines}, dy{"u", y};
  std::string nested;
  for (std::size_t at = 0; at < block.size();) {
    const std::size_t nl = block.find('\n', at);
    nested += block.substr(at, 3) + "\t" + block.substr(at + 3, nl + 1 - at - 3);
    at = nl + 1;
  }
  ExpectInBothDirections(dx, dy,
               "  demo.Doc{\n"
               "- \tTitle: \"t\",\n"
               "+ \tTitle: \"u\",\n"
               "  \tBody: (\n" + nested +
               "  \t),\n"
               "  }\n");
}

// A line the block could not show unambiguously keeps the whole text in
// quoted lines joined by line feeds.
TEST(Lines, QuotedLinesWhereABlockWouldMislead) {
  struct Case {
    std::string what, line, shown;
  };
  const Case cases[] = {
      {"removed and inserted lines differ only in white space", "c h a r l i e", "\"c h a r l i e\""},
      {"a line begins with three double quotes", "\"\"\"charlie", "`\"\"\"charlie`"},
      {"a line begins with an ellipsis", "...charlie", "\"...charlie\""},
      {"a carriage return inside a line", "c\rh\ra\rr\rl\ri\re", "\"c\\rh\\ra\\rr\\rl\\ri\\re\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectInBothDirections(kLines, replaced(kLines, "charlie", c.line),
                 "  strings.Join({\n"
                 "  \t\"alpha\",\n"
                 "  \t\"bravo\",\n"
                 "- \t\"charlie\",\n"
                 "+ \t" + c.shown + ",\n"
                 "  \t\"delta\",\n"
                 "  \t\"echo\",\n"
                 "  \t... // 7 identical lines\n"
                 "  }, \"\\n\")\n");
  }
  // Tabs are fine in a block.
  ExpectInBothDirections(kLines, replaced(kLines, "charlie", "c\tH\tA\tR\tL\tI\tE"),
               "  (\n"
               "  \t\"\"\"\n"
               "  \talpha\n"
               "  \tbravo\n"
               "- \tcharlie\n"
               "+ \tc\tH\tA\tR\tL\tI\tE\n"
               "  \tdelta\n"
               "  \techo\n"
               "  \t... // 7 identical lines\n"
               "  \t\"\"\"\n"
               "  )\n");
}

// Lines are shown only while they change much less than bytes do: one
// inserted byte is cheaper as text chunks.
TEST(Lines, SmallChangesWithinALineStayChunks) {
  ExpectInBothDirections(kLines, replaced(kLines, "charlie", "char\tlie"),
               "  strings.Join({\n"
               "  \t\"alpha\\nbravo\\nchar\",\n"
               "+ \t`\t`,\n"
               "  \t\"lie\\ndelta\\necho\\nfoxtrot\\ngolf\\nhotel\\nindia\\njuliet\\nkilo\\n\",\n"
               "  }, \"\")\n");
}

TEST(HexDump, BytesThatAreNoText) {
  std::string p, s;
  for (int i = 0; i < 64; ++i) {
    p += static_cast<char>(1 + i % 8);
    s += static_cast<char>(0x10 + i % 8);
  }
  const std::string low = "0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08";
  const std::string high = "0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17";
  const std::string dots = ", //  |................|\n";
  const std::string want =
      "  \t... // 32 identical bytes\n"
      "  \t" + low + dots +
      "  \t" + low + dots +
      "- \t0x61, 0x62, 0x00, 0x01," + repeat(' ', 73) + "// -|ab..|\n"
      "  \t" + high + dots +
      "  \t" + high + dots +
      "  \t... // 32 identical bytes\n";
  // A text of such bytes always names its type.
  ExpectInBothDirections(p + std::string("ab\0\1", 4) + s, p + s, "  string{\n" + want + "  }\n");
  const std::string x = p + std::string("ab\0\1", 4) + s, y = p + s;
  ExpectInBothDirections(std::vector<std::uint8_t>(x.begin(), x.end()), std::vector<std::uint8_t>(y.begin(), y.end()),
               "  []uint8{\n" + want + "  }\n");
}

TEST(HexDump, PrintableColumn) {
  EXPECT_EQ(formatASCII(std::string("ab\0\1 ~\x7f\x80\xff", 9)), "ab.. ~...");
  EXPECT_EQ(formatASCII(""), "");
}

TEST(ElementLists, ChunkSizeByElement) {
  std::vector<std::int16_t> ix(70);
  for (int i = 0; i < 70; ++i) ix[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
  std::vector<std::int16_t> iy = ix;
  iy[35] = 1000;
  ExpectInBothDirections(ix, iy,
               "  []int16{\n"
               "  \t0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,\n"
               "  \t12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,\n"
               "  \t24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34,\n"
               "- \t35,\n"
               "+ \t1000,\n"
               "  \t36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,\n"
               "  \t48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59,\n"
               "  \t60, 61, 62, 63, 64, 65, 66, 67, 68, 69,\n"
               "  }\n");

  // 8-bit numbers (other than a byte sequence) in 0x hex, 16 per record.
  std::array<std::uint8_t, 70> ax{}, ay{};
  for (std::size_t i = 0; i < 70; ++i) ax[i] = ay[i] = static_cast<std::uint8_t>(i);
  ay[40] = 0xff;
  ExpectInBothDirections(ax, ay,
               "  [70]uint8{\n"
               "  \t0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,\n"
               "  \t0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,\n"
               "  \t0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27,\n"
               "- \t0x28,\n"
               "+ \t0xff,\n"
               "  \t0x29, 0x2a, 0x2b, 0x2c, 0x2d, 0x2e, 0x2f, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38,\n"
               "  \t0x39, 0x3a, 0x3b, 0x3c, 0x3d, 0x3e, 0x3f, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45,\n"
               "  }\n");

  // Booleans, 16 per record; the long equal tail is folded.
  std::vector<bool> bx(70);
  for (std::size_t i = 0; i < 70; ++i) bx[i] = i % 3 == 0;
  std::vector<bool> by = bx;
  by[20] = true;
  const std::string row = "true, false, false, true, false, false, true, false, false, true, false, false, true, false, false, true";
  ExpectInBothDirections(bx, by,
               "  []bool{\n"
               "  \t" + row + ",\n"
               "  \tfalse, false, true, false,\n"
               "- \tfalse,\n"
               "+ \ttrue,\n"
               "  \t" + row + ",\n"
               "  \tfalse, false, true, false, false, true, false, false, true, false, false, true, false, false, true, false,\n"
               "  \t... // 17 identical bools\n"
               "  }\n");
}

// Elements side by side are read in place; they compare as the value
// layer compares them (through a deque, read element by element): NaN
// unequal to itself, -0 equal to +0, integers and booleans by value.
TEST(ElementLists, ElementsReadInPlaceCompareAsValues) {
  auto agree = [](const auto& values) {
    using T = typename std::decay_t<decltype(values)>::value_type;
    const std::deque<T> d(values.begin(), values.end());
    const sliceElements inPlace(reflect::ValueOf(values)), walked(reflect::ValueOf(d));
    for (std::int64_t i = 0; i < inPlace.size(); ++i) {
      for (std::int64_t j = 0; j < inPlace.size(); ++j) {
        EXPECT_EQ(inPlace.equal(i, inPlace, j), walked.equal(i, walked, j)) << i << " " << j;
      }
    }
  };
  const double nan = std::nan("");
  agree(std::vector<std::int8_t>{-1, 1, -128, 127, -1});
  agree(std::vector<std::uint16_t>{0, 65535, 1, 65535});
  agree(std::vector<std::int32_t>{-5, 5, 0, -5});
  agree(std::vector<std::uint64_t>{~0ull, 0, 1ull << 63, ~0ull});
  agree(std::array<bool, 4>{true, false, true, false});
  agree(std::vector<double>{0.0, -0.0, nan, 1.5, nan});
  agree(std::vector<float>{-0.0f, 0.0f, 2.5f, std::nanf("")});
}

// A sequence whose elements mostly differ gets an element list at any
// length; 32-bit floats keep their own shortest digits.
TEST(ElementLists, MostlyDifferentShortSequences) {
  const std::vector<float> fx{0.1f, 0.2f, 0.3f}, fy{1.5f, 2.5f, 0.7f};
  const std::string want =
      "  []float32{\n"
      "- \t0.1, 0.2, 0.3,\n"
      "+ \t1.5, 2.5, 0.7,\n"
      "  }\n";
  ExpectInBothDirections(fx, fy, want);
  // Held in interfaces of one dynamic type, the type is named.
  ExpectInBothDirections(reflect::Any(reflect::ValueOf(fx)), reflect::Any(reflect::ValueOf(fy)), want);

  const std::vector<std::complex<float>> cx{{0.1f, 1}, {2, -0.5f}}, cy{{0.1f, 2}, {2, -0.25f}};
  ExpectInBothDirections(cx, cy,
               "  []complex64{\n"
               "- \t(0.1+1i), (2-0.5i),\n"
               "+ \t(0.1+2i), (2-0.25i),\n"
               "  }\n");
  const std::vector<double> nx{std::nan(""), 1}, ny{std::nan(""), 2};
  ExpectInBothDirections(nx, ny,
               "  []float64{\n"
               "- \tNaN, 1,\n"
               "+ \tNaN, 2,\n"
               "  }\n");
}

// Which nodes get the specialised difference: texts and simple sequences
// of at least 64 elements on both sides, or mostly different sequences.
TEST(CanFormatSliceDiff, WhoQualifies) {
  auto form = [](const std::string& r) { return r.substr(0, r.find('\n')); };
  EXPECT_EQ(form(ReportOf(std::string("Hello World"), std::string("Hello Go"), true)), "  string(");
  EXPECT_EQ(form(ReportOf(repeat('a', 63), repeat('b', 100), true)), "  string(");
  EXPECT_EQ(form(ReportOf(repeat('a', 64), repeat('b', 64), true)), "  strings.Join({");
  EXPECT_EQ(form(ReportOf(std::vector<int>{1, 2, 3}, std::vector<int>{1, 2, 4}, true)), "  []int{");
  EXPECT_EQ(ReportOf(std::vector<int>{1, 2, 3}, std::vector<int>{1, 2, 4}, true),
            "  []int{\n  \t1,\n  \t2,\n- \t3,\n+ \t4,\n  }\n");
  EXPECT_EQ(ReportOf(std::vector<int>{1, 2, 3}, std::vector<int>{4, 5, 6}, true),
            "  []int{\n- \t1, 2, 3,\n+ \t4, 5, 6,\n  }\n");
  // An empty side never qualifies.
  EXPECT_EQ(ReportOf(std::vector<int>{}, std::vector<int>{4, 5, 6}, true),
            "  []int{\n+ \t4,\n+ \t5,\n+ \t6,\n  }\n");
}

// At the root 32 records of changes are shown, in a field 16; one final
// "..." counts the rest.
TEST(ElementLists, ChangesPastTheLimitAreCounted) {
  std::vector<std::int64_t> x(1000);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<std::int64_t>(i);
  std::vector<std::int64_t> y = x;
  for (std::size_t i = 10; i < y.size(); i += 20) y[i] = -1;  // 50 changes, 19 equal between

  auto lines = [](const std::string& r) {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < r.size();) {
      const std::size_t nl = r.find('\n', at);
      out.push_back(r.substr(at, nl - at));
      at = nl + 1;
    }
    return out;
  };
  auto count = [](const std::vector<std::string>& ls, char mark) {
    return std::count_if(ls.begin(), ls.end(), [&](const std::string& l) { return l[0] == mark; });
  };

  const auto root = lines(ReportOf(x, y, true));
  EXPECT_EQ(count(root, '-'), 16);
  EXPECT_EQ(count(root, '+'), 16);
  EXPECT_EQ(root[root.size() - 2], "  \t... // 655 identical, 34 removed, and 34 inserted int64s");

  const auto field = lines(ReportOf(demo::Series{x}, demo::Series{y}, true));
  EXPECT_EQ(count(field, '-'), 8);
  EXPECT_EQ(field[0], "  demo.Series{");
  EXPECT_EQ(field[1], "  \tValues: []int64{");
  EXPECT_EQ(field[field.size() - 3], "  \t\t... // 807 identical, 42 removed, and 42 inserted int64s");
}

// A run of changes of up to 256 records is shown whole, however far past
// the limit (32 at the root); a longer one shows its first 16 records, one
// "..." that counts the elements of the others (those of x as removed,
// those of y as inserted), and its last 16 records: in every form.
TEST(FormatSliceDiff, LongRunsOfChangesShowTheirEnds) {
  // records writes the records from..to of one side, record(i) each.
  auto records = [](char mark, int from, int to, auto record) {
    std::string out;
    for (int i = from; i < to; ++i) out += fmt::format("{} \t{}\n", mark, record(i));
    return out;
  };
  {
    // Rows of eight: 128 rows on each side are whole, one more folds.
    auto ints = [](int n, int from) {
      std::vector<std::int64_t> v;
      for (int i = 0; i < n; ++i) v.push_back(from + i);
      return v;
    };
    auto row = [](int from) {
      return [from](int r) {
        std::string s;
        for (int i = 8 * r; i < 8 * r + 8; ++i) s += fmt::format("{}, ", from + i);
        return s.substr(0, s.size() - 1);
      };
    };
    ExpectInBothDirections(ints(1024, 0), ints(1024, 10000),
                           "  []int64{\n" + records('-', 0, 128, row(0)) + records('+', 0, 128, row(10000)) + "  }\n");
    ExpectInBothDirections(ints(1025, 0), ints(1024, 10000),
                           "  []int64{\n" + records('-', 0, 16, row(0)) +
                               "  \t... // 897 removed and 896 inserted int64s\n" + records('+', 112, 128, row(10000)) +
                               "  }\n");
  }
  {
    std::string x, y;  // no byte in common
    for (int i = 0; i < 9000; ++i) {
      x += static_cast<char>('a' + i % 13);
      y += static_cast<char>('n' + i % 13);
    }
    auto chunk = [](const std::string& s) {
      return [&s](int r) { return quoted(s.substr(static_cast<std::size_t>(64 * r), 64)) + ","; };
    };
    ExpectInBothDirections(x, y,
                           "  strings.Join({\n" + records('-', 0, 16, chunk(x)) +
                               "  \t... // 7976 removed and 8000 inserted bytes\n" + records('+', 125, 141, chunk(y)) +
                               "  }, \"\")\n");
  }
  {
    std::string x, y;
    for (int i = 0; i < 200; ++i) {
      x += fmt::format("alpha {}\n", i);
      y += fmt::format("omega {}\n", 1000 + i);
    }
    auto line = [](const char* word, int from) { return [=](int i) { return fmt::format("{} {}", word, from + i); }; };
    // The equal empty line after the last line feed comes after the limit.
    ExpectInBothDirections(x, y,
                           "  (\n  \t\"\"\"\n" + records('-', 0, 16, line("alpha", 0)) +
                               "  \t... // 184 removed and 184 inserted lines\n" +
                               records('+', 184, 200, line("omega", 1000)) +
                               "  \t... // 1 identical line\n  \t\"\"\"\n  )\n");
  }
  {
    std::vector<std::uint8_t> x, y;  // no text
    for (int i = 0; i < 3008; ++i) {
      x.push_back(static_cast<std::uint8_t>(i % 7));
      y.push_back(static_cast<std::uint8_t>(7 + i % 7));
    }
    auto hex = [](const std::vector<std::uint8_t>& v, char mark) {
      return [&v, mark](int r) {
        std::string s;
        for (std::size_t i = 16 * static_cast<std::size_t>(r); i < 16 * static_cast<std::size_t>(r) + 16; ++i) {
          s += fmt::format("0x{:02x}, ", v[i]);
        }
        return fmt::format("{}// {}|................|", s, mark);
      };
    };
    ExpectInBothDirections(x, y,
                           "  []uint8{\n" + records('-', 0, 16, hex(x, '-')) +
                               "  \t... // 2752 removed and 2752 inserted bytes\n" + records('+', 172, 188, hex(y, '+')) +
                               "  }\n");
  }
}

// Texts and bytes of any content render in the form their content calls for.
TEST(FormatSliceDiff, AnyContentRenders) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string longLine = repeat('a', 1100) + "\n" + kLines;
  struct Case {
    std::string what, x, y, form;
  };
  const Case cases[] = {
      {"every byte value", all, replaced(all, "d", "x"), "  string{"},
      {"a line over 1024 bytes", longLine, replaced(longLine, "charlie", "CHARLIE"), "  strings.Join({"},
      {"one byte that is not UTF-8", kLines + "\xff", replaced(kLines, "charlie", "CHARLIE") + "\xff",
       "  strings.Join({"},
      {"mostly invalid UTF-8", repeat('\xff', 80), repeat('\xfe', 80), "  string{"},
      {"only line feeds", repeat('\n', 80), repeat('\n', 81), "  ("},
      {"three double quotes as context of a change", kLines + "\"\"\"\n", kLines + "\"\"\"\nx\n",
       "  strings.Join({"},
      {"a character split where the two texts meet", "first line of x text\nsecond line of x text\nthird line of x text\n\xf0\x9f",
       "\x98\x80\nfirst line of y page\nsecond line of y page\nthird line of y page", "  strings.Join({"},
      {"three double quotes folded away", "\"\"\"\n" + kLines, "\"\"\"\n" + kLines + "x\n", "  ("},
  };
  for (const Case& c : cases) {
    for (bool forward : {true, false}) {
      std::string r;
      ASSERT_NO_THROW(r = ReportOf(c.x, c.y, forward)) << c.what;
      EXPECT_EQ(r.substr(0, r.find('\n')), c.form) << c.what;
      EXPECT_FALSE(ReportOf(c.y, c.x, forward).empty()) << c.what;
    }
  }
}

// Without options, long sequences of simple elements keep only their first
// element nodes; the report is the one of the whole tree, which an option
// that applies to nothing here brings back.
TEST(FormatSliceDiff, ReportsOfLongSequencesNeedNoElementNodes) {
  const auto unrelated = Transformer("Unused", [](const demo::Unused&) { return 0; });
  std::vector<int> a(100);
  for (std::size_t i = 0; i < a.size(); ++i) a[i] = static_cast<int>(i);
  std::vector<int> changed = a;
  changed[70] = -1;
  const std::vector<std::vector<bool>> bits(2, std::vector<bool>(80, true));
  std::vector<std::vector<bool>> bits2 = bits;
  bits2[1][79] = false;
  std::array<double, 70> d{}, nans{};
  for (std::size_t i = 0; i < d.size(); ++i) {
    d[i] = 0.5 * static_cast<double>(i);
    nans[i] = i % 10 == 0 ? std::nan("") : d[i];
  }
  struct Case {
    std::string what;
    demo::Pair x, y;
  };
  const Case cases[] = {
      {"an equal long sequence as context", {a, 1, bits, d}, {a, 2, bits, d}},
      {"an unequal long sequence", {a, 1, bits, d}, {changed, 1, bits, d}},
      {"long sequences nested in a sequence", {a, 1, bits, d}, {a, 1, bits2, d}},
      {"an array with NaNs, unequal to themselves", {a, 1, bits, nans}, {a, 1, bits, nans}},
      {"shorter on one side", {a, 1, bits, d}, {std::vector<int>(a.begin(), a.begin() + 90), 1, bits, d}},
      {"everything at once", {a, 1, bits, d}, {changed, 2, bits2, nans}},
  };
  for (const Case& c : cases) {
    ScopedSpacingFlavour ordinary(true);
    const std::string full = Diff(c.x, c.y, unrelated);
    EXPECT_FALSE(full.empty()) << c.what;
    EXPECT_EQ(Diff(c.x, c.y), full) << c.what;
  }
}

}  // namespace
}  // namespace velk::internal::report
