// velk/opts.h
//
// Ready-made options for everyday comparisons, each built from velk's core
// options (velk/options.h) and passed to velk::Diff and velk::Equal like
// any other option:
//
//   velk::Diff(want, got, velk::opts::EquateApprox(0, 1e-9));
#ifndef VELK_OPTS_H_
#define VELK_OPTS_H_

#include "velk/options.h"

// Comparisons within a tolerance, of errors by their texts, of absent and
// empty values, and by a type's own operator==: EquateApprox, EquateNaNs,
// EquateEmpty, EquateErrors, EquateComparable. The options of std::chrono
// values (EquateApproxTime) are in velk/opts/chrono.h, included apart.
#include "velk/opts/equate.h"
// Options aimed at one field of a struct type: FilterField.
#include "velk/opts/filter.h"
// Parts left out: IgnoreFields, IgnoreTypes, IgnoreUnexported,
// IgnoreSliceElements, IgnoreMapEntries.
#include "velk/opts/ignore.h"
// Orders that do not matter: SortSlices, SortMaps.
#include "velk/opts/sort.h"
// A transformer never applied inside its own results: AcyclicTransformer.
#include "velk/opts/transform.h"

namespace velk::opts {

// CppNotation writes the report in C++: types as C++ spells them
// (std::vector<cfg::Endpoint>), values as initialisers (demo::Person{.Name =
// "Ann"}, {{"a", 1}}, nullptr, 'A', 0.1f, cfg::Level::Debug), texts as C++
// string literals, references and transformers as comments. The report has
// the same lines as without it, so each value line of the "+" side is C++ to
// paste as the new expected value. It changes nothing in the comparison.
inline velk::Option CppNotation() { return velk::internal::newCppNotation(); }

}  // namespace velk::opts

// velkopts is the short spelling of velk::opts.
namespace velkopts = velk::opts;

#endif  // VELK_OPTS_H_
