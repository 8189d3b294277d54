/*
 * Pins down the exact text that values get in a report, from scalars, nils and strings to
 * composites, pointers, map keys and type names. Most tests hold a table of inputs and expected
 * texts. The helper render sends a value through formatValue with a fresh pointer stack, then
 * oneLine and layout turn the node tree into text and strip what surrounds it. The structs in demo
 * supply the special traits the tables need, such as zero fields, a private member or a text
 * method that throws. Tests of layout or node identity call the functions under test directly.
 */
#include "velk/internal/report/format_value.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <boost/describe.hpp>
#include <complex>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "velk/failure.h"
#include "velk/internal/fixtures/types.h"
#include "velk/internal/literals/hex.h"
#include "velk/internal/naming/type_name.h"
#include "velk/reflect/type_of.h"

namespace demo {

// The smallest described struct, for tests that need little more than the type name demo.T.
struct T {
  int A = 0;
};
// The bases come first and the members second. The macro has to stand in the struct's own
// namespace, where argument-dependent lookup finds the description.
BOOST_DESCRIBE_STRUCT(T, (), (A))

struct Six {
  // Six fields are two more than verbosity 1 shows. None is zero, because a zero field would be
  // left out and spoil the count.
  int A = 1, B = 2, C = 3, D = 4, E = 5, F = 6;
};
BOOST_DESCRIBE_STRUCT(Six, (), (A, B, C, D, E, F))

struct Sparse {
  // The defaults are the zero values of four different kinds, so a fresh Sparse prints as {}.
  int A = 0;
  std::string B;
  double C = 0;
  int* D = nullptr;
};
BOOST_DESCRIBE_STRUCT(Sparse, (), (A, B, C, D))

class Secret {
 public:
  int Open = 1;

 private:
  int hidden_ = 2;
  // Stands inside the class so that it may name hidden_. The groups are bases, public, protected
  // and private members.
  BOOST_DESCRIBE_CLASS(Secret, (), (Open), (), (hidden_))
};

// Error gives the value a text of its own, printed as e"boom". Code is nonzero so that it shows
// once that text is turned off.
struct Boom {
  int Code = 7;
  std::string Error() const { return "boom"; }
};
BOOST_DESCRIBE_STRUCT(Boom, (), (Code))

struct Named {
  // Nonzero, so the field listing has something to show when String is not used.
  int V = 3;
  std::string String() const { return "x"; }
};
BOOST_DESCRIBE_STRUCT(Named, (), (V))

struct Lines {
  // String returns this unchanged, so a test can choose the text, including one of several lines.
  std::string Text;
  std::string String() const { return Text; }
};
BOOST_DESCRIBE_STRUCT(Lines, (), (Text))

struct Throws {
  int N = 1;
  // The exception must not escape from formatValue; the report falls back to the fields and prints
  // demo.Throws{N: 1}.
  std::string String() const { throw std::runtime_error("no text"); }
};
BOOST_DESCRIBE_STRUCT(Throws, (), (N))

struct Fails {
  int N = 2;
  std::string Error() const { velk::internal::fail("aborted inside Error"); }
  // Would show up as s"never asked" if String were tried after Error had failed.
  std::string String() const { return "never asked"; }
};
BOOST_DESCRIBE_STRUCT(Fails, (), (N))

}  // namespace demo

