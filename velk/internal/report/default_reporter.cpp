#include "velk/internal/report/default_reporter.h"

#include <algorithm>

#include "velk/failure.h"
#include "velk/internal/report/format_diff.h"
#include "velk/internal/report/format_settings.h"
#include "velk/internal/report/references.h"
#include "velk/internal/report/slice_elements.h"
#include "velk/internal/report/slices.h"

namespace velk::internal::report {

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

namespace {

// trimEqualRun lets go of the subtree below a record of a sequence or map
// that no rendering can reach: an equal record that is neither among the
// first records of the list nor within three records of a change. A list
// shows an equal run only by its counts and by its first two and last three
// records next to a change; with plain leaves no record is ignored, so
// those positions are known as records arrive. Record j is three behind the
// newest one; it keeps its own node (its counts and values), which the
// grouping of the list reads.
void trimEqualRun(valueNode& list) {
  const std::size_t n = list.Records.size();
  if (n < walk::keptElements + 4) return;
  const std::size_t j = n - 4;
  for (std::size_t i = j - 2; i < n; ++i) {
    if (list.Records[i].Value->NumDiff != 0) return;
  }
  list.Records[j].Value->releaseChildren();
}

}  // namespace

void defaultReporter::PopStep() {
  if (curr_ == nullptr) internal::assertionFailure();
  valueNode* done = curr_;
  curr_ = curr_->PopStep();
  if (!plainLeaves_ || curr_ == nullptr || curr_->Records.empty() || curr_->Records.back().Value.get() != done) {
    return;
  }
  const reflect::Kind k = curr_->Type != nullptr ? curr_->Type->Kind() : reflect::Kind::Invalid;
  if (k != reflect::Kind::Slice && k != reflect::Kind::Array && k != reflect::Kind::Map && k != reflect::Kind::Set) {
    return;
  }
  if (curr_->Records.size() > walk::keptElements && done->MaxDepth == 0 &&
      walk::reportedFromValues(curr_->Type, curr_->ValueX, curr_->ValueY)) {
    // Past the first elements, the element nodes of a sequence reported
    // from its values are let go of once their counts are in.
    curr_->Records.pop_back();
    return;
  }
  trimEqualRun(*curr_);
}

void defaultReporter::countElements(std::int64_t same, std::int64_t diff) {
  if (curr_ == nullptr || !plainLeaves_ || curr_->Records.size() < walk::keptElements) internal::assertionFailure();
  curr_->NumSame += same;
  curr_->NumDiff += diff;
  curr_->NumChildren += same + diff;
  curr_->MaxDepth = std::max<std::int64_t>(curr_->MaxDepth, 1);
}

std::unique_ptr<walk::builtInReporter> newDefaultReporter(bool plainLeaves) {
  return std::make_unique<defaultReporter>(plainLeaves);
}

std::string defaultReporter::String() const {
  if (!root_ || curr_ != nullptr) internal::assertionFailure();
  // Ignored leaves alone make no report.
  if (root_->NumDiff == 0) return {};
  pointerReferences ptrs;
  textNodePtr out = formatNode(formatSettings{}, *root_, ptrs);
  if (!out) internal::assertionFailure();
  resolveReferences(out);
  return out->String();
}

}  // namespace velk::internal::report
