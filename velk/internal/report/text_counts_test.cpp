/*
 * Checks measureText, which counts ASCII in bulk, against a slow count that joins both texts and
 * steps one character at a time. One part puts every byte value at the first 17 places of a
 * printable text, the other cuts random mixtures in two. Both counts use the same unicode
 * functions, so the test covers counting and joining, not the character classes.
 */
#include "velk/internal/report/text_counts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>

#include "velk/internal/unicode/unicode.h"

namespace velk::internal::report {
namespace {

// naiveCounts counts the joined text one character at a time.
textCounts naiveCounts(std::string_view sx, std::string_view sy) {
  const std::string all = std::string(sx) + std::string(sy);
  textCounts c;
  std::int64_t lineStart = 0;
  for (std::size_t i = 0; i < all.size();) {
    const auto b = static_cast<unsigned char>(all[i]);
    // An ASCII byte is its own character of size 1; only the branch below replaces this.
    unicode::Decoded d{b, 1};
    if (b >= 0x80) {
      d = b < 0xC2 || b > 0xF4 ? unicode::Decoded{unicode::RuneError, 1}
                               : unicode::DecodeRune(std::string_view(all).substr(i, 4));
    }
    ++c.numTotalRunes;
    if (d.rune != unicode::RuneError && (unicode::IsPrint(d.rune) || unicode::IsSpace(d.rune))) ++c.numValidRunes;
    if (d.rune == U'\n') {
      // Measured in bytes, and only at a line feed: "ab\ncdef" gives 2.
      c.maxLineLen = std::max(c.maxLineLen, static_cast<std::int64_t>(i) - lineStart);
      lineStart = static_cast<std::int64_t>(i) + 1;
      ++c.numLines;
    }
    i += static_cast<std::size_t>(d.size);
  }
  return c;
}

bool operator==(const textCounts& a, const textCounts& b) {
  return a.numTotalRunes == b.numTotalRunes && a.numValidRunes == b.numValidRunes && a.numLines == b.numLines &&
         a.maxLineLen == b.maxLineLen;
}

// Every ASCII byte, at every place in a word of printable ones, and texts
// of mixed bytes cut anywhere (a character split between the two), count
// as one text read a character at a time.
TEST(TextCounts, AreThoseOfTheJoinedText) {
  const std::string printable = "abcdefghijklmnopqrstuvwxyz012345";
  for (int b = 0; b < 0x100; ++b) {
    // Covers two whole eight-byte words and the first byte of a third.
    for (std::size_t at = 0; at < 17; ++at) {
      std::string t = printable;
      t[at] = static_cast<char>(b);
      EXPECT_TRUE(measureText(t, "") == naiveCounts(t, "")) << "byte " << b << " at " << at;
    }
  }
  // A fixed seed repeats the same texts on each run.
  constexpr unsigned seed = 3;
  std::mt19937 rng(seed);
  const std::string pieces[] = {"a", "Z", " ", "\n", "\t", "\x7f", "\x01", "\xc3\xa9", "\xe2\x82\xac",
                                "\xf0\x9f\x98\x80", "\x80", "\xc0", "\xff", "\xe2\x82", "~"};
  for (int round = 0; round < 300; ++round) {
    std::string t;
    for (int k = static_cast<int>(rng() % 60); k > 0; --k) t += pieces[rng() % std::size(pieces)];
    // Ranges from 0 to t.size(), so either side may be empty and a character may be split.
    const std::size_t cut = t.empty() ? 0 : rng() % (t.size() + 1);
    const std::string_view x = std::string_view(t).substr(0, cut), y = std::string_view(t).substr(cut);
    EXPECT_TRUE(measureText(x, y) == naiveCounts(x, y))
        << "round " << round << " of seed " << seed << ": " << ::testing::PrintToString(x) << ", "
        << ::testing::PrintToString(y);
  }
}

}  // namespace
}  // namespace velk::internal::report
