// velk/internal/report/slices.h: the specialised difference of texts and sequences.
// internal; include velk/velk.h
//
// Long or mostly different texts, byte sequences and sequences of simple
// elements read better as an aligned, element-wise difference than as two
// whole values. The node formatter asks CanFormatDiffSlice for each node it
// formats in the difference mode and, when the answer is yes, takes the text
// of FormatDiffSlice instead of its own (both are formatOptions methods,
// declared in velk/report_options.h).
//
//   if (opts.CanFormatDiffSlice(node)) return opts.FormatDiffSlice(node);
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

#include "velk/internal/report/format_options.h"
#include "velk/internal/report/value_node.h"

namespace velk::internal::report {

// formatASCII is the printable column of a hex dump: s with every byte
// outside space..tilde replaced by ".".
std::string formatASCII(std::string_view s);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_SLICES_H_
