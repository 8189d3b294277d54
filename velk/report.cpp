#include "velk/report.h"

#include "velk/failure.h"
#include "velk/report_options.h"
#include "velk/report_references.h"
#include "velk/report_slice_elements.h"
#include "velk/report_slices.h"

namespace velk {

namespace {

// keptElements: element nodes kept of a sequence reported from its values.
// Shown as equal context, a sequence lists its first few elements only.
constexpr std::size_t keptElements = 64;

// reportedFromValues: when its leaves are plain, a sequence of simple
// elements that is long on both sides is reported from its two values
// alone: by the sequence forms when it differs, by its first elements when
// it does not.
bool reportedFromValues(const valueNode& n) {
  if (n.Type == nullptr || !n.ValueX.IsValid() || !n.ValueY.IsValid()) return false;
  const reflect::Kind k = n.Type->Kind();
  if (k != reflect::Kind::Slice && k != reflect::Kind::Array) return false;
  return isSimpleElementKind(n.Type->Elem()->Kind()) && n.ValueX.Len() >= minDiffSliceLength &&
         n.ValueY.Len() >= minDiffSliceLength;
}

}  // namespace

void defaultReporter::PushStep(PathStep ps) {
  if (curr_ != nullptr) {
    curr_ = curr_->PushStep(ps, spare_);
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
  valueNode* done = curr_;
  curr_ = curr_->PopStep();
  // Past the first elements, the element nodes of a sequence reported from
  // its values are let go of once their counts are in.
  if (plainLeaves_ && curr_ != nullptr && curr_->Records.size() > keptElements && done->MaxDepth == 0 &&
      curr_->Records.back().Value.get() == done && reportedFromValues(*curr_)) {
    spare_ = std::move(curr_->Records.back().Value);
    curr_->Records.pop_back();
  }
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
