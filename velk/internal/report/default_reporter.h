// velk/internal/report/default_reporter.h: the built-in reporter, which turns a walk into a report.
// internal; include velk/velk.h
//
// defaultReporter listens to one walk of the engine and builds its report
// tree; String() then gives the finished difference report, or the empty
// text when no leaf differed.
//
//   defaultReporter r;
//   r.PushStep(root); r.Report(Result{ReportUnequal}); r.PopStep();
//   std::string report = r.String();  // "  string(\n- \t\"a\",\n+ \t\"b\",\n  )\n"
#ifndef VELK_INTERNAL_REPORT_DEFAULT_REPORTER_H_
#define VELK_INTERNAL_REPORT_DEFAULT_REPORTER_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "velk/internal/vocabulary/counting.h"
#include "velk/internal/vocabulary/path.h"
#include "velk/reflect/type.h"
#include "velk/reflect/value.h"
#include "velk/internal/report/value_node.h"
#include "velk/internal/core/reporter.h"

namespace velk::internal::report {

// defaultReporter owns the tree of one walk: root is the node of the first
// step pushed, curr the node of the step being walked.
class defaultReporter final : public vocabulary::builtInReporter {
 public:
  // plainLeaves promises that no leaf of a simple kind will be ignored,
  // transformed or decided by a user function (no user option takes part).
  // Long sequences of simple elements then keep only their first element
  // nodes: their report is made from their two values.
  explicit defaultReporter(bool plainLeaves = false, vocabulary::reportStyle style = {})
      : plainLeaves_(plainLeaves), style_(style) {}

  void PushStep(PathStep ps) override;
  void Report(Result rs) override;
  void PopStep() override;

  void countElements(std::int64_t same, std::int64_t unequal, diff::KnownEqualRuns known) override;
  recordRange countableEqualRecords(std::int64_t n) const override;
  void countEqualRecords(std::int64_t n, std::int64_t leaves) override;
  void lendSearchBuffers(diff::EditScript& script, diff::EditScript& scratch) override {
    searchScript_ = &script;
    searchScratch_ = &scratch;
  }
  // String formats the finished tree; every push must have been popped.
  std::string String() const override;
  const valueNode* root() const { return root_.get(); }

 private:
  // listWatch is what the grouping of a sequence's or map's difference
  // will make of its records so far: how many change records of finished
  // runs count against the limit, whether the limit is reached, and the
  // current run.
  struct listWatch {
    const valueNode* list = nullptr;
    std::int64_t seen = 0;          // records so far
    std::int64_t changesShown = 0;  // change records of finished runs, as the limit counts them
    bool pastLimit = false;         // every later record is only summed up
    bool runChanges = false;        // the current run is one of changes
    std::int64_t runLength = 0;     // records of the current run so far
    std::int64_t runCounted = 0;    // records of the current run turned into counts
    std::int64_t countedThrough = 0;  // records so far that arrived as counts (countEqualRecords)
  };
  // arrive moves w past a record that differs (changes) or not, as it
  // arrives; true when the list is past its limit, where the record is
  // only counted.
  static bool arrive(listWatch& w, bool changes);
  // watchOf is the watch of list, made when its first record arrives.
  listWatch& watchOf(const valueNode& list);
  // trimsRecords: the records of list go through keepWhatShows.
  bool trimsRecords(const valueNode& list) const;
  // keepWhatShows lets go of what no rendering of list will read, now that
  // its record `done` is finished.
  void keepWhatShows(valueNode& list, const valueNode& done);

  // pool_ holds the nodes of every tree below, so it goes after them.
  nodePool pool_;
  nodePtr root_;
  valueNode* curr_ = nullptr;
  bool plainLeaves_ = false;
  vocabulary::reportStyle style_;
  diff::EditScript* searchScript_ = nullptr;  // lent by the walk, if any
  diff::EditScript* searchScratch_ = nullptr;
  // watches_ are the lists being walked that have records, innermost last.
  std::vector<listWatch> watches_;
  // A root step pushed after the first tree was finished starts a tree of
  // its own, which String does not look at; it is kept only so that its
  // nodes live until the reporter goes.
  std::vector<nodePtr> strays_;
};

// newDefaultReporter makes the built-in reporter of one walk, for the engine.
std::unique_ptr<vocabulary::builtInReporter> newDefaultReporter(bool plainLeaves, const vocabulary::reportStyle& style);

}  // namespace velk::internal::report

#endif  // VELK_INTERNAL_REPORT_DEFAULT_REPORTER_H_
