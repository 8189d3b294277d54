// velk/reporter.h
//
// Result is the outcome of comparing one node of the walk, as reporters see
// it; ReporterInterface is how the engine tells a reporter about each step.
//
//   class Counter : public velk::ReporterInterface {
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

// Result and ReporterInterface are defined in velk/internal/core/reporter.h,
// where the engine and velk's own reporters find them; PathStep in
// velk/path.h.
#include "velk/internal/core/reporter.h"

#endif  // VELK_REPORTER_H_
