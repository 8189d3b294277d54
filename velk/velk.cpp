// The front door's two entry points: the engine walks, and for Diff the
// built-in reporter turns the walk into the report.
#include "velk/velk.h"

#include "velk/internal/engine/compare.h"
#include "velk/internal/report/default_reporter.h"

namespace velk::internal {

std::string diffValues(const reflect::Value& x, const reflect::Value& y, std::span<const Option> opts) {
  return engine::diffValues(x, y, opts, &report::newDefaultReporter);
}

bool equalValues(const reflect::Value& x, const reflect::Value& y, std::span<const Option> opts) {
  return engine::equalValues(x, y, opts);
}

}  // namespace velk::internal
