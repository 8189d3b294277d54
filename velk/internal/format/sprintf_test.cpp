/*
 * Checks the formatter by comparing whole output strings, grouped by verb family, width handling,
 * custom printers and malformed formats. Most tests build a table whose rows already hold the
 * result of their Sprintf call, then hand it to one shared comparison loop. A small custom printer
 * writes the verb, flags and width it receives into its output, which makes visible what the
 * formatter passes on and what it deals with itself. Compile-time checks at the top keep unrelated
 * pointers from becoming arguments.
 */
#include "velk/internal/format/sprintf.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <complex>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace velk::internal::format {
namespace {

using namespace std::string_view_literals;

// No pointer other than a text may slip in as a truth value.
static_assert(std::is_convertible_v<const char*, Arg>);
static_assert(!std::is_convertible_v<int*, Arg>);
static_assert(!std::is_convertible_v<const void*, Arg>);

// point is a Custom printer of the kind the higher layers plug in: it shows
// which verb and flags reached it.
struct Point {
  int x, y;
};

// The object pointer has lost its type, so this may only be paired with the address of a Point. T
// is answered first because it asks for the name alone. For d the object is wrapped again and
// passed to AppendBadVerb, which has to come back for the type name and the plain value, giving
// %!d(demo.Point={1 2}); coming back with d would recurse without end.
void appendPoint(std::string& out, const void* object, const Verb& verb) {
  const auto& p = *static_cast<const Point*>(object);
  if (verb.verb == 'T') {
    out += "demo.Point";
    return;
  }
  if (verb.verb == 'd') {
    AppendBadVerb(out, 'd', Custom{object, appendPoint});
    return;
  }
  if (verb.sharp) out += "demo.Point";
  fmt::format_to(std::back_inserter(out), "{{{} {}}}", p.x, p.y);
  // The marks follow in a fixed order of verb, zero, plus and width, so %08x on {1, 2} yields {1
  // 2}:x0w8.
  if (verb.verb != 'v') fmt::format_to(std::back_inserter(out), ":{}", verb.verb);
  if (verb.zero) out += "0";
  if (verb.plus) out += "+";
  if (verb.width != 0) fmt::format_to(std::back_inserter(out), "w{}", verb.width);
}

const Point point{1, 2};
// Holds the address of point, not a copy, so point must outlive it; both live for the whole
// program.
const Custom pointArg{&point, appendPoint};

// The result is an owned string computed while the table is built, so all calls of a table run
// before its first comparison. The expected text is a view, which can span a NUL byte when the
// literal has the sv suffix.
struct Case {
  int line;
  std::string got;
  std::string_view want;
};

// Takes a half-open range, so tables of different lengths share it. A mismatch does not stop the
// loop, and the rest of the rows are still compared.
void check(const Case* begin, const Case* end) {
  for (const Case* c = begin; c != end; ++c) EXPECT_EQ(c->got, c->want) << "line " << c->line;
}

TEST(Sprintf, APIExamples) {
  EXPECT_EQ(Sprintf("%s at %#v: %d", "oops", "x", 3), "oops at \"x\": 3");
  EXPECT_EQ(Sprintf("0x%04x", 255u), "0x00ff");
  EXPECT_EQ(Sprintf("%T %v", 1.5f, 1e6), "float32 1e+06");
  EXPECT_EQ(Sprintf("%v at %d", pointArg, 3), "{1 2} at 3");
  std::string out = "> ";
  // The braces build the argument list directly, as this function has no overload taking arguments
  // one by one.
  AppendSprintf(out, "%v%%", {50});
  EXPECT_EQ(out, "> 50%");
}

// The smallest long long matters because its magnitude does not fit the signed type, so plain
// negation would overflow. A float is printed with the digits its own precision needs: 0.1f gives
// 0.1, not the longer decimal it would show once widened to double. A plus flag affects numbers
// and leaves text unchanged.
TEST(Sprintf, DefaultVerb) {
  const Case cases[] = {
      {__LINE__, Sprintf("%v", "hi"), "hi"},
      {__LINE__, Sprintf("%v", std::string("a\0b", 3)), "a\0b"sv},
      {__LINE__, Sprintf("%v|%v", true, false), "true|false"},
      {__LINE__, Sprintf("%v", -5), "-5"},
      {__LINE__, Sprintf("%v", std::numeric_limits<long long>::min()), "-9223372036854775808"},
      {__LINE__, Sprintf("%v", std::numeric_limits<unsigned long>::max()), "18446744073709551615"},
      {__LINE__, Sprintf("%v", 'a'), "97"},  // char is a byte, not a character
      {__LINE__, Sprintf("%v", static_cast<signed char>(-1)), "-1"},
      {__LINE__, Sprintf("%v", std::byte{200}), "200"},
      {__LINE__, Sprintf("%v", U'\u00e9'), "233"},
      {__LINE__, Sprintf("%v", Rune{U'a'}), "97"},
      {__LINE__, Sprintf("%v", 0.1), "0.1"},
      {__LINE__, Sprintf("%v", 0.1f), "0.1"},
      {__LINE__, Sprintf("%v", 1e6), "1e+06"},
      {__LINE__, Sprintf("%v", -std::numeric_limits<double>::infinity()), "-Inf"},
      {__LINE__, Sprintf("%v", std::complex<double>(1, -2)), "(1-2i)"},
      {__LINE__, Sprintf("%v", std::complex<float>(0.1f, 1)), "(0.1+1i)"},
      {__LINE__, Sprintf("%+v|%+v|%+v", 5, 0.5, "s"), "+5|+0.5|s"},
  };
  check(std::begin(cases), std::end(cases));
}

// Sign and prefix count toward the width, and zeros go after them: -255 with %08x is a minus and
// seven digits, -00000ff, and 255 with %#06x is 0x00ff. Text in hex gives two digits a byte, so an
// empty one with the sharp flag leaves just 0x.
TEST(Sprintf, IntegerVerbs) {
  const Case cases[] = {
      {__LINE__, Sprintf("%d", 42), "42"},
      {__LINE__, Sprintf("%d", -42L), "-42"},
      {__LINE__, Sprintf("%+d|%+d", 7u, -7), "+7|-7"},
      {__LINE__, Sprintf("%d", Rune{U'A'}), "65"},
      {__LINE__, Sprintf("%x", 255), "ff"},
      {__LINE__, Sprintf("%x", -255), "-ff"},
      {__LINE__, Sprintf("%x", std::numeric_limits<long>::min()), "-8000000000000000"},
      {__LINE__, Sprintf("%x", std::numeric_limits<unsigned long long>::max()), "ffffffffffffffff"},
      {__LINE__, Sprintf("%02x", 5u), "05"},
      {__LINE__, Sprintf("%02x", 0x1234u), "1234"},  // a width never cuts
      {__LINE__, Sprintf("%04x", 255u), "00ff"},
      {__LINE__, Sprintf("%06x", 65536u), "010000"},
      {__LINE__, Sprintf("%016x", 1ul), "0000000000000001"},
      {__LINE__, Sprintf("%016x", 0xdeadbeefcafef00dull), "deadbeefcafef00d"},
      {__LINE__, Sprintf("%08x", -255), "-00000ff"},
      {__LINE__, Sprintf("%#x|%#06x", 255, 255), "0xff|0x00ff"},
      {__LINE__, Sprintf("%x|%#x", "hi\xff", ""), "6869ff|0x"},
  };
  check(std::begin(cases), std::end(cases));
}

// A null C string prints as empty text; the bar after it shows that formatting carried on.
// Surrogates, values above 0x10FFFF and negative numbers are not characters, so %c writes the
// replacement character for them.
TEST(Sprintf, TextAndCharacterVerbs) {
  const Case cases[] = {
      {__LINE__, Sprintf("%s", "x"), "x"},
      {__LINE__, Sprintf("%s", std::string_view("ab")), "ab"},
      {__LINE__, Sprintf("%s|", static_cast<const char*>(nullptr)), "|"},
      {__LINE__, Sprintf("%q", "a\"b\n\xff"), R"("a\"b\n\xff")"},
      {__LINE__, Sprintf("%c", Rune{U'a'}), "a"},
      {__LINE__, Sprintf("%c", Rune{U'\u00e9'}), "\u00e9"},
      {__LINE__, Sprintf("%c", Rune{0x1F600}), "\U0001F600"},
      {__LINE__, Sprintf("%c", 65), "A"},
      {__LINE__, Sprintf("%c%c%c", Rune{0xD800}, Rune{0x110000}, -1), "\uFFFD\uFFFD\uFFFD"},
  };
  check(std::begin(cases), std::end(cases));
}

// Names follow size and signedness, except that int and unsigned int keep their own names: long
// and long long are both int64 here. In the last row the minus is no flag, so it is read as the
// verb; the only argument is already used, hence the missing mark, and the T after it is literal
// text.
TEST(Sprintf, TypeVerb) {
  const Case cases[] = {
      {__LINE__, Sprintf("%T %T %T", "a", std::string("b"), "c"sv), "string string string"},
      {__LINE__, Sprintf("%T", true), "bool"},
      {__LINE__, Sprintf("%T %T %T %T %T", static_cast<signed char>(1), short{1}, 1, 1L, 1LL),
       "int8 int16 int int64 int64"},
      {__LINE__, Sprintf("%T %T %T %T", 'a', static_cast<unsigned char>(1), u8'a', std::byte{1}),
       "uint8 uint8 uint8 uint8"},
      {__LINE__, Sprintf("%T %T %T %T %T", static_cast<unsigned short>(1), u'a', 1u, 1ul, 1ull),
       "uint16 uint16 uint uint64 uint64"},
      {__LINE__, Sprintf("%T %T %T", U'a', L'a', Rune{U'a'}), "int32 int32 int32"},
      {__LINE__, Sprintf("%T %T", 1.f, 1.0), "float32 float64"},
      {__LINE__, Sprintf("%T %T", std::complex<float>(), std::complex<double>()), "complex64 complex128"},
      {__LINE__, Sprintf("%T", pointArg), "demo.Point"},
      {__LINE__, Sprintf("%5T|%-T", 1), "  int|%!-(MISSING)T"},
  };
  check(std::begin(cases), std::end(cases));
}

TEST(Sprintf, SharpV) {
  const Case cases[] = {
      {__LINE__, Sprintf("%#v", "x\ty"), R"("x\ty")"},
      {__LINE__, Sprintf("%#v %#v %#v", 5, 5u, -5L), "5 5 -5"},
      {__LINE__, Sprintf("%#v %#v", 1e6, 0.5f), "1e+06 0.5"},
      {__LINE__, Sprintf("%#v", true), "true"},
      {__LINE__, Sprintf("%#v", std::complex<double>(1, 2)), "(1+2i)"},
      {__LINE__, Sprintf("%#v", Rune{U'a'}), "97"},
  };
  check(std::begin(cases), std::end(cases));
}

// Zeros go between the sign and the digits: -1.5 is four characters, so %07v inserts three zeros
// to give -0001.5. NaN and infinities are padded with spaces even when zeros are requested.
TEST(Sprintf, Width) {
  const Case cases[] = {
      {__LINE__, Sprintf("%5d|%05d", 42, -42), "   42|-0042"},
      {__LINE__, Sprintf("%+05d", 42), "+0042"},
      {__LINE__, Sprintf("%2d", 12345), "12345"},
      {__LINE__, Sprintf("%3s|%3s", "\u00e9", "abcd"), "  \u00e9|abcd"},  // counts characters
      {__LINE__, Sprintf("%05s", "ab"), "   ab"},                        // zeros only for numbers
      {__LINE__, Sprintf("%6q", "a"), "   \"a\""},
      {__LINE__, Sprintf("%5v", true), " true"},
      {__LINE__, Sprintf("%07v|%07v", -1.5, 1e6), "-0001.5|001e+06"},
      {__LINE__, Sprintf("%06v|%06v", std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<float>::infinity()),
       "   NaN|  -Inf"},
      {__LINE__, Sprintf("%3c", Rune{U'x'}), "  x"},
      {__LINE__, Sprintf("%03c", Rune{U'x'}), "  x"},
      {__LINE__, Sprintf("%12v", std::complex<double>(1, 2)), "      (1+2i)"},
  };
  check(std::begin(cases), std::end(cases));
}

// With %12v the printer writes the eight characters {1 2}w12 and four spaces are put in front. The
// d and z rows look alike but differ in path: the printer itself refuses d, while z never reaches
// it as a verb, or :z would follow the value.
TEST(Sprintf, CustomSeesEveryTableVerb) {
  const Case cases[] = {
      {__LINE__, Sprintf("%v", pointArg), "{1 2}"},
      {__LINE__, Sprintf("%#v", pointArg), "demo.Point{1 2}"},
      {__LINE__, Sprintf("%s|%q|%c", pointArg, pointArg, pointArg), "{1 2}:s|{1 2}:q|{1 2}:c"},
      {__LINE__, Sprintf("%+v", pointArg), "{1 2}+"},
      {__LINE__, Sprintf("%08x", pointArg), "{1 2}:x0w8"},  // already wide enough: no padding
      {__LINE__, Sprintf("%12v", pointArg), "    {1 2}w12"},  // padded by Sprintf
      {__LINE__, Sprintf("%d", pointArg), "%!d(demo.Point={1 2})"},
      {__LINE__, Sprintf("%z", pointArg), "%!z(demo.Point={1 2})"},
      {__LINE__, Sprintf("x", pointArg), "x%!(EXTRA demo.Point={1 2})"},
  };
  check(std::begin(cases), std::end(cases));
}

// Malformed input must still give predictable text. A lone percent sign uses no argument, so the 1
// passed with it is also reported as extra. In %.2f the dot is taken as the verb and 2f stays
// literal. A width of 1000001 is one above the limit: the mark is printed and the argument follows
// without padding. The 23-digit width would overflow an int if it were added up in full.
TEST(Sprintf, HostileFormats) {
  const Case cases[] = {
      {__LINE__, Sprintf(""), ""},
      {__LINE__, Sprintf("plain"), "plain"},
      {__LINE__, Sprintf("100%%"), "100%"},
      {__LINE__, Sprintf("%5%"), "%"},
      {__LINE__, Sprintf("%"), "%!(NOVERB)"},
      {__LINE__, Sprintf("abc%"), "abc%!(NOVERB)"},
      {__LINE__, Sprintf("%#0+12"), "%!(NOVERB)"},
      {__LINE__, Sprintf("%", 1), "%!(NOVERB)%!(EXTRA int=1)"},
      {__LINE__, Sprintf("%d"), "%!d(MISSING)"},
      {__LINE__, Sprintf("%d %s", 1), "1 %!s(MISSING)"},
      {__LINE__, Sprintf("x", 1, "a", 1.5), "x%!(EXTRA int=1, string=a, float64=1.5)"},
      {__LINE__, Sprintf("%z", 5), "%!z(int=5)"},
      {__LINE__, Sprintf("%.2f", 5), "%!.(int=5)2f"},
      {__LINE__, Sprintf("%d", "hi"), "%!d(string=hi)"},
      {__LINE__, Sprintf("%s", 5), "%!s(int=5)"},
      {__LINE__, Sprintf("%q", Rune{U'a'}), "%!q(int32=97)"},
      {__LINE__, Sprintf("%d", true), "%!d(bool=true)"},
      {__LINE__, Sprintf("%x", 1.5), "%!x(float64=1.5)"},
      {__LINE__, Sprintf("%c", "s"), "%!c(string=s)"},
      {__LINE__, Sprintf("%d", std::complex<double>(1, 2)), "%!d(complex128=(1+2i))"},
      {__LINE__, Sprintf("%5z", 5), "%!z(int=5)"},
      {__LINE__, Sprintf("%\u00e9", 1), "%!\u00e9(int=1)"},
      {__LINE__, Sprintf("%\u00e9"), "%!\u00e9(MISSING)"},
      {__LINE__, Sprintf("%\xff", 1), "%!\uFFFD(int=1)"},
      {__LINE__, Sprintf("%\0"sv, 1), "%!\0(int=1)"sv},
      {__LINE__, Sprintf("%1000001d", 5), "%!(BADWIDTH)5"},
      {__LINE__, Sprintf("%99999999999999999999999d|", 5), "%!(BADWIDTH)5|"},
  };
  check(std::begin(cases), std::end(cases));
}

}  // namespace
}  // namespace velk::internal::format
