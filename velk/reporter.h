// velk/reporter.h
//
// Result is the outcome of comparing one node of the walk, as reporters see
// it; reporterIface is how the engine tells a reporter about each step.
//
//   class Counter : public velk::reporterIface {
//     void PushStep(velk::PathStep) override {}
//     void Report(velk::Result r) override { if (!r.Equal()) ++diffs; }
//     void PopStep() override {}
//    public:
//     int diffs = 0;
//   };
//   Counter c;
//   velk::Diff(x, y, velk::Reporter(c));
#ifndef VELK_REPORTER_H_
#define VELK_REPORTER_H_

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

#endif  // VELK_REPORTER_H_
