// velk/velkopts.h
//
// Ready-made options for everyday comparisons, each built from velk's core
// options (velk/options.h) and passed to velk::Diff and velk::Equal like
// any other option:
//
//   velk::Diff(want, got, velkopts::EquateApprox(0, 1e-9));
#ifndef VELK_VELKOPTS_H_
#define VELK_VELKOPTS_H_

#include "velk/options.h"

namespace velkopts {}  // namespace velkopts

#endif  // VELK_VELKOPTS_H_
