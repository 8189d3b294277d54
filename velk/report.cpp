#include "velk/report.h"

#include "velk/failure.h"
#include "velk/report_options.h"
#include "velk/report_references.h"

namespace velk {

void defaultReporter::PushStep(PathStep ps) {
  if (curr_ != nullptr) {
    curr_ = curr_->PushStep(ps);
    return;
  }
  std::unique_ptr<valueNode> n = valueNode::pushRootStep(ps);
  curr_ = n.get();
  if (!root_) {
    root_ = std::move(n);
  } else {
    strays_.push_back(std::move(n));
  }
}

void defaultReporter::Report(Result rs) {
  if (curr_ == nullptr) internal::assertionFailure();
  curr_->Report(rs);
}

void defaultReporter::PopStep() {
  if (curr_ == nullptr) internal::assertionFailure();
  curr_ = curr_->PopStep();
}

std::string defaultReporter::String() const {
  if (!root_ || curr_ != nullptr) internal::assertionFailure();
  // Ignored leaves alone make no report.
  if (root_->NumDiff == 0) return {};
  pointerReferences ptrs;
  textNodePtr out = formatOptions{}.FormatDiff(*root_, ptrs);
  if (!out) internal::assertionFailure();
  resolveReferences(out);
  return out->String();
}

}  // namespace velk
