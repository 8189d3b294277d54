// velk/internal/report/format_settings.h: the settings that steer the formatting of a report.
// internal; include velk/velk.h
//
// formatSettings are plain values that travel down the formatting recursion
// by value: every derived setting is a modified copy. The verbosity level
// sets how much of a long value is shown; verbosityLimits spell that out.
//
//   formatSettings opts;                        // the root call: all zero
//   auto child = opts.WithDiffMode(diffRemoved).WithVerbosity(3);
//   child.limits().textBytes;                   // 256: longer one-line texts are cut
#ifndef VELK_INTERNAL_REPORT_FORMAT_SETTINGS_H_
#define VELK_INTERNAL_REPORT_FORMAT_SETTINGS_H_

#include <algorithm>
#include <cstdint>

#include "velk/internal/report/text.h"

namespace velk::internal::diff {
class EditScript;
}  // namespace velk::internal::diff

namespace velk::internal::report {

using typeMode = std::int64_t;
inline constexpr typeMode emitType = 0;   // always print the type name
inline constexpr typeMode elideType = 1;  // never print it
inline constexpr typeMode autoType = 2;   // only for composite kinds

inline constexpr int maxVerbosityPreset = 6;

// diffVerbosity is the level every node of a difference is formatted at,
// at the least.
inline constexpr unsigned diffVerbosity = 3;

// deepDiffLevels is how many levels of nested lists a difference is drawn
// in full; below a deeper one, the levels that only lead to it are left
// out down to its innermost innerDiffLevels (elided_levels.h).
inline constexpr std::int64_t deepDiffLevels = 64;
inline constexpr std::int64_t innerDiffLevels = 8;

// verbosityLimits are the sizes one verbosity level allows; each doubles
// from one level to the next.
struct verbosityLimits {
  std::int64_t wholeEntries;  // entries of a value shown whole, records of an equal list
  std::int64_t listRecords;   // records of a one-sided list, unequal records of a difference
  std::int64_t sliceChanges;  // change records of a sequence form
  std::int64_t textBytes;     // bytes of a one-line text
  std::int64_t textLines;     // lines of a text block
};

// verbosityLimitsAt gives the limits of level v (0..16).
constexpr verbosityLimits verbosityLimitsAt(unsigned v) {
  const std::int64_t one = 1;
  return {
      .wholeEntries = ((one << v) >> 1) << 2,
      .listRecords = (one << v) << 1,
      .sliceChanges = (one << v) << 2,
      .textBytes = (one << v) << 5,
      .textLines = (one << v) << 2,
  };
}

// diffListRecords is the limit of every list of a difference: the unequal
// records it shows before the rest is only counted.
inline constexpr std::int64_t diffListRecords = verbosityLimitsAt(diffVerbosity).listRecords;

// wholeRunRecords is the longest run of changes (removed, inserted or
// modified records in a row) drawn whole, whatever the limit; a longer one
// shows its first and last records, half the list's limit each, around one
// line that counts the rest.
inline constexpr std::int64_t wholeRunRecords = 256;

struct formatSettings {
  diffMode DiffMode = diffUnknown;
  typeMode TypeMode = emitType;
  bool AvoidStringer = false;   // render structurally, without String/Error
  bool PrintAddresses = false;  // print pointer addresses
  bool QualifiedNames = false;  // type names with their full package path
  bool Cpp = false;             // types, values and wrappers spelled as C++
  std::uint8_t CppChar = 0;     // with Cpp: the character type the value was declared as (naming::charType)
  std::int64_t VerbosityLevel = 0;
  bool LimitVerbosity = false;  // whether the limits of VerbosityLevel apply
  // diffDepth counts the lists of a difference this node is nested in.
  std::int64_t diffDepth = 0;
  // SearchScript and SearchScratch, when set, are storage the searches of
  // the sequence forms write their scripts into (one search at a time):
  // the walk's own, already grown to the size of its sequences.
  internal::diff::EditScript* SearchScript = nullptr;
  internal::diff::EditScript* SearchScratch = nullptr;

  // verbosity is VerbosityLevel clamped into 0..16.
  unsigned verbosity() const { return static_cast<unsigned>(std::clamp<std::int64_t>(VerbosityLevel, 0, 16)); }
  verbosityLimits limits() const { return verbosityLimitsAt(verbosity()); }

  formatSettings WithVerbosity(std::int64_t level) const {
    formatSettings o = *this;
    o.VerbosityLevel = level;
    o.LimitVerbosity = true;
    return o;
  }
  formatSettings WithTypeMode(typeMode t) const {
    formatSettings o = *this;
    o.TypeMode = t;
    return o;
  }
  formatSettings WithDiffMode(diffMode d) const {
    formatSettings o = *this;
    o.DiffMode = d;
    return o;
  }
};

// verbosityPreset is the i-th stronger rendering tried when two sides print
// alike: two levels more each time, then structural, then with addresses
// and qualified names.
inline formatSettings verbosityPreset(formatSettings opts, int i) {
  opts.VerbosityLevel = static_cast<std::int64_t>(opts.verbosity()) + 2 * i;
  if (i > 0) opts.AvoidStringer = true;
  if (i >= maxVerbosityPreset) {
    opts.PrintAddresses = true;
    opts.QualifiedNames = true;
  }
  return opts;
}

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_FORMAT_SETTINGS_H_
