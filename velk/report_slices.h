// velk/report_slices.h: the specialised difference of texts and sequences.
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
// No node qualifies yet: CanFormatDiffSlice answers false for every node.
#ifndef VELK_REPORT_SLICES_H_
#define VELK_REPORT_SLICES_H_

#include "velk/report_options.h"
#include "velk/report_value.h"

#endif  // VELK_REPORT_SLICES_H_
