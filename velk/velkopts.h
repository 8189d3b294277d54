// velk/velkopts.h
//
// Ready-made options for everyday comparisons, each built from velk's core
// options (velk/options.h) and passed to velk::Diff and velk::Equal like
// any other option:
//
//   velk::Diff(want, got, velkopts::EquateApprox(0, 1e-9));
#ifndef VELK_VELKOPTS_H_
#define VELK_VELKOPTS_H_

#include "velk/options.h"

// Comparisons within a tolerance, of errors by their texts, of absent and
// empty values, and by a type's own operator==: EquateApprox, EquateNaNs,
// EquateApproxTime, EquateEmpty, EquateErrors, EquateComparable.
#include "velk/velkopts/equate.h"
// Parts left out: IgnoreFields, IgnoreTypes, IgnoreUnexported,
// IgnoreSliceElements, IgnoreMapEntries.
#include "velk/velkopts/ignore.h"
// Orders that do not matter: SortSlices, SortMaps.
#include "velk/velkopts/sort.h"
// A transformer never applied inside its own results: AcyclicTransformer.
#include "velk/velkopts/transform.h"

namespace velkopts {}  // namespace velkopts

#endif  // VELK_VELKOPTS_H_
