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

using resultFlags = std::uintptr_t;

inline constexpr resultFlags reportEqual = 1;      // the node was found equal
inline constexpr resultFlags reportUnequal = 2;    // the node was found unequal
inline constexpr resultFlags reportByIgnore = 4;   // an ignore decided it; counts untouched
inline constexpr resultFlags reportByMethod = 8;   // the type's own Equal decided it
inline constexpr resultFlags reportByFunc = 16;    // a user comparison function decided it
inline constexpr resultFlags reportByCycle = 32;   // cycle detection decided it

// Result carries exactly one of reportEqual, reportUnequal, reportByIgnore,
// and at most one other By... flag.
struct Result {
  resultFlags flags = 0;

  // Equal is true for an equal node and for an ignored one.
  bool Equal() const { return (flags & (reportEqual | reportByIgnore)) != 0; }
  bool ByIgnore() const { return (flags & reportByIgnore) != 0; }
  bool ByMethod() const { return (flags & reportByMethod) != 0; }
  bool ByFunc() const { return (flags & reportByFunc) != 0; }
  bool ByCycle() const { return (flags & reportByCycle) != 0; }
};

// reporterIface receives the walk's events, strictly nested: PushStep on
// entering a node, at most one Report for it or the events of its children,
// then PopStep. A step must not be kept after its PopStep: the engine reuses
// its record for the next sibling.
class reporterIface {
 public:
  virtual ~reporterIface() = default;
  virtual void PopStep() = 0;
  virtual void PushStep(PathStep step) = 0;
  virtual void Report(Result r) = 0;
};

}  // namespace velk

#endif  // VELK_INTERNAL_CORE_REPORTER_H_
