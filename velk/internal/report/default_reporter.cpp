#include "velk/internal/report/default_reporter.h"

#include <algorithm>

#include "velk/internal/core/failure.h"
#include "velk/internal/report/folded_groups.h"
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
  nodePtr n = valueNode::pushRootStep(ps, &pool_);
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

// A list of a difference shows unequal records until diffListRecords of
// them are shown; a run of changes longer than wholeRunRecords shows its
// first changeHead and last changeTail ones. A run of equal records shows at most
// equalContext records next to a change at each end (two, or three where
// the fold would hide only one).
constexpr std::int64_t changeHead = diffListRecords / 2;
constexpr std::int64_t changeTail = diffListRecords - changeHead;
constexpr std::int64_t equalContext = numContextRecords + 1;

// countBatch is how many hidden records of a long run of changes are
// counted at once.
constexpr std::int64_t countBatch = 256;

// shownChanges is how many records a finished run of n changes counts
// against the limit.
std::int64_t shownChanges(std::int64_t n) { return n > wholeRunRecords ? diffListRecords : n; }

bool differs(recordOutcome o) {
  return o == recordOutcome::removed || o == recordOutcome::inserted || o == recordOutcome::modified;
}

// countRecords turns the n records that end `back` records before the
// newest into counts: into the counted run just before them, or into a
// counted run of their own. The records after them move once.
void countRecords(valueNode& list, std::size_t back, std::size_t n = 1) {
  recordList& recs = list.Records;
  const std::size_t end = recs.size() - back;
  std::size_t from = end - n;
  if (from == 0 || !recs[from - 1].Counted) {
    reportRecord& r = recs[from];
    const recordOutcome o = recordOutcomeOf(*r.Value);
    r.Value.reset();
    r.Key = reflect::Value();
    r.Counted = std::make_unique<recordCounts>();
    r.Counted->add(o);
    ++from;
  }
  recordCounts& counts = *recs[from - 1].Counted;
  for (std::size_t i = from; i < end; ++i) counts.add(recordOutcomeOf(*recs[i].Value));
  recs.erase(recs.begin() + static_cast<std::ptrdiff_t>(from), recs.begin() + static_cast<std::ptrdiff_t>(end));
}

}  // namespace

bool defaultReporter::arrive(listWatch& w, bool changes) {
  ++w.seen;
  if (w.pastLimit) return true;
  if (w.runLength > 0 && changes != w.runChanges) {
    if (w.runChanges) {
      w.changesShown += shownChanges(w.runLength);
      if (w.changesShown >= diffListRecords) {
        w.pastLimit = true;
        return true;
      }
    }
    w.runLength = 0;
    w.runCounted = 0;
  }
  w.runChanges = changes;
  ++w.runLength;
  return false;
}

defaultReporter::listWatch& defaultReporter::watchOf(const valueNode& list) {
  if (watches_.empty() || watches_.back().list != &list) watches_.push_back(listWatch{&list});
  return watches_.back();
}

bool defaultReporter::trimsRecords(const valueNode& list) const {
  const reflect::Kind k = list.Type != nullptr ? list.Type->Kind() : reflect::Kind::Invalid;
  if (k != reflect::Kind::Slice && k != reflect::Kind::Array && k != reflect::Kind::Map && k != reflect::Kind::Set) {
    return false;
  }
  // The element nodes of a sequence reported from its values are let go of
  // as a whole (PopStep).
  return !(plainLeaves_ && vocabulary::reportedFromValues(list.Type, list.ValueX, list.ValueY));
}

// A list renders its records by where they stand in its runs of equal and
// of changed records: a run of changes by its first and last records once
// it is long, a run of equal records by those next to a change, every
// record past the limit only by its counts. Those positions are known as
// the records arrive, so the others become counts: the records of a long
// run of changes between its first and last ones, all records once the
// limit is reached, and, when no record can be ignored (plain leaves), the
// equal records away from any change but the first of the list, which an
// equal list renders.
void defaultReporter::keepWhatShows(valueNode& list, const valueNode& done) {
  listWatch& w = watchOf(list);
  const bool changes = differs(recordOutcomeOf(done));
  if (arrive(w, changes)) {
    countRecords(list, 0);
    return;
  }
  if (changes) {
    // Once the run is longer than a whole one, its records from changeHead
    // on are hidden but for the last changeTail, which the records yet to
    // come may still be. They are counted a batch at a time, so that the
    // records behind them move once a batch.
    const std::int64_t hidden = w.runLength - changeHead - changeTail - w.runCounted;
    if (w.runLength > wholeRunRecords && hidden >= countBatch) {
      countRecords(list, static_cast<std::size_t>(changeTail), static_cast<std::size_t>(hidden));
      w.runCounted += hidden;
    }
  } else if (plainLeaves_ && w.runLength > 2 * equalContext &&
             w.seen - equalContext - 1 >= static_cast<std::int64_t>(vocabulary::keptElements) &&
             w.seen - equalContext > w.countedThrough) {
    // The record equalContext back, unless it arrived as a count.
    countRecords(list, static_cast<std::size_t>(equalContext));
  }
}

