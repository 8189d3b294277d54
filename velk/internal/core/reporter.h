// velk/internal/core/reporter.h: the outcome of a node and the interface
// of reporters.
// internal; do not include directly: include velk/reporter.h
//
// The engine and every reporter of velk's own speak this interface, so it
// lives at the bottom of the library.
#ifndef VELK_INTERNAL_CORE_REPORTER_H_
#define VELK_INTERNAL_CORE_REPORTER_H_

#include <cstdint>

namespace velk {

class PathStep;

using ResultFlags = std::uintptr_t;

inline constexpr ResultFlags ReportEqual = 1;      // the node was found equal
inline constexpr ResultFlags ReportUnequal = 2;    // the node was found unequal
inline constexpr ResultFlags ReportByIgnore = 4;   // an ignore decided it; counts untouched
inline constexpr ResultFlags ReportByMethod = 8;   // the type's own Equal decided it
inline constexpr ResultFlags ReportByFunc = 16;    // a user comparison function decided it
inline constexpr ResultFlags ReportByCycle = 32;   // cycle detection decided it

// Result carries exactly one of ReportEqual, ReportUnequal, ReportByIgnore,
// and at most one other ReportBy... flag.
//
// The flags are read through Flags(). The public member `flags` is the
// storage of earlier releases, kept readable for one more release; the
// pragmas keep Result's own uses of it quiet.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
struct Result {
  constexpr Result() = default;
  constexpr explicit Result(ResultFlags f) : flags(f) {}

  constexpr ResultFlags Flags() const { return flags; }
  // Equal is true for an equal node and for an ignored one.
  constexpr bool Equal() const { return (flags & (ReportEqual | ReportByIgnore)) != 0; }
  constexpr bool ByIgnore() const { return (flags & ReportByIgnore) != 0; }
  constexpr bool ByMethod() const { return (flags & ReportByMethod) != 0; }
  constexpr bool ByFunc() const { return (flags & ReportByFunc) != 0; }
  constexpr bool ByCycle() const { return (flags & ReportByCycle) != 0; }

  [[deprecated("use Result::Flags()")]] ResultFlags flags = 0;
};
#pragma GCC diagnostic pop

// ReporterInterface receives the walk's events, strictly nested: PushStep
// on entering a node, at most one Report for it or the events of its
// children, then PopStep. A step must not be kept after its PopStep: the
// engine reuses its record for the next sibling.
class ReporterInterface {
 public:
  virtual ~ReporterInterface() = default;
  virtual void PopStep() = 0;
  virtual void PushStep(PathStep step) = 0;
  virtual void Report(Result r) = 0;
};

// The spellings of earlier releases, for one more release.
using reporterIface [[deprecated("use velk::ReporterInterface")]] = ReporterInterface;
using resultFlags [[deprecated("use velk::ResultFlags")]] = ResultFlags;
[[deprecated("use velk::ReportEqual")]] inline constexpr ResultFlags reportEqual = ReportEqual;
[[deprecated("use velk::ReportUnequal")]] inline constexpr ResultFlags reportUnequal = ReportUnequal;
[[deprecated("use velk::ReportByIgnore")]] inline constexpr ResultFlags reportByIgnore = ReportByIgnore;
[[deprecated("use velk::ReportByMethod")]] inline constexpr ResultFlags reportByMethod = ReportByMethod;
[[deprecated("use velk::ReportByFunc")]] inline constexpr ResultFlags reportByFunc = ReportByFunc;
[[deprecated("use velk::ReportByCycle")]] inline constexpr ResultFlags reportByCycle = ReportByCycle;

}  // namespace velk

#endif  // VELK_INTERNAL_CORE_REPORTER_H_
