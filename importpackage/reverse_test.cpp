#include "importpackage/reverse.h"

#include <gtest/gtest.h>

#include <string_view>

namespace importpackage {
namespace {

using namespace std::literals;

// Hex escapes are closed by splitting the literal, since a following letter
// a-f would otherwise extend the escape.
constexpr std::string_view R = "\xEF\xBF\xBD";  // U+FFFD

std::string cat(std::initializer_list<std::string_view> parts) {
  std::string s;
  for (std::string_view p : parts) s += p;
  return s;
}

TEST(ReverseRunes, APIExamples) {
  EXPECT_EQ(ReverseRunes("!oG ,olleH"), "Hello, Go!");
  EXPECT_EQ(ReverseRunes("a\u00e9"), "\u00e9a");
}

TEST(ReverseRunes, WellFormedTextKeepsEachCharacter) {
  struct Case {
    int line;
    std::string_view in, want;
  };
  const Case cases[] = {
      {__LINE__, "", ""},
      {__LINE__, "a", "a"},
      {__LINE__, "ab", "ba"},
      {__LINE__, "abc", "cba"},
      {__LINE__, "a\0b"sv, "b\0a"sv},
      {__LINE__, "a\xC3\xA9", "\xC3\xA9" "a"},
      {__LINE__, "x\xE2\x82\xAC\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80\xE2\x82\xAC" "x"},
      // A combining mark is a code point of its own and moves away from its base.
      {__LINE__, "e\xCC\x81", "\xCC\x81" "e"},
      // The edges of each encoding length, the edges around the surrogates,
      // a noncharacter and U+FFFD itself are all well-formed.
      {__LINE__, "\xC2\x80" "-" "\xDF\xBF", "\xDF\xBF" "-" "\xC2\x80"},
      {__LINE__, "\xE0\xA0\x80" "-" "\xEF\xBF\xBF", "\xEF\xBF\xBF" "-" "\xE0\xA0\x80"},
      {__LINE__, "\xED\x9F\xBF" "-" "\xEE\x80\x80", "\xEE\x80\x80" "-" "\xED\x9F\xBF"},
      {__LINE__, "\xF0\x90\x80\x80" "-" "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF" "-" "\xF0\x90\x80\x80"},
      {__LINE__, "\xEF\xBF\xBE" "z", "z" "\xEF\xBF\xBE"},
      {__LINE__, "\xEF\xBF\xBD" "z", "z" "\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReverseRunes(c.in), c.want) << "case at line " << c.line;
  }
}

TEST(ReverseRunes, EachBadByteBecomesOneReplacementChar) {
  struct Case {
    int line;
    std::string_view in;
    std::string want;
  };
  const Case cases[] = {
      {__LINE__, "a\x80" "b", cat({"b", R, "a"})},
      {__LINE__, "\xBF", cat({R})},
      {__LINE__, "ab\xF8" "c", cat({"c", R, "ba"})},
      {__LINE__, "\xFF\xFE", cat({R, R})},
      // Cut short by the end of the text.
      {__LINE__, "a\xC3", cat({R, "a"})},
      {__LINE__, "a\xE2\x82", cat({R, R, "a"})},
      {__LINE__, "\xF0\x9F\x98", cat({R, R, R})},
      // A continuation byte outside 0x80-0xBF; decoding resumes right after
      // the lead byte, so a following well-formed character survives.
      {__LINE__, "\xC3" "a", cat({"a", R})},
      {__LINE__, "\xE2\x82" "a", cat({"a", R, R})},
      {__LINE__, "\xE2\xC3\xA9", cat({"\xC3\xA9", R})},
      {__LINE__, "\xF0\x9F\x98" "a", cat({"a", R, R, R})},
      // Overlong forms.
      {__LINE__, "\xC0\xAF", cat({R, R})},
      {__LINE__, "\xC1\xBF", cat({R, R})},
      {__LINE__, "\xE0\x80\xAF", cat({R, R, R})},
      {__LINE__, "\xE0\x9F\xBF", cat({R, R, R})},
      {__LINE__, "\xF0\x8F\xBF\xBF", cat({R, R, R, R})},
      // Surrogates.
      {__LINE__, "\xED\xA0\x80", cat({R, R, R})},
      {__LINE__, "\xED\xBF\xBF", cat({R, R, R})},
      // Above U+10FFFF.
      {__LINE__, "\xF4\x90\x80\x80", cat({R, R, R, R})},
      {__LINE__, "\xF5\x80\x80\x80", cat({R, R, R, R})},
      {__LINE__, "\xF7\xBF\xBF\xBF", cat({R, R, R, R})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReverseRunes(c.in), c.want) << "case at line " << c.line;
  }
}

}  // namespace
}  // namespace importpackage
