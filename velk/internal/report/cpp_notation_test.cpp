// Reports in C++ notation (velk::opts::CppNotation): every form byte for byte,
// in both spacing flavours and both search directions, and the "+" sides of
// a few reports as C++ that compiles back to the second value
// (cpp_notation_pasted.h, which this test keeps current).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <bitset>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "velk/internal/fixtures/reports.h"
#include "velk/internal/report/cpp_notation_cases.h"
#include "velk/internal/variation/variation.h"
#include "velk/velk.h"
#include "velk/opts.h"

namespace {

using velk::internal::fixtures::NoBreak;
using velk::internal::fixtures::Site;
using velk::internal::variation::ScopedSearchDirection;
using velk::internal::variation::ScopedSpacingFlavour;
using namespace std::string_literals;

// expectCpp checks Diff(x, y) in C++ notation in every variation, with
// an option or none; want is written with ordinary spaces.
template <class T, class U, class... O>
void expectCppAt(Site where, const T& x, const U& y, const std::string& want, const O&... opts) {
  ::testing::ScopedTrace trace(where.file, where.line, "expectCpp");
  // Four runs per call, each spacing flavour with each search direction. The scoped settings live
  // for one iteration, and want is converted with NoBreak only for the no-break flavour, so one
  // expected text serves all four.
  for (bool ordinary : {true, false}) {
    for (bool forward : {true, false}) {
      ScopedSpacingFlavour flavour(ordinary);
      ScopedSearchDirection direction(forward);
      EXPECT_EQ(velk::Diff(x, y, velk::opts::CppNotation(), opts...), ordinary ? want : NoBreak(want))
          << (ordinary ? "ordinary spaces" : "no-break spaces") << ", " << (forward ? "forward" : "reverse")
          << " search first";
    }
  }
}
// The Site is the last parameter here so that it can have a default. expectCppAt ends in a
// parameter pack, which is deduced only in last place, and so takes its Site first.
template <class T, class U>
void expectCpp(const T& x, const U& y, const std::string& want, Site where = Site()) {
  expectCppAt(where, x, y, want);
}
// One extra option needs an overload of its own, because a pack here would leave no room for the
// defaulted Site after it.
template <class T, class U>
void expectCpp(const T& x, const U& y, const std::string& want, const velk::Option& opt, Site where = Site()) {
  expectCppAt(where, x, y, want, opt);
}

// The equals signs line up on the longest field name. An optional field shows its bare value,
// since 7 converts to std::optional<int>, while an empty one needs std::nullopt.
TEST(CppNotation, StructsAsDesignatedInitialisers) {
  auto [x, y] = cases::person();
  expectCpp(x, y,
            "  demo::Person{\n"
            "  \t.Name  = \"Ann\",\n"
            "- \t.Age   = 30,\n"
            "+ \t.Age   = 31,\n"
            "- \t.Grade = 'A',\n"
            "+ \t.Grade = '\\'',\n"
            "- \t.Ratio = 0.1f,\n"
            "+ \t.Ratio = 0.25f,\n"
            "- \t.Badge = std::nullopt,\n"
            "+ \t.Badge = 7,\n"
            "  }\n");
}

// The vector's type already names the element type, so an element is a bare braced list. A field
// that holds its default is left out: Log appears for Warn and Info but not for Debug. Endpoint e
// keeps its place as context while b goes before it and c comes after it.
TEST(CppNotation, SequencesOfStructsAsBracedLists) {
  expectCpp(std::vector<cfg::Endpoint>{{"a", 1}, {"b", 2, cfg::Level::Warn}, {"e", 5}},
            std::vector<cfg::Endpoint>{{"a", 1}, {"e", 5}, {"c", 3, cfg::Level::Info}},
            "  std::vector<cfg::Endpoint>{\n"
            "  \t{.Host = \"a\", .Port = 1},\n"
            "- \t{.Host = \"b\", .Port = 2, .Log = cfg::Level::Warn},\n"
            "  \t{.Host = \"e\", .Port = 5},\n"
            "+ \t{.Host = \"c\", .Port = 3, .Log = cfg::Level::Info},\n"
            "  }\n");
}

TEST(CppNotation, MapsAsBracedEntries) {
  // Key and value share one pair of braces, so a changed scalar value repeats the whole entry:
  // {"c", 3} is removed and {"c", 4} inserted. In the second report below, the value spans lines,
  // so the entry stays as context and only the element inside it is marked.
  auto [x, y] = cases::counts();
  expectCpp(x, y,
            "  std::map<std::string, int>{\n"
            "- \t{\"a\", 1},\n"
            "  \t{\"b\", 2},\n"
            "- \t{\"c\", 3},\n"
            "+ \t{\"c\", 4},\n"
            "+ \t{\"d\", 5},\n"
            "  }\n");
  // A key of a character type, a value that spans lines.
  expectCpp(std::map<char, std::vector<int>>{{'k', {1, 2}}}, std::map<char, std::vector<int>>{{'k', {1, 3}}},
            "  std::map<char, std::vector<int>>{\n"
            "  \t{'k', {\n"
            "  \t\t1,\n"
            "- \t\t2,\n"
            "+ \t\t3,\n"
            "  \t}},\n"
            "  }\n");
}

// Scalars, enums and empty references, each at the root.
TEST(CppNotation, Leaves) {
  // The Diff call is wrapped in a function so that it runs inside the loop, after the spacing
  // flavour is set, and can run again for the other flavour.
  struct row {
    std::string name;
    std::function<std::string()> diff;
    std::string want;
  };
  auto cpp = velk::opts::CppNotation();
  // Each want is a spelling C++ accepts for that value. The value 3 names no enumerator of Mode,
  // so it becomes a cast. A float without a fraction needs the point, as 3f is no valid literal.
  // INT64_MIN is a subtraction because 9223372036854775808, the operand of a minus sign, does not
  // fit std::int64_t.
  const std::vector<row> rows = {
      {"optional", [&] { return velk::Diff(std::optional<int>(1), std::optional<int>(), cpp); },
       "  std::optional<int>(\n- \t1,\n+ \tstd::nullopt,\n  )\n"},
      {"described enum", [&] { return velk::Diff(cfg::Level::Debug, cfg::Level::Warn, cpp); },
       "  cfg::Level(\n- \tcfg::Level::Debug,\n+ \tcfg::Level::Warn,\n  )\n"},
      {"other enum", [&] { return velk::Diff(cfg::Mode::A, static_cast<cfg::Mode>(3), cpp); },
       "  cfg::Mode(\n- \tcfg::Mode::A,\n+ \tstatic_cast<cfg::Mode>(3),\n  )\n"},
      {"float", [&] { return velk::Diff(0.1f, 3.0f, cpp); }, "  float(\n- \t0.1f,\n+ \t3.0f,\n  )\n"},
      {"double", [&] { return velk::Diff(0.1, 1e100, cpp); }, "  double(\n- \t0.1,\n+ \t1e+100,\n  )\n"},
      {"int64", [&] { return velk::Diff(std::int64_t{-1}, INT64_MIN, cpp); },
       "  std::int64_t(\n- \t-1,\n+ \t(-9223372036854775807 - 1),\n  )\n"},
      {"uint64", [&] { return velk::Diff(std::uint64_t{1}, UINT64_MAX, cpp); },
       "  std::uint64_t(\n- \t1,\n+ \t18446744073709551615u,\n  )\n"},
      {"bytes", [&] { return velk::Diff(std::vector<std::byte>{std::byte{1}}, std::vector<std::byte>{std::byte{2}}, cpp); },
       "  std::vector<std::byte>{\n- \t0x01, // -|.|\n+ \t0x02, // +|.|\n  }\n"},
      {"chars", [&] { return velk::Diff(std::vector<char>{'a', 'b'}, std::vector<char>{'a', '\n'}, cpp); },
       "  std::vector<char>{\n  \t'a',\n- \t'b',\n+ \t'\\n',\n  }\n"},
      {"nan", [&] { return velk::Diff(1.0, std::nan(""), cpp); },
       "  double(\n- \t1,\n+ \tstd::numeric_limits<double>::quiet_NaN(),\n  )\n"},
  };
  for (const row& r : rows) {
    ScopedSpacingFlavour flavour(true);
    EXPECT_EQ(r.diff(), r.want) << r.name;
    // This second setting is made while the first is still in scope, so it takes over for the rest
    // of the iteration. The two are destroyed in reverse order, the inner one first.
    ScopedSpacingFlavour noBreak(false);
    EXPECT_EQ(r.diff(), NoBreak(r.want)) << r.name;
  }
}

// The form depends on the text: one literal for a short text, a raw literal for whole lines, and
// chunks for a long text without lines. In the last report the texts share 100 + 2 leading
// characters, which are split into literals of 64 and 38 before the differing character.
TEST(CppNotation, TextsAsStringLiterals) {
  auto [x, y] = cases::text();
  // The byte written \x01 in the case comes back as \001. An octal escape ends after three digits,
  // while a hexadecimal one would also take in hex digits that follow it. The next report relies
  // on this: in "a\0001" the NUL is \000 and the 1 is a character of its own.
  expectCpp(x, y,
            "  std::string(\n"
            "- \t\"a\\\"b\\tc\",\n"
            "+ \t\"tab\\there \\\"q\\\" back\\\\slash\\n\\001\",\n"
            "  )\n");
  // A NUL would end a plain literal read as a C string: a text that holds
  // one is a whole text of its type.
  expectCpp("a"s, "a\0\x31"s, "  std::string(\n- \t\"a\",\n+ \t\"a\\0001\"s,\n  )\n");
  // The length 2 is passed because a view made from a plain literal would stop at the NUL. The
  // suffix follows the type of the text, sv for a view and s for a string.
  expectCpp(std::string_view("a"), std::string_view("a\0", 2),
            "  std::string_view(\n- \t\"a\",\n+ \t\"a\\000\"sv,\n  )\n");
  // Whole lines as a raw string literal.
  expectCpp("[server]\nhost = example.org\nport = 8080\ntimeout = 30\n[client]\nretries = 3\nverbose = false\n"s,
            "[server]\nhost = example.org\nport = 8080\nkeepalive = on\n[client]\nretries = 3\nlog = /var/log/app\n"s,
            "  (\n"
            "  \tR\"(\n"
            "  \t[server]\n"
            "  \thost = example.org\n"
            "  \tport = 8080\n"
            "- \ttimeout = 30\n"
            "+ \tkeepalive = on\n"
            "  \t[client]\n"
            "  \tretries = 3\n"
            "- \tverbose = false\n"
            "+ \tlog = /var/log/app\n"
            "  \t)\"\n"
            "  )\n");
  // Chunks of a long text as adjacent literals, which C++ joins.
  expectCpp(std::string(100, 'x') + "abc" + std::string(50, 'y'), std::string(100, 'x') + "abd" + std::string(50, 'y'),
            "  std::string(\n"
            "  \t\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"\n"
            "  \t\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxab\"\n"
            "- \t\"c\"\n"
            "+ \t\"d\"\n"
            "  \t\"yyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy\"\n"
            "  )\n");
}

// A long bitset's rows are adjacent literals of its text, which the
// constructor from a text reads; shown whole it is cut like a text.
TEST(CppNotation, LongBitSetsAsRowsOfTheirText) {
  std::bitset<300> x, y;
  x.set(299);
  x.set(3);
  y.set(150);
  // Builds a quoted row of n digits with bit `one` of the row set. The highest bit is leftmost, so
  // the bit lands at index n - 1 - one: bits(44, 43) sets index 0, which is bit 256 + 43 = 299 of
  // the whole bitset.
  auto bits = [](int n, int one = -1) {
    std::string s(static_cast<std::size_t>(n), '0');
    if (one >= 0) s[static_cast<std::size_t>(n - 1 - one)] = '1';
    return "\"" + s + "\"";
  };
  // 300 bits make four rows of 64 and a first row of 44, so 20 spaces bring the comment of the
  // short row into the column of the others.
  const std::string pad(20, ' ');
  expectCpp(x, y,
            "  std::bitset<300>(\n"
            "- \t" + bits(44, 43) + pad + " // bits 299..256\n"
            "+ \t" + bits(44) + pad + " // bits 299..256\n"
            "  \t" + bits(64) + " // bits 255..192\n"
            "- \t" + bits(64) + " // bits 191..128\n"
            "+ \t" + bits(64, 150 - 128) + " // bits 191..128\n"
            "  \t" + bits(64) + " // bits 127..64\n"
            "- \t" + bits(64, 3) + " // bits 63..0\n"
            "+ \t" + bits(64) + " // bits 63..0\n"
            "  )\n");
  // A removed entry shows its value whole, so the bitset takes the 0b form instead of quoted rows.
  // The cut keeps 256 digits, the set bit 299 and 255 zeros, and the dots stand for the other 44.
  expectCpp(std::map<int, std::bitset<300>>{{1, x}}, std::map<int, std::bitset<300>>{},
            "  std::map<int, std::bitset<300>>{\n- \t{1, 0b1" + std::string(255, '0') + "...},\n  }\n");
}

TEST(CppNotation, ReferencesAsTheirTargets) {
  // Each node points to itself, so following Next would never end. The report labels the node at
  // its first appearance and shows the label with (...) where it recurs. Next is context because
  // both sides refer back to the same place in their own structure, though the addresses differ.
  demo::Node n1{1}, n2{2};
  n1.Next = &n1;
  n2.Next = &n2;
  expectCpp(&n1, &n2,
            "  /*⟪ref#0⟫*/ demo::Node{\n"
            "- \t.V    = 1,\n"
            "+ \t.V    = 2,\n"
            "  \t.Next = /*⟪ref#0⟫*/ (...),\n"
            "  }\n");
  // An Any is reported as the value it holds, with the type int at the root and no wrapper around
  // it.
  expectCpp(velk::reflect::Any(velk::reflect::ValueOf(1)), velk::reflect::Any(velk::reflect::ValueOf(2)),
            "  int(\n- \t1,\n+ \t2,\n  )\n");
}

TEST(CppNotation, TransformersAsComments) {
  // The transformer's name stands in a comment, leaving double(float(...)) as the code around the
  // values. The leaves carry an f because the floats that the function returns are what is
  // compared.
  auto narrow = velk::Transformer("Narrow", [](double d) { return static_cast<float>(d); });
  expectCpp(1.0, 2.5, "  double(/* Narrow */ float(\n- \t1.0f,\n+ \t2.5f,\n  ))\n", narrow);
}

TEST(CppNotation, CountsNameTheElementType) {
  std::vector<double> a, b;
  // The values are 0, 0.5 and so on up to 49.5. Index 50 holds 25, which becomes -1, and index 70
  // holds 35, which is erased. With 16 equal values of context at each outer end, indices 34 to 86
  // are shown, leaving 34 values to count before them and 13 after. The 19 equal values between
  // the changes all show.
  for (int i = 0; i < 100; ++i) a.push_back(i / 2.0);
  b = a;
  b[50] = -1;
  b.erase(b.begin() + 70);
  expectCpp(a, b,
            "  std::vector<double>{\n"
            "  \t... // 34 identical doubles\n"
            "  \t17, 17.5, 18, 18.5, 19, 19.5, 20, 20.5,\n"
            "  \t21, 21.5, 22, 22.5, 23, 23.5, 24, 24.5,\n"
            "- \t25,\n"
            "+ \t-1,\n"
            "  \t25.5, 26, 26.5, 27, 27.5, 28, 28.5, 29,\n"
            "  \t29.5, 30, 30.5, 31, 31.5, 32, 32.5, 33,\n"
            "  \t33.5, 34, 34.5,\n"
            "- \t35,\n"
            "  \t35.5, 36, 36.5, 37, 37.5, 38, 38.5, 39,\n"
            "  \t39.5, 40, 40.5, 41, 41.5, 42, 42.5, 43,\n"
            "  \t... // 13 identical doubles\n"
            "  }\n");
}

// The option changes the spelling only: the verdict, and what a user's
// reporter sees, stay.
TEST(CppNotation, ChangesNothingButTheSpelling) {
  auto [x, y] = cases::person();
  EXPECT_FALSE(velk::Equal(x, y, velk::opts::CppNotation()));
  EXPECT_TRUE(velk::Equal(x, x, velk::opts::CppNotation()));
  EXPECT_EQ(velk::Diff(x, x, velk::opts::CppNotation()), "");

  // The reporter is a local that is read after Diff returns, so r has to outlive the call that
  // feeds it.
  struct counter final : velk::ReporterInterface {
    int reports = 0;
    void PushStep(velk::PathStep) override {}
    void Report(velk::Result) override { ++reports; }
    void PopStep() override {}
  } r;
  // The prefix checked below is written with ordinary spaces, so the flavour is fixed here.
  ScopedSpacingFlavour flavour(true);
  const std::string report = velk::Diff(x, y, velk::Options{velk::Reporter(r), velk::opts::CppNotation()});
  EXPECT_THAT(report, testing::StartsWith("  demo::Person{\n"));
  // One report per field of Person: the equal Name counts as well as the four fields that differ.
  EXPECT_EQ(r.reports, 5);
}

// pastedSide is the second value as the report spells it: its lines without
// the removed ones, markers and indentation (the report folds nothing here).
std::string pastedSide(const std::string& report) {
  std::istringstream in(report);
  std::string out, line;
  while (std::getline(in, line)) {
    // Removed lines belong to the first value. From the others the marker and the space after it
    // go, then the leading tabs, so "+ \t.Age   = 31," becomes ".Age   = 31,". Tabs inside a
    // literal survive because they are written as a backslash and a t.
    if (line.starts_with('-')) continue;
    line.erase(0, std::min<std::size_t>(2, line.size()));
    line.erase(0, line.find_first_not_of('\t'));
    // Line breaks go only between lines, so the text ends without one and pastedCase can put its
    // semicolon straight after the closing bracket.
    if (!out.empty()) out += '\n';
    out += line;
  }
  // A list of one value between parentheses takes no comma after it.
  for (std::size_t at; (at = out.find(",\n)")) != std::string::npos;) out.erase(at, 1);
  return out;
}

template <class P>
std::string pastedCase(const char* name, P pair) {
  // The flavour is fixed because the result is compared byte for byte with a checked-in header and
  // has to compile, which no-break spaces between tokens would prevent.
  ScopedSpacingFlavour flavour(true);
  return "inline const auto " + std::string(name) + " =\n" +
         pastedSide(velk::Diff(pair.first, pair.second, velk::opts::CppNotation())) + ";\n";
}

// The checked-in cpp_notation_pasted.h must be what the reports say now; with
// VELK_REGENERATE=1 the test writes it.
TEST(CppNotation, PastedSidesAreCurrent) {
  // The text has to match the header exactly, blank lines included. A new case needs a pastedCase
  // call here, under the name that cpp_notation_paste_test uses for the variable, besides its
  // function in cases.
  const std::string want =
      "// cpp_notation_pasted.h: the \"+\" side of the C++ report of each case of\n"
      "// cpp_notation_cases.h, as the test CppNotation.PastedSidesAreCurrent writes\n"
      "// it (VELK_REGENERATE=1); cpp_notation_paste_test compiles it.\n"
      "#ifndef VELK_INTERNAL_REPORT_CPP_NOTATION_PASTED_H_\n"
      "#define VELK_INTERNAL_REPORT_CPP_NOTATION_PASTED_H_\n\n"
      "#include \"velk/internal/report/cpp_notation_cases.h\"\n\n"
      "namespace pasted {\n\n"
      "using namespace std::literals;\n\n" +
      pastedCase("person", cases::person()) + "\n" + pastedCase("team", cases::team()) + "\n" +
      pastedCase("counts", cases::counts()) + "\n" + pastedCase("badge", cases::badge()) + "\n" +
      pastedCase("level", cases::level()) + "\n" + pastedCase("text", cases::text()) + "\n" +
      pastedCase("nulFields", cases::nulFields()) + "\n" + pastedCase("nulChunks", cases::nulChunks()) +
      "\n}  // namespace pasted\n\n#endif  // VELK_INTERNAL_REPORT_CPP_NOTATION_PASTED_H_\n";
  // The directory macro has to expand to a string literal, since it is joined to the file name as
  // an adjacent literal.
  const std::string path = VELK_REPORT_SOURCE_DIR "/cpp_notation_pasted.h";
  if (const char* regen = std::getenv("VELK_REGENERATE"); regen != nullptr && std::string(regen) == "1") {
    // The stream is a temporary, destroyed at the end of this statement. That flushes and closes
    // the header before it is opened again for reading below.
    std::ofstream(path) << want;
  }
  // The header is read back even after it was written, so a regenerating run also fails if the
  // write did not succeed. A header that cannot be opened leaves `have` empty, which fails the
  // comparison too.
  std::ifstream in(path);
  std::stringstream have;
  have << in.rdbuf();
  EXPECT_EQ(have.str(), want) << path << " is stale: run this test with VELK_REGENERATE=1";
}

}  // namespace
