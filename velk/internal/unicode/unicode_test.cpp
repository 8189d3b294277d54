/*
 * Pins the UTF-8 coder and the character classes to tables of literal bytes and code points.
 * Decoding from either end, validation and counting are held to one notion of bad input: a byte
 * that fits no valid sequence stands alone as RuneError. Encoding is checked by feeding its output
 * back to DecodeRune, so the round trip leans on the decode table. The classes are checked against
 * fixed rows, and the ASCII shortcuts also against the database functions they bypass. The tests
 * share no state and can run in any order.
 */
#include "velk/internal/unicode/unicode.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velk::internal::unicode {
namespace {

// One row of the two decode tests. line is filled from __LINE__ in the row itself: the rows go
// through the same EXPECT lines, so without it a failure would not tell which row broke.
struct DecodeCase {
  int line;
  std::string_view in;
  char32_t rune;
  int size;
};

TEST(Unicode, DecodeRune) {
  // The valid rows sit on the edges where the encoded length changes. For example E0 A0 80 carries
  // the bits 0, 0x20 and 0, and 0x20 << 6 is 0x800, the smallest three-byte rune; E0 9F BF would
  // give 0x7FF, which fits in two bytes, so it is refused. The NUL row needs an explicit length
  // because a string_view made from a plain literal stops at the first NUL and would be empty.
  const DecodeCase cases[] = {
      {__LINE__, "", RuneError, 0},
      {__LINE__, "a", U'a', 1},
      {__LINE__, std::string_view("\0x", 2), 0, 1},
      {__LINE__, "\x7F", 0x7F, 1},
      {__LINE__, "\xC2\x80", 0x80, 2},
      {__LINE__, "\xC3\xA9t", U'\u00E9', 2},
      {__LINE__, "\xDF\xBF", 0x7FF, 2},
      {__LINE__, "\xE0\xA0\x80", 0x800, 3},
      {__LINE__, "\xE2\x86\x92", U'\u2192', 3},
      {__LINE__, "\xED\x9F\xBF", 0xD7FF, 3},
      {__LINE__, "\xEE\x80\x80", 0xE000, 3},
      {__LINE__, "\xEF\xBF\xBD", RuneError, 3},  // a real U+FFFD takes three bytes
      {__LINE__, "\xF0\x90\x80\x80", 0x10000, 4},
      {__LINE__, "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
      // Ill-formed: each gives one bad byte.
      {__LINE__, "\x80", RuneError, 1},            // lone continuation
      {__LINE__, "\xBF\xBF", RuneError, 1},
      {__LINE__, "\xC0\x80", RuneError, 1},        // overlong NUL
      {__LINE__, "\xC1\xBF", RuneError, 1},        // overlong
      {__LINE__, "\xE0\x9F\xBF", RuneError, 1},    // overlong 3-byte
      {__LINE__, "\xF0\x8F\xBF\xBF", RuneError, 1},  // overlong 4-byte
      {__LINE__, "\xED\xA0\x80", RuneError, 1},    // surrogate U+D800
      {__LINE__, "\xED\xBF\xBF", RuneError, 1},    // surrogate U+DFFF
      {__LINE__, "\xF4\x90\x80\x80", RuneError, 1},  // U+110000
      {__LINE__, "\xF5\x80\x80\x80", RuneError, 1},
      {__LINE__, "\xFF", RuneError, 1},
      {__LINE__, "\xC3", RuneError, 1},            // truncated
      {__LINE__, "\xE2\x86", RuneError, 1},
      {__LINE__, "\xF0\x9F\x98", RuneError, 1},
      {__LINE__, "\xE2x\x92", RuneError, 1},       // broken continuation
      {__LINE__, "\xF0\x9F\x98x", RuneError, 1},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeRune(c.in);
    EXPECT_EQ(d.rune, c.rune) << "line " << c.line;
    // The rune alone cannot tell a real U+FFFD from a bad byte, since both give RuneError; size 3
    // against size 1 does.
    EXPECT_EQ(d.size, c.size) << "line " << c.line;
  }
}

TEST(Unicode, DecodeLastRune) {
  // Going backwards, the decoder must find a sequence that ends exactly at the last byte. In C3 A9
  // 80 the first two bytes are a valid rune, but the stray 80 is not part of it, so the answer is
  // {RuneError, 1} and the next step back would find U+00E9 whole.
  const DecodeCase cases[] = {
      {__LINE__, "", RuneError, 0},
      {__LINE__, "ab", U'b', 1},
      {__LINE__, "a\xC3\xA9", U'\u00E9', 2},
      {__LINE__, "\xE2\x86\x92", U'\u2192', 3},
      {__LINE__, "x\xF0\x9F\x98\x80", 0x1F600, 4},
      {__LINE__, "\x80", RuneError, 1},
      {__LINE__, "a\x80\x80\x80\x80", RuneError, 1},   // too many continuations
      {__LINE__, "\xE2\x86", RuneError, 1},            // truncated at the end
      {__LINE__, "\xC3\xA9\x80", RuneError, 1},        // valid rune then a stray byte
      {__LINE__, "\xED\xA0\x80", RuneError, 1},        // surrogate
      {__LINE__, "\xC3", RuneError, 1},
  };
  for (const auto& c : cases) {
    const Decoded d = DecodeLastRune(c.in);
    EXPECT_EQ(d.rune, c.rune) << "line " << c.line;
    EXPECT_EQ(d.size, c.size) << "line " << c.line;
  }
}

TEST(Unicode, AppendRuneRoundTrips) {
  // Pairs on both sides of each length change (0x7F/0x80, 0x7FF/0x800, 0xFFFF/0x10000) and of the
  // surrogate gap (0xD7FF/0xE000), plus the two ends of the range. U+0000 must come out as one
  // real byte, not as an empty string.
  for (char32_t r : {U'\0', U'a', char32_t{0x7F}, char32_t{0x80}, char32_t{0x7FF}, char32_t{0x800},
                     char32_t{0xD7FF}, char32_t{0xE000}, char32_t{0xFFFF}, char32_t{0x10000},
                     char32_t{0x10FFFF}}) {
    std::string s;
    AppendRune(s, r);
    const Decoded d = DecodeRune(s);
    EXPECT_EQ(d.rune, r);
    // DecodeRune reads only the first rune, so this comparison is what catches extra bytes written
    // after a correct sequence.
    EXPECT_EQ(static_cast<std::size_t>(d.size), s.size());
  }
}

TEST(Unicode, AppendRuneReplacesInvalid) {
  // The two ends of the surrogate range, the first value past U+10FFFF and the largest 32-bit
  // value.
  for (char32_t r : {char32_t{0xD800}, char32_t{0xDFFF}, char32_t{0x110000}, char32_t{0xFFFFFFFF}}) {
    // Starting from a non-empty string shows that the replacement is appended and the text already
    // there is kept.
    std::string s = "x";
    AppendRune(s, r);
    EXPECT_EQ(s, "x\xEF\xBF\xBD") << std::hex << static_cast<unsigned>(r);
  }
}

TEST(Unicode, ValidAndCount) {
  struct Case {
    int line;
    std::string_view in;
    bool valid;
    std::size_t count;
  };
  // Counting steps over one byte after each failure and then tries again. In "ok" followed by F4
  // 90 80 80, F4 fails because the sequence would be above U+10FFFF, then 90, 80 and 80 each fail
  // as lone continuations: 2 + 4 = 6.
  const Case cases[] = {
      {__LINE__, "", true, 0},
      {__LINE__, "hello", true, 5},
      {__LINE__, "h\xC3\xA9llo \xE2\x86\x92 \xF0\x9F\x98\x80", true, 9},
      {__LINE__, "\xFF", false, 1},
      {__LINE__, "a\xE2\x86", false, 3},  // truncated: both bytes count
      {__LINE__, "\xED\xA0\x80", false, 3},
      {__LINE__, "\xC0\x80", false, 2},
      {__LINE__, "ok\xF4\x90\x80\x80", false, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidUTF8(c.in), c.valid) << "line " << c.line;
    EXPECT_EQ(RuneCount(c.in), c.count) << "line " << c.line;
  }
}

TEST(Unicode, Classes) {
  struct Case {
    int line;
    char32_t r;
    bool print, space, upper, letter, number;
  };
  // The columns are print, space, upper, letter and number. They are independent: U+0020 is both
  // print and space, U+00A0 is space but not print, and U+01C5 is a letter but not upper.
  // Surrogates, unassigned code points and values beyond Unicode must be false in every column.
  const Case cases[] = {
      {__LINE__, U'a', true, false, false, true, false},
      {__LINE__, U'Z', true, false, true, true, false},
      {__LINE__, U'7', true, false, false, false, true},
      {__LINE__, U'~', true, false, false, false, false},
      {__LINE__, U' ', true, true, false, false, false},
      {__LINE__, U'\t', false, true, false, false, false},
      {__LINE__, U'\n', false, true, false, false, false},
      {__LINE__, U'\v', false, true, false, false, false},
      {__LINE__, U'\f', false, true, false, false, false},
      {__LINE__, U'\r', false, true, false, false, false},
      {__LINE__, U'\0', false, false, false, false, false},
      {__LINE__, char32_t{0x1F}, false, false, false, false, false},
      {__LINE__, char32_t{0x7F}, false, false, false, false, false},
      {__LINE__, char32_t{0x85}, false, true, false, false, false},   // NEL: control, yet space
      {__LINE__, char32_t{0xA0}, false, true, false, false, false},   // NBSP: Zs, not printable
      {__LINE__, char32_t{0x2028}, false, true, false, false, false}, // line separator
      {__LINE__, char32_t{0x2029}, false, true, false, false, false},
      {__LINE__, char32_t{0x3000}, false, true, false, false, false}, // ideographic space
      {__LINE__, char32_t{0x200B}, false, false, false, false, false},// zero width space: Cf
      {__LINE__, char32_t{0xFEFF}, false, false, false, false, false},// BOM: Cf
      {__LINE__, char32_t{0xC9}, true, false, true, true, false},     // É
      {__LINE__, char32_t{0xE9}, true, false, false, true, false},    // é
      {__LINE__, char32_t{0x01C5}, true, false, false, true, false},  // Dž: Lt, not upper
      {__LINE__, char32_t{0x0394}, true, false, true, true, false},   // Δ
      {__LINE__, char32_t{0x4E16}, true, false, false, true, false},  // 世
      {__LINE__, char32_t{0x0301}, true, false, false, false, false}, // combining acute: Mn
      {__LINE__, char32_t{0x0663}, true, false, false, false, true},  // Arabic-Indic three: Nd
      {__LINE__, char32_t{0x2167}, true, false, false, false, true},  // Roman numeral eight: Nl
      {__LINE__, char32_t{0xBD}, true, false, false, false, true},    // ½: No
      {__LINE__, char32_t{0x2192}, true, false, false, false, false}, // →: Sm
      {__LINE__, char32_t{0x1F600}, true, false, false, false, false},// emoji: So
      {__LINE__, char32_t{0xE000}, false, false, false, false, false},// private use
      {__LINE__, char32_t{0xD800}, false, false, false, false, false},// surrogate
      {__LINE__, char32_t{0x0378}, false, false, false, false, false},// unassigned
      {__LINE__, char32_t{0x10FFFF}, false, false, false, false, false},
      {__LINE__, char32_t{0x110000}, false, false, false, false, false},
      {__LINE__, char32_t{0xFFFFFFFF}, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPrint(c.r), c.print) << "line " << c.line;
    EXPECT_EQ(IsSpace(c.r), c.space) << "line " << c.line;
    EXPECT_EQ(IsUpper(c.r), c.upper) << "line " << c.line;
    EXPECT_EQ(IsLetter(c.r), c.letter) << "line " << c.line;
    EXPECT_EQ(IsNumber(c.r), c.number) << "line " << c.line;
  }
}

TEST(Unicode, AsciiFastPathMatchesDatabase) {
  // The inline ASCII answers must agree with the Unicode database. Space is
  // left out: the ASCII controls it accepts are category Cc.
  for (char32_t r = 0; r < 0x80; ++r) {
    // C++20 deletes the stream operator of a narrow stream for char32_t, so the value is printed
    // as a plain number.
    const auto code = static_cast<unsigned>(r);
    // The slow functions are called directly here, since the inline tests never pass them ASCII.
    // The space is added by hand because IsPrint accepts it as an exception to its categories: its
    // own category is Zs.
    EXPECT_EQ(IsPrint(r), isPrintSlow(r) || r == ' ') << code;
    EXPECT_EQ(IsUpper(r), isUpperSlow(r)) << code;
    EXPECT_EQ(IsLetter(r), isLetterSlow(r)) << code;
    EXPECT_EQ(IsNumber(r), isNumberSlow(r)) << code;
  }
}

}  // namespace
}  // namespace velk::internal::unicode
