// velk/report.h: the built-in reporter, which turns a walk into a report.
// internal; include velk/velk.h
//
// defaultReporter listens to one walk of the engine and builds its report
// tree; String() then gives the finished difference report, or the empty
// text when no leaf differed.
//
//   defaultReporter r;
//   r.PushStep(root); r.Report(Result{reportUnequal}); r.PopStep();
//   std::string report = r.String();  // "  string(\n- \t\"a\",\n+ \t\"b\",\n  )\n"
#ifndef VELK_REPORT_H_
#define VELK_REPORT_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velk/path.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/report_value.h"
#include "velk/result.h"

namespace velk {

// keptElements: records of a list that always keep their nodes whole. Shown
// as equal context, a list renders at most its first four records.
inline constexpr std::size_t keptElements = 8;

// reportedFromValues: when its leaves are plain, a sequence of bool or
// number elements that is long on both sides is reported from its two
// values alone: by the sequence forms when it differs, by its first
// elements when it does not. Its other element nodes need not be kept.
bool reportedFromValues(const reflect::Type* t, const reflect::Value& vx, const reflect::Value& vy);

// defaultReporter owns the tree of one walk: root is the node of the first
// step pushed, curr the node of the step being walked.
class defaultReporter final : public reporterIface {
 public:
  // plainLeaves promises that no leaf of a simple kind will be ignored,
  // transformed or decided by a user function (no user option takes part).
  // Long sequences of simple elements then keep only their first element
  // nodes: their report is made from their two values.
  explicit defaultReporter(bool plainLeaves = false) : plainLeaves_(plainLeaves) {}

  void PushStep(PathStep ps) override;
  void Report(Result rs) override;
  void PopStep() override;

  // countElements stands for the walk of further elements of the sequence
  // being walked, past its first keptElements, when it is reported from its
  // values: `same` equal and `diff` unequal leaves, each its own element,
  // counted as if pushed, reported and popped.
  void countElements(std::int64_t same, std::int64_t diff);

  // String formats the finished tree; every push must have been popped.
  std::string String() const;
  const valueNode* root() const { return root_.get(); }

 private:
  std::unique_ptr<valueNode> root_;
  valueNode* curr_ = nullptr;
  bool plainLeaves_ = false;
  // A root step pushed after the first tree was finished starts a tree of
  // its own, which String does not look at; it is kept only so that its
  // nodes live until the reporter goes.
  std::vector<std::unique_ptr<valueNode>> strays_;
};

}  // namespace velk

#endif  // VELK_REPORT_H_
