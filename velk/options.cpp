// The core options of velk/options.h that are not templates, each made by
// the engine.
#include "velk/options.h"

namespace velk {

Option Ignore() { return internal::newIgnore(); }

Option Reporter(ReporterInterface& r) { return internal::newReporter(r); }

}  // namespace velk
