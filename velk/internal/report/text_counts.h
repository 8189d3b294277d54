// velk/internal/report/text_counts.h: what the sequence forms count of two texts.
// internal; include velk/velk.h
//
// The form of a text difference depends on how much of the two texts, taken
// as one, is valid printable text, how many lines it has and how long the
// longest is. Texts are mostly ASCII, so those bytes are counted in bulk.
//
//   textCounts c = measureText("ab\n", "c");
//   c.numTotalRunes;  // 4
//   c.numLines;       // 1: the line feed of "ab\n"; "c" joins "ab"'s text
#ifndef VELK_INTERNAL_REPORT_TEXT_COUNTS_H_
#define VELK_INTERNAL_REPORT_TEXT_COUNTS_H_

#include <cstdint>
#include <string_view>

namespace velk::internal::report {

// textCounts measures the two texts of a node taken as one: its characters
// (a byte that starts no valid UTF-8 sequence is one bad character), the
// valid ones among them (printable or white space), its line feeds, and
// the longest line a line feed ends.
struct textCounts {
  std::int64_t numTotalRunes = 0;
  std::int64_t numValidRunes = 0;
  std::int64_t numLines = 0;
  std::int64_t maxLineLen = 0;
};

// measureText counts sx followed by sy, a character that begins in sx and
// ends in sy included.
textCounts measureText(std::string_view sx, std::string_view sy);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_TEXT_COUNTS_H_
