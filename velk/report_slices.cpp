#include "velk/report_slices.h"

#include "velk/failure.h"

namespace velk {

bool formatOptions::CanFormatDiffSlice(const valueNode&) const { return false; }

// Only reached after CanFormatDiffSlice said yes, which it does not yet.
textNodePtr formatOptions::FormatDiffSlice(const valueNode&) const {
  internal::assertionFailure();
}

}  // namespace velk
