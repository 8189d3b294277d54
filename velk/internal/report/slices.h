// velk/internal/report/slices.h: the specialised difference of texts and sequences.
// internal; include velk/velk.h
//
// Long or mostly different texts, byte sequences and sequences of simple
// elements read better as an aligned, element-wise difference than as two
// whole values. The node formatter asks canFormatSliceDiff for each node it
// formats in the difference mode and, when the answer is yes, takes the
// text of formatSliceDiff instead of its own.
//
//   if (canFormatSliceDiff(opts, node)) return formatSliceDiff(opts, node);
//
// Multi-line text comes out line by line (as a block between lines of three
// double quotes where that reads unambiguously), other text in quoted chunks
// of 64 bytes, bytes that are no text as a hex dump with a column of their
// printable characters, and other sequences as lists of their elements.
#ifndef VELK_INTERNAL_REPORT_SLICES_H_
#define VELK_INTERNAL_REPORT_SLICES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/text.h"
#include "velk/internal/report/value_node.h"

namespace velk::internal::report {

// canFormatSliceDiff tells whether node v of a difference is shown in one
// of the sequence forms: a text, or a sequence of a simple element kind,
// long on both sides or mostly different, that only plain leaf comparisons
// took part in.
bool canFormatSliceDiff(const formatSettings& opts, const valueNode& v);

// formatSliceDiff shows node v in the sequence form its data calls for. v
// must be a text or a sequence with both sides present, in the difference
// mode ("assertion failure" otherwise).
textNodePtr formatSliceDiff(formatSettings opts, const valueNode& v);

// formatASCII is the printable column of a hex dump: s with every byte
// outside space..tilde replaced by ".".
std::string formatASCII(std::string_view s);

// byteEditsForLines is the least number of edits other than Identity that
// the byte-wise script of two texts of `bytes` bytes in all must hold for
// their lines, whose script has density lineDensity, to be shown instead;
// -1 where no script can hold enough.
std::int64_t byteEditsForLines(double lineDensity, std::int64_t bytes);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_SLICES_H_
