// velk/internal/report/format_options.h: the options that steer the formatting of a report.
// internal; include velk/velk.h
//
// formatOptions travel down the formatting recursion by value; every derived
// setting is a modified copy:
//
//   formatOptions opts;                         // the root call: all zero
//   auto child = opts.WithDiffMode(diffRemoved).WithVerbosity(3);
#ifndef VELK_INTERNAL_REPORT_FORMAT_OPTIONS_H_
#define VELK_INTERNAL_REPORT_FORMAT_OPTIONS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "velk/reflect/kind.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/internal/report/text.h"

namespace velk::internal::report {

struct valueNode;
struct reportRecord;
class pointerReferences;

using typeMode = std::int64_t;
inline constexpr typeMode emitType = 0;   // always print the type name
inline constexpr typeMode elideType = 1;  // never print it
inline constexpr typeMode autoType = 2;   // only for composite kinds

inline constexpr int maxVerbosityPreset = 6;
// maxDiffDepth bounds how many lists deep a difference is spelled out.
inline constexpr std::int64_t maxDiffDepth = 256;
inline constexpr int numContextRecords = 2;

struct formatValueOptions {
  bool AvoidStringer = false;   // render structurally, without String/Error
  bool PrintAddresses = false;  // print pointer addresses
  bool QualifiedNames = false;  // type names with their full package path
  std::int64_t VerbosityLevel = 0;
  bool LimitVerbosity = false;  // whether the limits of VerbosityLevel apply
};

struct formatOptions : formatValueOptions {
  diffMode DiffMode = diffUnknown;
  typeMode TypeMode = emitType;
  // diffDepth counts the lists of a difference this node is nested in.
  std::int64_t diffDepth = 0;

  // verbosity is VerbosityLevel clamped into 0..16.
  unsigned verbosity() const {
    return VerbosityLevel < 0 ? 0u : VerbosityLevel > 16 ? 16u : static_cast<unsigned>(VerbosityLevel);
  }
  formatOptions WithVerbosity(std::int64_t level) const {
    formatOptions o = *this;
    o.VerbosityLevel = level;
    o.LimitVerbosity = true;
    return o;
  }
  formatOptions WithTypeMode(typeMode t) const {
    formatOptions o = *this;
    o.TypeMode = t;
    return o;
  }
  formatOptions WithDiffMode(diffMode d) const {
    formatOptions o = *this;
    o.DiffMode = d;
    return o;
  }

  // Node formatting (report_compare.cpp).
  textNodePtr FormatDiff(const valueNode& v, pointerReferences& ptrs) const;
  textNodePtr formatDiffList(const std::vector<reportRecord>& recs, reflect::Kind k, pointerReferences& ptrs) const;
  // Sequence and text forms (report_slices.cpp).
  bool CanFormatDiffSlice(const valueNode& v) const;
  textNodePtr FormatDiffSlice(const valueNode& v) const;
  // Values and types (report_reflect.cpp).
  textNodePtr FormatValue(const reflect::Value& v, reflect::Kind parentKind, pointerReferences& ptrs) const;
  textNodePtr FormatType(const reflect::Type* t, textNodePtr s) const;
  textNodePtr formatString(std::string_view prefix, std::string_view s) const;
};

// verbosityPreset is the i-th stronger rendering tried when two sides print
// alike.
formatOptions verbosityPreset(formatOptions opts, int i);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_FORMAT_OPTIONS_H_