// Of an equal run, keepWhatShows counts record i (from the run's start)
// when the record equalContext after it arrives, if i >= equalContext and
// the list had at least keptElements records before it: the records of the
// run but its first equalContext and last equalContext ones, and the
// list's first keptElements. Once past the limit it counts every record.
vocabulary::builtInReporter::recordRange defaultReporter::countableEqualRecords(std::int64_t n) const {
  if (curr_ == nullptr || n <= 0 || !trimsRecords(*curr_)) return {};
  listWatch w{curr_};
  if (!watches_.empty() && watches_.back().list == curr_) w = watches_.back();
  // The first of the records decides whether the limit is reached.
  if (arrive(w, false)) return {0, n};
  if (!plainLeaves_) return {};
  const std::int64_t before = w.runLength - 1;  // equal records of the run before these
  const std::int64_t seen = w.seen - 1;         // records of the list before these
  const std::int64_t from = std::max({equalContext - before, static_cast<std::int64_t>(vocabulary::keptElements) - seen,
                                      std::int64_t(0)});
  const std::int64_t to = n - equalContext;
  if (from >= to) return {};
  return {from, to};
}

void defaultReporter::countEqualRecords(std::int64_t n, std::int64_t leaves) {
  if (curr_ == nullptr || n <= 0 || !trimsRecords(*curr_)) internal::assertionFailure();
  listWatch& w = watchOf(*curr_);
  // As if each record arrived: the first may reach the limit.
  if (!arrive(w, false)) w.runLength += n - 1;
  w.seen += n - 1;
  w.countedThrough = w.seen;
  recordList& recs = curr_->Records;
  if (recs.empty() || !recs.back().Counted) recs.push_back({reflect::Value(), nullptr, std::make_unique<recordCounts>()});
  recs.back().Counted->add(recordOutcome::identical, n);
  curr_->NumSame += leaves;
  curr_->NumChildren += n;
  curr_->MaxDepth = std::max<std::int64_t>(curr_->MaxDepth, 1);
}

void defaultReporter::PopStep() {
  if (curr_ == nullptr) internal::assertionFailure();
  valueNode* done = curr_;
  curr_ = curr_->PopStep();
  if (!watches_.empty() && watches_.back().list == done) watches_.pop_back();
  if (curr_ == nullptr || curr_->Records.empty() || curr_->Records.back().Value.get() != done) return;
  const reflect::Kind k = curr_->Type != nullptr ? curr_->Type->Kind() : reflect::Kind::Invalid;
  if (k != reflect::Kind::Slice && k != reflect::Kind::Array && k != reflect::Kind::Map && k != reflect::Kind::Set) {
    return;
  }
  if (plainLeaves_ && curr_->Records.size() > vocabulary::keptElements && done->MaxDepth == 0 &&
      vocabulary::reportedFromValues(curr_->Type, curr_->ValueX, curr_->ValueY)) {
    // Past the first elements, the element nodes of a sequence reported
    // from its values are let go of once their counts are in.
    curr_->Records.pop_back();
    return;
  }
  keepWhatShows(*curr_, *done);
}

void defaultReporter::countElements(std::int64_t same, std::int64_t unequal, diff::KnownEqualRuns known) {
  if (curr_ == nullptr || !plainLeaves_ || curr_->Records.size() < vocabulary::keptElements) internal::assertionFailure();
  if (!known.empty()) curr_->KnownRuns = std::make_unique<const diff::KnownEqualRuns>(std::move(known));
  curr_->NumSame += same;
  curr_->NumDiff += unequal;
  curr_->NumChildren += same + unequal;
  curr_->MaxDepth = std::max<std::int64_t>(curr_->MaxDepth, 1);
}

std::unique_ptr<vocabulary::builtInReporter> newDefaultReporter(bool plainLeaves, const vocabulary::reportStyle& style) {
  return std::make_unique<defaultReporter>(plainLeaves, style);
}

std::string defaultReporter::String() const {
  if (!root_ || curr_ != nullptr) internal::assertionFailure();
  // Ignored leaves alone make no report.
  if (root_->NumDiff == 0) return {};
  pointerReferences ptrs;
  formatSettings opts;
  opts.Cpp = style_.cppNotation;
  opts.SearchScript = searchScript_;
  opts.SearchScratch = searchScratch_;
  textNodePtr out = formatNode(opts, *root_, ptrs);
  if (!out) internal::assertionFailure();
  resolveReferences(out, opts.Cpp);
  return out->String();
}

}  // namespace velk::internal::report
