/*
 * Pins the exact output of Quote and AppendQuoted: a table covers escapes, malformed UTF-8 and
 * printable and non-printable characters, and two smaller tests check appending to existing text
 * and the size of a result without escapes.
 */
#include "velk/internal/literals/quote.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace velk::internal::literals {
namespace {

TEST(Quote, Table) {
  struct Case {
    int line;
    std::string_view in;
    std::string_view want;
  };
  using namespace std::string_view_literals;
  // The row that starts with \0 needs its sv suffix: a string_view made from a bare literal stops
  // at the first NUL, so the input would be empty.
  const Case cases[] = {
      {__LINE__, "", R"("")"},
      {__LINE__, "abc xyz", R"("abc xyz")"},
      {__LINE__, "a\"b", R"("a\"b")"},
      {__LINE__, "a\\b", R"("a\\b")"},
      {__LINE__, "`'", R"("`'")"},
      {__LINE__, "\a\b\f\n\r\t\v", R"("\a\b\f\n\r\t\v")"},
      {__LINE__, "\0\x01\x1b\x1f"sv, R"("\x00\x01\x1b\x1f")"},
      {__LINE__, "\x7f", R"("\u007f")"},
      // Bad bytes, one escape each.
      {__LINE__, "\xff", R"("\xff")"},
      {__LINE__, "x\x80y", R"("x\x80y")"},
      {__LINE__, "\xc3", R"("\xc3")"},                  // truncated
      {__LINE__, "\xe2\x86", R"("\xe2\x86")"},
      {__LINE__, "\xc0\x80", R"("\xc0\x80")"},          // overlong
      {__LINE__, "\xed\xa0\x80", R"("\xed\xa0\x80")"},  // surrogate
      {__LINE__, "\xf4\x90\x80\x80", R"("\xf4\x90\x80\x80")"},
      // Printable characters stay, whatever their width.
      {__LINE__, "\u00e9t\u00e9", "\"\u00e9t\u00e9\""},
      {__LINE__, "\u4e16\u754c", "\"\u4e16\u754c\""},
      {__LINE__, "e\u0301", "\"e\u0301\""},              // combining mark
      {__LINE__, "\U0001F600", "\"\U0001F600\""},
      {__LINE__, "\uFFFD", "\"\uFFFD\""},                // a real replacement character
      // Other non-printable characters.
      {__LINE__, "\u0085", R"("\u0085")"},
      {__LINE__, "\u009f", R"("\u009f")"},
      {__LINE__, "\u00a0", R"("\u00a0")"},               // no-break space is not printable
      {__LINE__, "\u200b", R"("\u200b")"},
      {__LINE__, "\u2028", R"("\u2028")"},
      {__LINE__, "\ufeff", R"("\ufeff")"},
      {__LINE__, "\ue000", R"("\ue000")"},
      {__LINE__, "\U000F0000", R"("\U000f0000")"},
      {__LINE__, "\U0010FFFF", R"("\U0010ffff")"},
      {__LINE__, "\U000E0001", R"("\U000e0001")"},       // language tag: format character
      {__LINE__, "a\tb\xff\u00a0\"", R"("a\tb\xff\u00a0\"")"},
  };
  // EXPECT_EQ goes on after a failure, so one run reports each wrong row by the line it was
  // written on.
  for (const auto& c : cases) {
    EXPECT_EQ(Quote(c.in), c.want) << "line " << c.line;
  }
}

TEST(Quote, AppendKeepsPrefix) {
  std::string out = "key=";
  AppendQuoted(out, "v\n");
  // An empty text still adds its two quotes, right after the closing quote of the first call, with
  // no separator between.
  AppendQuoted(out, "");
  EXPECT_EQ(out, R"(key="v\n""")");
}

TEST(Quote, UnescapedTextGrowsByTwo) {
  // Sizes count bytes, not characters: in UTF-8 the third text takes 2 + 3 + 4 = 9 bytes, so its
  // quoted form has 11.
  for (std::string_view s : {"", "plain", "\u00e9\u4e16\U0001F600", "~!@#$%^&*()"}) {
    EXPECT_EQ(Quote(s).size(), s.size() + 2) << s;
  }
}

}  // namespace
}  // namespace velk::internal::literals