namespace velk::internal::report {
namespace {

using reflect::Kind;
using reflect::ValueOf;

// Starts from default settings, so a row differs in the type mode alone unless it chains further
// With calls.
formatSettings withType(typeMode t) { return formatSettings{}.WithTypeMode(t); }

// layout is the finished report of n, in the ordinary-space flavour.
std::string layout(const textNodePtr& n) {
  // The expected strings contain ordinary spaces, so the flavour has to stay in force until String
  // has returned.
  ScopedSpacingFlavour flavour(true);
  // The empty wrap gives a node of any kind a root to call String on, without adding text of its
  // own.
  return makeWrap("", n, "")->String();
}

// oneLine is the rendering of a node that fits on one line, without the
// marker column and the final newline.
std::string oneLine(const textNodePtr& n) {
  std::string s = layout(n);
  // A failed expectation does not end the function, so the next line still has to cope with a
  // string of the wrong shape.
  EXPECT_TRUE(s.starts_with("  ") && s.ends_with("\n") && s.find('\n') == s.size() - 1) << s;
  // Drops two marker characters and the newline: for 5 the layout has 4 characters, and substr(2,
  // 1) yields "5". The size test keeps the unsigned subtraction from wrapping around.
  return s.size() >= 3 ? s.substr(2, s.size() - 3) : s;
}

std::string render(const formatSettings& opts, const reflect::Value& v, Kind parentKind = Kind::Invalid) {
  pointerReferences ptrs;
  textNodePtr n = formatValue(opts, v, parentKind, ptrs);
  // A pointer left on the stack would make a later visit to it look like a cycle, so formatting
  // must leave the stack as it found it.
  EXPECT_TRUE(ptrs.empty()) << "every push is popped";
  return n ? oneLine(n) : "<none>";
}

// For a bare scalar emitType prints the type name, while autoType gives the same plain 5 as
// elideType. The names are the report's own, so a long appears as int64.
TEST(FormatValue, Scalars) {
  int five = 5, negative = -3;
  // The shift needs a 64-bit long and gives 1099511627776, a number that 32 bits cannot hold.
  long big = 1L << 40;
  unsigned char ten = 10;
  unsigned short port = 8080;
  bool yes = true;
  // The float nearest to 0.1 is slightly larger, so widening it brings out digits that the double
  // 0.1 would not show.
  float tenth = 0.1f;
  double million = 1e6;
  // Both parts are exact in binary, so no rounding digits enter the expected text.
  std::complex<float> c(1, -0.5f);
  std::string x = "x";
  const formatSettings emit = withType(emitType), elide = withType(elideType), autoT = withType(autoType);
  // The line member carries __LINE__ from the row, so a failure message points at the row and not
  // at the loop below.
  struct Case {
    int line;
    formatSettings opts;
    reflect::Value v;
    Kind parent;
    std::string want;
  } cases[] = {
      {__LINE__, elide, ValueOf(five), Kind::Invalid, "5"},
      {__LINE__, emit, ValueOf(five), Kind::Invalid, "int(5)"},
      {__LINE__, autoT, ValueOf(five), Kind::Invalid, "5"},
      {__LINE__, elide, ValueOf(negative), Kind::Invalid, "-3"},
      {__LINE__, emit, ValueOf(big), Kind::Invalid, "int64(1099511627776)"},
      {__LINE__, emit, ValueOf(x), Kind::Invalid, "string(\"x\")"},
      {__LINE__, elide, ValueOf(yes), Kind::Invalid, "true"},
      {__LINE__, elide, ValueOf(port), Kind::Invalid, "8080"},
      // A byte is hex inside a byte sequence and decimal on its own.
      {__LINE__, elide, ValueOf(ten), Kind::Invalid, "10"},
      {__LINE__, elide, ValueOf(ten), Kind::Struct, "10"},
      {__LINE__, elide, ValueOf(ten), Kind::Slice, "0x0a"},
      {__LINE__, elide, ValueOf(ten), Kind::Array, "0x0a"},
      // Floats print their widened 64-bit value.
      {__LINE__, elide, ValueOf(tenth), Kind::Invalid, "0.10000000149011612"},
      {__LINE__, emit, ValueOf(tenth), Kind::Invalid, "float32(0.10000000149011612)"},
      {__LINE__, elide, ValueOf(million), Kind::Invalid, "1e+06"},
      {__LINE__, elide, ValueOf(c), Kind::Invalid, "(1-0.5i)"},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
  for (const Case& tc : cases) {
    EXPECT_EQ(render(tc.opts, tc.v, tc.parent), tc.want) << "line " << tc.line;
  }
}

// A default-constructed Value yields no node at all, unlike an empty pointer, which prints nil. An
// enclosing slice makes no difference, and nothing stays on the pointer stack.
TEST(FormatValue, InvalidIsNone) {
  pointerReferences ptrs;
  EXPECT_EQ(formatValue(formatSettings{}, reflect::Value(), Kind::Invalid, ptrs), nullptr);
  EXPECT_EQ(formatValue(formatSettings{}, reflect::Value(), Kind::Slice, ptrs), nullptr);
  EXPECT_TRUE(ptrs.empty());
}

TEST(FormatValue, NilForms) {
  // When the type is shown, a pointer's name goes in parentheses, because *demo.T(nil) would read
  // as * applied to demo.T(nil).
  demo::T* nullT = nullptr;
  // A smart pointer is reported like a raw one, with *int as its type name.
  std::unique_ptr<int> nullUnique;
  std::optional<int> none;
  // A default-constructed variant holds its first alternative, here monostate, which prints as
  // nil.
  std::variant<std::monostate, int> nilAny;
  std::vector<int> empty;
  std::map<std::string, int> emptyMap;
  struct Case {
    int line;
    typeMode mode;
    reflect::Value v;
    std::string want;
  } cases[] = {
      {__LINE__, elideType, ValueOf(nullT), "nil"},
      {__LINE__, emitType, ValueOf(nullT), "(*demo.T)(nil)"},
      {__LINE__, autoType, ValueOf(nullT), "nil"},
      {__LINE__, emitType, ValueOf(nullUnique), "(*int)(nil)"},
      {__LINE__, elideType, ValueOf(none), "nil"},
      {__LINE__, elideType, ValueOf(nilAny), "nil"},
      // Containers always exist: an empty one is {}, never nil.
      {__LINE__, elideType, ValueOf(empty), "{}"},
      {__LINE__, emitType, ValueOf(empty), "[]int{}"},
      {__LINE__, emitType, ValueOf(emptyMap), "map[string]int{}"},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(render(withType(tc.mode), tc.v), tc.want) << "line " << tc.line;
  }
}

// The letter before the quote tells where a text came from: e for Error, s for String. When
// neither text may be used or obtained, the output is the ordinary list of fields.
TEST(FormatValue, OwnTexts) {
  demo::Boom boom;
  demo::Named named;
  demo::Throws throws;
  demo::Fails fails;
  formatSettings avoid = withType(emitType);
  // Turns off the text from Error as well as the one from String, so Boom prints as
  // demo.Boom{Code: 7}.
  avoid.AvoidStringer = true;
  struct Case {
    int line;
    formatSettings opts;
    reflect::Value v;
    std::string want;
  } cases[] = {
      // The value's own text stands alone, without a type name.
      {__LINE__, withType(emitType), ValueOf(boom), "e\"boom\""},
      {__LINE__, withType(emitType), ValueOf(named), "s\"x\""},
      {__LINE__, avoid, ValueOf(boom), "demo.Boom{Code: 7}"},
      {__LINE__, avoid, ValueOf(named), "demo.Named{V: 3}"},
      // A datum that may not be read out as a whole keeps its text to itself.
      {__LINE__, withType(emitType), ValueOf(named).WithFlags(reflect::Value::FlagReadOnly), "demo.Named{V: 3}"},
      // A text operation that throws is ignored; Error is asked first and
      // String is not tried after it failed.
      {__LINE__, withType(emitType), ValueOf(throws), "demo.Throws{N: 1}"},
      {__LINE__, withType(emitType), ValueOf(fails), "demo.Fails{N: 2}"},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(render(tc.opts, tc.v), tc.want) << "line " << tc.line;
  }
}

// Double quotes are used as long as nothing needs escaping. Otherwise the text goes raw between
// backquotes, where a tab, a backslash or an accented letter may stand as it is. A newline, a
// backquote, another control character or a byte that is not valid UTF-8 rules out the raw form
// and brings back double quotes with escapes.
TEST(QuoteString, Quoting) {
  struct Case {
    int line;
    std::string in, want;
  } cases[] = {
      {__LINE__, "plain", "\"plain\""},
      {__LINE__, "", "\"\""},
      {__LINE__, "a\"b", "`a\"b`"},
      {__LINE__, "C:\\dir", "`C:\\dir`"},
      {__LINE__, "a\tb", "`a\tb`"},
      {__LINE__, "a\nb", "\"a\\nb\""},
      {__LINE__, "`\"", "\"`\\\"\""},
      {__LINE__, "\"\x01", "\"\\\"\\x01\""},
      {__LINE__, "\xff", "\"\\xff\""},
      {__LINE__, "\"\xff", "\"\\\"\\xff\""},
      {__LINE__, "\u00e9\"", "`\u00e9\"`"},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(quoteString(tc.in), tc.want) << "line " << tc.line;
  }
}

// At verbosity 0 a text of 35 bytes stays whole, while one of 36 is cut to 32 bytes plus three
// dots. The shortened content with its dots is thus no longer than the longest text left whole.
TEST(FormatStringValue, VerbosityCutsOneLineTexts) {
  const formatSettings level0 = formatSettings{}.WithVerbosity(0);
  const std::string text35(35, 'a'), text36(36, 'a');
  EXPECT_EQ(oneLine(formatStringValue(level0, "", text35)), std::string("\"") + text35 + "\"");
  EXPECT_EQ(oneLine(formatStringValue(level0, "", text36)), std::string("\"") + std::string(32, 'a') + "\"...");
  // The prefix does not count towards the limit: 32 letters are kept here too.
  EXPECT_EQ(oneLine(formatStringValue(level0, "s", text36)), std::string("s\"") + std::string(32, 'a') + "\"...");
  // The cut may split a character; its stray bytes are escaped.
  const std::string accents = std::string(31, 'a') + "\u00e9\u00e9\u00e9";
  // The text has 31 letters and three two-byte characters, 37 bytes in all. A cut after 32 bytes
  // keeps just 0xc3, the first byte of the first accented letter.
  EXPECT_EQ(oneLine(formatStringValue(level0, "", accents)), std::string("\"") + std::string(31, 'a') + "\\xc3\"...");
  // Without limits nothing is cut.
  const std::string long1000(1000, 'b');
  EXPECT_EQ(oneLine(formatStringValue(formatSettings{}, "", long1000)), "\"" + long1000 + "\"");
}

// In a one-sided diff a text of at least four lines is set as a block, one row per line. Quotes
// and text carry the side's marker, while the enclosing parentheses keep a blank marker column.
TEST(FormatStringValue, TripleQuotedBlocks) {
  const formatSettings removed = formatSettings{}.WithDiffMode(diffRemoved).WithVerbosity(0);
  // The final newline ends line d and does not start a fifth line, so the text has four lines and
  // verbosity 0 shows them in full.
  EXPECT_EQ(layout(formatStringValue(removed, "", "a\nb\nc\nd\n")),
            "  (\n"
            "- \t\"\"\"\n"
            "- \ta\n"
            "- \tb\n"
            "- \tc\n"
            "- \td\n"
            "- \t\"\"\"\n"
            "  )\n");
  // One line more than fits. The elision note takes the fourth row, so it stands for both d and e,
  // hence the count of 2.
  EXPECT_EQ(layout(formatStringValue(removed, "", "a\nb\nc\nd\ne")),
            "  (\n"
            "- \t\"\"\"\n"
            "- \ta\n"
            "- \tb\n"
            "- \tc\n"
            "- \t... // 2 elided lines\n"
            "- \t\"\"\"\n"
            "  )\n");
  // Carriage returns at line ends are dropped; the prefix stands before
  // both quote lines.
  const formatSettings inserted = formatSettings{}.WithDiffMode(diffInserted);
  // These settings carry no verbosity limit, so no line is elided.
  EXPECT_EQ(layout(formatStringValue(inserted, "s", "a\r\nb\r\nc\r\nd")),
            "  (\n"
            "+ \ts\"\"\"\n"
            "+ \ta\n"
            "+ \tb\n"
            "+ \tc\n"
            "+ \td\n"
            "+ \ts\"\"\"\n"
            "  )\n");
}

// Each row breaks one condition for a block: too few lines, a line that looks like an elision, a
// control character, a line equal to the closing quotes, a line of 33 bytes at verbosity 0, or
// settings that are not one-sided. Such texts fall back to the quoted form with escaped newlines.
TEST(FormatStringValue, OneLineWhenNotABlock) {
  const formatSettings removed = formatSettings{}.WithDiffMode(diffRemoved).WithVerbosity(0);
  struct Case {
    int line;
    formatSettings opts;
    std::string prefix, in, want;
  } cases[] = {
      {__LINE__, removed, "", "a\nb\nc", "\"a\\nb\\nc\""},
      {__LINE__, removed, "", "a\n...\nc\nd", "\"a\\n...\\nc\\nd\""},
      {__LINE__, removed, "", "a\nb\x01\nc\nd", "\"a\\nb\\x01\\nc\\nd\""},
      {__LINE__, removed, "s", "a\ns\"\"\"\nc\nd", "s\"a\\ns\\\"\\\"\\\"\\nc\\nd\""},
      {__LINE__, removed, "", "a\nb\n" + std::string(33, 'c') + "\nd", "\"a\\nb\\n" + std::string(28, 'c') + "\"..."},
      {__LINE__, formatSettings{}.WithVerbosity(0), "", "a\nb\nc\nd", "\"a\\nb\\nc\\nd\""},
      {__LINE__, formatSettings{}.WithDiffMode(diffIdentical), "", "a\nb\nc\nd", "\"a\\nb\\nc\\nd\""},
  };
  // The row with the long line is also cut at 32 bytes: "a", "b" and their newlines take 4, which
  // leaves 28 of the 33 letters.
  for (const Case& tc : cases) {
    EXPECT_EQ(oneLine(formatStringValue(tc.opts, tc.prefix, tc.in)), tc.want) << "line " << tc.line;
  }
}

// A text obtained from String goes through the same block layout as a plain string, with its s in
// front of both quote rows.
TEST(FormatValue, OwnTextAsBlock) {
  demo::Lines lines{"one\ntwo\nthree\nfour\n"};
  pointerReferences ptrs;
  // Verbosity 3 leaves room for the four lines, so no elision note appears.
  const formatSettings removed = formatSettings{}.WithDiffMode(diffRemoved).WithVerbosity(3);
  EXPECT_EQ(layout(formatValue(removed, ValueOf(lines), Kind::Invalid, ptrs)),
            "  (\n"
            "- \ts\"\"\"\n"
            "- \tone\n"
            "- \ttwo\n"
            "- \tthree\n"
            "- \tfour\n"
            "- \ts\"\"\"\n"
            "  )\n");
}

// Covers what goes between the braces and when a type name stands before them. Verbosity 0
// replaces the whole content with three dots, while verbosity 1 shows four items and then the
// dots.
TEST(FormatValue, Composites) {
  demo::Six six;
  demo::Six* psix = &six;
  demo::Sparse zero;
  int i = 9;
  int* pi = &i;
  // A and C are zero and vanish from the output, which leaves B and the pointer D, printed as &9.
  demo::Sparse some{0, "b", 0, pi};
  demo::Secret secret;
  // Five elements are one more than verbosity 1 shows, so the fifth turns into the dots.
  std::vector<int> ints = {1, 2, 3}, five = {1, 2, 3, 4, 5};
  std::map<int, int> fiveEntries = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}};
  std::array<int, 2> pair = {4, 5};
  // An unordered_map promises no iteration order, so the expected text holds only because the
  // report sorts the keys.
  std::unordered_map<int, std::string> byNumber = {{3, "c"}, {1, "a"}, {2, "b"}};
  // The explicit std::string selects the text alternative; the bare 3 selects int.
  std::variant<std::monostate, int, std::string> heldInt = 3, heldText = std::string("x");
  // Both limited settings elide types, so their rows differ from the unlimited ones in the number
  // of items alone.
  const formatSettings level0 = withType(elideType).WithVerbosity(0);
  const formatSettings level1 = withType(elideType).WithVerbosity(1);
  struct Case {
    int line;
    formatSettings opts;
    reflect::Value v;
    std::string want;
  } cases[] = {
      {__LINE__, withType(elideType), ValueOf(six), "{A: 1, B: 2, C: 3, D: 4, E: 5, F: 6}"},
      {__LINE__, level1, ValueOf(six), "{A: 1, B: 2, C: 3, D: 4, ...}"},
      {__LINE__, level0, ValueOf(six), "{...}"},
      {__LINE__, level0, ValueOf(ints), "{...}"},
      {__LINE__, level1, ValueOf(five), "{1, 2, 3, 4, ...}"},
      // Zero fields are left out.
      {__LINE__, withType(elideType), ValueOf(zero), "{}"},
      {__LINE__, withType(emitType), ValueOf(zero), "demo.Sparse{}"},
      {__LINE__, withType(elideType), ValueOf(some), "{B: \"b\", D: &9}"},
      {__LINE__, withType(elideType), ValueOf(secret), "{Open: 1, hidden_: 2}"},
      // Composites show their type in front of the braces; elements and
      // fields of scalar kinds never do.
      {__LINE__, withType(emitType), ValueOf(ints), "[]int{1, 2, 3}"},
      {__LINE__, withType(emitType), ValueOf(pair), "[2]int{4, 5}"},
      {__LINE__, withType(autoType), ValueOf(pair), "[2]int{4, 5}"},
      {__LINE__, withType(autoType).WithDiffMode(diffIdentical), ValueOf(pair), "{4, 5}"},
      {__LINE__, withType(emitType), ValueOf(six), "demo.Six{A: 1, B: 2, C: 3, D: 4, E: 5, F: 6}"},
      // Maps in key order, whatever their own order.
      {__LINE__, withType(elideType), ValueOf(byNumber), "{1: \"a\", 2: \"b\", 3: \"c\"}"},
      {__LINE__, withType(emitType), ValueOf(byNumber), "map[int]string{1: \"a\", 2: \"b\", 3: \"c\"}"},
      {__LINE__, level1, ValueOf(fiveEntries), "{1: 1, 2: 2, 3: 3, 4: 4, ...}"},
      // Pointers print behind "&", their targets carrying the type.
      {__LINE__, withType(elideType), ValueOf(pi), "&9"},
      {__LINE__, withType(emitType), ValueOf(pi), "&int(9)"},
      {__LINE__, withType(emitType), ValueOf(psix), "&demo.Six{A: 1, B: 2, C: 3, D: 4, E: 5, F: 6}"},
      // A held value always shows its type.
      {__LINE__, withType(elideType), ValueOf(heldInt), "int(3)"},
      {__LINE__, withType(elideType), ValueOf(heldText), "string(\"x\")"},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(render(tc.opts, tc.v), tc.want) << "line " << tc.line;
  }
}

// A non-empty vector made up of spaces prints as a quoted string, with its type even under
// elideType. One other byte, even a newline, brings back the hex elements, and so does holding the
// spaces in an array.
TEST(FormatValue, ByteSlices) {
  // none is empty and therefore prints {} and not an empty string.
  std::vector<unsigned char> spaces = {' ', ' '}, letters = {'a', 'b'}, spaceAndLetter = {' ', 'a'},
                             newline = {'\n'}, none;
  std::array<unsigned char, 2> spaceArray = {' ', ' '};
  // The modes differ for other slices, so the loop shows that this form is the same in the three
  // of them.
  for (typeMode mode : {emitType, elideType, autoType}) {
    EXPECT_EQ(render(withType(mode), ValueOf(spaces)), "[]uint8(\"  \")") << mode;
  }
  EXPECT_EQ(render(withType(elideType), ValueOf(letters)), "{0x61, 0x62}");
  EXPECT_EQ(render(withType(elideType), ValueOf(spaceAndLetter)), "{0x20, 0x61}");
  EXPECT_EQ(render(withType(elideType), ValueOf(newline)), "{0x0a}");
  EXPECT_EQ(render(withType(elideType), ValueOf(none)), "{}");
  EXPECT_EQ(render(withType(elideType), ValueOf(spaceArray)), "{0x20, 0x20}");
}

TEST(FormatValue, SliceAddresses) {
  std::vector<int> ints = {1};
  formatSettings opts = withType(elideType);
  opts.PrintAddresses = true;
  // The address and the capacity are decided at run time, so the expected text is built from the
  // vector itself. The vector must not grow between here and the call to render.
  const std::string header = "\u27EAptr:" + literals::FormatHex(reinterpret_cast<std::uintptr_t>(ints.data())) +
                             ", len:1, cap:" + std::to_string(ints.capacity()) + "\u27EB";
  // The header stands directly before the braces and appears although types are elided.
  EXPECT_EQ(render(opts, ValueOf(ints)), header + "{1}");
}

TEST(FormatValue, DeepValuesNeedNoLimit) {
  // A long chain of held values and a long linked list, rendered without
  // verbosity limits: the recursion must not run out of stack.
  constexpr int depth = 100000;
  int five = 5;
  // Sized up front, so the elements keep their addresses while the links are being set.
  std::vector<reflect::Any> chain(depth);
  // Runs from the front, when chain[i + 1] is still empty. The expected int(5) therefore depends
  // on a link referring to its neighbour and not to a copy of it.
  for (int i = 0; i + 1 < depth; ++i) chain[i] = ValueOf(chain[i + 1]);
  chain.back() = ValueOf(five);
  // The nested holders leave no trace: the innermost value shows its type once.
  EXPECT_EQ(render(withType(elideType), ValueOf(chain.front())), "int(5)");

  std::vector<demo::Node> list(depth);
  // Stops one short of the end, so the last node keeps its default state and no link points past
  // the vector.
  for (int i = 0; i + 1 < depth; ++i) list[i] = {i, &list[i + 1]};
  demo::Node* head = &list[0];
  pointerReferences ptrs;
  // The tree is built but not laid out; what matters is that formatValue returns and leaves the
  // stack empty.
  textNodePtr n = formatValue(withType(elideType), ValueOf(head), Kind::Invalid, ptrs);
  ASSERT_NE(n, nullptr);
  EXPECT_TRUE(ptrs.empty());
  auto* amp = dynamic_cast<textWrap*>(n.get());
  // ASSERT, because the next line dereferences amp.
  ASSERT_NE(amp, nullptr);
  EXPECT_EQ(amp->Prefix, "&");
}

// Under emitType a bare text gets parentheses after the type name, while one already in braces or
// parentheses is not wrapped again. Under autoType the name is left out for int, for a pointer,
// for nil and in a diff of identical values.
TEST(FormatType, TypeModes) {
  const reflect::Type* structType = reflect::TypeOf<demo::T>();
  const reflect::Type* mapType = reflect::TypeOf<std::map<int, int>>();
  const reflect::Type* intType = reflect::TypeOf<int>();
  const reflect::Type* ptrType = reflect::TypeOf<int*>();
  // A function pointer's name goes in parentheses like that of other pointers; its spelling is
  // taken from TypeString and not fixed here.
  const reflect::Type* funcType = reflect::TypeOf<void (*)(int)>();
  // Builds a new node per call, so rows do not share one that formatType might change.
  auto braces = [] { return makeWrap("{", makeList(), "}"); };
  struct Case {
    int line;
    formatSettings opts;
    const reflect::Type* t;
    textNodePtr s;
    std::string want;
  } cases[] = {
      {__LINE__, withType(elideType), structType, braces(), "{}"},
      {__LINE__, withType(emitType), structType, braces(), "demo.T{}"},
      {__LINE__, withType(emitType), intType, makeLine("5"), "int(5)"},
      {__LINE__, withType(emitType), ptrType, makeLine("nil"), "(*int)(nil)"},
      {__LINE__, withType(emitType), funcType, makeLine("nil"),
       std::string("(") + internal::naming::TypeString(funcType, false) + ")(nil)"},
      {__LINE__, withType(emitType), intType, makeWrap("(", makeLine("5"), ")"), "int(5)"},
      {__LINE__, withType(autoType), structType, braces(), "demo.T{}"},
      {__LINE__, withType(autoType).WithDiffMode(diffIdentical), structType, braces(), "{}"},
      {__LINE__, withType(autoType), mapType, textNil(), "nil"},
      {__LINE__, withType(autoType), intType, makeLine("5"), "5"},
      {__LINE__, withType(autoType), ptrType, makeLine("&5"), "&5"},
  };
  for (const Case& tc : cases) {
    EXPECT_EQ(oneLine(formatType(tc.opts, tc.t, tc.s)), tc.want) << "line " << tc.line;
  }
}

TEST(WrapParens, KeepsDelimitersAndReferenceLabels) {
  EXPECT_EQ(oneLine(wrapParens(makeLine("5"))), "(5)");
  auto parens = makeWrap("(", makeLine("5"), ")");
  // Compares node pointers: the very same node has to come back, not an equal copy.
  EXPECT_EQ(wrapParens(parens), parens);
  auto braces = makeWrap("{", makeList(), "}");
  EXPECT_EQ(wrapParens(braces), braces);
  // An opening brace closed by a parenthesis is no matching pair, so the text is wrapped like any
  // other.
  EXPECT_EQ(oneLine(wrapParens(makeWrap("{", makeLine("5"), ")"))), "({5))");

  // A reference node keeps its label outside: the parentheses go around its
  // value, in place.
  int x = 0;
  internal::value_rules::Pointer p{&x, reflect::TypeOf<int*>()};
  textNodePtr trunk = wrapTrunkReference(p, true, makeLine("5"));
  EXPECT_EQ(wrapParens(trunk), trunk);
  // The call above changed trunk itself, which is why its text now has parentheses after the
  // address.
  EXPECT_EQ(oneLine(trunk), formatPointer(p, true) + "(5)");
  textNodePtr leaf = makeLeafReference(p, false);
  EXPECT_EQ(wrapParens(leaf), leaf);
  // A leaf's value already reads (...), so no second pair is added.
  EXPECT_EQ(oneLine(leaf), "(...)");
  textNodePtr trunkOfBraces = wrapTrunkReference(p, false, makeWrap("{", makeList(), "}"));
  EXPECT_EQ(wrapParens(trunkOfBraces), trunkOfBraces);
  EXPECT_EQ(oneLine(trunkOfBraces), "{}");
}

// A key has to be a plain string without line breaks or marker column. The flag asks for a
// distinguishing form, which gives up the value's own text: Named changes from s"x" to {V: 3}.
TEST(FormatMapKey, OneLineWithoutTypes) {
  pointerReferences ptrs;
  std::string k = "k";
  demo::Named named;
  demo::Six six;
  std::vector<int> ints = {1, 2};
  EXPECT_EQ(formatMapKey(ValueOf(k), false, ptrs), "\"k\"");
  EXPECT_EQ(formatMapKey(ValueOf(named), false, ptrs), "s\"x\"");
  EXPECT_EQ(formatMapKey(ValueOf(named), true, ptrs), "{V: 3}");
  EXPECT_EQ(formatMapKey(ValueOf(six), false, ptrs), "{A: 1, B: 2, C: 3, D: 4, E: 5, F: 6}");
  // Disambiguated keys show addresses.
  EXPECT_THAT(formatMapKey(ValueOf(ints), true, ptrs), testing::StartsWith("\u27EAptr:0x"));
  // An invalid key gives an empty string, where formatValue would give a null node.
  EXPECT_EQ(formatMapKey(reflect::Value(), false, ptrs), "");
  // The marker column goes whatever the flavour.
  ScopedSpacingFlavour noBreak(false);
  EXPECT_EQ(formatMapKey(ValueOf(six), false, ptrs), "{A: 1, B: 2, C: 3, D: 4, E: 5, F: 6}");
  // One stack served the calls above, so this also shows that none of them left a pointer behind.
  EXPECT_TRUE(ptrs.empty());
}

}  // namespace
}  // namespace velk::internal::report
